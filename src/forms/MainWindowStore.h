#pragma once
// What the main window keeps between runs ("FMain"): the server entries, the two
// voice-activation calibration values and its placement.

#include "settings/MainStore.h"

class QWidget;

namespace korvel {

class IMainStore {
public:
    virtual ~IMainStore() = default;
    virtual forms::MainValues load() = 0;
    virtual void save(const forms::MainValues& values) = 0;
    virtual void restorePlacement(QWidget* window) = 0;
    virtual void savePlacement(QWidget* window) = 0;
};

// Keeps everything in memory for the life of the object; for tests and for a run that
// should leave no trace.
class MemoryMainStore : public IMainStore {
public:
    forms::MainValues load() override { return stored; }
    void save(const forms::MainValues& values) override {
        stored = values;
        ++saves;
    }
    void restorePlacement(QWidget*) override {}
    void savePlacement(QWidget*) override {}

    forms::MainValues stored;
    int saves = 0;
};

// The settings store's key "FMain": server entries, calibration values and placement.
class SettingsMainStore : public IMainStore {
public:
    forms::MainValues load() override { return forms::MainStore::load(); }
    void save(const forms::MainValues& values) override { forms::MainStore::save(values); }
    void restorePlacement(QWidget* window) override;
    void savePlacement(QWidget* window) override;
};

} // namespace korvel

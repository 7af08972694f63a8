#pragma once
// What the main window keeps between runs ("FMain"): the server entries, the two
// voice-activation calibration values and its placement.

#include "settings/MainStore.h"

class QWidget;

namespace korvel {

class IMainStore {
public:
    virtual ~IMainStore() = default;
    virtual MainValues load() = 0;
    virtual void save(const MainValues& values) = 0;
    virtual void restorePlacement(QWidget* window) = 0;
    virtual void savePlacement(QWidget* window) = 0;
};

// Keeps everything in memory for the life of the object; for tests and for a run that
// should leave no trace.
class MemoryMainStore : public IMainStore {
public:
    MainValues load() override { return stored; }
    void save(const MainValues& values) override {
        stored = values;
        ++saves;
    }
    void restorePlacement(QWidget*) override {}
    void savePlacement(QWidget*) override {}

    MainValues stored;
    int saves = 0;
};

// The settings store's key "FMain": server entries, calibration values and placement.
class SettingsMainStore : public IMainStore {
public:
    MainValues load() override { return MainStore::load(); }
    void save(const MainValues& values) override { MainStore::save(values); }
    void restorePlacement(QWidget* window) override;
    void savePlacement(QWidget* window) override;
};

} // namespace korvel

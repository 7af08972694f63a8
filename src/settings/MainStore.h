#pragma once
// The main window's own values in its key "FMain": the server entries of the list and the two
// voice-activation calibration values. Placement is FormPlacement's.

#include "audio/VoxRange.h"
#include "core/ClientInterfaces.h"
#include "settings/FormSettings.h"

#include <QList>
#include <cstdint>

namespace korvel {

struct MainValues {
    QList<ServerEntry> TItems; // in list order; nodes are 0
    int32_t gVoxMin = kVoxMinSentinel;
    int32_t gVoxMax = kVoxMaxSentinel;
};

class MainStore {
public:
    static constexpr const char* kTItems = "TItems";
    static constexpr const char* kGVoxMin = "gVoxMin";
    static constexpr const char* kGVoxMax = "gVoxMax";
    // Reads the values of "FMain"; a calibration value stored as 0 or missing reads as never
    // learned.
    static MainValues load(const FormSettings& store);
    static MainValues load(); // from the default store
    // Writes all three values (named values are always written).
    static void save(FormSettings& store, const MainValues& values);
    static void save(const MainValues& values);
};

} // namespace korvel

#pragma once
// Loading and saving the command table in the key "FCommand".
//
// "gValue" is a string list with one entry per row, in row order: the row's Value cell as
// typed, or a single blank when it is empty or all blanks. Its length is the number of rows.
// Each row i has seven values of its own: "gKey1", "gKey2", "gKey" (integers: the two scan
// codes and the virtual key), "gShiftAlt", "gShiftCtrl", "gShiftShift" (booleans: the modifier
// bits) and "gAction" (integer). Rows 0 to 9 append the row number straight to the name
// ("gKey10" is row 0's first key). From row 10 on that would collide ("gKey" + "10" is
// "gKey1" + "0"), so those rows put a "_" between name and number ("gKey1_10", "gKey_10"):
// names with a "_" are never written for rows 0 to 9, and the number after it has at least
// two digits, so no two rows share a name. Values of rows beyond the list's length, left from
// a longer table, are ignored. Uses QtCore only.

#include "input/CommandTable.h"
#include "settings/FormSettings.h"

namespace korvel {

class CommandStore {
public:
    static constexpr const char* kGValue = "gValue";
    static constexpr const char* kGKey1 = "gKey1";
    static constexpr const char* kGKey2 = "gKey2";
    static constexpr const char* kGKey = "gKey";
    static constexpr const char* kGShiftAlt = "gShiftAlt";
    static constexpr const char* kGShiftCtrl = "gShiftCtrl";
    static constexpr const char* kGShiftShift = "gShiftShift";
    static constexpr const char* kGAction = "gAction";

    // The stored name of a row's value: base + row for rows 0..9, base + "_" + row after.
    static QString rowName(const char* base, qsizetype row);

    // Parses every row, then writes "gValue" and each row's seven values.
    static void save(FormSettings& store, CommandTable& table);
    // Replaces the table's rows with the stored ones, each shown and parsed with its run-time
    // state reset. A missing or unreadable value reads as 0 (false); a scan code keeps its low
    // 8 bits; an action outside 1..5 is none.
    static void load(const FormSettings& store, CommandTable& table);
};

} // namespace korvel

/*
 * Maps a virtual-key code to key symbol names in two stages. Digit, letter, keypad-digit and
 * function-key ranges are worked out arithmetically, and every other code is looked up in a fixed
 * table whose rows carry one or two names. A code that is in no range and no row gives an empty
 * list.
 */
#include "KeyTable.h"

#include <array>

namespace korvelc {

namespace {

// One table row: `first` is always returned first, and `second` is null when the code stands for a
// single key.
struct Entry {
    unsigned code;
    const char* first;
    const char* second;
};

// Searched linearly in order, so only the first row for a code would ever count. Codes such as
// 0x10 give both the left and the right name, while 0xA0 gives only the left one.
constexpr std::array kTable{
    Entry{0x08, "BackSpace", nullptr},
    Entry{0x09, "Tab", nullptr},
    Entry{0x0C, "Clear", nullptr},
    Entry{0x0D, "Return", "KP_Enter"},
    Entry{0x10, "Shift_L", "Shift_R"},
    Entry{0x11, "Control_L", "Control_R"},
    Entry{0x12, "Alt_L", "Alt_R"},
    Entry{0x13, "Pause", nullptr},
    Entry{0x14, "Caps_Lock", nullptr},
    Entry{0x1B, "Escape", nullptr},
    Entry{0x20, "space", nullptr},
    Entry{0x21, "Prior", nullptr},
    Entry{0x22, "Next", nullptr},
    Entry{0x23, "End", nullptr},
    Entry{0x24, "Home", nullptr},
    Entry{0x25, "Left", nullptr},
    Entry{0x26, "Up", nullptr},
    Entry{0x27, "Right", nullptr},
    Entry{0x28, "Down", nullptr},
    Entry{0x29, "Select", nullptr},
    Entry{0x2C, "Print", nullptr},
    Entry{0x2D, "Insert", nullptr},
    Entry{0x2E, "Delete", nullptr},
    Entry{0x2F, "Help", nullptr},
    Entry{0x5B, "Super_L", nullptr},
    Entry{0x5C, "Super_R", nullptr},
    Entry{0x5D, "Menu", nullptr},
    Entry{0x6A, "KP_Multiply", nullptr},
    Entry{0x6B, "KP_Add", nullptr},
    Entry{0x6C, "KP_Separator", nullptr},
    Entry{0x6D, "KP_Subtract", nullptr},
    Entry{0x6E, "KP_Decimal", nullptr},
    Entry{0x6F, "KP_Divide", nullptr},
    Entry{0x90, "Num_Lock", nullptr},
    Entry{0x91, "Scroll_Lock", nullptr},
    Entry{0xA0, "Shift_L", nullptr},
    Entry{0xA1, "Shift_R", nullptr},
    Entry{0xA2, "Control_L", nullptr},
    Entry{0xA3, "Control_R", nullptr},
    Entry{0xA4, "Alt_L", nullptr},
    // Many layouts put AltGr where the right Alt key is.
    Entry{0xA5, "Alt_R", "ISO_Level3_Shift"},
    Entry{0xBA, "semicolon", nullptr},
    Entry{0xBB, "equal", nullptr},
    Entry{0xBC, "comma", nullptr},
    Entry{0xBD, "minus", nullptr},
    Entry{0xBE, "period", nullptr},
    Entry{0xBF, "slash", nullptr},
    Entry{0xC0, "grave", nullptr},
    Entry{0xDB, "bracketleft", nullptr},
    Entry{0xDC, "backslash", nullptr},
    Entry{0xDD, "bracketright", nullptr},
    Entry{0xDE, "apostrophe", nullptr},
    Entry{0xE2, "less", nullptr},
};

} // namespace

std::vector<std::string> KeySymbolNames(unsigned virtualKey) {
    // Digits and letters name themselves; letters by their unshifted symbol.
    if (virtualKey >= '0' && virtualKey <= '9') return {std::string(1, static_cast<char>(virtualKey))};
    // Upper-case codes become lower-case names, e.g. 'Q' (0x51) gives "q".
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return {std::string(1, static_cast<char>(virtualKey - 'A' + 'a'))};
    // Keypad digits and function keys are found by offset: 0x63 gives "KP_3", and 0x87 gives 0x87
    // - 0x70 + 1 = 24, so "F24".
    if (virtualKey >= 0x60 && virtualKey <= 0x69) return {"KP_" + std::to_string(virtualKey - 0x60)};
    if (virtualKey >= 0x70 && virtualKey <= 0x87) return {"F" + std::to_string(virtualKey - 0x70 + 1)};
    for (const Entry& e : kTable) {
        if (e.code != virtualKey) continue;
        // The row's order is kept, so `first` always leads the result.
        std::vector<std::string> names{e.first};
        if (e.second) names.emplace_back(e.second);
        return names;
    }
    // Hookup starts no watcher for this empty result and reports failure.
    return {};
}

} // namespace korvelc

#pragma once
// The texts the user sees for keys and mouse buttons, and the key codes the hotkey box stores
// when no raw keyboard state can be read (Windows virtual-key codes, which the stored settings
// and the keyboard hook share).

#include <QString>
#include <cstdint>

namespace korvel {

// Bits of the modifier set stored with a virtual-key hotkey.
constexpr uint8_t kShiftBit = 0x01;
constexpr uint8_t kAltBit = 0x02;
constexpr uint8_t kCtrlBit = 0x04;

// Modifier words, then the key's own name, joined by "+" ("CTRL+ALT+F5"); empty when the key
// has no name and no modifier is held.
QString VirtualKeyName(uint16_t code, uint8_t shift);
// The name of a keyboard scan code; empty for a code without one.
QString ScanCodeName(uint8_t code);
// "MOUSE1" .. "MOUSE8".
QString MouseButtonName(int button);

// The virtual-key code of a Qt key (a US layout for the symbol keys); `keypad` marks a key of
// the numeric keypad. 0 when the key has no such code.
uint16_t VirtualKeyFromQt(int qtKey, bool keypad);

} // namespace korvel

#pragma once
// From the key and button numbers Linux and X11 report to the codes the hotkey values hold:
// keyboard scan codes in the numbering of the Windows raw keyboard state (which the stored
// hotkeys use), and mouse buttons 1..8.

#include <cstdint>

namespace korvel {

// The scan code of a Linux input key code (KEY_*); 0 when the key has none.
uint8_t ScanCodeFromLinuxKey(int linuxKey);
// The mouse button (1..8) of a Linux button code (BTN_LEFT ..); 0 for anything else.
int MouseButtonFromLinuxButton(int linuxButton);
// The mouse button (1..8) of an X button number: 1, 3, 2 are left, right, middle, 8 and 9 the
// side buttons, 10 to 12 the ones after; the wheel (4 to 7) is none, 0.
int MouseButtonFromXButton(int xButton);

} // namespace korvel

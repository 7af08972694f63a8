#include "input/ScanCodes.h"

#include <array>
#include <cstddef>
#include <linux/input-event-codes.h>

namespace korvel {

namespace {

// Linux key codes below 256 -> scan codes. The main block (KEY_ESC .. KEY_KPDOT) carries the
// scan code as its own number; the keys of the extended block sit 0x80 above their base code.
constexpr std::array<uint8_t, 256> kTable = [] {
    std::array<uint8_t, 256> t{};
    for (int k = KEY_ESC; k <= KEY_KPDOT; ++k)
        t[k] = static_cast<uint8_t>(k);
    t[KEY_102ND] = 0x56;
    t[KEY_F11] = 0x57;
    t[KEY_F12] = 0x58;
    t[KEY_RO] = 0x73;
    t[KEY_KATAKANAHIRAGANA] = 0x70; // KANA
    t[KEY_HANGEUL] = 0x70;
    t[KEY_HENKAN] = 0x79;   // CONVERT
    t[KEY_MUHENKAN] = 0x7B; // NOCONVERT
    t[KEY_YEN] = 0x7D;
    t[KEY_ZENKAKUHANKAKU] = 0x94; // KANJI
    t[KEY_HANJA] = 0x94;
    t[KEY_F13] = 0x64;
    t[KEY_F14] = 0x65;
    t[KEY_F15] = 0x66;
    t[KEY_KPEQUAL] = 0x8D;
    t[KEY_PREVIOUSSONG] = 0x90; // shares its code with CIRCUMFLEX
    t[KEY_STOP] = 0x95;
    t[KEY_NEXTSONG] = 0x99;
    t[KEY_KPENTER] = 0x9C;
    t[KEY_RIGHTCTRL] = 0x9D;
    t[KEY_MUTE] = 0xA0;
    t[KEY_CALC] = 0xA1;
    t[KEY_PLAYPAUSE] = 0xA2;
    t[KEY_STOPCD] = 0xA4;
    t[KEY_VOLUMEDOWN] = 0xAE;
    t[KEY_VOLUMEUP] = 0xB0;
    t[KEY_HOMEPAGE] = 0xB2;
    t[KEY_KPCOMMA] = 0xB3;
    t[KEY_KPSLASH] = 0xB5;
    t[KEY_SYSRQ] = 0xB7;
    t[KEY_RIGHTALT] = 0xB8;
    t[KEY_PAUSE] = 0xC5;
    t[KEY_HOME] = 0xC7;
    t[KEY_UP] = 0xC8;
    t[KEY_PAGEUP] = 0xC9;
    t[KEY_LEFT] = 0xCB;
    t[KEY_RIGHT] = 0xCD;
    t[KEY_END] = 0xCF;
    t[KEY_DOWN] = 0xD0;
    t[KEY_PAGEDOWN] = 0xD1;
    t[KEY_INSERT] = 0xD2;
    t[KEY_DELETE] = 0xD3;
    t[KEY_LEFTMETA] = 0xDB;
    t[KEY_RIGHTMETA] = 0xDC;
    t[KEY_COMPOSE] = 0xDD; // APPS, the menu key
    t[KEY_POWER] = 0xDE;
    t[KEY_SLEEP] = 0xDF;
    t[KEY_WAKEUP] = 0xE3;
    t[KEY_SEARCH] = 0xE5;
    t[KEY_BOOKMARKS] = 0xE6;
    t[KEY_REFRESH] = 0xE7;
    t[KEY_FORWARD] = 0xE9;
    t[KEY_BACK] = 0xEA;
    t[KEY_COMPUTER] = 0xEB;
    t[KEY_MAIL] = 0xEC;
    t[KEY_MEDIA] = 0xED;
    return t;
}();

} // namespace

uint8_t ScanCodeFromLinuxKey(int linuxKey) {
    if (linuxKey < 0 || linuxKey >= static_cast<int>(kTable.size())) return 0;
    return kTable[static_cast<size_t>(linuxKey)];
}

int MouseButtonFromLinuxButton(int linuxButton) {
    // Left, right, middle, then the side buttons in the order X numbers them (8, 9, 10, ...).
    if (linuxButton >= BTN_LEFT && linuxButton <= BTN_TASK) return linuxButton - BTN_LEFT + 1;
    return 0;
}

int MouseButtonFromXButton(int xButton) {
    switch (xButton) {
    case 1:
        return 1;
    case 3:
        return 2;
    case 2:
        return 3;
    case 8:
        return 4;
    case 9:
        return 5;
    case 10:
        return 6;
    case 11:
        return 7;
    case 12:
        return 8;
    default:
        return 0;
    }
}

} // namespace korvel

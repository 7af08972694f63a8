/*
 * Turns key codes into the texts the user sees, and Qt keys into virtual-key codes. Virtual-key
 * names come from a short word switch, then the function-key range, then a one-character range,
 * with modifier words put in front. Scan-code names come from a 256-entry table built at compile
 * time, so any uint8_t indexes it directly. Mouse buttons are numbered into a fixed pattern. The
 * Qt mapping checks keypad keys first, so a keypad digit gets a different code from the same digit
 * on the main row.
 */
#include "input/KeyNames.h"

#include <QStringList>
#include <Qt>
#include <array>

namespace korvel {

namespace {

// Words for the virtual-key codes whose name is not their own character; null for every other
// code, so the caller falls through to the ranges below.
const char* virtualKeyWord(uint16_t code) {
    switch (code) {
    case 0x03:
        return "CANCEL";
    case 0x08:
        return "BACK";
    case 0x09:
        return "TAB";
    case 0x0D:
        return "RETURN";
    case 0x14:
        return "CAPITAL";
    case 0x1B:
        return "ESCAPE";
    case 0x20:
        return "SPACE";
    case 0x23:
        return "END";
    case 0x24:
        return "HOME";
    case 0x25:
        return "LEFT";
    case 0x26:
        return "UP";
    case 0x27:
        return "RIGHT";
    case 0x28:
        return "DOWN";
    case 0x2D:
        return "INSERT";
    case 0x2E:
        return "DELETE";
    case 0x90:
        return "NUMLOCK";
    case 0x91:
        return "SCROLL";
    default:
        return nullptr;
    }
}

// The word switch runs before the character range, so 0x20 reads "SPACE" rather than a blank, and
// 0x25..0x28 read as arrow words rather than punctuation. In the function-key range, 0x70 gives
// "F1" and 0x7B gives "F12"; the codes 0x7C..0x87 that VirtualKeyFromQt makes for F13..F24 get no
// name here.
QString virtualKeyOwnName(uint16_t code) {
    if (const char* word = virtualKeyWord(code)) return QString::fromLatin1(word);
    if (code >= 0x70 && code <= 0x7B) return QStringLiteral("F%1").arg(code - 0x70 + 1);
    // The one-character names run up to 0x61 on purpose: the keypad's 1 key (0x61) reads "a",
    // as it always has for stored hotkeys.
    if (code >= 0x20 && code <= 0x61) return QString(QChar(code));
    // Empty for any other code (0x10 or 0xBA, for example); VirtualKeyName then leaves the key's
    // part out.
    return {};
}

// Scan-code names, indexed by code; null = no name.
constexpr std::array<const char*, 256> kScanNames = [] {
    // Value-initialised, so every code not set below stays null and ScanCodeName returns an empty
    // string for it.
    std::array<const char*, 256> n{};
    n[0x01] = "ESCAPE";
    // The digit row fills 0x02..0x0B in order, so the last entry, 0x0B, reads "0".
    const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    for (int i = 0; i < 10; ++i)
        n[0x02 + i] = digits[i];
    n[0x0C] = "MINUS";
    n[0x0D] = "EQUALS";
    n[0x0E] = "BACK";
    n[0x0F] = "TAB";
    // The top letter row fills 0x10..0x19, from "Q" through "P".
    const char* top[] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"};
    for (int i = 0; i < 10; ++i)
        n[0x10 + i] = top[i];
    n[0x1A] = "LBRACKET";
    n[0x1B] = "RBRACKET";
    n[0x1C] = "RETURN";
    n[0x1D] = "LCONTROL";
    // The home row fills 0x1E..0x26, from "A" through "L".
    const char* home[] = {"A", "S", "D", "F", "G", "H", "J", "K", "L"};
    for (int i = 0; i < 9; ++i)
        n[0x1E + i] = home[i];
    n[0x27] = "SEMICOLON";
    n[0x28] = "APOSTROPHE";
    n[0x29] = "GRAVE";
    n[0x2A] = "LSHIFT";
    n[0x2B] = "BACKSLASH";
    // The bottom row fills 0x2C..0x32, from "Z" through "M".
    const char* bottom[] = {"Z", "X", "C", "V", "B", "N", "M"};
    for (int i = 0; i < 7; ++i)
        n[0x2C + i] = bottom[i];
    n[0x33] = "COMMA";
    n[0x34] = "PERIOD";
    n[0x35] = "SLASH";
    n[0x36] = "RSHIFT";
    n[0x37] = "MULTIPLY";
    n[0x38] = "LALT";
    n[0x39] = "SPACE";
    n[0x3A] = "CAPITAL";
    // F1..F10 fill 0x3B..0x44; F11 and F12 are set separately, further up the table.
    const char* f[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
    for (int i = 0; i < 10; ++i)
        n[0x3B + i] = f[i];
    n[0x45] = "NUMLOCK";
    n[0x46] = "SCROLL";
    n[0x47] = "NUMPAD7";
    n[0x48] = "NUMPAD8";
    n[0x49] = "NUMPAD9";
    n[0x4A] = "SUBTRACT";
    n[0x4B] = "NUMPAD4";
    n[0x4C] = "NUMPAD5";
    n[0x4D] = "NUMPAD6";
    n[0x4E] = "ADD";
    n[0x4F] = "NUMPAD1";
    n[0x50] = "NUMPAD2";
    n[0x51] = "NUMPAD3";
    n[0x52] = "NUMPAD0";
    n[0x53] = "DECIMAL";
    n[0x57] = "F11";
    n[0x58] = "F12";
    n[0x64] = "F13";
    n[0x65] = "F14";
    n[0x66] = "F15";
    n[0x70] = "KANA";
    n[0x79] = "CONVERT";
    n[0x7B] = "NOCONVERT";
    n[0x7D] = "YEN";
    n[0x8D] = "NUMPADEQUALS";
    n[0x90] = "CIRCUMFLEX";
    n[0x91] = "AT";
    n[0x92] = "COLON";
    n[0x93] = "UNDERLINE";
    n[0x94] = "KANJI";
    n[0x95] = "STOP";
    n[0x96] = "AX";
    n[0x97] = "UNLABELED";
    n[0x9C] = "NUMPADENTER";
    n[0x9D] = "RCONTROL";
    n[0xB3] = "NUMPADCOMMA";
    n[0xB5] = "DIVIDE";
    n[0xB7] = "SYSRQ";
    n[0xB8] = "RALT";
    n[0xC5] = "PAUSE";
    n[0xC7] = "HOME";
    n[0xC8] = "UP";
    n[0xC9] = "PAGEUP";
    n[0xCB] = "LEFT";
    n[0xCD] = "RIGHT";
    n[0xCF] = "END";
    n[0xD0] = "DOWN";
    n[0xD1] = "PAGEDOWN";
    n[0xD2] = "INSERT";
    n[0xD3] = "DELETE";
    n[0xDB] = "LWIN";
    n[0xDC] = "RWIN";
    n[0xDD] = "APPS";
    n[0xDE] = "POWER";
    n[0xDF] = "SLEEP";
    return n;
}();

} // namespace

// The modifier words always come out in the order SHIFT, CTRL, ALT, whatever the bit values are;
// other bits are ignored. For example, shift 0x05 with code 0x74 gives "SHIFT+CTRL+F5". With
// modifiers but an unnamed code, only the modifier words remain, such as "ALT".
QString VirtualKeyName(uint16_t code, uint8_t shift) {
    QStringList words;
    if (shift & kShiftBit) words << QStringLiteral("SHIFT");
    if (shift & kCtrlBit) words << QStringLiteral("CTRL");
    if (shift & kAltBit) words << QStringLiteral("ALT");
    const QString own = virtualKeyOwnName(code);
    if (!own.isEmpty()) words << own;
    return words.join(QLatin1Char('+'));
}

// A uint8_t cannot exceed 255, so the lookup always stays inside the 256-entry table.
QString ScanCodeName(uint8_t code) {
    const char* name = kScanNames[code];
    return name ? QString::fromLatin1(name) : QString();
}

// There is no range check: any int is formatted, so 0 gives "MOUSE0".
QString MouseButtonName(int button) {
    return QStringLiteral("MOUSE%1").arg(button);
}

// Keypad digits and operators return here; any other keypad key falls through to the main mapping.
// Key_5 gives 0x65 with `keypad` set and 0x35 without it.
uint16_t VirtualKeyFromQt(int qtKey, bool keypad) {
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return static_cast<uint16_t>(0x60 + (qtKey - Qt::Key_0));
        switch (qtKey) {
        case Qt::Key_Asterisk:
            return 0x6A;
        case Qt::Key_Plus:
            return 0x6B;
        case Qt::Key_Minus:
            return 0x6D;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 0x6E;
        case Qt::Key_Slash:
            return 0x6F;
        case Qt::Key_Enter:
            return 0x0D;
        default:
            break; // the keypad's navigation keys name themselves below
        }
    }
    // Letters map in order from 0x41, so Key_C gives 0x43.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint16_t>(0x41 + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint16_t>(0x30 + (qtKey - Qt::Key_0));
    // F1..F24 map to 0x70..0x87, so F13 gives 0x7C.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<uint16_t>(0x70 + (qtKey - Qt::Key_F1));
    // Key_Plus, Key_Minus, Key_Comma, Key_Period, Key_Slash, Key_Asterisk and Key_Enter reach this
    // switch only from the main keyboard, or from the keypad when they were not caught above.
    switch (qtKey) {
    case Qt::Key_Cancel:
        return 0x03;
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Clear:
        return 0x0C;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return 0x12;
    case Qt::Key_Pause:
        return 0x13;
    case Qt::Key_CapsLock:
        return 0x14;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Select:
        return 0x29;
    case Qt::Key_Printer:
        return 0x2A;
    case Qt::Key_Execute:
        return 0x2B;
    case Qt::Key_Print:
        return 0x2C;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    case Qt::Key_Help:
        return 0x2F;
    // Meta and the left Super key share one code; the right Super key has its own.
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
        return 0x5B;
    case Qt::Key_Super_R:
        return 0x5C;
    case Qt::Key_Menu:
        return 0x5D;
    case Qt::Key_Sleep:
        return 0x5F;
    case Qt::Key_NumLock:
        return 0x90;
    case Qt::Key_ScrollLock:
        return 0x91;
    case Qt::Key_Back:
        return 0xA6;
    case Qt::Key_Forward:
        return 0xA7;
    case Qt::Key_Refresh:
        return 0xA8;
    case Qt::Key_Stop:
        return 0xA9;
    case Qt::Key_Search:
        return 0xAA;
    case Qt::Key_Favorites:
        return 0xAB;
    case Qt::Key_HomePage:
        return 0xAC;
    case Qt::Key_VolumeMute:
        return 0xAD;
    case Qt::Key_VolumeDown:
        return 0xAE;
    case Qt::Key_VolumeUp:
        return 0xAF;
    case Qt::Key_MediaNext:
        return 0xB0;
    case Qt::Key_MediaPrevious:
        return 0xB1;
    case Qt::Key_MediaStop:
        return 0xB2;
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_MediaPlay:
        return 0xB3;
    // The symbol keys, by where they sit on a US keyboard (shifted or not).
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 0xBA;
    case Qt::Key_Equal:
    // A shifted symbol takes the code of its unshifted key, so "+" and "=" from the main row both
    // give 0xBB.
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 0xDE;
    // Shifted digits.
    case Qt::Key_Exclam:
        // Each shifted digit takes the code of its digit key: '!' gives 0x31 like Key_1, and ')'
        // gives 0x30 like Key_0.
        return 0x31;
    case Qt::Key_At:
        return 0x32;
    case Qt::Key_NumberSign:
        return 0x33;
    case Qt::Key_Dollar:
        return 0x34;
    case Qt::Key_Percent:
        return 0x35;
    case Qt::Key_AsciiCircum:
        return 0x36;
    case Qt::Key_Ampersand:
        return 0x37;
    case Qt::Key_Asterisk:
        return 0x38;
    case Qt::Key_ParenLeft:
        return 0x39;
    case Qt::Key_ParenRight:
        return 0x30;
    default:
        // Any Qt key not listed has no virtual-key code.
        return 0;
    }
}

} // namespace korvel

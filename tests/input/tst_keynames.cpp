// The texts keys and buttons are shown with, the scan codes Linux key numbers map to, and the
// virtual-key codes Qt keys map to.

#include "input/KeyNames.h"
#include "input/ScanCodes.h"

#include <QtTest>
#include <linux/input-event-codes.h>

using namespace korvel;

// Table-driven QtTest class: QtTest calls each *_data slot to fill named rows, then runs the slot
// of the same name once per row. buttons() takes no rows and loops over its own arrays.
class TestKeyNames : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void linuxKeys_data();
    void linuxKeys();
    void buttons();
    void qtKeys_data();
    void qtKeys();
};

void TestKeyNames::names_data() {
    // Only the exact text "vk" selects VirtualKeyName in names(); any other value falls through to
    // ScanCodeName.
    QTest::addColumn<QString>("table"); // "vk" or "scan"
    QTest::addColumn<int>("code");
    // A set of kShiftBit, kAltBit and kCtrlBit. Only vk rows use it; names() ignores it for scan
    // rows, which all pass 0.
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("name");
    // Virtual keys: the named ones, the function keys' ends, the character range and its edges.
    QTest::newRow("vk cancel") << "vk" << 0x03 << 0 << "CANCEL";
    QTest::newRow("vk back") << "vk" << 0x08 << 0 << "BACK";
    QTest::newRow("vk tab") << "vk" << 0x09 << 0 << "TAB";
    QTest::newRow("vk return") << "vk" << 0x0D << 0 << "RETURN";
    QTest::newRow("vk capital") << "vk" << 0x14 << 0 << "CAPITAL";
    QTest::newRow("vk escape") << "vk" << 0x1B << 0 << "ESCAPE";
    // 0x20 and upward is where a code is named by its own character. 0x20 is the one exception
    // here and gives the word SPACE, not a blank.
    QTest::newRow("vk space, not a blank") << "vk" << 0x20 << 0 << "SPACE";
    // 0x21 is the first character in that range, so this code gets "!" and never a word such as a
    // page key name.
    QTest::newRow("vk page up has no word: its character") << "vk" << 0x21 << 0 << "!";
    QTest::newRow("vk end") << "vk" << 0x23 << 0 << "END";
    QTest::newRow("vk home") << "vk" << 0x24 << 0 << "HOME";
    QTest::newRow("vk arrows") << "vk" << 0x25 << 0 << "LEFT";
    QTest::newRow("vk up") << "vk" << 0x26 << 0 << "UP";
    QTest::newRow("vk right") << "vk" << 0x27 << 0 << "RIGHT";
    QTest::newRow("vk down") << "vk" << 0x28 << 0 << "DOWN";
    QTest::newRow("vk insert") << "vk" << 0x2D << 0 << "INSERT";
    QTest::newRow("vk delete") << "vk" << 0x2E << 0 << "DELETE";
    QTest::newRow("vk digit") << "vk" << 0x37 << 0 << "7";
    QTest::newRow("vk letter") << "vk" << 0x51 << 0 << "Q";
    // 0x60 and 0x61 still give their characters. 0x62 in the next rows gives nothing, so in these
    // rows the character range ends at 0x61, below the rest of the keypad.
    QTest::newRow("vk keypad 0 is a grave") << "vk" << 0x60 << 0 << "`";
    QTest::newRow("vk keypad 1 is a lowercase a") << "vk" << 0x61 << 0 << "a";
    QTest::newRow("vk keypad 2 has no name") << "vk" << 0x62 << 0 << "";
    // Function-key names run from 0x70 for F1 to 0x7B for F12. F13 at 0x7C gets no name here,
    // unlike in the scan table.
    QTest::newRow("vk F1") << "vk" << 0x70 << 0 << "F1";
    QTest::newRow("vk F12") << "vk" << 0x7B << 0 << "F12";
    QTest::newRow("vk F13 has no name") << "vk" << 0x7C << 0 << "";
    QTest::newRow("vk numlock") << "vk" << 0x90 << 0 << "NUMLOCK";
    QTest::newRow("vk scroll") << "vk" << 0x91 << 0 << "SCROLL";
    // 0x1F sits just below 0x20, so it is the lower edge of the character range.
    QTest::newRow("vk below space unnamed") << "vk" << 0x1F << 0 << "";
    QTest::newRow("vk zero") << "vk" << 0 << 0 << "";
    // The low byte 0x41 alone would give "A". An empty result shows the full 16-bit code is looked
    // up, with nothing taken from its low byte.
    QTest::newRow("vk high code") << "vk" << 0x1041 << 0 << "";
    // Each set modifier bit adds its word and a "+" before the key name.
    QTest::newRow("vk ctrl+alt+F5") << "vk" << 0x74 << (kCtrlBit | kAltBit) << "CTRL+ALT+F5";
    // The bits are ORed in another order here, but the words still come out as SHIFT, CTRL, ALT.
    // So the output order is fixed by the code, not by the caller.
    QTest::newRow("vk all modifiers in order")
        << "vk" << 0x41 << (kShiftBit | kAltBit | kCtrlBit) << "SHIFT+CTRL+ALT+A";
    // 0x10 has no name of its own. The result is the modifier word with no trailing "+", so a "+"
    // goes only between two parts.
    QTest::newRow("vk shift alone") << "vk" << 0x10 << int(kShiftBit) << "SHIFT";
    // The same holds for an unnamed key under a modifier: only "ALT", with no dangling "+".
    QTest::newRow("vk modifier and unnamed key") << "vk" << 0x62 << int(kAltBit) << "ALT";
    // 0xF8 sets every bit from the fourth up. An unprefixed "A" holds only while none of
    // kShiftBit, kAltBit and kCtrlBit lies in those bits.
    QTest::newRow("vk other shift bits ignored") << "vk" << 0x41 << 0xF8 << "A";
    // Scan codes: every stretch of the table, its gaps and its ends.
    QTest::newRow("sc 0") << "scan" << 0x00 << 0 << "";
    // Scan code 0 is unnamed. Digits run from 0x02 ("1") to 0x0B ("0"), in keyboard order, not
    // numeric order.
    QTest::newRow("sc escape") << "scan" << 0x01 << 0 << "ESCAPE";
    QTest::newRow("sc 1") << "scan" << 0x02 << 0 << "1";
    QTest::newRow("sc 0 key") << "scan" << 0x0B << 0 << "0";
    QTest::newRow("sc minus") << "scan" << 0x0C << 0 << "MINUS";
    QTest::newRow("sc equals") << "scan" << 0x0D << 0 << "EQUALS";
    QTest::newRow("sc back") << "scan" << 0x0E << 0 << "BACK";
    QTest::newRow("sc tab") << "scan" << 0x0F << 0 << "TAB";
    // Letters follow keyboard rows, not the alphabet: Q to P at 0x10 to 0x19, A to L at 0x1E to
    // 0x26, and Z to M at 0x2C to 0x32. Punctuation and modifiers fill the codes between the rows.
    QTest::newRow("sc Q") << "scan" << 0x10 << 0 << "Q";
    QTest::newRow("sc P") << "scan" << 0x19 << 0 << "P";
    QTest::newRow("sc lbracket") << "scan" << 0x1A << 0 << "LBRACKET";
    QTest::newRow("sc rbracket") << "scan" << 0x1B << 0 << "RBRACKET";
    QTest::newRow("sc return") << "scan" << 0x1C << 0 << "RETURN";
    QTest::newRow("sc lcontrol") << "scan" << 0x1D << 0 << "LCONTROL";
    QTest::newRow("sc A") << "scan" << 0x1E << 0 << "A";
    QTest::newRow("sc F") << "scan" << 0x21 << 0 << "F";
    QTest::newRow("sc L") << "scan" << 0x26 << 0 << "L";
    QTest::newRow("sc semicolon") << "scan" << 0x27 << 0 << "SEMICOLON";
    QTest::newRow("sc apostrophe") << "scan" << 0x28 << 0 << "APOSTROPHE";
    QTest::newRow("sc grave") << "scan" << 0x29 << 0 << "GRAVE";
    QTest::newRow("sc lshift") << "scan" << 0x2A << 0 << "LSHIFT";
    QTest::newRow("sc backslash") << "scan" << 0x2B << 0 << "BACKSLASH";
    QTest::newRow("sc Z") << "scan" << 0x2C << 0 << "Z";
    QTest::newRow("sc M") << "scan" << 0x32 << 0 << "M";
    QTest::newRow("sc comma") << "scan" << 0x33 << 0 << "COMMA";
    QTest::newRow("sc period") << "scan" << 0x34 << 0 << "PERIOD";
    QTest::newRow("sc slash") << "scan" << 0x35 << 0 << "SLASH";
    QTest::newRow("sc rshift") << "scan" << 0x36 << 0 << "RSHIFT";
    QTest::newRow("sc multiply") << "scan" << 0x37 << 0 << "MULTIPLY";
    QTest::newRow("sc lalt") << "scan" << 0x38 << 0 << "LALT";
    QTest::newRow("sc space") << "scan" << 0x39 << 0 << "SPACE";
    QTest::newRow("sc capital") << "scan" << 0x3A << 0 << "CAPITAL";
    // F1 to F10 run from 0x3B to 0x44. F11 and F12 sit apart at 0x57 and 0x58, and F13 and up
    // start at 0x64.
    QTest::newRow("sc F1") << "scan" << 0x3B << 0 << "F1";
    QTest::newRow("sc F10") << "scan" << 0x44 << 0 << "F10";
    QTest::newRow("sc numlock") << "scan" << 0x45 << 0 << "NUMLOCK";
    QTest::newRow("sc scroll") << "scan" << 0x46 << 0 << "SCROLL";
    // The keypad block from 0x47 to 0x53 mixes digits in three rows with SUBTRACT at 0x4A, ADD at
    // 0x4E and DECIMAL at 0x53.
    QTest::newRow("sc numpad7") << "scan" << 0x47 << 0 << "NUMPAD7";
    QTest::newRow("sc numpad9") << "scan" << 0x49 << 0 << "NUMPAD9";
    QTest::newRow("sc subtract") << "scan" << 0x4A << 0 << "SUBTRACT";
    QTest::newRow("sc numpad4") << "scan" << 0x4B << 0 << "NUMPAD4";
    QTest::newRow("sc numpad6") << "scan" << 0x4D << 0 << "NUMPAD6";
    QTest::newRow("sc add") << "scan" << 0x4E << 0 << "ADD";
    QTest::newRow("sc numpad1") << "scan" << 0x4F << 0 << "NUMPAD1";
    QTest::newRow("sc numpad3") << "scan" << 0x51 << 0 << "NUMPAD3";
    QTest::newRow("sc numpad0") << "scan" << 0x52 << 0 << "NUMPAD0";
    QTest::newRow("sc decimal") << "scan" << 0x53 << 0 << "DECIMAL";
    // Codes in the gaps between named stretches give an empty name, not a neighbour's.
    QTest::newRow("sc gap 0x54") << "scan" << 0x54 << 0 << "";
    QTest::newRow("sc gap 0x56") << "scan" << 0x56 << 0 << "";
    QTest::newRow("sc F11") << "scan" << 0x57 << 0 << "F11";
    QTest::newRow("sc F12") << "scan" << 0x58 << 0 << "F12";
    QTest::newRow("sc gap 0x59") << "scan" << 0x59 << 0 << "";
    QTest::newRow("sc gap 0x63") << "scan" << 0x63 << 0 << "";
    QTest::newRow("sc F13") << "scan" << 0x64 << 0 << "F13";
    QTest::newRow("sc F15") << "scan" << 0x66 << 0 << "F15";
    // Above 0x6F the table is sparse, with scattered names such as KANA, CONVERT and YEN. The rows
    // pick the named codes and leave the holes untested.
    QTest::newRow("sc kana") << "scan" << 0x70 << 0 << "KANA";
    QTest::newRow("sc convert") << "scan" << 0x79 << 0 << "CONVERT";
    QTest::newRow("sc noconvert") << "scan" << 0x7B << 0 << "NOCONVERT";
    QTest::newRow("sc yen") << "scan" << 0x7D << 0 << "YEN";
    QTest::newRow("sc numpadequals") << "scan" << 0x8D << 0 << "NUMPADEQUALS";
    QTest::newRow("sc circumflex") << "scan" << 0x90 << 0 << "CIRCUMFLEX";
    QTest::newRow("sc at") << "scan" << 0x91 << 0 << "AT";
    QTest::newRow("sc colon") << "scan" << 0x92 << 0 << "COLON";
    QTest::newRow("sc underline") << "scan" << 0x93 << 0 << "UNDERLINE";
    QTest::newRow("sc kanji") << "scan" << 0x94 << 0 << "KANJI";
    QTest::newRow("sc stop") << "scan" << 0x95 << 0 << "STOP";
    QTest::newRow("sc ax") << "scan" << 0x96 << 0 << "AX";
    QTest::newRow("sc unlabeled") << "scan" << 0x97 << 0 << "UNLABELED";
    // From 0x9C on, names cover keys that share a plain-range key's role, such as keypad enter,
    // right control and the arrow block.
    QTest::newRow("sc numpadenter") << "scan" << 0x9C << 0 << "NUMPADENTER";
    QTest::newRow("sc rcontrol") << "scan" << 0x9D << 0 << "RCONTROL";
    QTest::newRow("sc numpadcomma") << "scan" << 0xB3 << 0 << "NUMPADCOMMA";
    QTest::newRow("sc divide") << "scan" << 0xB5 << 0 << "DIVIDE";
    QTest::newRow("sc sysrq") << "scan" << 0xB7 << 0 << "SYSRQ";
    QTest::newRow("sc ralt") << "scan" << 0xB8 << 0 << "RALT";
    QTest::newRow("sc pause") << "scan" << 0xC5 << 0 << "PAUSE";
    QTest::newRow("sc home") << "scan" << 0xC7 << 0 << "HOME";
    QTest::newRow("sc up") << "scan" << 0xC8 << 0 << "UP";
    QTest::newRow("sc pageup") << "scan" << 0xC9 << 0 << "PAGEUP";
    QTest::newRow("sc left") << "scan" << 0xCB << 0 << "LEFT";
    QTest::newRow("sc right") << "scan" << 0xCD << 0 << "RIGHT";
    QTest::newRow("sc end") << "scan" << 0xCF << 0 << "END";
    QTest::newRow("sc down") << "scan" << 0xD0 << 0 << "DOWN";
    QTest::newRow("sc pagedown") << "scan" << 0xD1 << 0 << "PAGEDOWN";
    QTest::newRow("sc insert") << "scan" << 0xD2 << 0 << "INSERT";
    QTest::newRow("sc delete") << "scan" << 0xD3 << 0 << "DELETE";
    QTest::newRow("sc lwin") << "scan" << 0xDB << 0 << "LWIN";
    QTest::newRow("sc rwin") << "scan" << 0xDC << 0 << "RWIN";
    QTest::newRow("sc apps") << "scan" << 0xDD << 0 << "APPS";
    QTest::newRow("sc power") << "scan" << 0xDE << 0 << "POWER";
    QTest::newRow("sc sleep") << "scan" << 0xDF << 0 << "SLEEP";
    // 0xFF is the largest value a uint8_t holds, so the table's top end also returns empty.
    QTest::newRow("sc wake unnamed") << "scan" << 0xE3 << 0 << "";
    QTest::newRow("sc 0xFF unnamed") << "scan" << 0xFF << 0 << "";
}

// Casts code to uint16_t for virtual keys and uint8_t for scan codes. Every row's code and shift
// fit those widths, 0x1041 and 0xF8 included, so no row depends on wrapping.
void TestKeyNames::names() {
    QFETCH(QString, table);
    QFETCH(int, code);
    QFETCH(int, shift);
    QFETCH(QString, name);
    if (table == QLatin1String("vk"))
        QCOMPARE(VirtualKeyName(static_cast<uint16_t>(code), static_cast<uint8_t>(shift)), name);
    else
        QCOMPARE(ScanCodeName(static_cast<uint8_t>(code)), name);
}

// Each row is a Linux input key number from input-event-codes.h. It is turned into a scan code and
// then named, so a row pins both steps together.
void TestKeyNames::linuxKeys_data() {
    QTest::addColumn<int>("linuxKey");
    QTest::addColumn<QString>("name");
    // Each named scan code that a Linux key reaches, and keys that reach none.
    QTest::newRow("esc") << KEY_ESC << "ESCAPE";
    QTest::newRow("1") << KEY_1 << "1";
    QTest::newRow("left ctrl") << KEY_LEFTCTRL << "LCONTROL";
    QTest::newRow("f") << KEY_F << "F";
    // KEY_KPDOT maps to DECIMAL, the last code of the table's first unbroken stretch at 0x53.
    QTest::newRow("keypad dot") << KEY_KPDOT << "DECIMAL";
    QTest::newRow("F11") << KEY_F11 << "F11";
    QTest::newRow("F12") << KEY_F12 << "F12";
    QTest::newRow("F13") << KEY_F13 << "F13";
    QTest::newRow("F15") << KEY_F15 << "F15";
    // Keys from Asian layouts land on the scan table's sparse upper names. KEY_HANJA shares the
    // KANJI name.
    QTest::newRow("katakana/hiragana") << KEY_KATAKANAHIRAGANA << "KANA";
    QTest::newRow("henkan") << KEY_HENKAN << "CONVERT";
    QTest::newRow("muhenkan") << KEY_MUHENKAN << "NOCONVERT";
    QTest::newRow("yen") << KEY_YEN << "YEN";
    QTest::newRow("hanja") << KEY_HANJA << "KANJI";
    QTest::newRow("keypad equal") << KEY_KPEQUAL << "NUMPADEQUALS";
    QTest::newRow("stop") << KEY_STOP << "STOP";
    QTest::newRow("keypad enter") << KEY_KPENTER << "NUMPADENTER";
    QTest::newRow("right ctrl") << KEY_RIGHTCTRL << "RCONTROL";
    QTest::newRow("keypad comma") << KEY_KPCOMMA << "NUMPADCOMMA";
    QTest::newRow("keypad slash") << KEY_KPSLASH << "DIVIDE";
    QTest::newRow("sysrq") << KEY_SYSRQ << "SYSRQ";
    QTest::newRow("right alt") << KEY_RIGHTALT << "RALT";
    QTest::newRow("pause") << KEY_PAUSE << "PAUSE";
    QTest::newRow("home") << KEY_HOME << "HOME";
    QTest::newRow("up") << KEY_UP << "UP";
    QTest::newRow("page up") << KEY_PAGEUP << "PAGEUP";
    QTest::newRow("left") << KEY_LEFT << "LEFT";
    QTest::newRow("right") << KEY_RIGHT << "RIGHT";
    QTest::newRow("end") << KEY_END << "END";
    QTest::newRow("down") << KEY_DOWN << "DOWN";
    QTest::newRow("page down") << KEY_PAGEDOWN << "PAGEDOWN";
    QTest::newRow("insert") << KEY_INSERT << "INSERT";
    QTest::newRow("delete") << KEY_DELETE << "DELETE";
    QTest::newRow("left meta") << KEY_LEFTMETA << "LWIN";
    QTest::newRow("right meta") << KEY_RIGHTMETA << "RWIN";
    // KEY_COMPOSE is named APPS in the scan table.
    QTest::newRow("menu") << KEY_COMPOSE << "APPS";
    QTest::newRow("power") << KEY_POWER << "POWER";
    QTest::newRow("sleep") << KEY_SLEEP << "SLEEP";
    // These four inputs must reach scan code 0: a reserved key, a key with no scan code, a
    // negative number and a number past a byte. linuxKeys checks this directly.
    QTest::newRow("reserved") << KEY_RESERVED << "";
    QTest::newRow("macro key") << KEY_MACRO << "";
    QTest::newRow("negative") << -1 << "";
    QTest::newRow("beyond a byte") << 0x2FF << "";
}

void TestKeyNames::linuxKeys() {
    QFETCH(int, linuxKey);
    QFETCH(QString, name);
    // A name alone can't tell code 0 from an unnamed nonzero code. So rows with an empty name also
    // require ScanCodeFromLinuxKey to return exactly 0.
    QCOMPARE(ScanCodeName(ScanCodeFromLinuxKey(linuxKey)), name);
    if (name.isEmpty()) QCOMPARE(ScanCodeFromLinuxKey(linuxKey), uint8_t(0));
}

// Both the X numbering and evdev button codes must land on the same numbers 1 to 8, and each
// number is named "MOUSE" plus that number.
void TestKeyNames::buttons() {
    // Left, right, middle, back, forward, then the rest, from both numberings.
    const int x[] = {1, 3, 2, 8, 9, 10, 11, 12};
    // BTN_SIDE and BTN_EXTRA become 4 and 5. BTN_FORWARD and BTN_BACK fall among "the rest" at 6
    // and 7, whatever their names suggest.
    const int evdev[] = {BTN_LEFT,  BTN_RIGHT,   BTN_MIDDLE, BTN_SIDE,
                         BTN_EXTRA, BTN_FORWARD, BTN_BACK,   BTN_TASK};
    // Entry n-1 of each array must map to n. For example, at n = 2, x[1] = 3 must give 2, since X
    // numbers right as 3 and middle as 2.
    for (int n = 1; n <= 8; ++n) {
        QCOMPARE(MouseButtonFromXButton(x[n - 1]), n);
        QCOMPARE(MouseButtonFromLinuxButton(evdev[n - 1]), n);
        QCOMPARE(MouseButtonName(n), QStringLiteral("MOUSE%1").arg(n));
    }
    // X buttons 4 to 7 are wheel steps and map to 0, so the X numbering jumps from 3 to 8 and ends
    // at 12.
    for (int wheel = 4; wheel <= 7; ++wheel)
        QCOMPARE(MouseButtonFromXButton(wheel), 0);
    QCOMPARE(MouseButtonFromXButton(13), 0);
    // Event codes outside the mouse buttons, a joystick button and a letter key, map to 0.
    QCOMPARE(MouseButtonFromLinuxButton(BTN_JOYSTICK), 0);
    QCOMPARE(MouseButtonFromLinuxButton(KEY_A), 0);
}

// A Qt key plus whether it came from the keypad, and the virtual-key code expected from
// VirtualKeyFromQt.
void TestKeyNames::qtKeys_data() {
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("vk");
    QTest::newRow("letter") << int(Qt::Key_F) << false << 0x46;
    QTest::newRow("digit") << int(Qt::Key_7) << false << 0x37;
    // With the keypad flag set, Qt::Key_1 gives 0x61 instead of the digit code 0x31. The flag
    // moves the digits and the star here.
    QTest::newRow("keypad 1") << int(Qt::Key_1) << true << 0x61;
    QTest::newRow("keypad 2") << int(Qt::Key_2) << true << 0x62;
    QTest::newRow("keypad star") << int(Qt::Key_Asterisk) << true << 0x6A;
    // Keypad Enter and Home keep the codes of their main keys, so in these rows the flag doesn't
    // move every keypad key.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true << 0x0D;
    QTest::newRow("keypad home keeps its code") << int(Qt::Key_Home) << true << 0x24;
    QTest::newRow("F5") << int(Qt::Key_F5) << false << 0x74;
    // F-key codes count up from 0x70. F5 is 0x70 + 4 = 0x74 and F24 is 0x70 + 23 = 0x87, past the
    // F12 that VirtualKeyName still names.
    QTest::newRow("F24") << int(Qt::Key_F24) << false << 0x87;
    QTest::newRow("tab") << int(Qt::Key_Tab) << false << 0x09;
    // Shifted Qt keys map back to the unshifted key's code: Backtab to Tab's 0x09, Colon to 0xBA,
    // Exclam to the 1 key's 0x31.
    QTest::newRow("shift tab") << int(Qt::Key_Backtab) << false << 0x09;
    QTest::newRow("space") << int(Qt::Key_Space) << false << 0x20;
    QTest::newRow("control") << int(Qt::Key_Control) << false << 0x11;
    QTest::newRow("shift") << int(Qt::Key_Shift) << false << 0x10;
    QTest::newRow("alt") << int(Qt::Key_Alt) << false << 0x12;
    QTest::newRow("caps lock") << int(Qt::Key_CapsLock) << false << 0x14;
    QTest::newRow("scroll lock") << int(Qt::Key_ScrollLock) << false << 0x91;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << false << 0x22;
    QTest::newRow("semicolon") << int(Qt::Key_Semicolon) << false << 0xBA;
    QTest::newRow("shifted semicolon") << int(Qt::Key_Colon) << false << 0xBA;
    QTest::newRow("shifted 1") << int(Qt::Key_Exclam) << false << 0x31;
    // A Qt key with no mapping gives 0.
    QTest::newRow("unknown") << int(Qt::Key_unknown) << false << 0;
}

void TestKeyNames::qtKeys() {
    QFETCH(int, qtKey);
    QFETCH(bool, keypad);
    QFETCH(int, vk);
    // The result is cast to int so QCOMPARE compares two ints against the int column.
    QCOMPARE(int(VirtualKeyFromQt(qtKey, keypad)), vk);
}

QTEST_GUILESS_MAIN(TestKeyNames)
#include "tst_keynames.moc"

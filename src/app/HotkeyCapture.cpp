/*
 * Records a hotkey from what the user holds, for the Options dialog or for a row of the command
 * table. Each call asks the directInput callback which way to capture. Without input devices of
 * our own, the Qt key event becomes a virtual key, modifier bits and a name. With them, the device
 * state is refreshed and read: the first pressed mouse button wins, otherwise up to two held scan
 * codes. A failed read re-acquires the device and reads once more.
 */
#include "app/HotkeyCapture.h"

#include "input/KeyNames.h"

#include <QKeyEvent>

namespace korvel {

namespace {

// The modifier set of a key event, in the bit order the stored hotkey uses. A modifier key
// counts itself as held, whether or not the window system has added it yet.
uint8_t shiftState(int key, Qt::KeyboardModifiers modifiers) {
    uint8_t s = 0;
    if (key == Qt::Key_Shift) s |= kShiftBit;
    if (key == Qt::Key_Alt || key == Qt::Key_AltGr) s |= kAltBit;
    if (key == Qt::Key_Control) s |= kCtrlBit;
    // Pressing Ctrl then Alt gives an Alt event with ControlModifier set, so the result is
    // kCtrlBit | kAltBit.
    if (modifiers & Qt::ShiftModifier) s |= kShiftBit;
    if (modifiers & Qt::AltModifier) s |= kAltBit;
    if (modifiers & Qt::ControlModifier) s |= kCtrlBit;
    return s;
}

} // namespace

HotkeyCapture::HotkeyCapture(IInputState& input, std::function<bool()> directInput)
    : input_(input), directInput_(std::move(directInput)) {}

bool HotkeyCapture::CaptureMouseButton(Options& options) {
    MouseState mouse{};
    if (!input_.ReadMouse(mouse)) {
        input_.Acquire();
        input_.ReadMouse(mouse);
    }
    // Buttons 1 to 8 sit at offsets 12 to 19; with offset 13 set, n is 2 and only button 2 is
    // taken.
    for (int n = 1; n <= 8; ++n) {
        if (mouse[static_cast<size_t>(11 + n)] == 0) continue;
        options.EDIHotKey = MouseButtonName(n);
        options.gMouse = n;
        return true;
    }
    return false;
}

void HotkeyCapture::KeyDown(const QKeyEvent& event, Options& options) {
    if (!directInput_()) {
        options.gKey = VirtualKeyFromQt(event.key(), event.modifiers() & Qt::KeypadModifier);
        options.gShiftState = shiftState(event.key(), event.modifiers());
        options.EDIHotKey =
            VirtualKeyName(static_cast<uint16_t>(options.gKey), static_cast<uint8_t>(options.gShiftState));
        return;
    }
    // Everything is cleared first, so a capture that finds nothing stored leaves an empty hotkey.
    options.gKey1 = 0;
    options.gKey2 = 0;
    options.gMouse = 0;
    options.EDIHotKey.clear();
    // The key event may have come before the device's own report of it.
    input_.Refresh();
    // A held mouse button takes precedence over held keys.
    if (CaptureMouseButton(options)) return;
    const HeldKeys held = ReadHeldKeys();
    options.gKey1 = held.key1;
    options.gKey2 = held.key2;
    options.EDIHotKey = held.text;
}

HotkeyCapture::HeldKeys HotkeyCapture::ReadHeldKeys() {
    KeyboardState keyboard{};
    if (!input_.ReadKeyboard(keyboard)) {
        input_.Acquire();
        input_.ReadKeyboard(keyboard);
    }
    HeldKeys held;
    int found = 0;
    // The top bit 0x80 marks a held key. Codes are scanned from low to high and the scan stops at
    // two, so with three keys held, the two lowest codes count.
    for (int code = 1; code <= 255 && found < 2; ++code) {
        if (!(keyboard[static_cast<size_t>(code)] & 0x80)) continue;
        held.text += ScanCodeName(static_cast<uint8_t>(code)) + QLatin1Char(' ');
        (found == 0 ? held.key1 : held.key2) = code;
        ++found;
    }
    return held;
}

// The same capture as KeyDown, but written into a command-table node, without the mouse check, and
// the name is returned.
QString HotkeyCapture::CaptureRowHotkey(const QKeyEvent& event, TCommandItemNode& node) {
    if (!directInput_()) {
        node.virtualKey = VirtualKeyFromQt(event.key(), event.modifiers() & Qt::KeypadModifier);
        node.shift = shiftState(event.key(), event.modifiers());
        return VirtualKeyName(static_cast<uint16_t>(node.virtualKey), node.shift);
    }
    input_.Refresh();
    const HeldKeys held = ReadHeldKeys();
    node.key1 = static_cast<uint8_t>(held.key1);
    node.key2 = static_cast<uint8_t>(held.key2);
    return held.text;
}

void HotkeyCapture::KeyPress(const QKeyEvent& event, Options& options) {
    // A key without a name shows the character it types.
    if (!directInput_() && options.EDIHotKey.isEmpty() && !event.text().isEmpty())
        options.EDIHotKey = event.text().left(1);
}

void HotkeyCapture::MouseOverBox(Options& options) {
    if (!directInput_()) return;
    // Mouse fields are not cleared here, so hovering with no button held keeps the earlier hotkey.
    input_.Refresh();
    CaptureMouseButton(options);
}

} // namespace korvel

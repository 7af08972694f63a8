#pragma once
// The hotkey box's capture. With the raw keyboard state, a key down records the held keys by
// their scan codes (at most two, lowest first) and a mouse button over the box records that
// button; without it, the key event itself is recorded as a virtual-key code with its modifiers.
// The command window's Hotkey column captures a row's keys the same way, without the mouse.

#include "forms/OptionsServices.h"
#include "forms/UCommand.h"
#include "input/InputState.h"

#include <functional>

namespace korvel {

class HotkeyCapture : public IHotkeyCapture, public ICommandHotkeyCapture {
public:
    // `directInput` answers whether the raw state is in use (it can be lost at any activation).
    HotkeyCapture(IInputState& input, std::function<bool()> directInput);

    void KeyDown(const QKeyEvent& event, Options& options) override;
    void KeyPress(const QKeyEvent& event, Options& options) override;
    void MouseOverBox(Options& options) override;
    // True when a mouse button is down; it is then the hotkey.
    bool CaptureMouseButton(Options& options);

    // ICommandHotkeyCapture
    bool DirectInputInUse() override { return directInput_(); }
    QString CaptureRowHotkey(const QKeyEvent& event, TCommandItemNode& node) override;

private:
    // The keys held now: at most two, lowest scan codes first, and their names each followed by
    // a blank.
    struct HeldKeys {
        int32_t key1 = 0;
        int32_t key2 = 0;
        QString text;
    };
    HeldKeys ReadHeldKeys();

    IInputState& input_;
    std::function<bool()> directInput_;
};

} // namespace korvel

#pragma once
// The raw keyboard and mouse state the push-to-talk check and the hotkey box read: one of the
// backends (X11 raw events, or the kernel's input devices), chosen when the main window is made
// and opened when it is first activated. `gDirectInput` says whether such a state is in use;
// without it the hotkey is a virtual-key code watched by the keyboard hook library.
//
// Which backend runs: the stored choice ("auto", "xinput2", "evdev", "none"), unless
// KORVEL_INPUT names one. "auto" takes X11's raw events on an X11 desktop, the input devices on
// a Wayland desktop when they may be read, and nothing elsewhere (no desktop at all). Main
// thread only.

#include "input/RawInput.h"

#include <QString>
#include <functional>
#include <memory>

namespace korvel {

class DirectInput : public IInputState {
public:
    enum class Backend { Auto, XInput2, Evdev, None };

    struct Config {
        Backend backend = Backend::Auto;
        QString platform; // the GUI platform the program runs on ("xcb", "wayland", ...)
        bool waylandSession = false;
        QString display;      // X display for XInput2; empty = DISPLAY
        QString deviceFolder; // for evdev
    };

    // "auto", "xinput2", "evdev", "none" (any letter case); anything else is Auto.
    static Backend parseBackend(const QString& text);
    static const char* backendName(Backend backend);
    // The environment's view: KORVEL_INPUT over `stored`, the session type, the device folder.
    static Config configFromEnvironment(const QString& stored, const QString& platform);

    // `inform` shows a message box with one OK button.
    explicit DirectInput(std::function<void(const QString&)> inform = {});
    ~DirectInput() override;
    void setInform(std::function<void(const QString&)> inform) { inform_ = std::move(inform); }

    // At main-window creation: picks the backend. Nothing is shown when there is none.
    void SetUpDirectInput(const Config& config);
    // At every main-window activation: the first one opens the devices; a failure leaves the
    // program without the raw state and says so once. Every one takes the devices' present state.
    void AcquireDevices();

    bool gDirectInput = false;
    // The backend in use; None until SetUpDirectInput picked one or after it failed.
    Backend backend() const { return gDirectInput ? chosen_ : Backend::None; }
    RawInputBackend* device() const { return device_.get(); }

    // IInputState: everything released until the devices are open.
    bool Available() const override { return gDirectInput && device_ && device_->Available(); }
    bool ReadKeyboard(KeyboardState& keyboard) override;
    bool ReadMouse(MouseState& mouse) override;
    void Acquire() override;
    void Refresh() override;

    static QString permissionMessage(const QString& folder);

private:
    std::function<void(const QString&)> inform_;
    Config config_;
    Backend chosen_ = Backend::None;
    std::unique_ptr<RawInputBackend> device_;
};

} // namespace korvel

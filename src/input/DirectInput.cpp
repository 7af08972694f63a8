/*
 * Chooses, creates and opens the raw input source. configFromEnvironment gathers the choice and
 * the session facts. SetUpDirectInput resolves Auto to one backend and creates it without opening
 * it. AcquireDevices opens the device on its first successful call and acquires it on every call.
 * The read and refresh methods do nothing until Available() holds. A failed open clears
 * gDirectInput and destroys the backend, so every later call returns at once.
 */
#include "input/DirectInput.h"

#include "input/EvdevBackend.h"
#include "input/XInputBackend.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcInput, "korvel.input", QtWarningMsg)

namespace korvel {

DirectInput::Backend DirectInput::parseBackend(const QString& text) {
    // Example: " EvDev " gives Evdev, while "evdev2" or an empty text gives Auto.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("xinput2")) return Backend::XInput2;
    if (t == QLatin1String("evdev")) return Backend::Evdev;
    if (t == QLatin1String("none")) return Backend::None;
    return Backend::Auto;
}

// None, and any value outside the enum, names itself "none".
const char* DirectInput::backendName(Backend backend) {
    switch (backend) {
    case Backend::Auto:
        return "auto";
    case Backend::XInput2:
        return "xinput2";
    case Backend::Evdev:
        return "evdev";
    case Backend::None:
        break;
    }
    return "none";
}

DirectInput::Config DirectInput::configFromEnvironment(const QString& stored, const QString& platform) {
    Config c;
    // A KORVEL_INPUT set to an empty text counts as unset, so the stored choice applies.
    const QString forced = qEnvironmentVariable("KORVEL_INPUT");
    c.backend = parseBackend(forced.isEmpty() ? stored : forced);
    c.platform = platform;
    // Either sign is enough; a set WAYLAND_DISPLAY alone marks a Wayland session.
    c.waylandSession = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                       !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    c.deviceFolder = EvdevBackend::deviceFolder();
    return c;
}

DirectInput::DirectInput(std::function<void(const QString&)> inform) : inform_(std::move(inform)) {}

DirectInput::~DirectInput() = default;

QString DirectInput::permissionMessage(const QString& folder) {
    return QStringLiteral("Korvel may not read the input devices in %1, so push to talk cannot see your keys "
                          "and mouse buttons. Join the \"input\" group (sudo usermod -aG input $USER), "
                          "then log out and log in again.")
        .arg(folder);
}

void DirectInput::SetUpDirectInput(const Config& config) {
    config_ = config;
    // The previous backend is destroyed and the flag cleared first, so a repeated set-up starts
    // from nothing.
    gDirectInput = false;
    device_.reset();
    Backend b = config.backend;
    if (b == Backend::Auto) {
        // An X client on a Wayland desktop only hears keys meant for X windows: there the
        // kernel's devices are the one background source, when we may read them.
        const bool x11 = config.platform == QLatin1String("xcb");
        const bool wayland = config.platform == QLatin1String("wayland");
        // Example: platform "xcb" with WAYLAND_DISPLAY set counts as a Wayland session. It gets
        // evdev when one device node opens, and no backend otherwise.
        if (!x11 && !wayland)
            b = Backend::None; // no desktop at all (offscreen, minimal)
        else if (wayland || config.waylandSession)
            b = EvdevBackend::readable(config.deviceFolder) ? Backend::Evdev : Backend::None;
        else
            b = Backend::XInput2;
    }
    // chosen_ is recorded even for None. backend() reports it only while gDirectInput holds.
    chosen_ = b;
    if (b == Backend::XInput2)
        device_ = std::make_unique<XInputBackend>(config.display);
    else if (b == Backend::Evdev)
        device_ = std::make_unique<EvdevBackend>(config.deviceFolder);
    gDirectInput = device_ != nullptr;
    qCInfo(lcInput) << "input source" << backendName(b);
}

void DirectInput::AcquireDevices() {
    if (!gDirectInput || !device_) return;
    // Only the first call opens the device; once it is available, later calls go straight to
    // Acquire.
    if (!device_->Available()) {
        const RawInputBackend::OpenResult result = device_->Open();
        if (result != RawInputBackend::OpenResult::Ok) {
            gDirectInput = false;
            device_.reset();
            qCInfo(lcInput) << "the input source cannot be opened";
            if (inform_) {
                // A refused permission shows the group hint before the general message. The
                // backend is then gone, so neither message repeats.
                if (result == RawInputBackend::OpenResult::PermissionDenied)
                    inform_(permissionMessage(config_.deviceFolder));
                inform_(QStringLiteral("Unable to establish DirectInput."));
            }
            return;
        }
        qCInfo(lcInput) << "input source opened";
    }
    device_->Acquire();
}

bool DirectInput::ReadKeyboard(KeyboardState& keyboard) {
    // Available() is tested first, so a null device_ is never used; the caller's state is then
    // left as passed in.
    return Available() && device_->ReadKeyboard(keyboard);
}

bool DirectInput::ReadMouse(MouseState& mouse) {
    return Available() && device_->ReadMouse(mouse);
}

void DirectInput::Acquire() {
    if (Available()) device_->Acquire();
}

void DirectInput::Refresh() {
    if (Available()) device_->Refresh();
}

} // namespace korvel

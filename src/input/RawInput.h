#pragma once
// A source of the whole keyboard state and the mouse buttons, read in the background without
// taking the devices from anyone. Each backend keeps the state on the main thread, fed by its
// own connection to the devices; reading it costs a copy.

#include "input/InputState.h"

#include <QObject>

namespace korvel {

class RawInputBackend : public QObject, public IInputState {
public:
    using QObject::QObject;
    enum class OpenResult { Ok, Failed, PermissionDenied };

    // Creates the devices and takes their present state.
    virtual OpenResult Open() = 0;
    bool Available() const override { return open_; }
    const KeyboardState& keyboard() const { return keyboard_; }
    const MouseState& mouse() const { return mouse_; }

protected:
    bool open_ = false;
    KeyboardState keyboard_{};
    MouseState mouse_{};
};

} // namespace korvel

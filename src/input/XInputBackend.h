#pragma once
// Keys and mouse buttons of an X server, from the raw events of the input extension (version
// 2.2) selected on the root window: they come from every physical device whichever window has
// the focus, and whoever has grabbed the keyboard. The events of the master devices repeat
// those of the physical ones and are skipped.
//
// Our own connection, read on the main thread when its socket has data and before every read
// of the mouse (the first read of a capture block), so a block costs a copy and one
// non-blocking look at the socket, never a round trip. The state is checked against the server's own (the key
// map and the pointer's buttons, asked without waiting) when the devices are acquired, when devices come or
// go, and every half second while something is held, so a release that never reached us cannot keep the
// microphone open. A broken connection reads as failed and everything released; acquiring
// then connects again, at most once a second.

#include "input/RawInput.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <memory>

struct xcb_connection_t;
class QSocketNotifier;

namespace korvel {

class XInputBackend : public RawInputBackend {
public:
    // `display` as DISPLAY names it; empty means DISPLAY itself.
    explicit XInputBackend(QString display, QObject* parent = nullptr);
    ~XInputBackend() override;

    OpenResult Open() override;
    bool ReadKeyboard(KeyboardState& keyboard) override;
    bool ReadMouse(MouseState& mouse) override;
    void Acquire() override;
    void Refresh() override;

    // True while the connection works.
    bool connected() const { return connection_ != nullptr; }
    // Drops the connection as a server failure would (for tests of the way back).
    void breakConnection() { closeConnection(); }

private:
    bool openConnection();
    void closeConnection();
    void drain();
    void handle(const void* event);
    void requestResync();
    void pollResync();
    bool anythingHeld() const;

    QString display_;
    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
    uint8_t xiOpcode_ = 0;
    uint16_t masterPointer_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer heldCheck_;
    QElapsedTimer lastConnect_;
    unsigned keymapRequest_ = 0;
    unsigned pointerRequest_ = 0;
    bool keymapPending_ = false;
    bool pointerPending_ = false;
};

} // namespace korvel

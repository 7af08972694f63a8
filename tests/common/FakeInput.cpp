/*
 * Opens an X display connection with retries, sends XTest key, button and pointer-motion events
 * through it, and remembers which key codes and buttons are still held so the destructor can
 * release them before closing. Each event is followed by XSync, so it has reached the server
 * before the call returns. Every call returns false when no connection could be opened.
 */
#include "common/FakeInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <set>
#include <thread>

namespace korvel::test {

// Sets, so pressing the same key twice and releasing it once leaves it recorded as up.
struct FakeInput::State {
    Display* display = nullptr;
    std::set<unsigned> keys;
    std::set<unsigned> buttons;
};

// Up to 100 attempts 20 ms apart, about two seconds; if all fail the display stays null and every
// method returns false.
FakeInput::FakeInput(const std::string& display) : s_(std::make_unique<State>()) {
    // A busy server's queue of waiting connections can be full for a moment (EAGAIN).
    for (int attempt = 0; attempt < 100 && !s_->display; ++attempt) {
        s_->display = XOpenDisplay(display.c_str());
        if (!s_->display) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

FakeInput::~FakeInput() {
    if (!s_->display) return;
    for (unsigned k : s_->keys)
        XTestFakeKeyEvent(s_->display, k, False, CurrentTime);
    for (unsigned b : s_->buttons)
        XTestFakeButtonEvent(s_->display, b, False, CurrentTime);
    // Sync before closing so the releases are sent rather than dropped with the connection.
    XSync(s_->display, False);
    XCloseDisplay(s_->display);
}

bool FakeInput::connected() const {
    return s_->display != nullptr;
}

bool FakeInput::key(const std::string& key, bool down) {
    if (!s_->display) return false;
    const KeySym sym = XStringToKeysym(key.c_str());
    // An unknown name gives NoSymbol and a symbol with no key on the current keyboard map gives
    // code 0; both return false without sending anything.
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(s_->display, sym);
    if (!code) return false;
    XTestFakeKeyEvent(s_->display, code, down ? True : False, CurrentTime);
    XSync(s_->display, False);
    // A key is recorded only after its event was sent.
    if (down)
        s_->keys.insert(code);
    else
        s_->keys.erase(code);
    return true;
}

bool FakeInput::button(int xButton, bool down) {
    if (!s_->display) return false;
    XTestFakeButtonEvent(s_->display, static_cast<unsigned>(xButton), down ? True : False, CurrentTime);
    XSync(s_->display, False);
    if (down)
        s_->buttons.insert(static_cast<unsigned>(xButton));
    else
        s_->buttons.erase(static_cast<unsigned>(xButton));
    return true;
}

bool FakeInput::moveTo(int x, int y) {
    if (!s_->display) return false;
    // Screen -1 moves the pointer on the current screen.
    XTestFakeMotionEvent(s_->display, -1, x, y, CurrentTime);
    XSync(s_->display, False);
    return true;
}

} // namespace korvel::test

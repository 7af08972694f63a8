#include "X11Watcher.h"

#include <X11/extensions/XInput2.h>

#include <mutex>
#include <poll.h>

namespace korvelc {

namespace {

// Xlib's own answer to a broken connection ends the process. For our displays the handler
// returns instead, and the display's exit handler marks the watching as over; every other
// display of the program keeps whatever handler it had.
std::mutex gDisplaysLock;
std::set<Display*> gOurDisplays;
XIOErrorHandler gPreviousHandler = nullptr;

int ioErrorHandler(Display* display) {
    {
        std::lock_guard lock(gDisplaysLock);
        if (gOurDisplays.count(display)) return 0;
    }
    return gPreviousHandler ? gPreviousHandler(display) : 0;
}

void adopt(Display* display, X11Watcher* watcher, void (*lost)(Display*, void*)) {
    static std::once_flag installed;
    std::call_once(installed, [] { gPreviousHandler = XSetIOErrorHandler(ioErrorHandler); });
    XSetIOErrorExitHandler(display, lost, watcher);
    std::lock_guard lock(gDisplaysLock);
    gOurDisplays.insert(display);
}

void disown(Display* display) {
    std::lock_guard lock(gDisplaysLock);
    gOurDisplays.erase(display);
}

} // namespace

X11Watcher::~X11Watcher() {
    stop();
    closeDisplay();
}

void X11Watcher::closeDisplay() {
    if (!display_) return;
    XCloseDisplay(display_);
    disown(display_);
    display_ = nullptr;
}

bool X11Watcher::start(const std::vector<std::string>& keys, HookBlock& block) {
    keys_ = keys;
    display_ = XOpenDisplay(nullptr);
    if (!display_) return false;
    // Losing the X server ends the watching, not the program that loaded us.
    adopt(display_, this, [](Display*, void* self) { static_cast<X11Watcher*>(self)->lost_ = true; });
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    if (!XQueryExtension(display_, "XInputExtension", &opcode_, &event, &error) ||
        XIQueryVersion(display_, &major, &minor) != Success || major < 2) {
        closeDisplay();
        return false;
    }
    resolveKeycodes();
    if (keycodes_.empty()) {
        closeDisplay();
        return false;
    }

    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);

    // A key already down when the hook starts counts as held.
    recheckHeld(block);
    XFlush(display_);

    if (!openWakePipe()) {
        closeDisplay();
        return false;
    }
    thread_ = std::thread([this, &block] { run(block); });
    return true;
}

void X11Watcher::recheckHeld(HookBlock& block) {
    char keymap[32] = {};
    XQueryKeymap(display_, keymap);
    held_.clear();
    for (int code : keycodes_)
        if (code >= 0 && code < 256 && (keymap[code / 8] & (1 << (code % 8)))) held_.insert(code);
    block.setHeld(!held_.empty());
}

void X11Watcher::resolveKeycodes() {
    // Every key code whose map carries one of the symbols, at any level, is the hotkey.
    keycodes_.clear();
    std::set<KeySym> wanted;
    for (const std::string& name : keys_) {
        const KeySym sym = XStringToKeysym(name.c_str());
        if (sym != NoSymbol) wanted.insert(sym);
    }
    int minCode = 0;
    int maxCode = 0;
    XDisplayKeycodes(display_, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map =
        XGetKeyboardMapping(display_, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    if (!map) return;
    for (int code = minCode; code <= maxCode; ++code)
        for (int level = 0; level < perCode; ++level)
            if (wanted.count(map[(code - minCode) * perCode + level])) keycodes_.insert(code);
    XFree(map);
}

void X11Watcher::run(HookBlock& block) {
    const int xfd = ConnectionNumber(display_);
    while (!lost_) {
        while (!lost_ && XPending(display_) > 0) {
            XEvent ev;
            XNextEvent(display_, &ev);
            if (ev.type == MappingNotify) {
                XRefreshKeyboardMapping(&ev.xmapping);
                resolveKeycodes();
                continue;
            }
            XGenericEventCookie* cookie = &ev.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != opcode_ ||
                !XGetEventData(display_, cookie))
                continue;
            if (cookie->evtype == XI_RawKeyPress || cookie->evtype == XI_RawKeyRelease) {
                const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
                if (keycodes_.count(raw->detail)) {
                    if (cookie->evtype == XI_RawKeyPress)
                        held_.insert(raw->detail);
                    else
                        held_.erase(raw->detail);
                    block.setHeld(!held_.empty());
                }
            }
            XFreeEventData(display_, cookie);
        }
        pollfd fds[2] = {{xfd, POLLIN, 0}, {wakeReadFd(), POLLIN, 0}};
        // While the key reads as held, the server's own key state is asked now and then: a
        // release can go by without a raw event (a grab, a device or client that went away), and
        // a missed one would leave the microphone open.
        const int ready = ::poll(fds, 2, held_.empty() ? -1 : kRecheckMs);
        if (ready == 0 && !lost_) {
            recheckHeld(block);
            continue;
        }
        if (ready < 0) continue;
        if (fds[1].revents) break;
        // The X connection is gone: nothing can be seen as held any more.
        if (fds[0].revents & (POLLHUP | POLLERR)) break;
    }
    held_.clear();
    block.setHeld(false);
}

} // namespace korvelc

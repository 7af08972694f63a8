// libKorvelC: the keyboard hook the Korvel program loads by name when it has no input devices
// of its own. It learns the push-to-talk key from the program's shared block and keeps byte 4 of
// that block set while the key is held, on X11 from raw key events, on Wayland through the
// desktop portal's global shortcuts.

#include "HookBlock.h"
#include "KeyTable.h"
#include "PortalWatcher.h"
#include "X11Watcher.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

std::mutex gLock;
korvelc::HookBlock gBlock;
std::unique_ptr<korvelc::Watcher> gWatcher;

bool envIs(const char* name, const char* value) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, value) == 0;
}

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] != '\0';
}

// X11 when an X server with XInput2 answers; the portal on a Wayland session without one.
// KORVEL_HOOK=x11 or =portal chooses one way only (an X server reached through XWayland sees
// no keys while a native Wayland window has the focus).
std::unique_ptr<korvelc::Watcher> startWatcher(const std::vector<std::string>& keys) {
    const bool onlyX11 = envIs("KORVEL_HOOK", "x11");
    const bool onlyPortal = envIs("KORVEL_HOOK", "portal");
    if (!onlyPortal && envSet("DISPLAY")) {
        auto x11 = std::make_unique<korvelc::X11Watcher>();
        if (x11->start(keys, gBlock)) return x11;
    }
    if (!onlyX11 && (onlyPortal || envSet("WAYLAND_DISPLAY"))) {
        auto portal = std::make_unique<korvelc::PortalWatcher>();
        if (portal->start(keys, gBlock)) return portal;
    }
    return nullptr;
}

void unhookLocked() {
    if (gWatcher) {
        gWatcher->stop();
        gWatcher.reset();
    }
    gBlock.setHeld(false);
    gBlock.close();
}

} // namespace

extern "C" {

// Starts watching the key named in the shared block. `mode` 1 is the only mode; `window` is the
// program's main window, which the watching does not need. Non-zero: the hook is on.
__attribute__((visibility("default"))) int Hookup(int mode, unsigned long window) {
    (void)window;
    try {
        std::lock_guard lock(gLock);
        unhookLocked();
        if (mode != 1 || !gBlock.open()) return 0;
        const std::vector<std::string> keys = korvelc::KeySymbolNames(gBlock.keyCode());
        if (!keys.empty()) gWatcher = startWatcher(keys);
        if (!gWatcher) {
            gBlock.close();
            return 0;
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

// Stops watching; byte 4 is left at zero. Non-zero: a hook was on and is off now.
__attribute__((visibility("default"))) int UnHook() {
    try {
        std::lock_guard lock(gLock);
        const bool wasOn = gWatcher != nullptr;
        unhookLocked();
        return wasOn ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
}

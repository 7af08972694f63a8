#pragma once
// The key seen through XInput2 raw key events on the root window: they arrive whichever window
// has the focus, and take nothing away from it.

#include "Watcher.h"

#include <X11/Xlib.h>

#include <atomic>
#include <set>

namespace korvelc {

class X11Watcher : public Watcher {
public:
    ~X11Watcher() override;
    bool start(const std::vector<std::string>& keys, HookBlock& block) override;

private:
    static constexpr int kRecheckMs = 250;

    void run(HookBlock& block);
    void closeDisplay();
    void resolveKeycodes();
    // Takes the held keys from the server's key state.
    void recheckHeld(HookBlock& block);

    Display* display_ = nullptr;
    int opcode_ = 0;
    std::vector<std::string> keys_;
    std::set<int> keycodes_;
    std::set<int> held_;
    // Set on the watching thread when the connection to the server breaks.
    std::atomic<bool> lost_ = false;
};

} // namespace korvelc

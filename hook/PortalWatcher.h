#pragma once
// The key seen through the desktop portal's global shortcuts (Wayland, where no program may
// read keys meant for another): one shortcut is bound for the key, and the portal's Activated
// and Deactivated signals say when it is held. Every call is asynchronous, so stopping never
// waits for a portal that does not answer.

#include "Watcher.h"

#include <dbus/dbus.h>

#include <cstdint>

namespace korvelc {

class PortalWatcher : public Watcher {
public:
    ~PortalWatcher() override;
    bool start(const std::vector<std::string>& keys, HookBlock& block) override;

private:
    enum class Step { CreatingSession, Binding, Bound };

    void run(HookBlock& block);
    // False once the exchange cannot go on (refused, portal gone, connection lost).
    bool handle(DBusMessage* message, HookBlock& block);
    bool sendCreateSession();
    bool sendBindShortcuts();
    void closeSession();
    std::string requestPath(const std::string& token) const;

    DBusConnection* bus_ = nullptr;
    std::string trigger_;
    std::string shortcutId_;
    Step step_ = Step::CreatingSession;
    uint32_t pendingSerial_ = 0;
    std::string pendingRequest_;
    std::string session_;
};

} // namespace korvelc

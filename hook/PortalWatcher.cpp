/*
 * Drives the portal's global-shortcut exchange on a private session-bus connection. start()
 * subscribes to the portal's signals and queues CreateSession, and the thread in run() passes
 * every incoming message to handle(). A successful Response to the session request yields the
 * session handle and sends BindShortcuts. After the bind's Response, Activated and Deactivated
 * signals for this session and shortcut id set or clear byte 4 of the block. pendingSerial_ and
 * pendingRequest_ name the call in flight, and step_ says which one it is. Once handle() returns
 * false, the thread clears byte 4, closes the session and ends.
 */
#include "PortalWatcher.h"

#include <poll.h>
#include <unistd.h>

namespace korvelc {

namespace {

// kPortal is also the sender that every match rule in start() filters on.
constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kShortcuts = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr const char* kSession = "org.freedesktop.portal.Session";

// Appends one string entry to an open a{sv} array.
void appendStringEntry(DBusMessageIter* dict, const char* key, const std::string& value) {
    DBusMessageIter entry;
    DBusMessageIter variant;
    // append_basic takes the address of a const char*, so the pointer is held in a variable;
    // `value` must outlive the call.
    const char* v = value.c_str();
    // Builds {key: variant<string>}, closing the containers innermost first so the dict entry is
    // complete before it is closed into the array.
    dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, DBUS_TYPE_STRING_AS_STRING, &variant);
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &v);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(dict, &entry);
}

// Looks up a string or object-path value in an a{sv} the iterator stands on.
std::string findPathEntry(DBusMessageIter* array, const char* wanted) {
    // Returns empty when the argument is not an array, when no entry has the key, or when its
    // variant holds another type; callers read empty as not found.
    if (dbus_message_iter_get_arg_type(array) != DBUS_TYPE_ARRAY) return {};
    DBusMessageIter dict;
    dbus_message_iter_recurse(array, &dict);
    while (dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter entry;
        dbus_message_iter_recurse(&dict, &entry);
        const char* key = nullptr;
        if (dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_STRING) {
            dbus_message_iter_get_basic(&entry, &key);
            dbus_message_iter_next(&entry);
            // A matching key whose value is neither a string nor an object path is skipped, and
            // the search goes on to later entries.
            if (key && std::string(key) == wanted &&
                dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_VARIANT) {
                DBusMessageIter value;
                dbus_message_iter_recurse(&entry, &value);
                const int type = dbus_message_iter_get_arg_type(&value);
                if (type == DBUS_TYPE_STRING || type == DBUS_TYPE_OBJECT_PATH) {
                    const char* s = nullptr;
                    dbus_message_iter_get_basic(&value, &s);
                    return s ? s : "";
                }
            }
        }
        dbus_message_iter_next(&dict);
    }
    return {};
}

// The first argument of a message when it has the given basic type.
template <typename T> bool firstArg(DBusMessage* message, int type, T* out) {
    DBusMessageIter it;
    // False for a message with no arguments or whose first argument has another type; `out` is
    // then left as it was.
    if (!dbus_message_iter_init(message, &it) || dbus_message_iter_get_arg_type(&it) != type) return false;
    dbus_message_iter_get_basic(&it, out);
    return true;
}

} // namespace

// stop() joins the thread first, so the connection is closed only once nothing else uses it; a
// private connection is closed before its last unref.
PortalWatcher::~PortalWatcher() {
    stop();
    if (bus_) {
        dbus_connection_close(bus_);
        dbus_connection_unref(bus_);
    }
}

bool PortalWatcher::start(const std::vector<std::string>& keys, HookBlock& block) {
    // Only the first, most common name becomes the trigger. For {"Shift_L", "Shift_R"} the
    // shortcut id is "push-to-talk-Shift_L".
    if (keys.empty()) return false;
    trigger_ = keys.front();
    shortcutId_ = "push-to-talk-" + trigger_;
    DBusError error;
    dbus_error_init(&error);
    // A private connection: the program's own use of the bus is none of ours, and losing ours
    // must not end the program.
    bus_ = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    // Only a null connection counts as failure; the error text is not used.
    dbus_error_free(&error);
    if (!bus_) return false;
    // Without this, losing the bus connection would end the whole process.
    dbus_connection_set_exit_on_disconnect(bus_, FALSE);
    const std::string portal = std::string("sender='") + kPortal + "'";
    // The rules cover the request Response, every GlobalShortcuts signal, the session's Closed,
    // and the portal name changing owner. They are added before CreateSession is sent, so no early
    // answer can be missed.
    const std::string rules[] = {
        "type='signal'," + portal + ",interface='" + kRequest + "',member='Response'",
        "type='signal'," + portal + ",interface='" + kShortcuts + "'",
        "type='signal'," + portal + ",interface='" + kSession + "',member='Closed'",
        std::string("type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged',arg0='") +
            kPortal + "'",
    };
    for (const std::string& rule : rules)
        dbus_bus_add_match(bus_, rule.c_str(), nullptr);
    // The session request is only queued here, and the thread's first flush sends it. On failure
    // the connection is dropped so the destructor finds nothing to close.
    if (!sendCreateSession() || !openWakePipe()) {
        dbus_connection_close(bus_);
        dbus_connection_unref(bus_);
        bus_ = nullptr;
        return false;
    }
    // Nothing reads as held until the portal reports Activated.
    block.setHeld(false);
    // The thread keeps a reference to `block`, which must stay alive until stop() has joined the
    // thread.
    thread_ = std::thread([this, &block] { run(block); });
    return true;
}

std::string PortalWatcher::requestPath(const std::string& token) const {
    // The portal names a request after the caller's unique name, ':' dropped and '.' as '_'.
    std::string sender = dbus_bus_get_unique_name(bus_) ? dbus_bus_get_unique_name(bus_) : "";
    if (!sender.empty() && sender.front() == ':') sender.erase(0, 1);
    for (char& c : sender)
        if (c == '.') c = '_';
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

bool PortalWatcher::sendCreateSession() {
    DBusMessage* call = dbus_message_new_method_call(kPortal, kPortalPath, kShortcuts, "CreateSession");
    if (!call) return false;
    // The token comes from the process id; the same token names both the request and the session
    // handle.
    const std::string token = "korvel_session_" + std::to_string(::getpid());
    DBusMessageIter args;
    DBusMessageIter dict;
    dbus_message_iter_init_append(call, &args);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
    appendStringEntry(&dict, "handle_token", token);
    appendStringEntry(&dict, "session_handle_token", token);
    dbus_message_iter_close_container(&args, &dict);
    // handle() matches the Response signal by this path; the method return may replace it.
    pendingRequest_ = requestPath(token);
    const bool sent = dbus_connection_send(bus_, call, &pendingSerial_);
    dbus_message_unref(call);
    // step_ tells handle() whether the next successful Response carries a session or confirms the
    // bind.
    step_ = Step::CreatingSession;
    return sent;
}

bool PortalWatcher::sendBindShortcuts() {
    DBusMessage* call = dbus_message_new_method_call(kPortal, kPortalPath, kShortcuts, "BindShortcuts");
    if (!call) return false;
    const std::string token = "korvel_bind_" + std::to_string(::getpid());
    const char* session = session_.c_str();
    const char* parent = "";
    const char* id = shortcutId_.c_str();
    DBusMessageIter args;
    DBusMessageIter list;
    DBusMessageIter shortcut;
    DBusMessageIter info;
    DBusMessageIter options;
    dbus_message_iter_init_append(call, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_OBJECT_PATH, &session);
    // Arguments in order: the session path, a(sa{sv}) with one shortcut (id, description,
    // preferred_trigger), an empty parent window string, and options carrying handle_token.
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "(sa{sv})", &list);
    dbus_message_iter_open_container(&list, DBUS_TYPE_STRUCT, nullptr, &shortcut);
    dbus_message_iter_append_basic(&shortcut, DBUS_TYPE_STRING, &id);
    dbus_message_iter_open_container(&shortcut, DBUS_TYPE_ARRAY, "{sv}", &info);
    appendStringEntry(&info, "description", "Push to talk (" + trigger_ + ")");
    appendStringEntry(&info, "preferred_trigger", trigger_);
    dbus_message_iter_close_container(&shortcut, &info);
    dbus_message_iter_close_container(&list, &shortcut);
    dbus_message_iter_close_container(&args, &list);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &parent);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options);
    appendStringEntry(&options, "handle_token", token);
    dbus_message_iter_close_container(&args, &options);
    pendingRequest_ = requestPath(token);
    const bool sent = dbus_connection_send(bus_, call, &pendingSerial_);
    dbus_message_unref(call);
    step_ = Step::Binding;
    return sent;
}

void PortalWatcher::closeSession() {
    // Nothing to close before a session exists or after the connection has dropped. The call asks
    // for no reply and is flushed at once, because the thread ends right after.
    if (session_.empty() || !bus_ || !dbus_connection_get_is_connected(bus_)) return;
    DBusMessage* call = dbus_message_new_method_call(kPortal, session_.c_str(), kSession, "Close");
    if (!call) return;
    dbus_message_set_no_reply(call, TRUE);
    dbus_connection_send(bus_, call, nullptr);
    dbus_message_unref(call);
    dbus_connection_flush(bus_);
}

bool PortalWatcher::handle(DBusMessage* message, HookBlock& block) {
    const int type = dbus_message_get_type(message);
    if (type == DBUS_MESSAGE_TYPE_ERROR) {
        // The portal, or its global shortcuts, is not there.
        return dbus_message_get_reply_serial(message) != pendingSerial_;
    }
    if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN) {
        // The reply to the call in flight carries the request object path as its first argument.
        if (dbus_message_get_reply_serial(message) != pendingSerial_) return true;
        // A portal may name the request differently from what the token promised.
        const char* handle = nullptr;
        if (firstArg(message, DBUS_TYPE_OBJECT_PATH, &handle) && handle) pendingRequest_ = handle;
        return true;
    }
    if (type == DBUS_MESSAGE_TYPE_SIGNAL &&
        dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged")) {
        const char* name = nullptr;
        const char* oldOwner = nullptr;
        const char* newOwner = nullptr;
        if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &oldOwner,
                                   DBUS_TYPE_STRING, &newOwner, DBUS_TYPE_INVALID))
            return true;
        // The exchange ends only when the portal's name is left with no owner, meaning the portal
        // went away; any other owner change keeps it going.
        return !(name && std::string(name) == kPortal && newOwner && newOwner[0] == '\0');
    }
    if (type != DBUS_MESSAGE_TYPE_SIGNAL) return true;
    const char* path = dbus_message_get_path(message);
    if (!path) return true;

    if (dbus_message_is_signal(message, kRequest, "Response")) {
        // Responses to other requests are skipped by path.
        if (pendingRequest_ != path) return true;
        DBusMessageIter it;
        uint32_t response = 2;
        if (!dbus_message_iter_init(message, &it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_UINT32)
            return false;
        dbus_message_iter_get_basic(&it, &response);
        // Anything but success is a refusal (cancelled by the user, or not allowed).
        if (response != 0) return false;
        // With the path cleared, a repeated Response for the same request no longer matches.
        pendingRequest_.clear();
        if (step_ == Step::CreatingSession) {
            dbus_message_iter_next(&it);
            // The second argument is the results a{sv}. Its session_handle is used for
            // BindShortcuts, for Close, and to filter the shortcut signals.
            session_ = findPathEntry(&it, "session_handle");
            if (session_.empty()) return false;
            return sendBindShortcuts();
        }
        // A success at any other step confirms the bind; from now on only the shortcut signals
        // matter.
        step_ = Step::Bound;
        return true;
    }
    // Session and shortcut signals that arrive before a session exists are ignored.
    if (session_.empty()) return true;
    // Closing this session ends the exchange; a Closed signal for any other path is ignored.
    if (dbus_message_is_signal(message, kSession, "Closed")) return session_ != path;
    // The shortcut signals come from the portal's own object and name their session first.
    const bool activated = dbus_message_is_signal(message, kShortcuts, "Activated");
    const bool deactivated = dbus_message_is_signal(message, kShortcuts, "Deactivated");
    if (!activated && !deactivated) return true;
    const char* sessionArg = nullptr;
    const char* id = nullptr;
    DBusMessageIter it;
    if (!dbus_message_iter_init(message, &it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_OBJECT_PATH)
        return true;
    dbus_message_iter_get_basic(&it, &sessionArg);
    if (!sessionArg || session_ != sessionArg) return true;
    if (!dbus_message_iter_next(&it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRING) return true;
    dbus_message_iter_get_basic(&it, &id);
    if (!id || shortcutId_ != id) return true;
    // Activated writes 1 and Deactivated writes 0; both require the session and the id to match.
    block.setHeld(activated);
    return true;
}

void PortalWatcher::run(HookBlock& block) {
    int busFd = -1;
    // The bus file descriptor lets poll() sleep on the bus and the wake pipe together.
    dbus_connection_get_unix_fd(bus_, &busFd);
    bool going = true;
    // Sends the CreateSession queued in start().
    dbus_connection_flush(bus_);
    while (going) {
        // Read what has come, then take every whole message before sleeping again.
        if (!dbus_connection_read_write(bus_, 0)) break;
        while (DBusMessage* message = dbus_connection_pop_message(bus_)) {
            // Once a message ends the exchange, the rest of the queue is still popped and freed,
            // but not handled.
            going = going && handle(message, block);
            dbus_message_unref(message);
        }
        if (!going) break;
        pollfd fds[2] = {{busFd, POLLIN, 0}, {wakeReadFd(), POLLIN, 0}};
        // A failed poll, e.g. one interrupted by a signal, is simply tried again.
        if (::poll(fds, 2, -1) < 0) continue;
        // Anything readable on the wake pipe means stop() was called.
        if (fds[1].revents) break;
        if (fds[0].revents & (POLLHUP | POLLERR)) break;
    }
    // Refused, gone or stopped: the key no longer reads as held. A refusal ends the thread
    // quietly; the hook still counts as installed until it is taken off.
    block.setHeld(false);
    closeSession();
}

} // namespace korvelc

/*
 * Carries a push-to-talk word from a one-shot sender to the running copy over a Unix stream
 * socket. The server's listening notifier runs acceptAll, which takes every waiting connection and
 * gives each its own read notifier and one-shot deadline timer. readFrom gathers bytes until a
 * newline or the end of the stream, parses them and emits command. Every path that ends a
 * connection goes through drop, which frees the Connection. On the sending side, SendPttCommand
 * checks the socket file before it connects, and PttArgument finds the word on the command line.
 */
#include "app/PttTrigger.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvel {

namespace {

constexpr auto kSocketName = "korvel-ptt";

// Zeroing the address first leaves the copied path NUL-terminated. A path that is empty, or
// exactly as long as sun_path, is refused, because the terminator would not fit.
bool fillAddress(const QByteArray& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return true;
}

} // namespace

// Only one trailing newline is removed, and the match is case-sensitive. For example, "down\n"
// gives Down, while "down\n\n" and "Down" give none.
std::optional<PttCommand> ParsePttWord(const QByteArray& bytes) {
    QByteArray word = bytes;
    if (word.endsWith('\n')) word.chop(1);
    if (word == "down") return PttCommand::Down;
    if (word == "up") return PttCommand::Up;
    if (word == "toggle") return PttCommand::Toggle;
    return std::nullopt;
}

// The result has the form <runtime dir>/korvel-ptt. An empty result makes fillAddress fail, both
// in listen and in SendPttCommand.
QString PttTriggerServer::socketPath() {
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty()) return {};
    return dir + QLatin1Char('/') + QLatin1String(kSocketName);
}

PttTriggerServer::PttTriggerServer(QObject* parent) : QObject(parent) {}

// Connections are dropped from the back until none are left, since drop erases the one it is
// given. The socket file is removed only when listen succeeded.
PttTriggerServer::~PttTriggerServer() {
    while (!connections_.empty())
        drop(connections_.back());
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(path_.constData());
    }
}

// Fails when the server is already listening or the path does not fit. Any file left at the path
// is unlinked first, since bind cannot create the socket over it. The order bind, chmod, listen
// means no connection can be queued while the mode is still wider.
bool PttTriggerServer::listen(const QString& path) {
    sockaddr_un address;
    const QByteArray encoded = QFile::encodeName(path);
    if (fd_ >= 0 || !fillAddress(encoded, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ::unlink(encoded.constData());
    // The socket is made owner-only before anyone is listened to.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(encoded.constData(), 0600) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return false;
    }
    // Members are set only after every step succeeded, so listening() stays false after a failure.
    fd_ = fd;
    path_ = encoded;
    listener_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(listener_, &QSocketNotifier::activated, this, &PttTriggerServer::acceptAll);
    return true;
}

// Loops until accept4 fails, which on the non-blocking socket also happens once the queue is
// empty, so one activation takes every pending connection. A peer of another user, or a fifth
// connection while four are open, is closed at once. The continue keeps draining the rest of the
// queue.
void PttTriggerServer::acceptAll() {
    for (;;) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        ucred peer{};
        socklen_t length = sizeof peer;
        const bool sameUser =
            ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
        if (!sameUser || static_cast<int>(connections_.size()) >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        auto* c = new Connection;
        c->fd = fd;
        c->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        // The notifier and the timer are children of the server; the Connection itself is owned by
        // connections_ until drop.
        c->deadline = new QTimer(this);
        c->deadline->setSingleShot(true);
        connections_.push_back(c);
        connect(c->notifier, &QSocketNotifier::activated, this, [this, c] { readFrom(c); });
        // A sender that never finishes its word does not keep a place.
        connect(c->deadline, &QTimer::timeout, this, [this, c] { drop(c); });
        // The deadline runs from the accept and is not restarted by reads, so a sender has one
        // second in all.
        c->deadline->start(kDeadlineMs);
    }
}

// The read takes at most kMaxBytes + 1 = 9 bytes, one more than allowed, so an overlong sender
// shows up. EAGAIN and EINTR mean nothing is there yet. A return of 0 (the sender closed) or any
// other error ends the word. For example, "up" followed by a close parses as Up.
void PttTriggerServer::readFrom(Connection* c) {
    char buffer[kMaxBytes + 1];
    const ssize_t n = ::read(c->fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n > 0) c->bytes.append(buffer, n);
    const bool ended = n <= 0 || c->bytes.contains('\n');
    // The size is checked before the end is, so nine bytes such as "toggle\nxx" are dropped
    // without a word even though they hold a newline.
    if (c->bytes.size() > kMaxBytes) {
        drop(c);
        return;
    }
    if (!ended) return;
    const std::optional<PttCommand> word = ParsePttWord(c->bytes);
    // The parsed word is kept before drop deletes c, and it is emitted only after the connection
    // is gone.
    drop(c);
    if (word) emit command(*word);
}

// Disabling the notifier and stopping the timer keep either from firing again. deleteLater is used
// because drop can run inside that notifier's or timer's own signal. The descriptor is closed
// last, and then the Connection is freed.
void PttTriggerServer::drop(Connection* c) {
    std::erase(connections_, c);
    c->notifier->setEnabled(false);
    c->notifier->deleteLater();
    c->deadline->stop();
    c->deadline->deleteLater();
    ::close(c->fd);
    delete c;
}

int SendPttCommand(const QString& path, const QByteArray& word, QString* why) {
    auto fail = [why](int code, const char* text) {
        if (why) *why = QString::fromLatin1(text);
        return code;
    };
    // The newline is added below, so a word that already ends in one (such as "down\n") is refused
    // with 2.
    if (!ParsePttWord(word) || word.endsWith('\n')) return fail(2, "the word must be down, up or toggle");
    sockaddr_un address;
    const QByteArray encoded = QFile::encodeName(path);
    if (!fillAddress(encoded, address))
        return fail(1, "no runtime folder (XDG_RUNTIME_DIR) to find Korvel in");
    struct stat st {};
    // lstat is used so that a symbolic link at the path is judged as a link, not followed. The
    // required mode 0600 is the one listen sets.
    if (::lstat(encoded.constData(), &st) != 0) return fail(1, "Korvel is not running");
    // Only a socket the user's own copy made is told anything.
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 07777) != 0600)
        return fail(1, "the socket is not one Korvel made for this user");
    // Non-blocking: a copy too busy to take the connection makes the trigger fail, not hang.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(1, "no socket");
    // With the non-blocking socket, EAGAIN means the listener's queue is full. Any other error,
    // such as a refused connection to a socket file nobody listens on, is reported as not running.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const bool busy = errno == EAGAIN;
        ::close(fd);
        return fail(1, busy ? "Korvel is too busy to take the word" : "Korvel is not running");
    }
    const QByteArray line = word + '\n';
    // MSG_NOSIGNAL turns a peer that already closed into an error instead of a SIGPIPE. Success
    // needs the whole line taken by one send.
    const bool sent =
        ::send(fd, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL) == line.size();
    ::close(fd);
    return sent ? 0 : fail(1, "Korvel did not take the word");
}

// argv[0] is skipped. A bare "--ptt" gives an empty value, which SendPttCommand refuses with 2.
// "--Ptt= Down " matches by name, but its trimmed value "Down" then fails the case-sensitive
// parse.
std::optional<QByteArray> PttArgument(int argc, const char* const* argv) {
    std::optional<QByteArray> value;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        const qsizetype eq = argument.indexOf('=');
        const QByteArray name = (eq < 0 ? argument : argument.left(eq)).toUpper();
        // Like the other switches: when given twice, the later one wins.
        if (name == "--PTT") value = eq < 0 ? QByteArray() : argument.mid(eq + 1).trimmed();
    }
    return value;
}

} // namespace korvel

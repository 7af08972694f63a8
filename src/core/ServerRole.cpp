// The server's life: listening, its control connections and what is sent on them, and the
// dispatch of each message to its handler (ServerHandlers.cpp). The voice relay is in
// ServerVoice.cpp.

#include "ServerRole.h"

#include "ControlMessages.h"
#include "Message.h"
#include "platform/TickCount.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace korvel {

namespace {

// A peer that stops reading while others keep talking would make its send queue grow without
// end; past ServerRole::kMaxUnsent the connection is given up. What a newcomer is sent at login
// alone (a user info per connection, a channel per index, each with the longest name kept)
// stays well below it.
constexpr qint64 kUserInfoBytes = 4 * 12 + 3 * 4 + 1 + ServerRole::kMaxNameLength + 3;
constexpr qint64 kChannelBytes = 4 * 8 + ServerRole::kMaxNameLength + 3;
static_assert(ServerRole::kMaxConnections * kUserInfoBytes + ServerRole::kMaxChannels * kChannelBytes <
                  ServerRole::kMaxUnsent / 2,
              "the login burst must fit the unsent limit with room to spare");

// How long a closing connection may take to hand over its last bytes.
constexpr int kCloseGraceMs = 3000;

QHostAddress plainAddress(const QHostAddress& a) {
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    return ok ? QHostAddress(v4) : a;
}

} // namespace

bool ServerRole::spend(double& left, qint64& at, qint64 now, int burst, int perSecond) {
    left = std::min<double>(burst, left + double(now - at) * perSecond / 1000.0);
    at = now;
    if (left < 1) return false;
    left -= 1;
    return true;
}

ServerRole::ServerRole(const Options& options, const PortConfig& ports, std::function<bool()> loopbackMode,
                       QObject* parent)
    : QObject(parent), options_(options), ports_(ports), loopbackMode_(std::move(loopbackMode)),
      tcp_(new QTcpServer(this)) {
    if (!loopbackMode_) loopbackMode_ = [] { return false; };
    now_ = [] { return MonotonicMs(); };
    connections_.resize(1);
    datagram_.resize(kDatagramBuffer);
    // A crowd connecting at once waits in the system's queue rather than being turned away
    // there before the ban and the caps can tell people from a flood.
    tcp_->setListenBacklogSize(4096);
    connect(tcp_, &QTcpServer::newConnection, this, &ServerRole::onNewConnection);
    deadlines_ = new QTimer(this);
    deadlines_->setInterval(1000);
    connect(deadlines_, &QTimer::timeout, this, &ServerRole::CheckDeadlines);
}

ServerRole::~ServerRole() {
    for (Connection& c : connections_) {
        if (!c.link) continue;
        disconnect(c.link, nullptr, this, nullptr);
        c.link->abort();
        delete c.link;
    }
}

void ServerRole::setClock(std::function<qint64()> now) {
    now_ = std::move(now);
}

QString ServerRole::StartServer() {
    if (tcp_->isListening()) return {};
    if (!tcp_->listen(QHostAddress::Any, ports_.tcpPort()))
        return QStringLiteral("Cannot listen on port %1: %2").arg(ports_.tcpPort()).arg(tcp_->errorString());
    deadlines_->start();
    emit runningChanged(true);
    return {};
}

void ServerRole::StopServer() {
    // Each logged-in user's removal goes out to those still connected before their own
    // connection closes, so the last ones hear about everyone before them.
    for (int32_t k = 1; k < static_cast<int32_t>(connections_.size()); ++k) {
        if (!connections_[static_cast<size_t>(k)].link) continue;
        ConnectionClosed(k);
        CloseConnection(k);
    }
    const bool was = tcp_->isListening();
    tcp_->close();
    deadlines_->stop();
    if (was) emit runningChanged(false);
}

bool ServerRole::isRunning() const {
    return tcp_->isListening();
}

int ServerRole::openConnections() const {
    int n = 0;
    for (const Connection& c : connections_)
        n += c.link ? 1 : 0;
    return n;
}

bool ServerRole::loggedIn(int32_t k) const {
    const TsUser* u = users_.at(k);
    return u && u->Active;
}

int ServerRole::unauthenticatedConnections() const {
    int n = 0;
    for (int32_t k = 1; k < static_cast<int32_t>(connections_.size()); ++k)
        n += connections_[static_cast<size_t>(k)].link && !loggedIn(k) ? 1 : 0;
    return n;
}

ServerRole::Connection* ServerRole::connection(int32_t k) {
    if (k < 1 || static_cast<size_t>(k) >= connections_.size()) return nullptr;
    Connection* c = &connections_[static_cast<size_t>(k)];
    return c->link ? c : nullptr;
}

TsUser* ServerRole::requestedUser(int32_t u) {
    // Requests name users by index; one outside the table (or 0, nobody) is not acted on.
    return users_.at(u);
}

// --- connections ---------------------------------------------------------------------------

void ServerRole::onNewConnection() {
    while (QTcpSocket* sock = tcp_->nextPendingConnection())
        AcceptLink(new TcpControlLink(sock, this));
}

int32_t ServerRole::AcceptLink(ControlLink* link) {
    link->setParent(this);
    const QHostAddress peer = plainAddress(link->peer());
    const qint64 now = now_();
    auto refuse = [link] {
        link->disconnect();
        link->abort();
        link->deleteLater();
        return 0;
    };
    if (!admission_.attempt(peer, now)) return refuse();

    // Connections that have not logged in: a source past its share is refused; past the
    // total, the one that has waited longest gives way, so a crowd of idle connections from
    // many sources cannot keep a person out.
    int fromPeer = 0;
    int32_t oldest = 0;
    int waiting = 0;
    for (int32_t j = 1; j < static_cast<int32_t>(connections_.size()); ++j) {
        const Connection& o = connections_[static_cast<size_t>(j)];
        if (!o.link || loggedIn(j)) continue;
        ++waiting;
        if (Admission::keyOf(o.peer) == Admission::keyOf(peer)) ++fromPeer;
        if (!oldest || o.acceptedAt < connections_[static_cast<size_t>(oldest)].acceptedAt) oldest = j;
    }
    if (fromPeer >= kMaxUnauthenticatedPerSource) return refuse();
    if (waiting >= kMaxUnauthenticated && oldest) {
        if (ControlLink* old = connections_[static_cast<size_t>(oldest)].link) old->abort();
    }

    // Connection numbers are reused: the lowest free one from 1.
    int32_t k = 1;
    while (static_cast<size_t>(k) < connections_.size() && connections_[static_cast<size_t>(k)].link)
        ++k;
    if (k > kMaxConnections || !users_.grow(k)) return refuse();
    if (static_cast<size_t>(k) >= connections_.size()) connections_.resize(static_cast<size_t>(k) + 1);
    Connection& c = connections_[static_cast<size_t>(k)];
    c.link = link;
    c.peer = peer;
    bool v4 = false;
    c.peerV4 = c.peer.toIPv4Address(&v4);
    if (!v4) c.peerV4 = 0;
    c.acceptedAt = now;
    c.refusals = 0;
    c.broadcasts = kBroadcastBurst;
    c.broadcastsAt = now;
    c.voice = kVoiceBurst;
    c.voiceAt = now;
    connect(link, &ControlLink::received, this, [this, k, link] { onReadyRead(k, link); });
    connect(link, &ControlLink::closed, this, [this, k, link] { onDisconnected(k, link); });
    ConnectionAccepted(k);
    if (!link->isOpen()) {
        onDisconnected(k, link);
        return 0;
    }
    return k;
}

void ServerRole::CheckDeadlines() {
    const qint64 now = now_();
    for (int32_t k = 1; k < static_cast<int32_t>(connections_.size()); ++k) {
        const Connection& c = connections_[static_cast<size_t>(k)];
        if (c.link && !loggedIn(k) && now - c.acceptedAt >= kLoginDeadlineMs) c.link->abort();
    }
    admission_.prune(now);
}

void ServerRole::ConnectionAccepted(int32_t k) {
    TsUser* u = users_.grow(k);
    connections_[static_cast<size_t>(k)].frames.clear();
    ReleasePorts(*u);
    for (int32_t& s : u->SlotSpeaker)
        s = 0;
}

void ServerRole::onReadyRead(int32_t k, ControlLink* link) {
    Connection* c = connection(k);
    if (!c || c->link != link) return;
    const QByteArray bytes = link->takeReceived();
    // A closing connection (dropped, or the server stopping) is not listened to any more.
    if (!link->isOpen()) return;
    const QList<QByteArray> messages = c->frames.append(bytes);
    const bool overflowed = c->frames.overflowed();
    for (const QByteArray& m : messages) {
        DispatchFromUser(m, k);
        // A handler may have closed this very connection.
        c = connection(k);
        if (!c || c->link != link || !link->isOpen()) return;
    }
    if (overflowed) link->abort();
}

void ServerRole::onDisconnected(int32_t k, ControlLink* link) {
    Connection* c = connection(k);
    if (!c || c->link != link) return;
    ConnectionClosed(k);
    c = connection(k);
    if (c && c->link == link) {
        c->link = nullptr;
        c->frames.clear();
    }
    disconnect(link, nullptr, this, nullptr);
    link->deleteLater();
}

void ServerRole::ConnectionClosed(int32_t k) {
    TsUser* u = users_.at(k);
    if (!u || !u->Active) return;
    u->Active = false;
    const QString name = u->Name;
    Broadcast(userRemovedMessage(k));
    ReleaseUser(k);
    emit userDeparted(k, name);
}

void ServerRole::CloseConnection(int32_t k) {
    Connection* c = connection(k);
    if (!c) return;
    QPointer<ControlLink> link = c->link;
    // Bytes already queued (the user's own removal, for one) still go out before the close.
    link->close();
    if (link) QTimer::singleShot(kCloseGraceMs, link, [link] { link->abort(); });
}

// --- sending -------------------------------------------------------------------------------

void ServerRole::SendToUser(const QByteArray& message, int32_t userIndex) {
    Connection* c = connection(userIndex);
    if (!c || !c->link->isOpen()) return;
    ControlLink* link = c->link;
    if (link->unsent() > kMaxUnsent) {
        // Given up on later, outside whatever loop of sends this one is part of.
        QPointer<ControlLink> p = link;
        QTimer::singleShot(0, link, [p] {
            if (p) p->abort();
        });
        return;
    }
    link->write(frameMessage(message));
}

void ServerRole::Broadcast(const QByteArray& message, const std::function<bool(const TsUser&)>& only) {
    for (int32_t a = 1; a <= users_.count(); ++a) {
        const TsUser* u = users_.at(a);
        if (u->Active && (!only || only(*u))) SendToUser(message, a);
    }
}

UserInfo ServerRole::infoOf(int32_t user) const {
    const TsUser* u = users_.at(user);
    UserInfo info;
    info.user = user;
    info.channel = u->Channel;
    info.name = u->Name;
    info.muted = u->Muted;
    info.versionMajor = u->VersionMajor;
    info.versionMinor = u->VersionMinor;
    return info;
}

// --- dispatch -----------------------------------------------------------------

QHostAddress ServerRole::peerOf(int32_t k) const {
    if (k < 1 || static_cast<size_t>(k) >= connections_.size()) return {};
    const Connection& c = connections_[static_cast<size_t>(k)];
    return c.link ? c.peer : QHostAddress();
}

bool ServerRole::mayBroadcast(int32_t k) {
    Connection* c = connection(k);
    if (!c) return true; // a dispatch without a connection (tests) is not limited
    return spend(c->broadcasts, c->broadcastsAt, now_(), kBroadcastBurst, kBroadcastPerSecond);
}

void ServerRole::DispatchFromUser(const QByteArray& message, int32_t k) {
    const std::optional<int32_t> code = messageCode(message);
    if (!code) return;
    const TsUser* u = users_.at(k);
    // Until it has logged in, a connection may only log in: otherwise anyone who reaches the
    // port of a protected server could kick its users and delete its channels.
    if (*code != msgLogin && !(u && u->Active)) return;
    // Handlers may send, and sends may run other handlers in between: restore, do not clear.
    const int32_t outer = dispatching_;
    dispatching_ = k;
    struct Restore {
        int32_t& v;
        int32_t old;
        ~Restore() { v = old; }
    } restore{dispatching_, outer};
    switch (*code) {
    case msgLogin:
        // Logging in again tells everyone about the user afresh.
        if (u && u->Active && !mayBroadcast(k)) return;
        break;
    case msgDropUser:
    case msgTalkStart:
    case msgTalkStop:
    case msgMute:
    case msgUnmute:
    case msgAddChannel:
    case msgMoveUser:
    case msgRemoveChannel:
    case msgSay:
    case msgSayToChannel:
        if (!mayBroadcast(k)) return;
        break;
    default:
        break;
    }
    switch (*code) {
    case msgLogin:
        HandleLogin(decodeLogin(message), k);
        break;
    case msgDropUser:
        HandleDropUser(decodeUserChannel(message).user, k);
        break;
    case msgTalkStart:
    case msgTalkStop:
        HandleTalkStartStop(message);
        break;
    case msgMute:
        HandleMute(message, true);
        break;
    case msgUnmute:
        HandleMute(message, false);
        break;
    case msgAddChannel:
        HandleAddChannel(decodeAddChannel(message));
        break;
    case msgMoveUser:
        HandleMoveUser(decodeUserChannel(message));
        break;
    case msgRemoveChannel:
        HandleRemoveChannel(decodeUserChannel(message).channel);
        break;
    case msgTalkTargetOn:
        HandleTalkTarget(decodeUserChannel(message), true);
        break;
    case msgTalkTargetOff:
        HandleTalkTarget(decodeUserChannel(message), false);
        break;
    case msgListenToggle:
        HandleListenToggle(decodeUserChannel(message));
        break;
    case msgSay:
        HandleSay(decodeSay(message));
        break;
    case msgSayToChannel:
        HandleSayToChannel(decodeSayToChannel(message));
        break;
    default:
        break;
    }
}

} // namespace korvel

#include "ServerRole.h"

#include "Message.h"
#include "Datagram.h"
#include "Routing.h"
#include "Scramble.h"
#include "platform/TickCount.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>

namespace korvel {

namespace {

// A peer that stops reading while others keep talking would make its send queue grow without
// end; past ServerRole::kMaxUnsent the connection is given up. What a newcomer is sent at login
// alone (a user info per connection, a channel per index, each with the longest name kept)
// stays well below it.
constexpr qint64 kUserInfoBytes = 4 * 12 + 3 * 4 + 1 + ServerRole::kMaxNameLength + 3;
constexpr qint64 kChannelBytes = 4 * 8 + ServerRole::kMaxNameLength + 3;
static_assert(ServerRole::kMaxConnections * kUserInfoBytes + ServerRole::kMaxChannels * kChannelBytes
                  < ServerRole::kMaxUnsent / 2,
              "the login burst must fit the unsent limit with room to spare");

// A budget that refills at `perSecond` up to `burst`; true when one more was in it.
bool spend(double& left, qint64& at, qint64 now, int burst, int perSecond) {
    left = std::min<double>(burst, left + double(now - at) * perSecond / 1000.0);
    at = now;
    if (left < 1) return false;
    left -= 1;
    return true;
}

// Names and phrases come from peers; what is kept and passed on is clipped.
QString clipped(const QString& text, qsizetype max) { return text.size() > max ? text.left(max) : text; }
// How long a closing connection may take to hand over its last bytes.
constexpr int kCloseGraceMs = 3000;

// Walks the entries of one message; `take(tag, reader)` reads the values it wants and returns
// false for the others, which are skipped by their length.
template <class F> void readEntries(const QByteArray& message, F&& take) {
    MessageReader r(message);
    r.ReadInt();
    while (!r.atEnd()) {
        const int32_t tag = r.ReadInt();
        if (r.atEnd()) break;
        if (!take(tag, r)) r.SkipValue();
    }
}

struct UserChannel {
    int32_t user = 0;
    int32_t channel = 0;
};

UserChannel readUserChannel(const QByteArray& message) {
    UserChannel v;
    readEntries(message, [&](int32_t tag, MessageReader& r) {
        if (tag == tagUser)
            v.user = r.ReadInt();
        else if (tag == tagChannelIndex)
            v.channel = r.ReadInt();
        else
            return false;
        return true;
    });
    return v;
}

// The phrase requests: whom (a user or a channel index) and the text.
struct IndexText {
    int32_t index = 0;
    QString text;
};

IndexText readIndexText(const QByteArray& message, int32_t indexTag) {
    IndexText v;
    readEntries(message, [&](int32_t tag, MessageReader& r) {
        if (tag == indexTag)
            v.index = r.ReadInt();
        else if (tag == tagText)
            v.text = clipped(r.ReadText(), ServerRole::kMaxSayLength);
        else
            return false;
        return true;
    });
    return v;
}

QHostAddress plainAddress(const QHostAddress& a) {
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    return ok ? QHostAddress(v4) : a;
}

void setDatagramBuffers(QUdpSocket& p, int receiveBuffer) {
    p.setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, ServerRole::kDatagramBuffer);
    p.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, receiveBuffer);
}

} // namespace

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

void ServerRole::setClock(std::function<qint64()> now) { now_ = std::move(now); }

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

bool ServerRole::isRunning() const { return tcp_->isListening(); }

int ServerRole::openConnections() const {
    int n = 0;
    for (const Connection& c : connections_) n += c.link ? 1 : 0;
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
    while (QTcpSocket* sock = tcp_->nextPendingConnection()) AcceptLink(new TcpControlLink(sock, this));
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
    while (static_cast<size_t>(k) < connections_.size() && connections_[static_cast<size_t>(k)].link) ++k;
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
    for (int32_t& s : u->SlotSpeaker) s = 0;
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
    for (int32_t a = 1; a <= users_.count(); ++a)
        if (users_.at(a)->Active) SendUserRemoved(k, a);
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

// --- datagram ports ------------------------------------------------------------------------

void ServerRole::ReleasePorts(TsUser& user) {
    auto drop = [](std::unique_ptr<QUdpSocket>& p) {
        if (QUdpSocket* s = p.release()) {
            s->disconnect();
            s->close();
            // Released later: this may run inside one of the port's own events.
            s->deleteLater();
        }
    };
    for (auto& p : user.SlotPort) drop(p);
    drop(user.VoicePort);
}

void ServerRole::ReleaseUser(int32_t k) {
    ReleasePorts(*users_.at(k));
    // A speaker who leaves can send no end marker: the slots it held would stay taken until
    // evicted, and the next user given its number would speak through them unannounced.
    for (int32_t l = 1; l <= users_.count(); ++l)
        for (int32_t& speaker : users_.at(l)->SlotSpeaker)
            if (speaker == k) speaker = 0;
}

void ServerRole::MakePorts(int32_t k) {
    TsUser& u = *users_.at(k);
    ReleasePorts(u);
    if (!makePorts_) return;
    const Connection* c = connection(k);
    const bool v4 = !c || c->peerV4 != 0;
    for (auto& slot : u.SlotPort) {
        auto p = std::make_unique<QUdpSocket>(this);
        if (!p->bind(v4 ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(QHostAddress::AnyIPv6), 0)) {
            emit portError(p->errorString());
            return;
        }
        setDatagramBuffers(*p, kDatagramBuffer);
        slot = std::move(p);
    }
    auto p = std::make_unique<QUdpSocket>(this);
    if (!p->bind(QHostAddress::Any, ports_.serverUdpPort(k), QAbstractSocket::DontShareAddress)) {
        emit portError(QStringLiteral("Voice port %1: %2").arg(ports_.serverUdpPort(k)).arg(p->errorString()));
        return;
    }
    setDatagramBuffers(*p, kVoiceReceiveBuffer);
    connect(p.get(), &QUdpSocket::readyRead, this, [this, k] { onVoiceReady(k); });
    u.VoicePort = std::move(p);
}

void ServerRole::onVoiceReady(int32_t s) {
    TsUser* u = users_.at(s);
    if (!u || !u->VoicePort) return;
    QUdpSocket* port = u->VoicePort.get();
    // The port's notifier fires again for what is left once the other events had their turn.
    for (int batch = 0; batch < kVoiceBatch && port->hasPendingDatagrams(); ++batch) {
        QHostAddress from;
        const qint64 n = port->readDatagram(datagram_.data(), datagram_.size(), &from, nullptr);
        if (n < 0) break;
        Connection* c = connection(s);
        if (!c) continue;
        // Only the host of the user's own control connection speaks for that user.
        bool fromV4 = false;
        const quint32 fromAddr = from.toIPv4Address(&fromV4);
        const bool sameHost = c->peerV4 ? (fromV4 && fromAddr == c->peerV4)
                                        : from.isEqual(c->peer, QHostAddress::TolerantConversion);
        if (!sameHost || n > kMaxDatagramSize) continue;
        if (!spend(c->voice, c->voiceAt, now_(), kVoiceBurst, kVoicePerSecond)) continue;
        RelayDatagram(s, datagram_.constData(), n);
        u = users_.at(s);
        if (!u || u->VoicePort.get() != port) return;
    }
}

void ServerRole::RelayDatagram(int32_t s, const char* data, qsizetype size) {
    TsUser* speaker = users_.at(s);
    if (!speaker) return;
    const DatagramCommand cmd = ParseDatagram(data, size);
    using Kind = DatagramCommand::Kind;

    if (cmd.kind == Kind::TalkOn || cmd.kind == Kind::TalkOff) {
        if (!cmd.hasTarget) return;
        if (TsUser* u = requestedUser(cmd.user)) u->Talks.set(cmd.channel, cmd.kind == Kind::TalkOn);
        return;
    }

    std::vector<int32_t>& candidates = candidates_;
    Candidates(users_, s, loopbackMode_(), candidates);

    if (cmd.kind == Kind::Begin) {
        speaker->Received = 0;
        const uint32_t now = TickCount();
        for (int32_t l : candidates) AssignSlot(*users_.at(l), s, now);
        return;
    }

    if (cmd.kind == Kind::End) {
        // The end marker goes wherever the transmission went. Clients send the talk target off
        // on the control link right after it, and that may be handled first; the listeners it
        // takes away from the candidates would keep their slot and never start playing.
        for (int32_t l = 1; l <= users_.count(); ++l)
            if (users_.at(l)->Active && SlotOf(*users_.at(l), s) >= 0
                && std::find(candidates.begin(), candidates.end(), l) == candidates.end())
                candidates.push_back(l);
    }

    for (int32_t l : candidates) {
        TsUser& listener = *users_.at(l);
        const int slot = SlotOf(listener, s);
        if (slot < 0 || !listener.SlotPort[slot]) continue;
        const Connection* c = connection(l);
        if (!c) continue;
        listener.SlotPort[slot]->writeDatagram(data, size, c->peer, ports_.clientUdpPort(slot));
    }

    if (cmd.kind == Kind::End) {
        for (int32_t l : candidates) ReleaseSlot(*users_.at(l), s);
        speaker = users_.at(s);
        if (cmd.hasCount && speaker->Received < cmd.count) {
            speaker->Lost = saturatingAdd(speaker->Lost, int64_t(cmd.count) - speaker->Received);
            const int32_t lost = speaker->Lost;
            for (int32_t a = 1; a <= users_.count(); ++a)
                if (users_.at(a)->Active) SendPacketLoss(s, a);
            emit lossAnnounced(s, lost);
        }
    } else if (cmd.kind == Kind::Voice) {
        speaker->Received = saturatingAdd(speaker->Received, 1);
    }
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

void ServerRole::RelayToAll(const QByteArray& message) {
    for (int32_t a = 1; a <= users_.count(); ++a)
        if (users_.at(a)->Active) SendToUser(message, a);
}

void ServerRole::SendUserInfo(int32_t about, int32_t to) {
    const TsUser* u = users_.at(about);
    if (!u) return;
    SendToUser(MessageWriter(msgUserInfo)
                   .Int(tagChannel, u->Channel)
                   .Int(tagUser, about)
                   .Text(tagName, u->Name)
                   .Byte(tagMuted, u->Muted ? 1 : 0)
                   .Int(tagVersionMajor, u->VersionMajor)
                   .Int(tagVersionMinor, u->VersionMinor)
                   .bytes(),
               to);
}

void ServerRole::SendChannelAdded(int32_t channel, int32_t to) {
    const TsChannel* c = channels_.at(channel);
    if (!c) return;
    SendToUser(MessageWriter(msgAddChannel).Int(tagChannelIndex, channel).Text(tagChannel, c->Name).bytes(), to);
}

void ServerRole::SendUserMoved(int32_t user, int32_t channel, int32_t to) {
    SendToUser(MessageWriter(msgUserMoved).Int(tagUser, user).Int(tagChannelIndex, channel).bytes(), to);
}

void ServerRole::SendChannelRemoved(int32_t channel, int32_t to) {
    SendToUser(MessageWriter(msgRemoveChannel).Int(tagChannelIndex, channel).bytes(), to);
}

void ServerRole::SendUserRemoved(int32_t user, int32_t to) {
    SendToUser(MessageWriter(msgUserRemoved).Int(tagUser, user).bytes(), to);
}

void ServerRole::SendSay(const QString& text, int32_t to) {
    SendToUser(MessageWriter(msgSay).Text(tagText, text).bytes(), to);
}

void ServerRole::SendPacketLoss(int32_t user, int32_t to) {
    const TsUser* u = users_.at(user);
    if (!u) return;
    SendToUser(MessageWriter(msgPacketLoss).Int(tagUser, user).Int(tagLostCount, u->Lost).bytes(), to);
}

// --- dispatch and handlers -----------------------------------------------------------------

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
    default: break;
    }
    switch (*code) {
    case msgLogin: HandleLogin(message, k); break;
    case msgDropUser: HandleDropUser(message, k); break;
    case msgTalkStart:
    case msgTalkStop: HandleTalkStartStop(message, k); break;
    case msgMute: HandleMute(message, k, true); break;
    case msgUnmute: HandleMute(message, k, false); break;
    case msgAddChannel: HandleAddChannel(message, k); break;
    case msgMoveUser: HandleMoveUser(message, k); break;
    case msgRemoveChannel: HandleRemoveChannel(message, k); break;
    case msgTalkTargetOn: HandleTalkTarget(message, k, true); break;
    case msgTalkTargetOff: HandleTalkTarget(message, k, false); break;
    case msgListenToggle: HandleListenToggle(message, k); break;
    case msgSay: HandleSay(message, k); break;
    case msgSayToChannel: HandleSayToChannel(message, k); break;
    default: break;
    }
}

void ServerRole::HandleLogin(const QByteArray& message, int32_t k) {
    QString name, password;
    int32_t major = 0, minor = 0;
    readEntries(message, [&](int32_t tag, MessageReader& r) {
        switch (tag) {
        case tagName: name = clipped(r.ReadText(), kMaxNameLength); break;
        case tagVersionMajor: major = r.ReadInt(); break;
        case tagVersionMinor: minor = r.ReadInt(); break;
        case tagPasswordPlain: password = r.ReadText(); break;
        case tagPassword: password = fromWireText(Scramble(r.ReadRawText())); break;
        default: return false;
        }
        return true;
    });
    TsUser* u = users_.grow(k);
    if (!u) return;

    // A client closes the connection after a refusal and asks its user; one that keeps
    // guessing on the same connection is cut off after a few.
    auto refuse = [&](int32_t code, Refusal why) {
        SendToUser(MessageWriter(code).bytes(), k);
        emit loginRefused(k, name, why);
        Connection* c = connection(k);
        if (c && !loggedIn(k) && ++c->refusals >= kMaxRefusals) CloseConnection(k);
    };
    if (password != options_.EPassword && !trimBlanksAndControls(options_.EPassword).isEmpty())
        return refuse(msgPasswordRequired, Refusal::Password);
    if (major < 1) return refuse(msgVersionTooOld, Refusal::Version);

    u->Name = name;
    u->Channel = 0;
    u->Talks.clear();
    u->Listens.clear();
    u->Listens.set(0, true);
    u->Talks.set(0, true);
    u->Muted = false;
    u->VersionMajor = major;
    u->VersionMinor = minor;
    u->Lost = 0;
    u->Received = 999999;

    const bool hadConnection = connection(k) != nullptr;
    const QPointer<ControlLink> link = hadConnection ? connection(k)->link : nullptr;
    MakePorts(k);
    // A port error is shown to the hosting user, in the desktop program by a box that lets other
    // events run: by now the connection may be gone, and its number given to another.
    if (hadConnection) {
        const Connection* c = connection(k);
        if (c && c->link != link) return;
        if (!c || !link || !link->isOpen()) {
            ReleasePorts(*users_.at(k));
            return;
        }
    }
    if (!users_.at(k)->Active)
        if (const Connection* c = connection(k)) admission_.loggedIn(c->peer);
    users_.at(k)->Active = true;

    SendToUser(MessageWriter(msgWelcome)
                   .Int(tagOwnIndex, k)
                   .Int(tagCodec, options_.codecLevel())
                   .WriteInt(tagAdminPassword)
                   .WriteRawText(Scramble(toWireText(options_.EAdminPassword)))
                   .bytes(),
               k);
    for (int32_t a = 1; a <= users_.count(); ++a)
        if (users_.at(a)->Active) SendUserInfo(k, a);
    for (int32_t c = 1; c <= channels_.count(); ++c)
        if (channels_.at(c)->Active) SendChannelAdded(c, k);
    for (int32_t a = 1; a <= users_.count(); ++a)
        if (a != k && users_.at(a)->Active) SendUserInfo(a, k);
    emit userLoggedIn(k, name);
}

void ServerRole::HandleDropUser(const QByteArray& message, int32_t k) {
    const int32_t u = readUserChannel(message).user;
    TsUser* r = requestedUser(u);
    if (!r) return;
    const QString name = r->Name;
    for (int32_t a = 1; a <= users_.count(); ++a)
        if (users_.at(a)->Active) SendUserRemoved(u, a);
    users_.at(u)->Active = false;
    CloseConnection(u);
    ReleaseUser(u);
    emit userDropped(u, name, k);
}

void ServerRole::HandleTalkStartStop(const QByteArray& message, int32_t) {
    if (message.size() <= kMaxForwarded) RelayToAll(message);
}

void ServerRole::HandleMute(const QByteArray& message, int32_t, bool muted) {
    if (message.size() > kMaxForwarded) return;
    TsUser* r = requestedUser(readUserChannel(message).user);
    if (!r) return;
    r->Muted = muted;
    RelayToAll(message);
}

void ServerRole::HandleAddChannel(const QByteArray& message, int32_t) {
    QString name;
    readEntries(message, [&](int32_t tag, MessageReader& r) {
        if (tag != tagChannel) return false;
        name = clipped(r.ReadText(), kMaxNameLength);
        return true;
    });
    const QString wanted = upperAscii(name);
    int32_t free = 0;
    for (int32_t c = 1; c <= channels_.count(); ++c) {
        const TsChannel* ch = channels_.at(c);
        if (ch->Active) {
            if (upperAscii(ch->Name) == wanted) return;
        } else {
            free = c; // the highest free index wins
        }
    }
    if (free == 0) free = channels_.count() + 1;
    // A full table refuses as a duplicate does: nothing is made, nothing answered.
    TsChannel* ch = free <= kMaxChannels ? channels_.grow(free) : nullptr;
    if (!ch) return;
    ch->Name = name;
    ch->Active = true;
    for (int32_t a = 1; a <= users_.count(); ++a)
        if (users_.at(a)->Active) SendChannelAdded(free, a);
    emit channelAdded(free, name);
}

void ServerRole::MoveUser(int32_t u, int32_t c) {
    TsUser* r = users_.at(u);
    const int32_t old = r->Channel;
    r->Talks.set(old, false);
    r->Listens.set(old, false);
    r->Channel = c;
    r->Talks.set(c, true);
    r->Listens.set(c, true);
    for (int32_t a = 1; a <= users_.count(); ++a)
        if (users_.at(a)->Active) SendUserMoved(u, c, a);
    emit userMoved(u, c);
}

void ServerRole::HandleMoveUser(const QByteArray& message, int32_t) {
    const UserChannel v = readUserChannel(message);
    if (!requestedUser(v.user)) return;
    MoveUser(v.user, v.channel);
}

void ServerRole::HandleRemoveChannel(const QByteArray& message, int32_t) {
    const int32_t c = readUserChannel(message).channel;
    // The root (0) has no record and cannot go; nor can an index no channel ever had.
    if (!channels_.at(c)) return;
    for (int32_t u = 1; u <= users_.count(); ++u) {
        const TsUser* r = users_.at(u);
        if (r->Active && r->Channel == c) MoveUser(u, 0);
    }
    TsChannel* ch = channels_.at(c);
    ch->Active = false;
    const QString name = ch->Name;
    for (int32_t a = 1; a <= users_.count(); ++a)
        if (users_.at(a)->Active) SendChannelRemoved(c, a);
    emit channelRemoved(c, name);
}

void ServerRole::HandleTalkTarget(const QByteArray& message, int32_t, bool on) {
    const UserChannel v = readUserChannel(message);
    if (TsUser* r = requestedUser(v.user)) r->Talks.set(v.channel, on);
}

void ServerRole::HandleListenToggle(const QByteArray& message, int32_t) {
    const UserChannel v = readUserChannel(message);
    if (TsUser* r = requestedUser(v.user)) r->Listens.toggle(v.channel);
}

void ServerRole::HandleSay(const QByteArray& message, int32_t) {
    const IndexText v = readIndexText(message, tagUser);
    if (requestedUser(v.index)) SendSay(v.text, v.index);
}

void ServerRole::HandleSayToChannel(const QByteArray& message, int32_t) {
    const IndexText v = readIndexText(message, tagChannelIndex);
    for (int32_t a = 1; a <= users_.count(); ++a) {
        const TsUser* r = users_.at(a);
        if (r->Active && r->Channel == v.index) SendSay(v.text, a);
    }
}

} // namespace korvel

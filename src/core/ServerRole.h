#pragma once
// The hosting side: accepts control connections, logs users in, carries out their channel and
// user requests, and relays each speaker's voice datagrams to the users who hear the speaker
// through at most three receive slots per listener. Everything runs on the thread that owns
// the object (the event-loop thread); nothing here blocks or takes a lock.

#include "Admission.h"
#include "ControlLink.h"
#include "ControlMessages.h"
#include "Framing.h"
#include "Options.h"
#include "Ports.h"
#include "Tables.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;
class QUdpSocket;

namespace korvel {

class ServerRole : public QObject {
    Q_OBJECT
public:
    // Socket buffer size asked of the OS for every datagram port.
    static constexpr int kDatagramBuffer = 2048;
    // Receive buffer asked for the voice ports. Linux charges each queued datagram several
    // hundred bytes of its own besides the payload, so 2048 bytes would hold only three or four
    // datagrams and a speaker's burst after a stall would be lost; this holds a few seconds of
    // the smallest voice datagrams (still bounded by the system's maximum).
    static constexpr int kVoiceReceiveBuffer = 64 * 1024;

    // What one peer can make the server keep and repeat to everyone else. A newcomer receives
    // every user and channel at once, and that burst must stay far below the unsent limit at
    // which a connection is given up, whatever the others named themselves and their channels.
    static constexpr qsizetype kMaxNameLength = 256; // bytes of a user or channel name kept
    static constexpr qsizetype kMaxSayLength = 1024; // bytes of a spoken phrase passed on
    static constexpr int32_t kMaxChannels = ChannelFlags::kIndexes - 1; // channel indexes 1..1023
    static constexpr int32_t kMaxConnections = 4096; // connection numbers 1..kMaxConnections
    static constexpr qint64 kMaxUnsent = qint64(4) * 1024 * 1024;
    // Datagrams one voice port relays before the event loop runs again, so a flood on the
    // voice ports never starves the control connections.
    static constexpr int kVoiceBatch = 32;
    // Datagrams one user may have relayed: kVoiceBurst at once (what piles up while a client
    // stalls) and kVoicePerSecond after that, several times what any codec sends; the excess
    // is dropped before it costs a send per listener.
    static constexpr int kVoiceBurst = 250;
    static constexpr int kVoicePerSecond = 250;

    // Connections that have not logged in: each has kLoginDeadlineMs to do so and at most
    // kMaxRefusals refused logins; there are at most kMaxUnauthenticated of them (the oldest
    // gives way to a newcomer) and kMaxUnauthenticatedPerSource from one source (a newcomer
    // past it is refused). Sources are banned as Admission says.
    static constexpr qint64 kLoginDeadlineMs = 10 * 1000;
    static constexpr int kMaxRefusals = 3;
    static constexpr int kMaxUnauthenticated = 64;
    static constexpr int kMaxUnauthenticatedPerSource = 4;

    // Requests that make the server send to others (talk marks, mutes, channel and move
    // requests, drops, phrases, logging in again): one connection may make kBroadcastBurst at
    // once and kBroadcastPerSecond after that; the excess is dropped. Talk marks and mutes are passed
    // on as they came only up to kMaxForwarded bytes (a client's are 24).
    static constexpr int kBroadcastBurst = 200;
    static constexpr int kBroadcastPerSecond = 50;
    static constexpr qsizetype kMaxForwarded = 256;

    // The application object owns the options, the port plan and the loopback-mode switch;
    // the role reads them whenever it needs a value.
    ServerRole(const Options& options, const PortConfig& ports, std::function<bool()> loopbackMode,
               QObject* parent = nullptr);
    ~ServerRole() override;

    // Starts listening on TcpPort. Returns the failure text (for instance a taken port), or
    // an empty text when the server runs.
    QString StartServer();
    // Closes every open connection, announcing each logged-in user's removal to those still
    // connected, then stops listening. The tables stay.
    void StopServer();
    bool isRunning() const;
    // Control connections not yet fully closed (a stop lets queued bytes go out first).
    int openConnections() const;
    // Open connections that have not logged in.
    int unauthenticatedConnections() const;

    // Takes a new control connection (the listener's own, or one a test or fuzzer made) and
    // returns its number, or 0 when it was refused and aborted. The role owns the link.
    int32_t AcceptLink(ControlLink* link);
    // Closes connections whose login deadline passed; a timer runs it every second.
    void CheckDeadlines();
    // Milliseconds of a monotonic clock; tests put their own in place.
    void setClock(std::function<qint64()> now);
    // Without datagram ports a login makes none (and reports nothing): the control protocol
    // alone, for fuzzing it without a socket.
    void setDatagramPorts(bool make) { makePorts_ = make; }
    const Admission& admission() const { return admission_; }
    // The address connection k comes from (null when there is none), and the connection whose
    // message is being handled right now (0 outside a handler): who caused an event.
    QHostAddress peerOf(int32_t k) const;
    int32_t dispatching() const { return dispatching_; }

    const TsUserTable& users() const { return users_; }
    const TsChannelTable& channels() const { return channels_; }
    int32_t ServerUserCount() const { return users_.count(); }
    int32_t ServerChannelCount() const { return channels_.count(); }

    // Sends one message to connection `userIndex`.
    void SendToUser(const QByteArray& message, int32_t userIndex);
    // Sends one message to every logged-in user, in index order; with `only`, to those it picks.
    void Broadcast(const QByteArray& message, const std::function<bool(const TsUser&)>& only = {});

    // One complete control message from connection k.
    void DispatchFromUser(const QByteArray& message, int32_t k);
    // One datagram from the voice port of speaker s, its sender already checked.
    void RelayDatagram(int32_t s, const char* data, qsizetype size);

    enum class Refusal { Password, Version };

signals:
    void runningChanged(bool running);
    void userLoggedIn(int32_t user, const QString& name);
    void loginRefused(int32_t connection, const QString& name, korvel::ServerRole::Refusal why);
    void userDropped(int32_t user, const QString& name, int32_t by);
    void userDeparted(int32_t user, const QString& name);
    void channelAdded(int32_t channel, const QString& name);
    void channelRemoved(int32_t channel, const QString& name);
    void userMoved(int32_t user, int32_t channel);
    void lossAnnounced(int32_t user, int32_t lost);
    // A datagram port could not be made; the hosting program shows the text to its user.
    void portError(const QString& text);

private:
    struct Connection {
        QPointer<ControlLink> link;
        FrameBuffer frames;
        quint32 peerV4 = 0; // the peer's IPv4 address, 0 when it has none
        QHostAddress peer;
        qint64 acceptedAt = 0;
        int refusals = 0;
        double broadcasts = kBroadcastBurst; // what the connection may still ask of everyone
        qint64 broadcastsAt = 0;
        double voice = kVoiceBurst; // datagrams the user may still have relayed
        qint64 voiceAt = 0;
    };

    void onNewConnection();
    void onReadyRead(int32_t k, ControlLink* link);
    void onDisconnected(int32_t k, ControlLink* link);
    bool loggedIn(int32_t k) const;
    bool mayBroadcast(int32_t k);
    void onVoiceReady(int32_t s);
    void ConnectionAccepted(int32_t k);
    void ConnectionClosed(int32_t k);
    void CloseConnection(int32_t k);
    void MakePorts(int32_t k);
    void ReleasePorts(TsUser& user);
    void ReleaseUser(int32_t k);
    void MoveUser(int32_t u, int32_t c);
    TsUser* requestedUser(int32_t u);
    Connection* connection(int32_t k);

    // What connection k may still ask of everyone, and what its user may have relayed: a
    // budget that refills at `perSecond` up to `burst`; true when one more was in it.
    static bool spend(double& left, qint64& at, qint64 now, int burst, int perSecond);
    UserInfo infoOf(int32_t user) const;

    // One handler per message code, each given the message decoded (ServerHandlers.cpp).
    void HandleLogin(const LoginRequest& login, int32_t k);
    void HandleDropUser(int32_t user, int32_t k);
    void HandleTalkStartStop(const QByteArray& message);
    void HandleMute(const QByteArray& message, bool muted);
    void HandleAddChannel(const QString& name);
    void HandleMoveUser(const UserChannel& v);
    void HandleRemoveChannel(int32_t channel);
    void HandleTalkTarget(const UserChannel& v, bool on);
    void HandleListenToggle(const UserChannel& v);
    void HandleSay(const Say& v);
    void HandleSayToChannel(const Say& v);

    const Options& options_;
    const PortConfig& ports_;
    std::function<bool()> loopbackMode_;
    QTcpServer* tcp_ = nullptr;
    QTimer* deadlines_ = nullptr;
    std::function<qint64()> now_;
    Admission admission_;
    int32_t dispatching_ = 0;
    bool makePorts_ = true;
    TsUserTable users_;
    TsChannelTable channels_;
    std::vector<Connection> connections_; // indexed by connection number; 0 unused
    QByteArray datagram_;                 // receive buffer of the voice ports
    std::vector<int32_t> candidates_;     // kept between datagrams so the relay does not allocate
};

} // namespace korvel

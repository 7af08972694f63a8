/*
 * Runs the client side of one control link. Connect or SetLoopbackMode closes any previous link,
 * fills state_ and opens the socket, and onConnected sends the login. Received bytes are split
 * into messages by ClientPending, and DispatchFromServer routes each to a handler that updates the
 * tables and then informs the view, the signal listeners, sounds and speech. User actions become
 * requests through send, which drops them when no link is up. linkGeneration_ rises with each link
 * opened and each drop; code that let events run compares it afterwards and stops working for a
 * link that is gone.
 */
#include "ClientRole.h"

#include "core/ControlMessages.h"
#include "core/Message.h"
#include "core/Scramble.h"
#include "platform/ProgramVersion.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QPointer>

// Messages below warning level are off unless the logging rules enable them.
Q_LOGGING_CATEGORY(lcClient, "korvel.client", QtWarningMsg)

namespace korvel {

namespace {
const QString kPasswordCaption = QStringLiteral("Password");
const QString kPasswordLabel = QStringLiteral("Password");
const QString kConnectPasswordHint = QStringLiteral("Specify the password to connect to this server.");
const QString kAdminPasswordHint =
    QStringLiteral("Specify the administrative password to access this feature.");
const QString kNotRunning = QStringLiteral("Korvel server is not running at the selected address.");
const QString kCannotDisconnect = QStringLiteral("Unable to disconnect previous connection.");
const QString kVersionTooOld = QStringLiteral("This version of the Korvel program is too old to connect to "
                                              "the server.  Please upgrade your Korvel software.");
const QString kNotAccepted = QStringLiteral("The password is not accepted.");
} // namespace

// Only references to the options, ports and interfaces are stored, so each must outlive the role.
ClientRole::ClientRole(const Options& options, const PortConfig& ports, IClientView& view, IPrompt& prompt,
                       IMessages& messages, IClientAudio& audio, IEventSounds& sounds, ISpeech& speech,
                       QObject* parent)
    : QObject(parent), options_(options), ports_(ports), view_(view), prompt_(prompt), messages_(messages),
      audio_(audio), sounds_(sounds), speech_(speech), cTCP1(this), TcTCP(this) {
    // SetProgramVersion may replace these before the login goes out.
    const ProgramVersion version = ReadProgramVersion();
    versionMajor_ = version.Major;
    versionMinor_ = version.Minor;

    // The timer only runs once HandlePasswordRequired starts it, and it then fires once after 1000
    // ms.
    TcTCP.setSingleShot(true);
    TcTCP.setInterval(kReconnectDelayMs);
    connect(&TcTCP, &QTimer::timeout, this, &ClientRole::onReconnectTimer);
    connect(&cTCP1, &QTcpSocket::connected, this, &ClientRole::onConnected);
    connect(&cTCP1, &QTcpSocket::errorOccurred, this, &ClientRole::onErrorOccurred);
    connect(&cTCP1, &QTcpSocket::disconnected, this, &ClientRole::onDisconnected);
    connect(&cTCP1, &QTcpSocket::readyRead, this, &ClientRole::onReadyRead);
}

ClientRole::~ClientRole() {
    // The socket is a member: make sure no event of it reaches a half-destroyed role.
    cTCP1.disconnect(this);
    // With the role's connections cut first, the abort cannot run onDisconnected on a
    // half-destroyed object.
    cTCP1.abort();
}

bool ClientRole::IsConnected() const {
    return cTCP1.state() == QAbstractSocket::ConnectedState;
}

QHostAddress ClientRole::ServerHost() const {
    return IsConnected() ? cTCP1.peerAddress() : QHostAddress();
}

// --- Link ---

bool ClientRole::closePreviousLink() {
    // Already closed: there is nothing to wait for.
    if (cTCP1.state() == QAbstractSocket::UnconnectedState) return true;
    cTCP1.disconnectFromHost();
    // disconnectFromHost may finish at once; only a socket still closing needs the wait.
    if (cTCP1.state() != QAbstractSocket::UnconnectedState) {
        // The local loop runs other events, so onDisconnected and onReadyRead of the old link may
        // run during the wait. It quits on the unconnected state or after kDisconnectWaitMs.
        QEventLoop wait;
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, &wait, &QEventLoop::quit);
        connect(&cTCP1, &QAbstractSocket::stateChanged, &wait, [&wait](QAbstractSocket::SocketState s) {
            if (s == QAbstractSocket::UnconnectedState) wait.quit();
        });
        bound.start(kDisconnectWaitMs);
        wait.exec();
    }
    // Read again after the wait; still closing after 5000 ms gives false.
    return cTCP1.state() == QAbstractSocket::UnconnectedState;
}

// Only per-link fields are reset; OwnIndex and both tables are left as they are.
void ClientRole::resetConnectionState() {
    state_.CurrentChannel = 0;
    state_.SelfMuted = false;
    state_.AdminEntered.clear();
    state_.AdminPassword.clear();
}

void ClientRole::openLink() {
    // A half message from the previous link must not run into the first one of this link.
    ClientPending.clear();
    ++linkGeneration_;
    // While this is set, a socket error counts as a failed attempt rather than a dropped link.
    connecting_ = true;
    // A failed bind is only logged, and the connection is still tried.
    if (!bindAddress_.isNull() && !cTCP1.bind(bindAddress_, 0)) {
        qCWarning(lcClient) << "cannot bind to" << bindAddress_ << cTCP1.errorString();
    }
    const QString host = hostOfAddress(state_.ServerAddress);
    const QHostAddress literal(host);
    // A literal address is connected to directly, and any other host is looked up by name; either
    // way the port is ports_.tcpPort().
    if (!literal.isNull())
        cTCP1.connectToHost(literal, ports_.tcpPort());
    else
        cTCP1.connectToHost(host, ports_.tcpPort());
}

void ClientRole::Connect() {
    // The old link is closed before state_ changes, so its onDisconnected still sees the old
    // ServerNode when deciding whether to clear the user table.
    if (!closePreviousLink()) {
        messages_.Inform(kCannotDisconnect);
        return;
    }
    // The selection is read only now: it may have changed while we waited.
    const std::optional<ServerEntry> entry = view_.FirstSelectedServerEntry();
    // With no server entry selected, nothing happens and the closed link stays closed.
    if (!entry) return;
    state_.ServerNode = entry->node;
    state_.ServerAddress = entry->address;
    state_.ServerPassword = entry->password;
    resetConnectionState();
    openLink();
}

void ClientRole::onConnected() {
    // From here on, errors belong to an established link and are ignored by onErrorOccurred.
    connecting_ = false;
    send(MessageWriter(msgLogin)
             .Text(tagName, options_.EIdentity)
             .Text(tagPassword, Scramble(state_.ServerPassword))
             .Int(tagVersionMajor, versionMajor_)
             .Int(tagVersionMinor, versionMinor_)
             .bytes());
}

void ClientRole::onErrorOccurred(QAbstractSocket::SocketError error) {
    // Errors of an established link end in the disconnected event; only a failed attempt is
    // reported here.
    if (!connecting_) return;
    connecting_ = false;
    // A refused connection gets an information box; any other error, such as a failed host lookup,
    // goes only to the status line. Both reach connectFailed.
    const bool refused = error == QAbstractSocket::ConnectionRefusedError;
    const QString description = cTCP1.errorString();
    if (refused)
        messages_.Inform(kNotRunning);
    else
        view_.ShowStatus(description);
    emit connectFailed(description, refused);
}

void ClientRole::onDisconnected() {
    connecting_ = false;
    // Any message batch or prompt in progress notices this and stops acting for the link.
    ++linkGeneration_;
    view_.SetDisconnectVisible(false);
    if (loopback_) {
        loopback_ = false;
        if (localServer_.setLoopback) localServer_.setLoopback(false);
    }
    view_.SetLoopbackChecked(false);
    view_.ClearLiveEntries();
    // In loopback mode, with ServerNode 0, the user table is kept; the channel table is never
    // cleared here.
    if (state_.ServerNode) state_.TcUser.clear();
    audio_.StopAudio();
    emit linkDropped();
}

void ClientRole::onReadyRead() {
    const quint64 link = linkGeneration_;
    // append returns only complete messages and keeps a trailing partial one for the next read.
    const QList<QByteArray> messages = ClientPending.append(cTCP1.readAll());
    if (ClientPending.overflowed()) {
        // A server that sends this much without a delimiter is not speaking our protocol.
        qCWarning(lcClient) << "control stream overflow; dropping the link";
        cTCP1.abort();
        return;
    }
    // A handler may destroy the role or end the link, since signals and prompts run other code.
    // QPointer catches the first case, and the generation test the second. Evaluating self first
    // keeps a destroyed role's members from being read.
    QPointer<ClientRole> self(this);
    for (const QByteArray& m : messages) {
        DispatchFromServer(m);
        if (!self || linkGeneration_ != link) return;
    }
}

void ClientRole::onReconnectTimer() {
    TcTCP.stop();
    // Only a reconnect asked for by the password prompt proceeds.
    if (!state_.ReconnectPending) return;
    state_.ReconnectPending = false;
    // Connect reads the selected entry again, which now carries the typed password, into
    // state_.ServerPassword.
    Connect();
}

void ClientRole::send(const QByteArray& message) {
    // QTcpSocket queues what the connection cannot take yet, in order, so messages never
    // interleave; a closed link drops the message.
    if (cTCP1.state() != QAbstractSocket::ConnectedState) return;
    cTCP1.write(frameMessage(message));
}

// --- Dispatch ---

void ClientRole::DispatchFromServer(const QByteArray& message) {
    const std::optional<int32_t> code = messageCode(message);
    // Bytes without a readable code are ignored, like unknown codes.
    if (!code) return;
    switch (*code) {
    case msgPasswordRequired:
        HandlePasswordRequired();
        break;
    case msgWelcome:
        HandleWelcome(decodeWelcome(message));
        break;
    case msgUserInfo:
        HandleUserInfo(decodeUserInfo(message));
        break;
    case msgUserRemoved:
        HandleUserRemoved(decodeUser(message));
        break;
    case msgTalkStart:
        HandleTalk(decodeUser(message), true);
        break;
    case msgTalkStop:
        HandleTalk(decodeUser(message), false);
        break;
    case msgVersionTooOld:
        HandleVersionTooOld();
        break;
    case msgMute:
        HandleMute(decodeUser(message), true);
        break;
    case msgUnmute:
        HandleMute(decodeUser(message), false);
        break;
    case msgPacketLoss:
        HandlePacketLoss(decodePacketLoss(message));
        break;
    case msgAddChannel:
        HandleAddChannel(decodeChannelAdded(message));
        break;
    case msgUserMoved:
        HandleUserMoved(decodeUserChannel(message));
        break;
    case msgRemoveChannel:
        HandleRemoveChannel(decodeChannelIndex(message));
        break;
    case msgSay:
        HandleSay(decodeSaid(message));
        break;
    default:
        break; // not ours
    }
}

void ClientRole::HandlePasswordRequired() {
    // Told before the link goes, so a listener sees the refusal ahead of the drop.
    emit passwordRequired();
    // The link is asked to close before the prompt, and the prompt lets events run, so
    // onDisconnected may run while it is shown.
    cTCP1.disconnectFromHost();
    const std::optional<QString> typed =
        prompt_.Ask(kPasswordCaption, kPasswordLabel, kConnectPasswordHint, QString(), QChar('*'));
    // Cancelling leaves the link closing and schedules nothing.
    if (!typed) return;
    view_.SetSelectedServerPassword(*typed);
    state_.ReconnectPending = true;
    // The reconnect is delayed by kReconnectDelayMs and carried out by onReconnectTimer.
    TcTCP.start();
}

void ClientRole::HandleVersionTooOld() {
    emit versionTooOld();
    cTCP1.disconnectFromHost();
    messages_.Inform(kVersionTooOld);
}

void ClientRole::HandleWelcome(const Welcome& m) {
    // An empty admin password lets CheckAdmin pass without a prompt.
    state_.AdminPassword = m.adminPassword;
    view_.SetDisconnectVisible(true);
    state_.OwnIndex = m.ownIndex;
    emit loggedIn(m.ownIndex, m.codec);
    audio_.StartAudio(m.codec);
}

void ClientRole::HandleUserInfo(const UserInfo& m) {
    auto* rec = state_.TcUser.grow(m.user);
    // When grow yields no record, the announcement is ignored.
    if (!rec) return;
    // A user announced twice must not leave its first entry behind.
    if (view_.HasUserEntry(m.user)) view_.RemoveUserEntry(m.user);
    rec->Name = m.name;
    rec->Channel = m.channel;
    rec->Muted = m.muted;
    rec->VersionMajor = m.versionMajor;
    rec->VersionMinor = m.versionMinor;
    // A re-announced user starts with no loss shown.
    rec->Lost = 0;
    emit userAdded(m.user);
    // In loopback mode the table is still filled and the signal still sent, but no entry, sound or
    // speech follows.
    if (!state_.ServerNode) return;
    view_.AddUserEntry(m.user);
    if (options_.CSound) sounds_.PlayConnectSound();
    if (options_.CSpeakConnect) speech_.Speak(m.name + QStringLiteral(" has connected"));
}

void ClientRole::HandleUserRemoved(int32_t user) {
    auto* rec = state_.TcUser.at(user);
    // Only the entry goes; the table record stays in place.
    if (!rec) return;
    const bool hadEntry = view_.HasUserEntry(user);
    if (hadEntry) view_.RemoveUserEntry(user);
    emit userRemoved(user);
    // No sound for a user that was never shown (loopback mode, or an unknown index).
    if (hadEntry && options_.CSound) sounds_.PlayDisconnectSound();
}

void ClientRole::HandleTalk(int32_t user, bool on) {
    if (!state_.TcUser.at(user)) return;
    view_.SetTalking(user, on);
    emit talkingChanged(user, on);
}

void ClientRole::HandleMute(int32_t user, bool muted) {
    // A muted client transmits nothing until it is unmuted.
    if (user != 0 && user == state_.OwnIndex) state_.SelfMuted = muted;
    auto* rec = state_.TcUser.at(user);
    if (!rec) return;
    rec->Muted = muted;
    view_.RefreshUserCaption(user);
    emit muteChanged(user, muted);
}

void ClientRole::HandlePacketLoss(const PacketLoss& m) {
    auto* rec = state_.TcUser.at(m.user);
    if (!rec) return;
    rec->Lost = m.lost;
    view_.RefreshUserCaption(m.user);
    emit lossChanged(m.user, m.lost);
}

void ClientRole::HandleAddChannel(const ChannelAdded& m) {
    auto* rec = state_.TcChannel.grow(m.channel);
    if (!rec) return;
    // A channel announced again replaces its entry instead of adding a second one.
    if (view_.HasChannelEntry(m.channel)) view_.RemoveChannelEntry(m.channel);
    // The name is stored before the entry is added, so its caption reads the new name.
    rec->Name = m.name;
    view_.AddChannelEntry(m.channel);
    emit channelAdded(m.channel);
}

void ClientRole::HandleUserMoved(const UserChannel& m) {
    auto* rec = state_.TcUser.at(m.user);
    if (!rec) return;
    const int32_t old = rec->Channel;
    // The entry moves while the table still holds the old channel; the captions are recomputed
    // only after rec->Channel changes, so ChannelUserCount counts the user in the new channel.
    // Moving user 5 from 2 to 3 drops one from 2's caption and adds one to 3's.
    view_.MoveUserEntry(m.user, old, m.channel);
    // CurrentChannel follows only the server's announcements; BackToRoot relies on it.
    if (m.user == state_.OwnIndex) state_.CurrentChannel = m.channel;
    rec->Channel = m.channel;
    view_.MovedUserCaptions(old, m.channel);
    emit userMoved(m.user, old, m.channel);
}

void ClientRole::HandleRemoveChannel(int32_t channel) {
    // The channel's record stays, and users in it keep their channel.
    if (!state_.TcChannel.at(channel)) return;
    view_.RemoveChannelEntry(channel);
    emit channelRemoved(channel);
}

void ClientRole::HandleSay(const QString& text) {
    emit said(text);
    // Said text is always spoken, with no option consulted.
    speech_.Speak(text);
}

// --- Administrative check ---

bool ClientRole::CheckAdmin() {
    // The check compares against the password from the last welcome; resetConnectionState clears
    // both fields for each new link.
    if (state_.AdminPassword.isEmpty()) return true;
    if (state_.AdminEntered == state_.AdminPassword) return true;
    // The prompt lets events run: the link may drop, or another take its place, while it is
    // shown. What was typed then belongs to no link, and the request it guards, chosen among
    // the users and channels of the old link, is not sent on a new one.
    const quint64 link = linkGeneration_;
    const std::optional<QString> typed =
        prompt_.Ask(kPasswordCaption, kPasswordLabel, kAdminPasswordHint, QString(), QChar('*'));
    if (!typed || linkGeneration_ != link) return false;
    // A wrong entry is kept, so the next call prompts again instead of passing.
    state_.AdminEntered = *typed;
    if (state_.AdminEntered == state_.AdminPassword) return true;
    messages_.Inform(kNotAccepted);
    return false;
}

// --- Requests ---

void ClientRole::Disconnect() {
    if (!IsConnected()) return;
    // Only asks the server to drop this client; the link ends when the server closes it.
    send(MessageWriter(msgDropUser).Int(tagUser, state_.OwnIndex).bytes());
}

void ClientRole::Kick(const QList<int32_t>& users) {
    // One check covers the whole selection, even an empty one.
    if (!CheckAdmin()) return;
    for (int32_t u : users)
        send(MessageWriter(msgDropUser).Int(tagUser, u).bytes());
}

void ClientRole::Mute(const QList<int32_t>& users) {
    if (!CheckAdmin()) return;
    for (int32_t u : users) {
        auto* rec = state_.TcUser.at(u);
        // Each user's request toggles the table's current state: user 4 marked muted gets
        // msgUnmute. An index without a record gets msgMute.
        const bool muted = rec && rec->Muted;
        send(MessageWriter(muted ? msgUnmute : msgMute).Int(tagUser, u).bytes());
    }
}

void ClientRole::AddChannel() {
    if (!CheckAdmin()) return;
    const quint64 link = linkGeneration_;
    // This second prompt also lets events run, so the link is checked again afterwards.
    const std::optional<QString> name =
        prompt_.Ask(QStringLiteral("Add Channel"), QStringLiteral("Channel"),
                    QStringLiteral("Specify the name of the channel."), QString(), QChar());
    if (!name || linkGeneration_ != link) return;
    send(MessageWriter(msgAddChannel).Text(tagChannel, *name).bytes());
}

void ClientRole::AddChannelNamed(const QString& name) {
    if (!CheckAdmin()) return;
    send(MessageWriter(msgAddChannel).Text(tagChannel, name).bytes());
}

void ClientRole::DeleteChannels(const QList<int32_t>& channels) {
    const quint64 link = linkGeneration_;
    for (int32_t c : channels) {
        // Once a check passes, the stored password lets the later checks pass without a prompt. A
        // cancelled or rejected one skips that channel, and the next channel asks again.
        if (!CheckAdmin()) continue;
        // The indexes were the old link's.
        if (linkGeneration_ != link) return;
        send(MessageWriter(msgRemoveChannel).Int(tagChannelIndex, c).bytes());
    }
}

void ClientRole::JoinChannel(int32_t channel) {
    // Not checked for a link; send drops the request when there is none.
    SendMoveUser(state_.OwnIndex, channel);
}

bool ClientRole::BackToRoot() {
    // Channel 0 is the root.
    if (!IsConnected() || state_.CurrentChannel == 0) return false;
    SendMoveUser(state_.OwnIndex, 0);
    return true;
}

void ClientRole::ServerEntryActivated() {
    if (IsConnected())
        BackToRoot();
    else
        Connect();
}

void ClientRole::SetLoopbackMode(bool on) {
    // Turning loopback off switches off the local server's relay and then asks the server to drop
    // this client. A request that cannot go out is dropped by send.
    if (!on) {
        if (loopback_) {
            loopback_ = false;
            if (localServer_.setLoopback) localServer_.setLoopback(false);
        }
        // Whether connected or not; a request that cannot go out is dropped.
        Disconnect();
        return;
    }
    if (!closePreviousLink()) {
        messages_.Inform(kCannotDisconnect);
        // A link that would not close leaves loopback off and unchecks its control.
        view_.SetLoopbackChecked(false);
        return;
    }
    state_.ServerAddress = QStringLiteral("127.0.0.1");
    state_.ServerPassword = options_.EPassword;
    // The local server is started only when a start hook exists and it is not reported as running.
    if (localServer_.start && !(localServer_.running && localServer_.running())) localServer_.start();
    // ServerNode 0 keeps users out of the list and keeps the user table across the drop.
    state_.ServerNode = 0;
    resetConnectionState();
    loopback_ = true;
    if (localServer_.setLoopback) localServer_.setLoopback(true);
    openLink();
}

void ClientRole::SendTalkStart() {
    // Talk requests always name OwnIndex.
    send(MessageWriter(msgTalkStart).Int(tagUser, state_.OwnIndex).bytes());
}
void ClientRole::SendTalkStop() {
    send(MessageWriter(msgTalkStop).Int(tagUser, state_.OwnIndex).bytes());
}

void ClientRole::SendTalkTarget(bool on, int32_t channel) {
    // The on flag picks between the two message codes, and the channel goes with either one.
    send(MessageWriter(on ? msgTalkTargetOn : msgTalkTargetOff)
             .Int(tagUser, state_.OwnIndex)
             .Int(tagChannelIndex, channel)
             .bytes());
}

void ClientRole::SendListenToggle(int32_t channel) {
    send(MessageWriter(msgListenToggle).Int(tagUser, state_.OwnIndex).Int(tagChannelIndex, channel).bytes());
}

void ClientRole::SendMoveUser(int32_t user, int32_t channel) {
    // Names any user, not only this client.
    send(MessageWriter(msgMoveUser).Int(tagUser, user).Int(tagChannelIndex, channel).bytes());
}

void ClientRole::SendSay(int32_t user, const QString& text) {
    send(MessageWriter(msgSay).Int(tagUser, user).Text(tagText, text).bytes());
}

void ClientRole::SendSayToChannel(int32_t channel, const QString& text) {
    send(MessageWriter(msgSayToChannel).Int(tagChannelIndex, channel).Text(tagText, text).bytes());
}

} // namespace korvel

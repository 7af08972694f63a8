// What the server does with each request of a logged-in user (and with a login), one handler
// per message code, each given the message decoded.

#include "ServerRole.h"

#include "ControlMessages.h"
#include "Message.h"
#include "Scramble.h"

namespace korvel {

namespace {

// Names and phrases come from peers; what is kept and passed on is clipped.
QString clipped(const QString& text, qsizetype max) {
    return text.size() > max ? text.left(max) : text;
}

} // namespace

void ServerRole::HandleLogin(const LoginRequest& login, int32_t k) {
    const QString name = clipped(login.name, kMaxNameLength);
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
    if (login.password != options_.EPassword && !trimBlanksAndControls(options_.EPassword).isEmpty())
        return refuse(msgPasswordRequired, Refusal::Password);
    if (login.versionMajor < 1) return refuse(msgVersionTooOld, Refusal::Version);

    u->Name = name;
    u->Channel = 0;
    u->Talks.clear();
    u->Listens.clear();
    u->Listens.set(0, true);
    u->Talks.set(0, true);
    u->Muted = false;
    u->VersionMajor = login.versionMajor;
    u->VersionMinor = login.versionMinor;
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
    Broadcast(userInfoMessage(infoOf(k)));
    for (int32_t c = 1; c <= channels_.count(); ++c)
        if (channels_.at(c)->Active) SendToUser(channelAddedMessage(c, channels_.at(c)->Name), k);
    for (int32_t a = 1; a <= users_.count(); ++a)
        if (a != k && users_.at(a)->Active) SendToUser(userInfoMessage(infoOf(a)), k);
    emit userLoggedIn(k, name);
}

void ServerRole::HandleDropUser(int32_t u, int32_t k) {
    TsUser* r = requestedUser(u);
    if (!r) return;
    const QString name = r->Name;
    Broadcast(userRemovedMessage(u));
    users_.at(u)->Active = false;
    CloseConnection(u);
    ReleaseUser(u);
    emit userDropped(u, name, k);
}

void ServerRole::HandleTalkStartStop(const QByteArray& message) {
    if (message.size() <= kMaxForwarded) Broadcast(message);
}

void ServerRole::HandleMute(const QByteArray& message, bool muted) {
    if (message.size() > kMaxForwarded) return;
    TsUser* r = requestedUser(decodeUserChannel(message).user);
    if (!r) return;
    r->Muted = muted;
    Broadcast(message);
}

void ServerRole::HandleAddChannel(const QString& asked) {
    const QString name = clipped(asked, kMaxNameLength);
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
    Broadcast(channelAddedMessage(free, name));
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
    Broadcast(userMovedMessage(u, c));
    emit userMoved(u, c);
}

void ServerRole::HandleMoveUser(const UserChannel& v) {
    if (!requestedUser(v.user)) return;
    MoveUser(v.user, v.channel);
}

void ServerRole::HandleRemoveChannel(int32_t c) {
    // The root (0) has no record and cannot go; nor can an index no channel ever had.
    if (!channels_.at(c)) return;
    for (int32_t u = 1; u <= users_.count(); ++u) {
        const TsUser* r = users_.at(u);
        if (r->Active && r->Channel == c) MoveUser(u, 0);
    }
    TsChannel* ch = channels_.at(c);
    ch->Active = false;
    const QString name = ch->Name;
    Broadcast(channelRemovedMessage(c));
    emit channelRemoved(c, name);
}

void ServerRole::HandleTalkTarget(const UserChannel& v, bool on) {
    if (TsUser* r = requestedUser(v.user)) r->Talks.set(v.channel, on);
}

void ServerRole::HandleListenToggle(const UserChannel& v) {
    if (TsUser* r = requestedUser(v.user)) r->Listens.toggle(v.channel);
}

void ServerRole::HandleSay(const Say& v) {
    if (requestedUser(v.index)) SendToUser(sayMessage(clipped(v.text, kMaxSayLength)), v.index);
}

void ServerRole::HandleSayToChannel(const Say& v) {
    const QByteArray message = sayMessage(clipped(v.text, kMaxSayLength));
    Broadcast(message, [&](const TsUser& r) { return r.Channel == v.index; });
}

} // namespace korvel

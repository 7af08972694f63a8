#pragma once
// Every control message as a small struct: one decoder per message, so a role's handler reads
// named values, and one builder per message the server sends. A tag a message does not carry
// is skipped by its length; a tag the message lacks leaves its value at zero or empty; a tag
// with nothing after it ends the message.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace korvel {

// msgLogin.
struct LoginRequest {
    QString name;
    QString password; // unscrambled, whichever of the two password tags carried it
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
};
LoginRequest decodeLogin(const QByteArray& message);

// msgWelcome.
struct Welcome {
    int32_t ownIndex = 0;
    int32_t codec = 0;
    QString adminPassword; // unscrambled
};
Welcome decodeWelcome(const QByteArray& message);

// msgUserInfo.
struct UserInfo {
    int32_t user = 0;
    int32_t channel = 0;
    QString name;
    bool muted = false;
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
};
UserInfo decodeUserInfo(const QByteArray& message);
QByteArray userInfoMessage(const UserInfo& info);

// A user and a channel index: msgMoveUser, msgUserMoved, msgTalkTargetOn/Off, msgListenToggle,
// and the requests that name one of the two (msgDropUser, msgMute/msgUnmute, msgRemoveChannel)
// as the server reads them.
struct UserChannel {
    int32_t user = 0;
    int32_t channel = 0;
};
UserChannel decodeUserChannel(const QByteArray& message);

// The user alone, as a client reads msgUserRemoved, msgTalkStart/Stop and msgMute/Unmute.
int32_t decodeUser(const QByteArray& message);
// The channel index alone, as a client reads msgRemoveChannel.
int32_t decodeChannelIndex(const QByteArray& message);

// msgPacketLoss.
struct PacketLoss {
    int32_t user = 0;
    int32_t lost = 0;
};
PacketLoss decodePacketLoss(const QByteArray& message);

// msgAddChannel from the server: the index given and the name.
struct ChannelAdded {
    int32_t channel = 0;
    QString name;
};
ChannelAdded decodeChannelAdded(const QByteArray& message);
// msgAddChannel from a client: the name asked for.
QString decodeAddChannel(const QByteArray& message);

// msgSay and msgSayToChannel from a client: whom (a user, or a channel index) and the text.
struct Say {
    int32_t index = 0;
    QString text;
};
Say decodeSay(const QByteArray& message);
Say decodeSayToChannel(const QByteArray& message);
// msgSay from the server: the text alone.
QString decodeSaid(const QByteArray& message);

// What the server sends about users and channels.
QByteArray channelAddedMessage(int32_t channel, const QString& name);
QByteArray userMovedMessage(int32_t user, int32_t channel);
QByteArray channelRemovedMessage(int32_t channel);
QByteArray userRemovedMessage(int32_t user);
QByteArray sayMessage(const QString& text);
QByteArray packetLossMessage(int32_t user, int32_t lost);

} // namespace korvel

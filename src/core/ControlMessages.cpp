/*
 * Turns control messages into the structs of ControlMessages.h and builds the messages the server
 * sends. Each decoder hands readFields a list that pairs tags with the members they fill.
 * readFields steps past the leading code, then for each tag in the message either reads a value of
 * the kind the member's pointer names or skips the value by its length. Decoders therefore depend
 * neither on the order of entries nor on tags they don't know. Builders chain MessageWriter calls
 * after the message code and return the finished bytes.
 */
#include "ControlMessages.h"

#include "Message.h"
#include "Scramble.h"

#include <algorithm>
#include <variant>

namespace korvel {
namespace {

// A text sent scrambled; read back in the clear.
struct Scrambled {
    // The member that takes the unscrambled text; this wrapper type is what tells a scrambled text
    // apart from a plain QString* in the variant.
    QString* into;
};

// One entry a decoder wants: its tag and where its value goes, read as the kind it points to.
struct Field {
    int32_t tag;
    std::variant<int32_t*, QString*, bool*, Scrambled> into;
};

// Chooses the read by the pointer kind the variant holds: a number, a Latin-1 text, a byte where
// any nonzero value is true, or raw bytes passed through Scramble before they become text.
void readValue(MessageReader& r, const Field& f) {
    if (auto* i = std::get_if<int32_t*>(&f.into))
        **i = r.ReadInt();
    else if (auto* t = std::get_if<QString*>(&f.into))
        **t = r.ReadText();
    else if (auto* b = std::get_if<bool*>(&f.into))
        **b = r.ReadByte() != 0;
    else
        *std::get<Scrambled>(f.into).into = fromWireText(Scramble(r.ReadRawText()));
}

// Walks the entries after the code; a tag among `fields` has its value read, any other is
// skipped by its length. A later entry of a tag overrides an earlier one.
void readFields(const QByteArray& message, std::initializer_list<Field> fields) {
    MessageReader r(message);
    // The message code comes first and is only stepped over here.
    r.ReadInt();
    while (!r.atEnd()) {
        const int32_t tag = r.ReadInt();
        // A tag with nothing after it ends the message rather than reading a value that isn't
        // there.
        if (r.atEnd()) break;
        const Field* f =
            std::find_if(fields.begin(), fields.end(), [tag](const Field& x) { return x.tag == tag; });
        if (f == fields.end())
            r.SkipValue();
        else
            readValue(r, *f);
    }
}

template <class T> T readOne(const QByteArray& message, int32_t tag) {
    T v{};
    // T* converts to the matching alternative of the variant, so T must be int32_t, QString or
    // bool.
    readFields(message, {{tag, &v}});
    return v;
}

Say readSay(const QByteArray& message, int32_t indexTag) {
    Say v;
    readFields(message, {{indexTag, &v.index}, {tagText, &v.text}});
    return v;
}

} // namespace

LoginRequest decodeLogin(const QByteArray& message) {
    LoginRequest v;
    // Both password tags fill the same member, so when a message carries both, whichever comes
    // later wins.
    readFields(message, {{tagName, &v.name},
                         {tagVersionMajor, &v.versionMajor},
                         {tagVersionMinor, &v.versionMinor},
                         {tagPasswordPlain, &v.password},
                         {tagPassword, Scrambled{&v.password}}});
    return v;
}

Welcome decodeWelcome(const QByteArray& message) {
    Welcome v;
    readFields(message, {{tagOwnIndex, &v.ownIndex},
                         {tagCodec, &v.codec},
                         {tagAdminPasswordPlain, &v.adminPassword},
                         {tagAdminPassword, Scrambled{&v.adminPassword}}});
    return v;
}

UserInfo decodeUserInfo(const QByteArray& message) {
    UserInfo v;
    readFields(message, {{tagName, &v.name},
                         {tagChannel, &v.channel},
                         {tagUser, &v.user},
                         {tagVersionMajor, &v.versionMajor},
                         {tagVersionMinor, &v.versionMinor},
                         {tagMuted, &v.muted}});
    return v;
}

QByteArray userInfoMessage(const UserInfo& info) {
    // Tags go out in this order, but decodeUserInfo matches by tag, so neither side depends on the
    // order; muted is sent as one byte, 1 or 0.
    return MessageWriter(msgUserInfo)
        .Int(tagChannel, info.channel)
        .Int(tagUser, info.user)
        .Text(tagName, info.name)
        .Byte(tagMuted, info.muted ? 1 : 0)
        .Int(tagVersionMajor, info.versionMajor)
        .Int(tagVersionMinor, info.versionMinor)
        .bytes();
}

UserChannel decodeUserChannel(const QByteArray& message) {
    UserChannel v;
    // Shared by several messages that name a user, a channel index or both; a tag the message
    // lacks leaves its member at 0.
    readFields(message, {{tagUser, &v.user}, {tagChannelIndex, &v.channel}});
    return v;
}

int32_t decodeUser(const QByteArray& message) {
    return readOne<int32_t>(message, tagUser);
}
int32_t decodeChannelIndex(const QByteArray& message) {
    return readOne<int32_t>(message, tagChannelIndex);
}

PacketLoss decodePacketLoss(const QByteArray& message) {
    PacketLoss v;
    readFields(message, {{tagUser, &v.user}, {tagLostCount, &v.lost}});
    return v;
}

ChannelAdded decodeChannelAdded(const QByteArray& message) {
    ChannelAdded v;
    readFields(message, {{tagChannelIndex, &v.channel}, {tagChannel, &v.name}});
    return v;
}

QString decodeAddChannel(const QByteArray& message) {
    return readOne<QString>(message, tagChannel);
}

Say decodeSay(const QByteArray& message) {
    return readSay(message, tagUser);
}
Say decodeSayToChannel(const QByteArray& message) {
    return readSay(message, tagChannelIndex);
}
QString decodeSaid(const QByteArray& message) {
    return readOne<QString>(message, tagText);
}

QByteArray channelAddedMessage(int32_t channel, const QString& name) {
    return MessageWriter(msgAddChannel).Int(tagChannelIndex, channel).Text(tagChannel, name).bytes();
}

QByteArray userMovedMessage(int32_t user, int32_t channel) {
    return MessageWriter(msgUserMoved).Int(tagUser, user).Int(tagChannelIndex, channel).bytes();
}

QByteArray channelRemovedMessage(int32_t channel) {
    return MessageWriter(msgRemoveChannel).Int(tagChannelIndex, channel).bytes();
}

QByteArray userRemovedMessage(int32_t user) {
    return MessageWriter(msgUserRemoved).Int(tagUser, user).bytes();
}

QByteArray sayMessage(const QString& text) {
    return MessageWriter(msgSay).Text(tagText, text).bytes();
}

QByteArray packetLossMessage(int32_t user, int32_t lost) {
    return MessageWriter(msgPacketLoss).Int(tagUser, user).Int(tagLostCount, lost).bytes();
}

} // namespace korvel

#include "ControlMessages.h"

#include "Message.h"
#include "Scramble.h"

namespace korvel {
namespace {

// Walks the entries after the code; `take(tag, reader)` reads the values it wants and returns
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

// The value of one Integer tag, the rest skipped.
int32_t readOneInt(const QByteArray& message, int32_t wanted) {
    int32_t v = 0;
    readEntries(message, [&](int32_t tag, MessageReader& r) {
        if (tag != wanted) return false;
        v = r.ReadInt();
        return true;
    });
    return v;
}

Say readSay(const QByteArray& message, int32_t indexTag) {
    Say v;
    readEntries(message, [&](int32_t tag, MessageReader& r) {
        if (tag == indexTag)
            v.index = r.ReadInt();
        else if (tag == tagText)
            v.text = r.ReadText();
        else
            return false;
        return true;
    });
    return v;
}

} // namespace

LoginRequest decodeLogin(const QByteArray& message) {
    LoginRequest v;
    readEntries(message, [&](int32_t tag, MessageReader& r) {
        switch (tag) {
        case tagName:
            v.name = r.ReadText();
            break;
        case tagVersionMajor:
            v.versionMajor = r.ReadInt();
            break;
        case tagVersionMinor:
            v.versionMinor = r.ReadInt();
            break;
        case tagPasswordPlain:
            v.password = r.ReadText();
            break;
        case tagPassword:
            v.password = fromWireText(Scramble(r.ReadRawText()));
            break;
        default:
            return false;
        }
        return true;
    });
    return v;
}

Welcome decodeWelcome(const QByteArray& message) {
    Welcome v;
    readEntries(message, [&](int32_t tag, MessageReader& r) {
        switch (tag) {
        case tagOwnIndex:
            v.ownIndex = r.ReadInt();
            break;
        case tagCodec:
            v.codec = r.ReadInt();
            break;
        case tagAdminPasswordPlain:
            v.adminPassword = r.ReadText();
            break;
        case tagAdminPassword:
            v.adminPassword = Scramble(r.ReadText());
            break;
        default:
            return false;
        }
        return true;
    });
    return v;
}

UserInfo decodeUserInfo(const QByteArray& message) {
    UserInfo v;
    readEntries(message, [&](int32_t tag, MessageReader& r) {
        switch (tag) {
        case tagName:
            v.name = r.ReadText();
            break;
        case tagChannel:
            v.channel = r.ReadInt();
            break;
        case tagUser:
            v.user = r.ReadInt();
            break;
        case tagVersionMajor:
            v.versionMajor = r.ReadInt();
            break;
        case tagVersionMinor:
            v.versionMinor = r.ReadInt();
            break;
        case tagMuted:
            v.muted = r.ReadByte() != 0;
            break;
        default:
            return false;
        }
        return true;
    });
    return v;
}

QByteArray userInfoMessage(const UserInfo& info) {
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

int32_t decodeUser(const QByteArray& message) {
    return readOneInt(message, tagUser);
}
int32_t decodeChannelIndex(const QByteArray& message) {
    return readOneInt(message, tagChannelIndex);
}

PacketLoss decodePacketLoss(const QByteArray& message) {
    PacketLoss v;
    readEntries(message, [&](int32_t tag, MessageReader& r) {
        if (tag == tagUser)
            v.user = r.ReadInt();
        else if (tag == tagLostCount)
            v.lost = r.ReadInt();
        else
            return false;
        return true;
    });
    return v;
}

ChannelAdded decodeChannelAdded(const QByteArray& message) {
    ChannelAdded v;
    readEntries(message, [&](int32_t tag, MessageReader& r) {
        if (tag == tagChannelIndex)
            v.channel = r.ReadInt();
        else if (tag == tagChannel)
            v.name = r.ReadText();
        else
            return false;
        return true;
    });
    return v;
}

QString decodeAddChannel(const QByteArray& message) {
    QString name;
    readEntries(message, [&](int32_t tag, MessageReader& r) {
        if (tag != tagChannel) return false;
        name = r.ReadText();
        return true;
    });
    return name;
}

Say decodeSay(const QByteArray& message) {
    return readSay(message, tagUser);
}
Say decodeSayToChannel(const QByteArray& message) {
    return readSay(message, tagChannelIndex);
}

QString decodeSaid(const QByteArray& message) {
    QString text;
    readEntries(message, [&](int32_t tag, MessageReader& r) {
        if (tag != tagText) return false;
        text = r.ReadText();
        return true;
    });
    return text;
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

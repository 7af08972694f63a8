// The control link's reader: the stream split at "EOL" and every field kind read from what
// comes out, as a peer can send it. Besides surviving, the reader must agree with itself: a
// stream fed in pieces gives the same messages as fed at once, nothing is lost or invented
// between framing and messages, reading never leaves the message, and a message read field by
// field and written again is the message itself. Every decoder takes every message, and what the
// server builds from a decoded value decodes to that value again.

#include "FuzzSupport.h"

#include "core/ControlMessages.h"
#include "core/Framing.h"
#include "core/Message.h"
#include "core/Scramble.h"

#include <QList>

using namespace korvel;
using korvel::fuzz::Cursor;

namespace {

// Frames `stream` in pieces whose sizes come from `cuts`.
QList<QByteArray> framePieces(const QByteArray& stream, Cursor& cuts, FrameBuffer& frames) {
    QList<QByteArray> messages;
    qsizetype at = 0;
    while (at < stream.size()) {
        const qsizetype n = 1 + cuts.byte() % 64;
        messages += frames.append(stream.mid(at, n));
        at += n;
    }
    return messages;
}

void checkFraming(const QByteArray& stream, Cursor& cuts) {
    FrameBuffer whole;
    const QList<QByteArray> once = whole.append(stream);
    FrameBuffer split;
    const QList<QByteArray> pieces = framePieces(stream, cuts, split);
    FUZZ_CHECK(whole.overflowed() || whole.pending().size() <= kMaxPending);
    if (whole.overflowed() || split.overflowed()) return;
    FUZZ_CHECK(once == pieces);
    FUZZ_CHECK(whole.pending() == split.pending());
    // What came out, with its delimiters, and what waits make up the stream.
    QByteArray again;
    for (const QByteArray& m : once) {
        FUZZ_CHECK(!m.contains(kDelimiter));
        again += frameMessage(m);
    }
    again += whole.pending();
    FUZZ_CHECK(again == stream);
}

// Reads every entry with the reader chosen by the tag, as a handler that expects it would.
void readAsHandler(const QByteArray& message) {
    MessageReader r(message);
    if (r.atEnd()) return;
    r.ReadInt();
    qsizetype last = r.position();
    while (!r.atEnd()) {
        const int32_t tag = r.ReadInt();
        switch (static_cast<uint32_t>(tag) % 7) {
        case 0:
            r.ReadInt();
            break;
        case 1:
            r.ReadByte();
            break;
        case 2: {
            const QString text = r.ReadText();
            FUZZ_CHECK(text.size() <= message.size());
            FUZZ_CHECK(Scramble(Scramble(text)) == text);
            break;
        }
        case 3:
            FUZZ_CHECK(r.ReadBlock().size() <= message.size());
            break;
        case 4:
            r.ReadFloat();
            break;
        default:
            r.SkipValue();
            break;
        }
        FUZZ_CHECK(r.position() <= message.size());
        // Every entry moves on or ends the reading, so no message keeps a handler looping.
        FUZZ_CHECK(r.position() > last || r.atEnd());
        last = r.position();
    }
}

// Every field is a length and that many bytes; reading them all as raw text and writing them
// again gives back a message that was whole, and never more than was there.
void checkRoundTrip(const QByteArray& message) {
    MessageReader r(message);
    QByteArray rewritten;
    while (!r.atEnd()) {
        const QByteArray value = r.ReadRawText();
        if (r.atEnd() && !r.ok()) break;
        MessageWriter w(0);
        w.WriteRawText(value);
        rewritten += w.bytes().mid(8);
    }
    FUZZ_CHECK(rewritten.size() <= message.size());
    if (r.ok()) FUZZ_CHECK(rewritten == message);
    const std::optional<int32_t> code = messageCode(message);
    FUZZ_CHECK(code.has_value() == !message.isEmpty());
}

void checkDecoders(const QByteArray& message) {
    const LoginRequest login = decodeLogin(message);
    FUZZ_CHECK(login.name.size() <= message.size() && login.password.size() <= message.size());
    FUZZ_CHECK(decodeWelcome(message).adminPassword.size() <= message.size());
    FUZZ_CHECK(decodeAddChannel(message).size() <= message.size());
    FUZZ_CHECK(decodeSay(message).text.size() <= message.size());
    FUZZ_CHECK(decodeSayToChannel(message).text.size() <= message.size());

    const UserInfo u = decodeUserInfo(message);
    const UserInfo ub = decodeUserInfo(userInfoMessage(u));
    FUZZ_CHECK(ub.user == u.user && ub.channel == u.channel && ub.name == u.name && ub.muted == u.muted &&
               ub.versionMajor == u.versionMajor && ub.versionMinor == u.versionMinor);
    const ChannelAdded c = decodeChannelAdded(message);
    const ChannelAdded cb = decodeChannelAdded(channelAddedMessage(c.channel, c.name));
    FUZZ_CHECK(cb.channel == c.channel && cb.name == c.name);
    const UserChannel m = decodeUserChannel(message);
    const UserChannel mb = decodeUserChannel(userMovedMessage(m.user, m.channel));
    FUZZ_CHECK(mb.user == m.user && mb.channel == m.channel);
    const PacketLoss p = decodePacketLoss(message);
    const PacketLoss pb = decodePacketLoss(packetLossMessage(p.user, p.lost));
    FUZZ_CHECK(pb.user == p.user && pb.lost == p.lost);
    FUZZ_CHECK(decodeUser(userRemovedMessage(decodeUser(message))) == decodeUser(message));
    FUZZ_CHECK(decodeChannelIndex(channelRemovedMessage(decodeChannelIndex(message))) ==
               decodeChannelIndex(message));
    const QString said = decodeSaid(message);
    FUZZ_CHECK(decodeSaid(sayMessage(said)) == said);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks how the stream is cut into arriving pieces; the rest is the stream.
    Cursor in(data, size);
    const QByteArray cutSeed = in.bytes(1);
    const QByteArray stream = in.rest();
    Cursor cuts(reinterpret_cast<const uint8_t*>(stream.constData()), static_cast<size_t>(stream.size()));
    cuts.bytes(static_cast<uint8_t>(cutSeed.isEmpty() ? 0 : cutSeed[0]) % 16);
    checkFraming(stream, cuts);

    FrameBuffer frames;
    for (const QByteArray& message : frames.append(stream)) {
        readAsHandler(message);
        checkRoundTrip(message);
        checkDecoders(message);
    }
    return 0;
}

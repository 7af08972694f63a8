// What a server can make the client do: a control stream framed and dispatched as the client's
// socket handler does it, into a client role whose collaborators only record. No socket, no
// event loop. The view keeps the captions it would show, so the captions are computed from
// whatever the tables hold after each message.

#include "FuzzSupport.h"

#include "core/Message.h"
#include "core/client/ClientFakes.h"

using namespace korvel;
using namespace korvel::test;
using korvel::fuzz::Cursor;

namespace {

void checkView(const ClientFixture& f) {
    FUZZ_CHECK(f.role.state().TcUser.count() <= kMaxTableIndex &&
               f.role.state().TcChannel.count() <= kMaxTableIndex);
    if (!f.role.state().ServerNode) return;
    // Every entry in the list has its caption. (The recording view also keeps captions that a
    // refresh asks for after the entry went; the real list ignores those.)
    for (int32_t u = 1; u <= f.role.state().TcUser.count(); ++u)
        if (f.view.HasUserEntry(u)) FUZZ_CHECK(f.view.userCaptions.contains(u));
    for (int32_t c = 1; c <= f.role.state().TcChannel.count(); ++c)
        if (f.view.HasChannelEntry(c)) FUZZ_CHECK(f.view.channelCaptions.contains(c));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvel::fuzz::ensureApplication();
    Cursor in(data, size);
    // The first byte sets the scene: joined from a server entry or in loopback mode, the
    // options the handlers read, and whether the password prompt is answered.
    const uint8_t scene = in.byte();
    const uint8_t cuts = in.byte();
    ClientFixture f(PortConfig{}, QStringLiteral("Fuzz"), QStringLiteral("127.0.0.1"));
    f.options.CSound = scene & 2;
    f.options.CSpeakConnect = scene & 4;
    f.options.CShowPacketLoss = scene & 8;
    f.options.CShowVersion = scene & 16;
    if (scene & 32) f.prompt.answers.push_back(QStringLiteral("secret"));
    if (scene & 1) {
        f.select(QStringLiteral("127.0.0.1"));
        ClientRoleAccess::state(f.role).ServerNode = f.view.selected->node;
        ClientRoleAccess::state(f.role).ServerAddress = f.view.selected->address;
    }

    // The stream arrives in pieces, as reads from a socket do.
    const QByteArray stream = in.rest();
    qsizetype at = 0;
    uint32_t cut = cuts;
    FrameBuffer pending; // as the role's socket handler frames what it reads
    while (at < stream.size()) {
        cut = cut * 1103515245u + 12345u;
        const qsizetype n = 1 + (cut >> 16) % 200;
        for (const QByteArray& m : pending.append(stream.mid(at, n)))
            f.role.DispatchFromServer(m);
        if (pending.overflowed()) break;
        at += n;
    }
    checkView(f);
    return 0;
}

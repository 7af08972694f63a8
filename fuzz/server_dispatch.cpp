// The server's whole dispatch, fed byte streams from several connections at once, with no
// socket and a clock that only moves when the input says so.
//
// The input is a list of steps; each starts with a byte whose low three bits choose it:
//   0 open      next byte: the source (127.0.0.x, or ::1 for 0xff)
//   1 bytes     next byte: the connection (modulo those open), two bytes little-endian: a
//               length n, then n bytes (fewer at the end of the input) that it sends
//   2 close     next byte: the connection; the peer goes away
//   3 time      two bytes little-endian: that many tenths of a second pass
//   4 datagram  next byte: the user, next byte: a length n, then n bytes on that user's voice
//               port (the address already checked)
//   5 drain     next byte: the connection; its peer reads everything queued for it
//   6 loopback  the hosting copy's loopback mode switches
//   7 message   next byte: the connection, next byte: a message code offset from 100, then
//               like bytes: a length and that many bytes of entries, sent framed

#include "core/ControlLink.h"
#include "core/Framing.h"
#include "core/Message.h"
#include "core/Options.h"
#include "core/Ports.h"
#include "core/ServerRole.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// A peer that never reads counts what it was sent instead of keeping it.
class FakeLink : public korvel::ControlLink {
public:
    explicit FakeLink(QHostAddress peer) : peer_(std::move(peer)) {}
    QHostAddress peer() const override { return peer_; }
    bool isOpen() const override { return open_; }
    qint64 unsent() const override { return unsent_; }
    void write(const QByteArray& bytes) override { unsent_ += bytes.size(); }
    QByteArray takeReceived() override { return std::exchange(in_, {}); }
    void close() override { end(); }
    void abort() override { end(); }

    void feed(const QByteArray& bytes) {
        if (!open_) return;
        in_ += bytes;
        emit received();
    }
    void drain() { unsent_ = 0; }
    void end() {
        if (!open_) return;
        open_ = false;
        emit closed();
    }

private:
    QHostAddress peer_;
    bool open_ = true;
    QByteArray in_;
    qint64 unsent_ = 0;
};

struct Input {
    const uint8_t* p;
    size_t left;
    bool more() const { return left > 0; }
    uint8_t byte() {
        if (!left) return 0;
        --left;
        return *p++;
    }
    uint16_t word() { return static_cast<uint16_t>(byte() | (byte() << 8)); }
    QByteArray bytes(size_t n) {
        n = std::min(n, left);
        QByteArray b(reinterpret_cast<const char*>(p), static_cast<qsizetype>(n));
        p += n;
        left -= n;
        return b;
    }
};

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "server_dispatch";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = new QCoreApplication(argc, argv);
    return *a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app();
    korvel::Options options;
    options.EPassword = QStringLiteral("pw");
    korvel::PortConfig ports;
    bool loopback = false;
    qint64 now = 0;
    {
        korvel::ServerRole server(options, ports, [&loopback] { return loopback; });
        server.setClock([&now] { return now; });
        server.setDatagramPorts(false);
        std::vector<QPointer<FakeLink>> links;
        auto pick = [&links](uint8_t b) -> FakeLink* {
            if (links.empty()) return nullptr;
            return links[b % links.size()].data();
        };
        Input in{data, size};
        while (in.more()) {
            switch (in.byte() & 7) {
            case 0: {
                const uint8_t s = in.byte();
                auto* link = new FakeLink(s == 0xff ? QHostAddress(QHostAddress::LocalHostIPv6)
                                                    : QHostAddress((127u << 24) | s));
                if (server.AcceptLink(link)) links.push_back(link);
                break;
            }
            case 1: {
                FakeLink* l = pick(in.byte());
                const QByteArray b = in.bytes(in.word());
                if (l) l->feed(b);
                break;
            }
            case 2:
                if (FakeLink* l = pick(in.byte())) l->end();
                break;
            case 3:
                now += qint64(in.word()) * 100;
                server.CheckDeadlines();
                break;
            case 4: {
                const int32_t user = in.byte();
                const QByteArray d = in.bytes(in.byte());
                server.RelayDatagram(user, d.constData(), d.size());
                break;
            }
            case 5:
                if (FakeLink* l = pick(in.byte())) l->drain();
                break;
            case 6:
                loopback = !loopback;
                break;
            case 7: {
                FakeLink* l = pick(in.byte());
                const int32_t code = 100 + in.byte() % 24;
                const QByteArray m = korvel::MessageWriter(code).bytes() + in.bytes(in.word());
                if (l) l->feed(korvel::frameMessage(m));
                break;
            }
            }
            // Closed links go, and the queued work of a real loop runs, between steps.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

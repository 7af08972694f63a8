#pragma once
// A running server role and the clients of one test, each client on its own loopback address,
// with the server's clock moved by hand.

#include "ServerTestClient.h"
#include "common/TestPorts.h"
#include "core/Datagram.h"
#include "core/Options.h"
#include "core/ServerRole.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

namespace korvel::test {

// A running server and the clients of one test, each client on its own loopback address.
struct Fixture {
    Options options;
    PortConfig ports = freePortPlan();
    bool loopback = false;
    std::unique_ptr<ServerRole> server;
    std::vector<std::unique_ptr<ServerTestClient>> clients;

    qint64 now = 1000000; // the server's clock, moved by hand
    Fixture() {
        server = std::make_unique<ServerRole>(options, ports, [this] { return loopback; });
        server->setClock([this] { return now; });
    }
    // Moves the clock on and lets the server look at its deadlines.
    void advance(qint64 ms) {
        now += ms;
        server->CheckDeadlines();
    }
    bool start() { return server->StartServer().isEmpty(); }
    ServerTestClient& add(QString addr = QString()) {
        if (addr.isEmpty()) addr = QStringLiteral("127.0.0.%1").arg(clients.size() + 2);
        clients.push_back(std::make_unique<ServerTestClient>(addr, ports));
        ServerTestClient& c = *clients.back();
        if (!c.connectToServer()) qFatal("cannot connect");
        return c;
    }
    // A logged-in client; the server has also finished telling everyone about it.
    ServerTestClient& join(const QString& name) {
        ServerTestClient& c = add();
        QSignalSpy spy(server.get(), &ServerRole::userLoggedIn);
        c.loginAndWait(name);
        if (spy.isEmpty()) spy.wait(5000);
        return c;
    }

    // The usual pair of a voice test: a listener (user 1) and a speaker (user 2) logged in with
    // their voice ports open; with `begin`, the speaker's begin marker has also given him the
    // listener's first slot.
    ServerTestClient* listener = nullptr;
    ServerTestClient* speaker = nullptr;
    bool listenerAndSpeaker(bool begin = true) {
        if (!start()) return false;
        listener = &join(QStringLiteral("L"));
        speaker = &join(QStringLiteral("S"));
        if (!listener->openVoice() || !speaker->openVoice()) return false;
        if (!begin) return true;
        speaker->sendDatagram(BuildBeginMarker());
        return QTest::qWaitFor([this] { return server->users().at(1)->SlotSpeaker[0] == 2; }, 5000);
    }
};

inline QList<int32_t> L(std::initializer_list<int32_t> v) {
    return QList<int32_t>(v);
}

inline QByteArray talkTarget(bool on, int32_t user, int32_t channel) {
    return on ? BuildTalkTargetOn(user, channel) : BuildTalkTargetOff(user, channel);
}

// Waits until `c` has received `n` datagrams on slot `i` (0-based).
inline bool waitSlot(ServerTestClient& c, int i, qsizetype n) {
    QElapsedTimer t;
    t.start();
    while (c.slot[i].size() < n && t.elapsed() < 5000)
        QTest::qWait(2);
    return c.slot[i].size() >= n;
}

} // namespace korvel::test

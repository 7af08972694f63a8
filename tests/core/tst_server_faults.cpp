#include "ServerFixture.h"
#include "common/TestPorts.h"
#include "core/Datagram.h"
#include "core/Message.h"
#include "core/Options.h"
#include "core/Routing.h"
#include "core/ServerRole.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <arpa/inet.h>
#include <limits>
#include <memory>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace korvel;
using namespace korvel::test;

// Faults and peers that misbehave: port errors at login, voice bursts and floods, requests
// before login, voice from another address, hostile indexes.
class TestServerFaults : public QObject {
    Q_OBJECT

private slots:
    // A speaker whose sending stalled sends what piled up at once; none of it is lost before
    // the server gets to read it.
    void voicePortTakesABurst() {
        Fixture f;
        QVERIFY(f.listenerAndSpeaker());
        ServerTestClient& l = *f.listener;
        ServerTestClient& s = *f.speaker;
        QSignalSpy loss(f.server.get(), &ServerRole::lossAnnounced);
        // Half a second of the largest voice-activated datagrams, all sent before the server
        // reads any (it runs on this thread).
        constexpr int burst = 30;
        for (int i = 0; i < burst; ++i)
            s.sendDatagram(QByteArray(406, char('a' + i % 26)));
        s.sendDatagram(BuildEndMarker(burst));
        QVERIFY(waitSlot(l, 0, burst + 1));
        QCOMPARE(f.server->users().at(2)->Lost, 0);
        QCOMPARE(loss.size(), 0);
    }

    // One user's datagrams are relayed up to a rate: a flood is dropped before it costs a
    // send per listener, and the allowance comes back with time.
    void voiceFloodIsHeldToARate() {
        Fixture f;
        QVERIFY(f.listenerAndSpeaker());
        ServerTestClient& l = *f.listener;
        ServerTestClient& s = *f.speaker;
        const TsUser& su = *f.server->users().at(2);
        // Paced in steps the voice port's buffer holds; the clock stands still meanwhile.
        const int step = 50;
        for (int sent = 0; sent < ServerRole::kVoiceBurst + step; sent += step) {
            for (int i = 0; i < step; ++i)
                s.sendDatagram("v");
            const int expected =
                std::min(sent + step, ServerRole::kVoiceBurst - 1); // the start marker counted
            QTRY_COMPARE_WITH_TIMEOUT(su.Received, expected, 5000);
        }
        QTest::qWait(50);
        QCOMPARE(su.Received, ServerRole::kVoiceBurst - 1);
        QVERIFY(waitSlot(l, 0, ServerRole::kVoiceBurst - 1));
        f.now += 1000 * step / ServerRole::kVoicePerSecond;
        for (int i = 0; i < step + 10; ++i)
            s.sendDatagram("w");
        QTRY_COMPARE_WITH_TIMEOUT(su.Received, ServerRole::kVoiceBurst - 1 + step, 5000);
        QTest::qWait(50);
        QCOMPARE(su.Received, ServerRole::kVoiceBurst - 1 + step);
    }

    void portErrorAtLoginStillLogsIn() {
        Fixture f;
        QVERIFY(f.start());
        QUdpSocket squatter;
        QVERIFY(squatter.bind(QHostAddress::Any, f.ports.serverUdpPort(1)));
        QSignalSpy errors(f.server.get(), &ServerRole::portError);
        ServerTestClient& a = f.join(QStringLiteral("A"));
        QCOMPARE(a.index, 1);
        QCOMPARE(errors.size(), 1);
        QVERIFY(f.server->users().at(1)->Active);
        QVERIFY(!f.server->users().at(1)->VoicePort);
    }

    // The hosting program shows a port error in a box that lets other events run while it is
    // open. A connection that closes meanwhile must not be logged in after the box, nor leave
    // its number logged in for the next connection that is given it.
    void portErrorBoxOutlivedByTheConnection_data() {
        QTest::addColumn<bool>("numberReused");
        QTest::newRow("connection gone") << false;
        QTest::newRow("number given again") << true;
    }
    void portErrorBoxOutlivedByTheConnection() {
        QFETCH(bool, numberReused);
        Fixture f;
        QVERIFY(f.start());
        QUdpSocket squatter;
        QVERIFY(squatter.bind(QHostAddress::Any, f.ports.serverUdpPort(1)));
        ServerTestClient& a = f.add();
        ServerTestClient* b = nullptr;
        bool boxShown = false;
        connect(f.server.get(), &ServerRole::portError, this, [&] {
            if (boxShown) return;
            boxShown = true;
            QEventLoop box;
            a.socket().abort();
            QTimer poll;
            connect(&poll, &QTimer::timeout, &box, [&] {
                const int open = f.server->openConnections();
                if (!numberReused || !b) {
                    if (open != 0) return;
                    if (!numberReused)
                        box.quit();
                    else
                        b = &f.add();
                } else if (open == 1) {
                    box.quit();
                }
            });
            poll.start(5);
            QTimer::singleShot(5000, &box, &QEventLoop::quit);
            box.exec();
        });
        QSignalSpy loggedIn(f.server.get(), &ServerRole::userLoggedIn);
        a.login(QStringLiteral("A"));
        // The box runs inside the login's handling, which has ended once the box was seen.
        QTRY_VERIFY_WITH_TIMEOUT(boxShown, 5000);
        QCOMPARE(f.server->openConnections(), numberReused ? 1 : 0);
        QVERIFY(loggedIn.isEmpty());
        QVERIFY(!f.server->users().at(1)->Active);
        QVERIFY(!f.server->users().at(1)->SlotPort[0]);
        if (!numberReused) return;

        // The newcomer on number 1 has not logged in: its requests are not acted on until it does.
        QVERIFY(b);
        b->send(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("Early")));
        QCOMPARE(b->loginAndWait(QStringLiteral("B")), 1);
        QVERIFY(f.server->users().at(1)->Active);
        QCOMPARE(f.server->users().at(1)->Name, QStringLiteral("B"));
        QCOMPARE(f.server->ServerChannelCount(), 0);
    }

    void requestsBeforeLoginAreIgnored() {
        Fixture f;
        f.options.EPassword = QStringLiteral("pw");
        QVERIFY(f.start());
        ServerTestClient& a = f.add();
        a.login(QStringLiteral("A"), QStringLiteral("pw"));
        QVERIFY(a.waitFor(msgWelcome));
        a.send(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("Mine")));
        QVERIFY(a.waitFor(msgAddChannel));

        ServerTestClient& x = f.add(); // never logs in, or fails to
        x.login(QStringLiteral("X"), QStringLiteral("guess"));
        QVERIFY(x.waitFor(msgPasswordRequired));
        x.send(MessageWriter(msgDropUser).Int(tagUser, 1));
        x.send(MessageWriter(msgRemoveChannel).Int(tagChannelIndex, 1));
        x.send(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("Evil")));
        x.send(MessageWriter(msgMoveUser).Int(tagUser, 1).Int(tagChannelIndex, 9));
        x.send(MessageWriter(msgMute).Int(tagUser, 1));
        x.send(MessageWriter(msgTalkStart).Int(tagUser, 1));
        x.send(MessageWriter(msgSayToChannel).Int(tagChannelIndex, 0).Text(tagText, QStringLiteral("boo")));
        // A later request from a logged-in user is the witness that all of these were read.
        const qsizetype from = a.messages.size();
        a.send(MessageWriter(msgSay).Int(tagUser, 1).Text(tagText, QStringLiteral("sync")));
        const Received* sync = a.waitFor(msgSay, 5000, from);
        QVERIFY(sync);
        QCOMPARE(sync->text(tagText), QStringLiteral("sync"));
        QCOMPARE(a.codes(from), L({msgSay}));
        QVERIFY(a.connected());
        QCOMPARE(f.server->ServerChannelCount(), 1);
        QVERIFY(f.server->channels().at(1)->Active);
        QCOMPARE(f.server->users().at(1)->Channel, 0);
        QVERIFY(!f.server->users().at(1)->Muted);
    }

    void voiceOnlyFromTheUsersOwnAddress() {
        Fixture f;
        QVERIFY(f.listenerAndSpeaker(false));
        ServerTestClient& l = *f.listener;
        ServerTestClient& s = *f.speaker;
        QUdpSocket intruder;
        QVERIFY(intruder.bind(QHostAddress(QStringLiteral("127.0.0.9")), 0));
        const quint16 port = f.ports.serverUdpPort(2);
        intruder.writeDatagram(BuildBeginMarker(), QHostAddress::LocalHost, port);
        s.sendDatagram(BuildBeginMarker());
        QTRY_COMPARE_WITH_TIMEOUT(f.server->users().at(1)->SlotSpeaker[0], 2, 5000);
        QCOMPARE(f.server->users().at(1)->SlotSpeaker[1], 0); // the intruder's start gave nothing
        intruder.writeDatagram("forged", QHostAddress::LocalHost, port);
        intruder.writeDatagram(talkTarget(true, 1, 5), QHostAddress::LocalHost, port);
        QTest::qWait(20);
        s.sendDatagram("genuine");
        QVERIFY(waitSlot(l, 0, 1));
        QTest::qWait(20);
        QCOMPARE(l.slot[0], QList<QByteArray>({"genuine"}));
        QVERIFY(!f.server->users().at(1)->Talks.get(5));
        // Oversized datagrams are not relayed either.
        s.sendDatagram(QByteArray(513, 'x'));
        s.sendDatagram(QByteArray(512, 'y'));
        QVERIFY(waitSlot(l, 0, 2));
        QCOMPARE(l.slot[0].last(), QByteArray(512, 'y'));
    }

    void pendingOverflowClosesTheConnection() {
        Fixture f;
        QVERIFY(f.start());
        ServerTestClient& a = f.join(QStringLiteral("A"));
        ServerTestClient& b = f.join(QStringLiteral("B"));
        QVERIFY(a.waitFor(msgUserInfo, 5000, 2));
        b.sendRaw(QByteArray(kMaxPending + 1024, 'z'));
        QTRY_VERIFY_WITH_TIMEOUT(!b.connected(), 5000);
        const Received* gone = a.waitFor(msgUserRemoved);
        QVERIFY(gone);
        QCOMPARE(gone->i(tagUser), 2);
        QVERIFY(a.connected());
    }

    void userIndexesOutsideTheTableAreIgnored_data() {
        QTest::addColumn<QByteArray>("request");
        for (int u : {0, -1, 99, 65536}) {
            const QByteArray n = QByteArray::number(u);
            QTest::newRow("drop " + n) << MessageWriter(msgDropUser).Int(tagUser, u).bytes();
            QTest::newRow("mute " + n) << MessageWriter(msgMute).Int(tagUser, u).bytes();
            QTest::newRow("move " + n)
                << MessageWriter(msgMoveUser).Int(tagUser, u).Int(tagChannelIndex, 1).bytes();
            QTest::newRow("say " + n)
                << MessageWriter(msgSay).Int(tagUser, u).Text(tagText, QStringLiteral("t")).bytes();
            QTest::newRow("listen " + n)
                << MessageWriter(msgListenToggle).Int(tagUser, u).Int(tagChannelIndex, 1).bytes();
            QTest::newRow("talk " + n)
                << MessageWriter(msgTalkTargetOn).Int(tagUser, u).Int(tagChannelIndex, 1).bytes();
        }
        QTest::newRow("drop without user") << MessageWriter(msgDropUser).bytes();
        QTest::newRow("cut short") << MessageWriter(msgMoveUser).Int(tagUser, 1).bytes().left(13);
    }
    void userIndexesOutsideTheTableAreIgnored() {
        QFETCH(QByteArray, request);
        Fixture f;
        QVERIFY(f.start());
        ServerTestClient& a = f.join(QStringLiteral("A"));
        ServerTestClient& b = f.join(QStringLiteral("B"));
        QVERIFY(a.waitFor(msgUserInfo, 5000, 2));
        const qsizetype from = a.messages.size();
        a.send(request);
        a.send(MessageWriter(msgSay).Int(tagUser, 1).Text(tagText, QStringLiteral("sync")));
        QVERIFY(a.waitFor(msgSay, 5000, from));
        QCOMPARE(a.codes(from), L({msgSay}));
        QCOMPARE(f.server->ServerUserCount(), 2);
        QVERIFY(a.connected() && b.connected());
        QCOMPARE(f.server->users().at(1)->Channel, 0);
    }
};

QTEST_GUILESS_MAIN(TestServerFaults)
#include "tst_server_faults.moc"

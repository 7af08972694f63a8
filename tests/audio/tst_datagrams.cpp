// The five attempts of every datagram send, and what a client's voice link sends where.

#include "audio/DatagramSender.h"
#include "audio/VoiceSession.h"
#include "common/TestPorts.h"
#include "core/Datagram.h"
#include "core/Framing.h"
#include "core/Message.h"
#include "core/client/ClientFakes.h"

#include <QtTest>

using namespace korvel;

namespace {

// A fake port whose first `failuresLeft` sends fail; every call counts in `attempts`, but only
// sends that succeed are kept in `sent`, and `active` alone decides IsActive.
class ScriptedPort : public IDatagramPort {
public:
    bool IsActive() const override { return active; }
    // Failures are used up before anything is recorded: with failuresLeft 2, calls one and two
    // return false and the third is stored.
    bool SendDatagram(const QByteArray& bytes) override {
        ++attempts;
        if (failuresLeft > 0) {
            --failuresLeft;
            return false;
        }
        sent << bytes;
        return true;
    }
    bool active = true;
    int failuresLeft = 0;
    int attempts = 0;
    QList<QByteArray> sent;
};

// A real port whose first attempt fails, as one does when the socket's send buffer is full.
class FailingOncePort : public UdpDatagramPort {
public:
    bool SendDatagram(const QByteArray& bytes) override {
        if (failNext) {
            failNext = false;
            return false;
        }
        return UdpDatagramPort::SendDatagram(bytes);
    }
    bool failNext = true;
};

// What reached `receiver` before `fence`, sent to it from elsewhere afterwards, came in.
QList<QByteArray> receivedBefore(QUdpSocket& receiver, const QByteArray& fence) {
    // The fence comes from a second socket, so reading stops at it and only what was queued before
    // it is returned.
    QUdpSocket other;
    other.writeDatagram(fence, QHostAddress::LocalHost, receiver.localPort());
    QList<QByteArray> got;
    // Polls for up to 5000 ms in 10 ms steps.
    for (int waited = 0; waited < 5000; waited += 10) {
        while (receiver.hasPendingDatagrams()) {
            QByteArray d(receiver.pendingDatagramSize(), 0);
            receiver.readDatagram(d.data(), d.size());
            if (d == fence) return got;
            got << d;
        }
        receiver.waitForReadyRead(10);
    }
    // If the fence never came, this marker makes an expected empty or exact list fail instead of
    // passing.
    got << QByteArrayLiteral("(no fence)");
    return got;
}

} // namespace

class TestDatagrams : public QObject {
    Q_OBJECT
private slots:
    void attempts_data();
    void attempts();
    void controlMessagesWithInactivePort();
    void realSocket();
    void retryAfterTheLinkChanged_data();
    void retryAfterTheLinkChanged();
};

// `failures` is how many sends the port rejects, `attempts` the calls it should see, and `pumps`
// the callback runs. For "third attempt", two failures give three attempts and two pumps; for
// "dropped after five", five failures give five attempts, five pumps and nothing sent. An inactive
// port is never tried.
void TestDatagrams::attempts_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("pumps");
    QTest::addColumn<bool>("sent");
    QTest::newRow("first attempt") << true << 0 << 1 << 0 << true;
    QTest::newRow("third attempt") << true << 2 << 3 << 2 << true;
    QTest::newRow("fifth attempt") << true << 4 << 5 << 4 << true;
    QTest::newRow("dropped after five") << true << 5 << 5 << 5 << false;
    QTest::newRow("inactive port") << false << 0 << 0 << 0 << false;
}

void TestDatagrams::attempts() {
    QFETCH(bool, active);
    QFETCH(int, failures);
    QFETCH(int, attempts);
    QFETCH(int, pumps);
    QFETCH(bool, sent);
    ScriptedPort port;
    port.active = active;
    port.failuresLeft = failures;
    int pumped = 0;
    // Counts how often the sender calls back between attempts.
    DatagramSender sender(port, [&] { ++pumped; });
    sender.SendEndMarker(12);
    QCOMPARE(port.attempts, attempts);
    QCOMPARE(pumped, pumps);
    QCOMPARE(port.sent.size(), sent ? 1 : 0);
    // The one datagram that got through is exactly the end marker built for 12.
    if (sent) QCOMPARE(port.sent.first(), BuildEndMarker(12));
}

// The link of a client's voice session before its ports are active: the datagrams go nowhere,
// the talk state and talk-target messages still go out on the control link.
void TestDatagrams::controlMessagesWithInactivePort() {
    const PortConfig plan = test::freePortPlan();
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, plan.tcpPort()));
    QUdpSocket voicePort;
    QVERIFY(voicePort.bind(QHostAddress::LocalHost, plan.serverUdpPort(3)));
    test::ClientFixture client(plan, QStringLiteral("Ann"), QStringLiteral("127.0.0.1"));
    client.select(QStringLiteral("127.0.0.1"));
    client.role.Connect();
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections() && client.role.IsConnected(), 5000);
    QTcpSocket* peer = server.nextPendingConnection();
    // Index 3 is what the talk messages carry after tagUser, and it matches the UDP port bound
    // above.
    test::ClientRoleAccess::state(client.role).OwnIndex = 3;
    TransmitState state;
    VoiceState voiceState;
    VoiceSession session(client.options, client.ports, state, voiceState);
    session.setClient(&client.role);
    // With the port inactive, the begin marker, the voice datagram and the end marker must not
    // reach voicePort.
    QVERIFY(!session.sendPortActive());

    ITransmitLink& link = session.link();
    link.SendBeginMarker();
    link.SendTalkState(true);
    link.SendVoiceDatagram("abc");
    link.SendEndMarker(1);
    link.SendTalkState(false);
    link.SendTalkTargetMessage(true, 3, 7);

    FrameBuffer frames;
    QList<QByteArray> control;
    // FrameBuffer keeps partial frames between reads, so the loop stops at four whole messages or
    // after 5 s.
    for (int waited = 0; control.size() < 4 && waited < 5000; waited += 10) {
        QTest::qWait(10);
        control += frames.append(peer->readAll());
    }
    QCOMPARE(control.size(), 4);
    // Connect's login comes first. After it, the talk start, the talk stop and the talk target
    // follow in the order they were sent.
    QCOMPARE(messageCode(control[0]), std::optional<int32_t>(msgLogin));
    MessageReader start(control[1]);
    QCOMPARE(start.ReadInt(), msgTalkStart);
    QCOMPARE(start.ReadInt(), tagUser);
    QCOMPARE(start.ReadInt(), 3);
    QCOMPARE(messageCode(control[2]), std::optional<int32_t>(msgTalkStop));
    MessageReader target(control[3]);
    QCOMPARE(target.ReadInt(), msgTalkTargetOn);
    QCOMPARE(target.ReadInt(), tagUser);
    QCOMPARE(target.ReadInt(), 3);
    QCOMPARE(target.ReadInt(), tagChannelIndex);
    QCOMPARE(target.ReadInt(), 7);
    // Nothing was queued at the voice port before the fence.
    QVERIFY(receivedBefore(voicePort, "fence").isEmpty());
}

void TestDatagrams::realSocket() {
    QUdpSocket receiver;
    QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
    UdpDatagramPort port;
    port.setRemote(QHostAddress::LocalHost, receiver.localPort());
    // setRemote alone leaves the port inactive; only activate makes it active.
    QVERIFY(!port.IsActive());
    QVERIFY(port.activate(QHostAddress::LocalHost));
    // An empty callback: nothing runs between attempts.
    DatagramSender sender(port, {});
    sender.SendTalkTargetOn(3, 7);
    sender.SendVoiceDatagram(QByteArray(65, 'v'));
    QTRY_VERIFY_WITH_TIMEOUT(receiver.hasPendingDatagrams(), 2000);
    QByteArray d(receiver.pendingDatagramSize(), 0);
    receiver.readDatagram(d.data(), d.size());
    // The datagrams are expected in the order they were sent, the talk target first.
    QCOMPARE(d, BuildTalkTargetOn(3, 7));
    QTRY_VERIFY_WITH_TIMEOUT(receiver.hasPendingDatagrams(), 2000);
    // Resized because the 65-byte voice datagram differs in size from the first one.
    d.resize(receiver.pendingDatagramSize());
    receiver.readDatagram(d.data(), d.size());
    QCOMPARE(d, QByteArray(65, 'v'));
    port.deactivate();
    QVERIFY(!port.IsActive());
}

void TestDatagrams::retryAfterTheLinkChanged_data() {
    QTest::addColumn<QString>("meanwhile");
    // `atOld` is how many datagrams the old server should receive.
    QTest::addColumn<int>("atOld");
    QTest::newRow("nothing: the retry goes out") << QString() << 1;
    QTest::newRow("link dropped") << QStringLiteral("drop") << 0;
    QTest::newRow("new link aimed elsewhere") << QStringLiteral("reconnect") << 0;
}

// Between attempts the link may drop, and a new one activate the port for another server; the
// retry of a datagram of the old link goes nowhere then.
void TestDatagrams::retryAfterTheLinkChanged() {
    QFETCH(QString, meanwhile);
    QFETCH(int, atOld);
    QUdpSocket oldServer, newServer;
    QVERIFY(oldServer.bind(QHostAddress::LocalHost, 0));
    QVERIFY(newServer.bind(QHostAddress::LocalHost, 0));
    // The first send fails, so the sender retries, and the callback below changes the link between
    // the two attempts.
    FailingOncePort port;
    port.setRemote(QHostAddress::LocalHost, oldServer.localPort());
    QVERIFY(port.activate(QHostAddress::LocalHost));
    // "drop" deactivates the port; "reconnect" also aims it at newServer and activates it again.
    DatagramSender sender(port, [&] {
        if (meanwhile.isEmpty()) return;
        port.deactivate();
        if (meanwhile == QStringLiteral("reconnect")) {
            port.setRemote(QHostAddress::LocalHost, newServer.localPort());
            QVERIFY(port.activate(QHostAddress::LocalHost));
        }
    });
    sender.SendEndMarker(7);
    // Only the "nothing" row lets the retry reach the old server, and in no row does it reach the
    // new one.
    QCOMPARE(receivedBefore(oldServer, "fence").size(), atOld);
    QVERIFY(receivedBefore(newServer, "fence").isEmpty());
    // The new link's own datagrams go out as usual.
    if (meanwhile == QStringLiteral("reconnect")) {
        // failNext was cleared by the first attempt, so the begin marker goes out on its first
        // try.
        sender.SendBeginMarker();
        QCOMPARE(receivedBefore(newServer, "fence"), QList<QByteArray>{BuildBeginMarker()});
    }
}

QTEST_GUILESS_MAIN(TestDatagrams)
#include "tst_datagrams.moc"

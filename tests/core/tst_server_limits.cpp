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

// Bounds that keep one peer from locking out or slowing down the others: names, phrases and the
// channel table, flags, floods of requests, login deadlines, guessing, bans, and crowds of
// connections that never log in.
class TestServerLimits : public QObject {
    Q_OBJECT

private slots:
    // One user naming many channels at great length must not cut newcomers off before their
    // welcome: what a newcomer is sent at login stays bounded whatever the others stored.
    void longChannelNamesDoNotLockNewcomersOut() {
        Fixture f;
        QVERIFY(f.start());
        ServerTestClient& a = f.join(QStringLiteral("Hog"));
        QSignalSpy added(f.server.get(), &ServerRole::channelAdded);
        constexpr int n = 65;
        for (int i = 0; i < n; ++i)
            a.send(MessageWriter(msgAddChannel)
                       .Text(tagChannel, QString::number(i) + QString(65000, QLatin1Char('n'))));
        QTRY_COMPARE_WITH_TIMEOUT(added.size(), n, 20000);
        ServerTestClient& b = f.add();
        b.login(QStringLiteral("Newcomer"));
        QVERIFY(b.waitFor(msgWelcome, 10000));
        QVERIFY(b.waitForCount(2 + n + 1, 10000));
        QVERIFY(b.connected());
        for (int i = 0; i < n; ++i)
            QCOMPARE(b.messages[2 + i].text(tagChannel).size(), ServerRole::kMaxNameLength);
    }

    // Names and phrases are clipped to their bound; a clipped channel name is compared after
    // the clip, so two long names that share their first bytes are one channel.
    void namesAndPhrasesAreClipped() {
        Fixture f;
        QVERIFY(f.start());
        const qsizetype max = ServerRole::kMaxNameLength;
        ServerTestClient& a = f.join(QString(max + 10, QLatin1Char('u')));
        QCOMPARE(f.server->users().at(1)->Name, QString(max, QLatin1Char('u')));
        QSignalSpy added(f.server.get(), &ServerRole::channelAdded);
        a.send(MessageWriter(msgAddChannel).Text(tagChannel, QString(max, QLatin1Char('c'))));
        a.send(MessageWriter(msgAddChannel)
                   .Text(tagChannel, QString(max, QLatin1Char('c')) + QStringLiteral("xyz")));
        a.send(MessageWriter(msgAddChannel).Text(tagChannel, QString(max - 1, QLatin1Char('c'))));
        QTRY_COMPARE_WITH_TIMEOUT(added.size(), 2, 5000);
        QCOMPARE(f.server->channels().at(1)->Name.size(), max);
        QCOMPARE(f.server->channels().at(2)->Name.size(), max - 1);
        a.send(MessageWriter(msgSay).Int(tagUser, 1).Text(tagText, QString(60000, QLatin1Char('s'))));
        const Received* said = a.waitFor(msgSay);
        QVERIFY(said);
        QCOMPARE(said->text(tagText), QString(ServerRole::kMaxSayLength, QLatin1Char('s')));
        QCOMPARE(a.codes().count(msgAddChannel), 2);
    }

    // Past the channel bound nothing is created and nothing answered, as for a duplicate; a
    // freed index is taken again.
    void channelTableIsBounded() {
        Fixture f;
        QVERIFY(f.start());
        ServerTestClient& a = f.join(QStringLiteral("A"));
        QSignalSpy added(f.server.get(), &ServerRole::channelAdded);
        // In bursts a connection may make, the clock moving on between them.
        for (int from = 0; from <= ServerRole::kMaxChannels + 5; from += ServerRole::kBroadcastBurst) {
            QByteArray burst;
            const int to = std::min(from + ServerRole::kBroadcastBurst, ServerRole::kMaxChannels + 6);
            for (int i = from; i < to; ++i)
                burst +=
                    frameMessage(MessageWriter(msgAddChannel).Text(tagChannel, QString::number(i)).bytes());
            a.sendRaw(burst);
            QTRY_COMPARE_WITH_TIMEOUT(added.size(), std::min(to, int(ServerRole::kMaxChannels)), 20000);
            f.now += 60000;
        }
        QTest::qWait(50);
        a.send(MessageWriter(msgRemoveChannel).Int(tagChannelIndex, 7));
        a.send(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("late")));
        QTRY_COMPARE_WITH_TIMEOUT(added.size(), ServerRole::kMaxChannels + 1, 5000);
        QCOMPARE(added.last().at(0).toInt(), 7);
        QCOMPARE(f.server->ServerChannelCount(), ServerRole::kMaxChannels);
        QVERIFY(a.connected());
    }

    // A user toggling every index for himself and for others, and moving others to the highest
    // index and back, leaves flags whose comparison costs what it costs for anyone.
    void hostileFlagsKeepHearingCheap() {
        Fixture f;
        QVERIFY(f.start());
        ServerTestClient& h = f.join(QStringLiteral("Hostile"));
        ServerTestClient& v = f.join(QStringLiteral("Victim"));
        QVERIFY(h.openVoice() && v.openVoice());
        QByteArray burst;
        for (int c = 1; c <= kMaxTableIndex; c += 3) {
            for (int u : {1, 2}) {
                burst += frameMessage(
                    MessageWriter(msgListenToggle).Int(tagUser, u).Int(tagChannelIndex, c).bytes());
                burst += frameMessage(
                    MessageWriter(msgTalkTargetOn).Int(tagUser, u).Int(tagChannelIndex, c).bytes());
            }
        }
        burst += frameMessage(
            MessageWriter(msgMoveUser).Int(tagUser, 2).Int(tagChannelIndex, kMaxTableIndex).bytes());
        burst += frameMessage(MessageWriter(msgMoveUser).Int(tagUser, 2).Int(tagChannelIndex, 0).bytes());
        h.sendRaw(burst);
        QTRY_COMPARE_WITH_TIMEOUT(v.codes().count(msgUserMoved), 2, 30000);
        const TsUser& hu = *f.server->users().at(1);
        const TsUser& vu = *f.server->users().at(2);
        const int32_t bound = ChannelFlags::kIndexes / 64 + 1;
        QVERIFY(HearingCost(hu, vu) <= bound);
        QVERIFY(HearingCost(vu, hu) <= bound);
        QVERIFY(hu.Listens.get(kMaxTableIndex - 2) && vu.Talks.get(1021) && !vu.Talks.get(kMaxTableIndex));
        QCOMPARE(vu.Channel, 0);
        // Hearing still follows the flags: both talk and listen in the root.
        h.sendDatagram(BuildBeginMarker());
        QTRY_COMPARE_WITH_TIMEOUT(vu.SlotSpeaker[0], 1, 5000);
        h.sendDatagram("through");
        QVERIFY(waitSlot(v, 0, 1));
    }

    // A flood on one voice port is relayed a bounded batch at a time, so the control
    // connections get their turn in between.
    void voicePortYieldsAfterABatch() {
        Fixture f;
        QVERIFY(f.listenerAndSpeaker());
        ServerTestClient& s = *f.speaker;
        const TsUser& su = *f.server->users().at(2);
        QCOMPARE(su.Received, 0);
        // Queued before the server runs again (it shares this thread).
        const int flood = ServerRole::kVoiceBatch * 3;
        for (int i = 0; i < flood; ++i)
            s.sendDatagram("v");
        QCoreApplication::processEvents();
        QVERIFY2(su.Received > 0 && su.Received <= ServerRole::kVoiceBatch, QByteArray::number(su.Received));
        QTRY_COMPARE_WITH_TIMEOUT(su.Received, flood, 5000);
    }

    // One user's stream of requests that go out to everyone is held to a rate, and what is
    // passed on as it came is bounded, so a flood cannot push the others' queues past the
    // point where the server gives up on them.
    void broadcastFloodIsHeldToARate() {
        Fixture f;
        QVERIFY(f.start());
        ServerTestClient& flooder = f.join(QStringLiteral("F"));
        ServerTestClient& other = f.join(QStringLiteral("O"));
        QVERIFY(flooder.waitFor(msgUserInfo, 5000, 2));
        auto marks = [&](int n) {
            QByteArray burst;
            for (int i = 0; i < n; ++i)
                burst += frameMessage(MessageWriter(msgTalkStart).Int(tagUser, 1).bytes());
            return burst;
        };
        // A witness that everything before it was handled, itself not held to the rate: a
        // listen toggle, seen in the server's tables; then a moment for the sends to arrive.
        auto sync = [&] {
            const bool was = f.server->users().at(1)->Listens.get(5);
            flooder.send(MessageWriter(msgListenToggle).Int(tagUser, 1).Int(tagChannelIndex, 5));
            QElapsedTimer t;
            t.start();
            while (f.server->users().at(1)->Listens.get(5) == was && t.elapsed() < 10000)
                QTest::qWait(5);
            QTest::qWait(100);
            return f.server->users().at(1)->Listens.get(5) != was;
        };
        flooder.sendRaw(marks(ServerRole::kBroadcastBurst + 100));
        QVERIFY(sync());
        QCOMPARE(other.codes().count(msgTalkStart), ServerRole::kBroadcastBurst);
        f.now += 1000;
        flooder.sendRaw(marks(ServerRole::kBroadcastPerSecond + 10));
        QVERIFY(sync());
        QCOMPARE(other.codes().count(msgTalkStart),
                 ServerRole::kBroadcastBurst + ServerRole::kBroadcastPerSecond);
        // Oversized marks and mutes are not passed on; the user is not muted by one.
        f.now += 60000;
        const qsizetype big = ServerRole::kMaxForwarded + 1;
        QByteArray padding(static_cast<int>(big), 'p');
        flooder.send(MessageWriter(msgTalkStop).Int(tagUser, 1).Text(999, QString::fromLatin1(padding)));
        flooder.send(MessageWriter(msgMute).Int(tagUser, 2).Text(999, QString::fromLatin1(padding)));
        flooder.send(MessageWriter(msgTalkStop).Int(tagUser, 1));
        QVERIFY(sync());
        QCOMPARE(other.codes().count(msgTalkStop), 1);
        QCOMPARE(other.codes().count(msgMute), 0);
        QVERIFY(!f.server->users().at(2)->Muted);
        // Phrases to one user count too.
        f.now += 60000;
        QByteArray says;
        for (int i = 0; i < ServerRole::kBroadcastBurst + 50; ++i)
            says += frameMessage(
                MessageWriter(msgSay).Int(tagUser, 2).Text(tagText, QString(1000, QLatin1Char('s'))).bytes());
        flooder.sendRaw(says);
        QVERIFY(sync());
        QCOMPARE(other.codes().count(msgSay), ServerRole::kBroadcastBurst);
        // And logging in again, which tells everyone about the user afresh.
        f.now += 60000;
        const qsizetype infos = other.codes().count(msgUserInfo);
        QByteArray logins;
        for (int i = 0; i < ServerRole::kBroadcastBurst + 50; ++i)
            logins += frameMessage(
                MessageWriter(msgLogin).Text(tagName, QStringLiteral("F")).Int(tagVersionMajor, 1).bytes());
        flooder.sendRaw(logins);
        QVERIFY(sync());
        QCOMPARE(other.codes().count(msgUserInfo) - infos, qsizetype(ServerRole::kBroadcastBurst));
        QVERIFY(other.connected() && flooder.connected());
    }

    // --- connections that never log in ----------------------------------------------------

    void loginDeadlineClosesIdleConnections() {
        Fixture f;
        f.options.EPassword = QStringLiteral("pw");
        QVERIFY(f.start());
        ServerTestClient& idle = f.add();
        ServerTestClient& wrong = f.add();
        wrong.login(QStringLiteral("W"), QStringLiteral("guess"));
        QVERIFY(wrong.waitFor(msgPasswordRequired));
        ServerTestClient& good = f.add();
        good.login(QStringLiteral("G"), QStringLiteral("pw"));
        QVERIFY(good.waitFor(msgWelcome));
        QTRY_COMPARE_WITH_TIMEOUT(f.server->unauthenticatedConnections(), 2, 5000);
        f.advance(ServerRole::kLoginDeadlineMs - 1);
        QTest::qWait(50);
        QVERIFY(idle.connected() && wrong.connected());
        f.advance(1);
        QTRY_VERIFY_WITH_TIMEOUT(!idle.connected() && !wrong.connected(), 5000);
        QVERIFY(good.connected());
        QCOMPARE(f.server->unauthenticatedConnections(), 0);
        // The deadline runs from each connection's own start.
        ServerTestClient& late = f.add();
        QTRY_COMPARE_WITH_TIMEOUT(f.server->unauthenticatedConnections(), 1, 5000);
        f.advance(ServerRole::kLoginDeadlineMs / 2);
        late.loginAndWait(QStringLiteral("L"), QStringLiteral("pw"));
        f.advance(ServerRole::kLoginDeadlineMs);
        QTest::qWait(50);
        QVERIFY(late.connected() && good.connected());
    }

    void guessingOnOneConnectionIsCutOff() {
        Fixture f;
        f.options.EPassword = QStringLiteral("pw");
        QVERIFY(f.start());
        ServerTestClient& c = f.add();
        for (int i = 0; i < ServerRole::kMaxRefusals + 2; ++i)
            c.login(QStringLiteral("G"), QStringLiteral("guess"));
        QTRY_VERIFY_WITH_TIMEOUT(!c.connected(), 5000);
        QCOMPARE(c.codes().count(msgPasswordRequired), ServerRole::kMaxRefusals);
    }

    // A source opening connections faster than a person would is turned away for a while;
    // others, and its own logins, are not held against anyone.
    void fastSourceIsBanned() {
        Fixture f;
        f.options.EPassword = QStringLiteral("pw");
        QVERIFY(f.start());
        const QString flood = QStringLiteral("127.0.0.60");
        // Logins that succeed do not count towards a ban.
        for (int i = 0; i < Admission::kAttempts + 2; ++i) {
            ServerTestClient& ok = f.add(flood);
            QVERIFY(ok.loginAndWait(QStringLiteral("Ok%1").arg(i), QStringLiteral("pw")));
            ok.socket().disconnectFromHost();
        }
        auto tryOnce = [&] {
            ServerTestClient& c = f.add(flood);
            c.login(QStringLiteral("Guess"), QStringLiteral("guess"));
            // Answered, or turned away: a refused connection is reset before it is read.
            QElapsedTimer t;
            t.start();
            while (c.codes().count(msgPasswordRequired) == 0 && c.connected() && t.elapsed() < 10000)
                QTest::qWait(5);
            const bool answered = c.codes().count(msgPasswordRequired) > 0;
            c.socket().abort();
            return answered;
        };
        for (int i = 0; i < Admission::kAttempts; ++i)
            QVERIFY(tryOnce());
        QVERIFY(!tryOnce());
        QVERIFY(f.server->admission().banned(QHostAddress(flood), f.now));
        // Another source logs in meanwhile.
        QVERIFY(f.add().loginAndWait(QStringLiteral("Other"), QStringLiteral("pw")));
        f.advance(Admission::kBanMs - 1);
        QVERIFY(!tryOnce());
        f.advance(1);
        QVERIFY(tryOnce());
    }

    void unauthenticatedConnectionsAreCapped() {
        Fixture f;
        QVERIFY(f.start());
        // Per source: past the share, the newcomer is refused and the earlier ones stay.
        std::vector<ServerTestClient*> same;
        for (int i = 0; i < ServerRole::kMaxUnauthenticatedPerSource; ++i) {
            same.push_back(&f.add(QStringLiteral("127.0.0.70")));
            QTRY_COMPARE_WITH_TIMEOUT(f.server->unauthenticatedConnections(), i + 1, 5000);
        }
        ServerTestClient& extra = f.add(QStringLiteral("127.0.0.70"));
        QTRY_VERIFY_WITH_TIMEOUT(!extra.connected(), 5000);
        for (ServerTestClient* c : same)
            QVERIFY(c->connected());
        // In total: the one that waited longest gives way to a newcomer.
        for (int i = 0; f.server->unauthenticatedConnections() < ServerRole::kMaxUnauthenticated; ++i) {
            const int before = f.server->unauthenticatedConnections();
            f.now += 1;
            f.add(QStringLiteral("127.0.1.%1").arg(i + 1));
            QTRY_COMPARE_WITH_TIMEOUT(f.server->unauthenticatedConnections(), before + 1, 5000);
        }
        f.now += 1;
        ServerTestClient& newest = f.add(QStringLiteral("127.0.2.1"));
        QTRY_VERIFY_WITH_TIMEOUT(!same.front()->connected(), 5000);
        QVERIFY(newest.loginAndWait(QStringLiteral("Newest")));
        QCOMPARE(f.server->unauthenticatedConnections(), ServerRole::kMaxUnauthenticated - 1);
    }

    // Thousands of connections that never log in, from a few sources, are refused while a
    // person elsewhere logs in.
    void crowdOfIdleConnectionsDoesNotKeepALoginOut() {
        rlimit files{};
        QVERIFY(getrlimit(RLIMIT_NOFILE, &files) == 0);
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        QVERIFY(getrlimit(RLIMIT_NOFILE, &files) == 0);
        constexpr int crowd = 2000;
        if (files.rlim_cur < crowd + 500) QSKIP("too few file descriptors allowed");
        Fixture f;
        QVERIFY(f.start());
        std::vector<int> fds;
        auto open = [&](int from, int to) {
            for (int i = from; i < to; ++i) {
                const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                QVERIFY(fd >= 0);
                fds.push_back(fd);
                sockaddr_in local{};
                local.sin_family = AF_INET;
                local.sin_addr.s_addr =
                    htonl(0x7f000300u + static_cast<uint32_t>(1 + i % 20)); // 127.0.3.1..20
                QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0);
                sockaddr_in server{};
                server.sin_family = AF_INET;
                server.sin_port = htons(f.ports.tcpPort());
                server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server);
                if (i % 100 == 99) QCoreApplication::processEvents();
            }
        };
        open(0, crowd / 2);
        ServerTestClient& person = f.add();
        QElapsedTimer took;
        took.start();
        person.login(QStringLiteral("Person"));
        open(crowd / 2, crowd);
        QVERIFY(person.waitFor(msgWelcome, 10000));
        qInfo("login answered after %lld ms among %d idle connections", took.elapsed(), crowd);
        QVERIFY(f.server->unauthenticatedConnections() <= ServerRole::kMaxUnauthenticated);
        QVERIFY(f.server->openConnections() <= ServerRole::kMaxUnauthenticated + 1);
        for (int fd : fds)
            ::close(fd);
    }

    void channelIndexesNeverGrowWithoutBound() {
        Fixture f;
        QVERIFY(f.start());
        ServerTestClient& a = f.join(QStringLiteral("A"));
        QVERIFY(a.openVoice());
        for (int c : {std::numeric_limits<int32_t>::max(), 1000000000, -5, kMaxTableIndex}) {
            a.send(MessageWriter(msgListenToggle).Int(tagUser, 1).Int(tagChannelIndex, c));
            a.send(MessageWriter(msgTalkTargetOn).Int(tagUser, 1).Int(tagChannelIndex, c));
            a.sendDatagram(talkTarget(true, 1, c));
            a.send(MessageWriter(msgRemoveChannel).Int(tagChannelIndex, c));
        }
        a.send(MessageWriter(msgMoveUser)
                   .Int(tagUser, 1)
                   .Int(tagChannelIndex, std::numeric_limits<int32_t>::max()));
        QVERIFY(a.waitFor(msgUserMoved));
        const TsUser& u = *f.server->users().at(1);
        QVERIFY(u.Listens.length() <= kMaxTableIndex + 1);
        QVERIFY(u.Talks.length() <= kMaxTableIndex + 1);
        QVERIFY(u.Listens.get(kMaxTableIndex));
        QCOMPARE(f.server->ServerChannelCount(), 0);
        QCOMPARE(a.codes().count(msgRemoveChannel), 0); // no such channels, nothing announced
        // Hearing still works for a user whose arrays reach the bound.
        a.sendDatagram(BuildBeginMarker());
        a.sendDatagram("still fine");
        QTest::qWait(50);
        QVERIFY(a.connected());
    }
};

QTEST_GUILESS_MAIN(TestServerLimits)
#include "tst_server_limits.moc"

/*
 * Integration tests that drive a running ServerRole through the test Fixture. Each case starts a
 * server on test ports and joins ServerTestClients. The clients send framed control messages over
 * a connection and, once openVoice succeeds, voice datagrams. The tests then check the order and
 * content of the messages each client received, the server's TsUser and channel tables, and the
 * signals seen through QSignalSpy. Delivery is asynchronous, so every check waits first, through
 * waitFor, waitForCount, waitSlot or the QTRY macros, with a five-second limit. A waitFor position
 * argument counts from that message index.
 */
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

class TestServer : public QObject {
    Q_OBJECT
private slots:
    void loginOrderForNewcomerAndOthers() {
        Fixture f;
        QVERIFY(f.start());
        // The options are changed after start and still reach the next login: the codec value and
        // the admin password show up in Bob's welcome.
        f.options.EAdminPassword = QStringLiteral("boss");
        f.options.RCodec2 = true;
        ServerTestClient& a = f.join(QStringLiteral("Alice"));
        QCOMPARE(a.index, 1);
        a.send(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("Red")));
        a.send(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("Blue")));
        // Alice's login took two messages, so searching from position 3 waits for the second
        // channel's answer. The count of 4 confirms that both answers arrived.
        QVERIFY(a.waitFor(msgAddChannel, 5000, 3) && a.waitForCount(4));
        const qsizetype aBefore = a.messages.size();

        ServerTestClient& b = f.add();
        b.login(QStringLiteral("Bob"));
        QVERIFY(b.waitForCount(5));
        // A newcomer gets its welcome first, then its own user info, then every channel in index
        // order, then the users already present.
        QCOMPARE(b.codes(), L({msgWelcome, msgUserInfo, msgAddChannel, msgAddChannel, msgUserInfo}));
        const Received& w = b.messages[0];
        QCOMPARE(w.i(tagOwnIndex), 2);
        QCOMPARE(w.i(tagCodec), 2);
        // The admin password travels scrambled, and applying Scramble to the raw bytes gives the
        // plain text back.
        QCOMPARE(Scramble(w.raw.value(tagAdminPassword)), QByteArray("boss"));
        QCOMPARE(b.messages[1].i(tagUser), 2);
        QCOMPARE(b.messages[1].text(tagName), QStringLiteral("Bob"));
        QCOMPARE(b.messages[1].i(tagVersionMajor), 1);
        QCOMPARE(b.messages[1].i(tagVersionMinor), 6);
        QCOMPARE(b.messages[2].i(tagChannelIndex), 1);
        QCOMPARE(b.messages[2].text(tagChannel), QStringLiteral("Red"));
        QCOMPARE(b.messages[3].text(tagChannel), QStringLiteral("Blue"));
        QCOMPARE(b.messages[4].i(tagUser), 1);
        QCOMPARE(b.messages[4].text(tagName), QStringLiteral("Alice"));

        // The one already there hears exactly one user info, about the newcomer.
        QVERIFY(a.waitForCount(aBefore + 1));
        // The short pause lets any extra message arrive before the check that exactly one came.
        QTest::qWait(50);
        QCOMPARE(a.codes(aBefore), L({msgUserInfo}));
        QCOMPARE(a.messages[aBefore].i(tagUser), 2);
    }

    void loginRefusals_data() {
        // Each row gives the server password and the password sent, plain or scrambled, and a
        // major version, where 0 sends no version tags at all. The expected value is the one reply
        // code.
        QTest::addColumn<QString>("serverPassword");
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("expected");
        QTest::newRow("right password") << "Secret"
                                        << "Secret" << false << 1 << msgWelcome;
        QTest::newRow("plain password") << "Secret"
                                        << "Secret" << true << 1 << msgWelcome;
        QTest::newRow("case counts") << "Secret"
                                     << "secret" << false << 1 << msgPasswordRequired;
        QTest::newRow("missing") << "Secret"
                                 << "" << false << 1 << msgPasswordRequired;
        QTest::newRow("open server") << ""
                                     << "anything" << false << 1 << msgWelcome;
        // A server password made only of blanks and a control character leaves the server open,
        // just as an empty one does.
        QTest::newRow("blank server") << " \t\x01 "
                                      << "anything" << false << 1 << msgWelcome;
        QTest::newRow("old version") << ""
                                     << "" << false << 0 << msgVersionTooOld;
        // With a password required and no version sent, the password refusal comes before the
        // version check.
        QTest::newRow("password first") << "Secret"
                                        << "x" << false << 0 << msgPasswordRequired;
    }
    void loginRefusals() {
        QFETCH(QString, serverPassword);
        QFETCH(QString, given);
        QFETCH(bool, plain);
        QFETCH(int, major);
        QFETCH(int, expected);
        Fixture f;
        f.options.EPassword = serverPassword;
        QVERIFY(f.start());
        ServerTestClient& c = f.add();
        MessageWriter w(msgLogin);
        w.Text(tagName, QStringLiteral("Zed"));
        if (plain)
            w.Text(tagPasswordPlain, given);
        else
            w.WriteInt(tagPassword).WriteRawText(Scramble(toWireText(given)));
        if (major) w.Int(tagVersionMajor, major).Int(tagVersionMinor, 0);
        c.send(w);
        QVERIFY(c.waitForCount(1));
        QCOMPARE(c.messages[0].code, expected);
        // A refused login gets exactly one reply. The connection stays open and user slot 1 never
        // becomes active.
        if (expected != msgWelcome) {
            QTest::qWait(50);
            QCOMPARE(c.messages.size(), qsizetype(1));
            QVERIFY(c.connected()); // left open, the client closes it
            QVERIFY(!f.server->users().at(1)->Active);
        }
    }

    void channelNamesAndIndexReuse() {
        Fixture f;
        QVERIFY(f.start());
        ServerTestClient& a = f.join(QStringLiteral("Alice"));
        // The spies wait on server signals, so each add or removal is known to be finished before
        // the next step.
        QSignalSpy added(f.server.get(), &ServerRole::channelAdded);
        QSignalSpy removed(f.server.get(), &ServerRole::channelRemoved);
        auto add = [&](const char* name) {
            a.send(MessageWriter(msgAddChannel).Text(tagChannel, QString::fromLatin1(name)));
        };
        auto remove = [&](int c) {
            a.send(MessageWriter(msgRemoveChannel).Int(tagChannelIndex, c));
            QVERIFY(removed.wait(5000));
        };
        auto lastAdded = [&] {
            // A timeout returns -1, so a missing answer fails at the compare that follows.
            if (!added.wait(5000)) return -1;
            return added.last().at(0).toInt();
        };
        add("ALPHA");
        QCOMPARE(lastAdded(), 1);
        add("Alpha"); // a case-insensitive duplicate: nothing, not even an answer
        add("Beta");
        QCOMPARE(lastAdded(), 2);
        // Only two channelAdded signals so far, because the duplicate emitted none.
        QCOMPARE(added.size(), 2);
        add(" Beta "); // blanks count
        QCOMPARE(lastAdded(), 3);
        QCOMPARE(f.server->channels().at(3)->Name, QStringLiteral(" Beta "));
        remove(2);
        add("Gamma");
        // Removing channel 2 freed its index, and Gamma takes it back.
        QCOMPARE(lastAdded(), 2);
        remove(1);
        remove(2);
        add("Delta"); // the highest free index wins
        QCOMPARE(lastAdded(), 2);
        // An empty name is accepted and gets the only free index left, 1.
        add("");
        QCOMPARE(lastAdded(), 1);
        QCOMPARE(f.server->ServerChannelCount(), 3);
        // Every answer went to the asking client as well.
        QVERIFY(a.waitForCount(2 + 6 + 3));
    }

    void moveAndRemovalOrder() {
        Fixture f;
        QVERIFY(f.start());
        ServerTestClient& a = f.join(QStringLiteral("A"));
        ServerTestClient& b = f.join(QStringLiteral("B"));
        ServerTestClient& c = f.join(QStringLiteral("C"));
        a.send(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("Room")));
        QVERIFY(c.waitFor(msgAddChannel));
        a.send(MessageWriter(msgMoveUser).Int(tagUser, 1).Int(tagChannelIndex, 1));
        a.send(MessageWriter(msgMoveUser).Int(tagUser, 2).Int(tagChannelIndex, 1));
        QSignalSpy moved(f.server.get(), &ServerRole::userMoved);
        // A move sets the user's Channel and moves both its Listens and Talks flags from index 0
        // to the new channel.
        QTRY_COMPARE_WITH_TIMEOUT(moved.size(), 2, 5000);
        // The server is done; wait until both moves reached the observer too.
        QTRY_COMPARE_WITH_TIMEOUT(c.codes().count(msgUserMoved), qsizetype(2), 5000);
        const TsUser& ua = *f.server->users().at(1);
        QCOMPARE(ua.Channel, 1);
        QVERIFY(ua.Listens.get(1) && ua.Talks.get(1));
        QVERIFY(!ua.Listens.get(0) && !ua.Talks.get(0));

        const qsizetype from = c.messages.size();
        // Any user may remove a channel, not just its creator.
        b.send(MessageWriter(msgRemoveChannel).Int(tagChannelIndex, 1));
        QVERIFY(c.waitFor(msgRemoveChannel, 5000, from));
        // The removal first moves each member back to index 0 in user order, announcing every
        // move, and only then announces the removal. Server-side flags return to 0 and the channel
        // becomes inactive.
        QCOMPARE(c.codes(from), L({msgUserMoved, msgUserMoved, msgRemoveChannel}));
        QCOMPARE(c.messages[from].i(tagUser), 1);
        QCOMPARE(c.messages[from].i(tagChannelIndex), 0);
        QCOMPARE(c.messages[from + 1].i(tagUser), 2);
        QCOMPARE(c.messages[from + 2].i(tagChannelIndex), 1);
        QVERIFY(ua.Listens.get(0) && ua.Talks.get(0) && !ua.Listens.get(1));
        QVERIFY(!f.server->channels().at(1)->Active);

        // A move into an index that has no channel is carried out.
        a.send(MessageWriter(msgMoveUser).Int(tagUser, 3).Int(tagChannelIndex, 7));
        QVERIFY(c.waitFor(msgUserMoved, 5000, from + 3));
        QCOMPARE(f.server->users().at(3)->Channel, 7);
    }

    void muteSayAndTalkMarks() {
        Fixture f;
        QVERIFY(f.start());
        ServerTestClient& a = f.join(QStringLiteral("A"));
        ServerTestClient& b = f.join(QStringLiteral("B"));
        // A's messages 0 and 1 are its own login, so searching from 2 waits for B's user info.
        QVERIFY(a.waitFor(msgUserInfo, 5000, 2));

        // Talk marks and mutes are forwarded byte for byte, unknown tags included.
        const QByteArray talk =
            MessageWriter(msgTalkStart).Int(tagUser, 1).Text(999, QStringLiteral("x")).bytes();
        qsizetype from = b.messages.size();
        a.send(talk);
        QVERIFY(b.waitFor(msgTalkStart, 5000, from));
        // The forwarded bytes match the sent message exactly, including the unknown tag 999.
        QCOMPARE(b.waitFor(msgTalkStart, 5000, from)->bytes, talk);
        QVERIFY(a.waitFor(msgTalkStart)); // the sender too

        const QByteArray mute = MessageWriter(msgMute).Int(tagUser, 2).bytes();
        a.send(mute);
        QVERIFY(b.waitFor(msgMute));
        QCOMPARE(b.waitFor(msgMute)->bytes, mute);
        // A mute sets Muted on the server-side user as well as being forwarded.
        QVERIFY(f.server->users().at(2)->Muted);
        // A newcomer learns of the mute.
        ServerTestClient& c = f.join(QStringLiteral("C"));
        QVERIFY(c.waitForCount(3));
        QCOMPARE(c.messages[2].i(tagUser), 1);
        QVERIFY(c.waitForCount(4));
        QCOMPARE(c.messages[3].i(tagUser), 2);
        // C's user info for B carries the mute flag, and unmute clears it on the server.
        QCOMPARE(c.messages[3].i(tagMuted), 1);
        a.send(MessageWriter(msgUnmute).Int(tagUser, 2));
        QVERIFY(c.waitFor(msgUnmute));
        QVERIFY(!f.server->users().at(2)->Muted);

        // Say reaches only the one named, and carries only the text.
        a.send(MessageWriter(msgSay).Int(tagUser, 2).Text(tagText, QStringLiteral("hello")));
        const Received* said = b.waitFor(msgSay);
        QVERIFY(said);
        QCOMPARE(said->text(tagText), QStringLiteral("hello"));
        // The message B receives has no user tag, only the text.
        QVERIFY(!said->has(tagUser));
        // Say to a channel reaches its members only.
        a.send(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("Room")));
        a.send(MessageWriter(msgMoveUser).Int(tagUser, 3).Int(tagChannelIndex, 1));
        QVERIFY(c.waitFor(msgUserMoved));
        a.send(MessageWriter(msgSayToChannel).Int(tagChannelIndex, 1).Text(tagText, QStringLiteral("room")));
        const Received* roomSaid = c.waitFor(msgSay);
        QVERIFY(roomSaid);
        QCOMPARE(roomSaid->text(tagText), QStringLiteral("room"));
        a.send(MessageWriter(msgSayToChannel).Int(tagChannelIndex, 0).Text(tagText, QStringLiteral("root")));
        // A is in the root channel too, so its own copy shows the root message has gone out. B's
        // last message holds that text, while C, in the room, still has only the room message.
        QVERIFY(a.waitFor(msgSay));
        QCOMPARE(b.messages.last().text(tagText), QStringLiteral("root"));
        QCOMPARE(c.codes().count(msgSay), 1);
    }

    void dropDepartureAndNumberReuse() {
        Fixture f;
        QVERIFY(f.start());
        QSignalSpy dropped(f.server.get(), &ServerRole::userDropped);
        QSignalSpy departed(f.server.get(), &ServerRole::userDeparted);
        ServerTestClient& a = f.join(QStringLiteral("A"));
        ServerTestClient& b = f.join(QStringLiteral("B"));
        ServerTestClient& c = f.join(QStringLiteral("C"));
        QVERIFY(a.waitFor(msgUserInfo, 5000, 3));

        qsizetype fromA = a.messages.size();
        a.send(MessageWriter(msgDropUser).Int(tagUser, 2));
        const Received* gone = b.waitFor(msgUserRemoved);
        // The dropped user is sent its own removal before its connection closes.
        QVERIFY(gone); // the dropped user hears it too, before its connection closes
        QCOMPARE(gone->i(tagUser), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!b.connected(), 5000);
        QVERIFY(a.waitFor(msgUserRemoved, 5000, fromA));
        QCOMPARE(dropped.size(), 1);
        // The dropped slot goes inactive and its voice port is cleared. The one userDropped signal
        // stands for the whole removal.
        QVERIFY(!f.server->users().at(2)->Active);
        QVERIFY(!f.server->users().at(2)->VoicePort);
        QCOMPARE(departed.size(), 0); // the closing that follows adds nothing

        // A user that leaves by closing its connection.
        fromA = a.messages.size();
        c.socket().disconnectFromHost();
        // Closing from the client side emits userDeparted, and the others hear the removal of user
        // 3.
        QVERIFY(departed.wait(5000));
        const Received* left = a.waitFor(msgUserRemoved, 5000, fromA);
        QVERIFY(left);
        QCOMPARE(left->i(tagUser), 3);

        // The lowest free connection number is reused.
        ServerTestClient& d = f.join(QStringLiteral("D"));
        QCOMPARE(d.index, 2);
        ServerTestClient& e = f.join(QStringLiteral("E"));
        QCOMPARE(e.index, 3);
        // With 2 and 3 free, D takes 2 and E takes 3, leaving three users in all.
        QCOMPARE(f.server->ServerUserCount(), 3);
    }

    void relayThreeSlotsAndEviction() {
        Fixture f;
        QVERIFY(f.start());
        // The listener has three relay slots. A begin marker from a speaker puts that speaker into
        // the next slot, shown by SlotSpeaker on the server-side listener.
        ServerTestClient& l = f.join(QStringLiteral("Listener"));
        ServerTestClient* s[4];
        for (int i = 0; i < 4; ++i) {
            s[i] = &f.join(QStringLiteral("S%1").arg(i + 1));
            QVERIFY(s[i]->openVoice());
        }
        QVERIFY(l.openVoice());
        const TsUser& lu = *f.server->users().at(1);
        for (int i = 0; i < 3; ++i) {
            s[i]->sendDatagram(BuildBeginMarker());
            QTRY_COMPARE_WITH_TIMEOUT(lu.SlotSpeaker[i], s[i]->index, 5000);
            // The pause gives each assignment a distinct tick, so S1 in slot 0 is clearly the
            // oldest when the fourth speaker arrives.
            QTest::qWait(3); // distinct ticks
        }
        for (int i = 0; i < 3; ++i) {
            s[i]->sendDatagram(QByteArray("voice") + char('1' + i));
            QVERIFY(waitSlot(l, i, 1));
            QCOMPARE(l.slot[i].last(), QByteArray("voice") + char('1' + i));
        }
        // A fourth speaker takes the oldest slot; the evicted one no longer reaches the listener.
        s[3]->sendDatagram(BuildBeginMarker());
        // S4 takes slot 0 from S1, so S1's later "lost" datagram is not relayed.
        QTRY_COMPARE_WITH_TIMEOUT(lu.SlotSpeaker[0], s[3]->index, 5000);
        s[0]->sendDatagram("lost");
        s[3]->sendDatagram("voice4");
        QVERIFY(waitSlot(l, 0, 2));
        QCOMPARE(l.slot[0].last(), QByteArray("voice4"));
        s[1]->sendDatagram("voice2b");
        QVERIFY(waitSlot(l, 1, 2));
        // voice2b was sent after "lost". Once voice2b has arrived, slot 0 still holds only voice1
        // and voice4.
        QCOMPARE(l.slot[0].size(), qsizetype(2));
        // The end marker is relayed, then frees the slot.
        s[3]->sendDatagram(BuildEndMarker(1));
        QVERIFY(waitSlot(l, 0, 3));
        QCOMPARE(l.slot[0].last(), BuildEndMarker(1));
        // The end marker reaches the listener first, and then the server clears the slot to 0.
        QTRY_COMPARE_WITH_TIMEOUT(lu.SlotSpeaker[0], 0, 5000);
        // Speakers never got their own voice back.
        for (int i = 0; i < 4; ++i) {
            const QByteArray own = QByteArray("voice") + char('1' + i);
            for (const auto& got : s[i]->slot)
                QVERIFY(!got.contains(own));
            // Every speaker except S1 received something in its slot 0 from the others.
            QVERIFY(!s[i]->slot[0].isEmpty() || i == 0); // but they hear each other
        }
    }

    void loopbackModeHearsOneself() {
        Fixture f;
        // The loopback setting is read while the server runs. With it on, a speaker is a candidate
        // for its own voice and takes slot 0 of its own user entry.
        f.loopback = true;
        QVERIFY(f.start());
        ServerTestClient& a = f.join(QStringLiteral("A"));
        QVERIFY(a.openVoice());
        a.sendDatagram(BuildBeginMarker());
        QTRY_COMPARE_WITH_TIMEOUT(f.server->users().at(1)->SlotSpeaker[0], 1, 5000);
        a.sendDatagram("me");
        QVERIFY(waitSlot(a, 0, 1));
        f.loopback = false;
        // With loopback off, the second begin finds no candidate, so slot 1 stays empty and "me
        // again" is not relayed.
        a.sendDatagram(BuildBeginMarker()); // no longer a candidate: no second slot
        a.sendDatagram("me again");
        QTest::qWait(100);
        QCOMPARE(a.slot[0].size(), qsizetype(1));
        QCOMPARE(f.server->users().at(1)->SlotSpeaker[1], 0);
    }

    void hearingAcrossChannelsAndTalkTargets() {
        Fixture f;
        QVERIFY(f.start());
        ServerTestClient& a = f.join(QStringLiteral("InRoom"));
        ServerTestClient& r = f.join(QStringLiteral("InRoot"));
        ServerTestClient& s = f.join(QStringLiteral("Speaker"));
        for (ServerTestClient* c : {&a, &r, &s})
            QVERIFY(c->openVoice());
        a.send(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("Room")));
        // User 1 moves into the room. The root listener and the speaker stay in channel 0.
        a.send(MessageWriter(msgMoveUser).Int(tagUser, 1).Int(tagChannelIndex, 1));
        QTRY_COMPARE_WITH_TIMEOUT(f.server->users().at(1)->Channel, 1, 5000);
        // One transmission from the root; the root listener is the witness that it went out.
        auto transmit = [&](const QByteArray& payload) {
            s.sendDatagram(BuildBeginMarker());
            QTest::qWait(20);
            s.sendDatagram(payload);
            // The target is taken before the end marker is sent, and counts the payload and the
            // end marker on the root listener.
            const qsizetype n = r.slot[0].size() + 2;
            s.sendDatagram(BuildEndMarker(1));
            return waitSlot(r, 0, n);
        };
        QVERIFY(transmit("root only"));
        // The room listener heard nothing, since the speaker talks only on index 0.
        QCOMPARE(a.slot[0].size(), qsizetype(0));

        // Talk into the room as well, by datagram.
        s.sendDatagram(talkTarget(true, 3, 1));
        QTRY_VERIFY_WITH_TIMEOUT(f.server->users().at(3)->Talks.get(1), 5000);
        QVERIFY(transmit("both"));
        QVERIFY(waitSlot(a, 0, 2));
        QCOMPARE(a.slot[0].first(), QByteArray("both"));
        s.sendDatagram(talkTarget(false, 3, 1));
        QTRY_VERIFY_WITH_TIMEOUT(!f.server->users().at(3)->Talks.get(1), 5000);
        QVERIFY(transmit("root again"));
        // With the room target off again, the room listener's count stays at 2.
        QCOMPARE(a.slot[0].size(), qsizetype(2));

        // The same by control message, and listening by toggle.
        s.send(MessageWriter(msgTalkTargetOn).Int(tagUser, 3).Int(tagChannelIndex, 1));
        QTRY_VERIFY_WITH_TIMEOUT(f.server->users().at(3)->Talks.get(1), 5000);
        s.send(MessageWriter(msgTalkTargetOff).Int(tagUser, 3).Int(tagChannelIndex, 1));
        QTRY_VERIFY_WITH_TIMEOUT(!f.server->users().at(3)->Talks.get(1), 5000);
        // User 1 is in the room and also starts listening to index 0, so the next root
        // transmission lands third in its slot 0, after "both" and its end marker.
        a.send(MessageWriter(msgListenToggle).Int(tagUser, 1).Int(tagChannelIndex, 0));
        QTRY_VERIFY_WITH_TIMEOUT(f.server->users().at(1)->Listens.get(0), 5000);
        QVERIFY(transmit("heard by toggle"));
        QVERIFY(waitSlot(a, 0, 4));
        QCOMPARE(a.slot[0][2], QByteArray("heard by toggle"));
    }

    // The talk target off on the control link can overtake the end marker on the voice port;
    // the end marker still reaches the listener the transmission went to and frees its slot.
    void endMarkerAfterTalkTargetOff() {
        Fixture f;
        QVERIFY(f.listenerAndSpeaker());
        ServerTestClient& l = *f.listener;
        ServerTestClient& s = *f.speaker;
        // The fixture's speaker already reaches the listener's slot 0, so voice goes straight
        // there.
        s.sendDatagram("voice");
        QVERIFY(waitSlot(l, 0, 1));
        s.send(MessageWriter(msgTalkTargetOff).Int(tagUser, 2).Int(tagChannelIndex, 0));
        QTRY_VERIFY_WITH_TIMEOUT(!f.server->users().at(2)->Talks.get(0), 5000);
        s.sendDatagram(BuildEndMarker(1));
        QVERIFY(waitSlot(l, 0, 2));
        QCOMPARE(l.slot[0].last(), BuildEndMarker(1));
        QTRY_COMPARE_WITH_TIMEOUT(f.server->users().at(1)->SlotSpeaker[0], 0, 5000);
        // Voice after it, with nobody hearing, goes nowhere.
        s.sendDatagram(BuildBeginMarker());
        s.sendDatagram("unheard");
        QTest::qWait(100);
        // After the end marker freed the slot and index 0 left the speaker's Talks, the new begin
        // finds no listener and "unheard" is dropped.
        QCOMPARE(l.slot[0].size(), qsizetype(2));
    }

    // A speaker who leaves in the middle of a transmission, by closing or by being dropped,
    // frees the slots it held; the next user given its number does not inherit them.
    void departingSpeakerFreesItsSlots_data() {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("closes") << false;
        QTest::newRow("dropped") << true;
    }
    void departingSpeakerFreesItsSlots() {
        QFETCH(bool, dropped);
        Fixture f;
        QVERIFY(f.listenerAndSpeaker());
        ServerTestClient& l = *f.listener;
        ServerTestClient& s = *f.speaker;
        const TsUser& lu = *f.server->users().at(1);
        if (dropped)
            l.send(MessageWriter(msgDropUser).Int(tagUser, 2));
        else
            s.socket().disconnectFromHost();
        // Both ways of leaving clear the listener's slot by the time the user is inactive.
        QTRY_VERIFY_WITH_TIMEOUT(!f.server->users().at(2)->Active, 5000);
        QCOMPARE(lu.SlotSpeaker[0], 0);
        ServerTestClient& next = f.join(QStringLiteral("Next"));
        QCOMPARE(next.index, 2);
        QVERIFY(next.openVoice());
        // This datagram is sent before any begin marker. If the old slot had carried over to the
        // new user 2, it would land in slot 0, and the exact list at the end rules that out.
        next.sendDatagram("unannounced");
        next.sendDatagram(BuildBeginMarker());
        QTRY_COMPARE_WITH_TIMEOUT(lu.SlotSpeaker[0], 2, 5000);
        next.sendDatagram("announced");
        QVERIFY(waitSlot(l, 0, 1));
        QCOMPARE(l.slot[0], QList<QByteArray>({"announced"}));
    }

    void lossCounting() {
        Fixture f;
        QVERIFY(f.listenerAndSpeaker(false));
        ServerTestClient& l = *f.listener;
        ServerTestClient& s = *f.speaker;
        QSignalSpy loss(f.server.get(), &ServerRole::lossAnnounced);
        // Before the first start marker nothing counts as lost.
        s.sendDatagram(BuildEndMarker(10));
        s.sendDatagram(BuildBeginMarker());
        QTRY_COMPARE_WITH_TIMEOUT(f.server->users().at(1)->SlotSpeaker[0], 2, 5000);
        for (int i = 0; i < 47; ++i) {
            s.sendDatagram(QByteArray("v") + QByteArray::number(i));
            QVERIFY(waitSlot(l, 0, i + 1)); // paced: the voice port's buffer is small
        }
        // The speaker reports 50 sent against the 47 relayed (v0 to v46), so 3 are counted lost.
        // The listener and the speaker each get one PacketLoss message, and the signal fires once.
        s.sendDatagram(BuildEndMarker(50));
        const Received* m = l.waitFor(msgPacketLoss);
        QVERIFY(m);
        QCOMPARE(m->i(tagUser), 2);
        QCOMPARE(m->i(tagLostCount), 3);
        QVERIFY(s.waitFor(msgPacketLoss));
        QCOMPARE(loss.size(), 1);
        // Fewer reported than received changes nothing.
        s.sendDatagram(BuildBeginMarker());
        QTest::qWait(20);
        for (int i = 0; i < 3; ++i) {
            s.sendDatagram("w");
            // The count carries on from 48: 47 voice datagrams plus the first end marker.
            QVERIFY(waitSlot(l, 0, 48 + i + 1));
        }
        // Reporting 2 when 3 arrived adds no loss. The user's Lost total stays at 3 and no second
        // announcement follows.
        s.sendDatagram(BuildEndMarker(2));
        QVERIFY(waitSlot(l, 0, 52));
        QTest::qWait(50);
        QCOMPARE(loss.size(), 1);
        QCOMPARE(f.server->users().at(2)->Lost, 3);
        QCOMPARE(l.codes().count(msgPacketLoss), 1);
    }

    void framingSplitAndJoined() {
        Fixture f;
        QVERIFY(f.start());
        ServerTestClient& c = f.add();
        // frameMessage adds the delimiter by hand so that the tests can split or join the raw
        // bytes.
        const QByteArray login = frameMessage(
            MessageWriter(msgLogin).Text(tagName, QStringLiteral("Split")).Int(tagVersionMajor, 1).bytes());
        // One message in three segments is handled once, when its delimiter arrives.
        c.sendRaw(login.left(5));
        QTest::qWait(30);
        c.sendRaw(login.mid(5, login.size() - 6));
        QTest::qWait(30);
        // Until the last byte, the one holding the delimiter's end, arrives, no message is
        // handled.
        QCOMPARE(c.messages.size(), qsizetype(0));
        c.sendRaw(login.right(1));
        QVERIFY(c.waitFor(msgWelcome));
        // Two messages in one segment are both handled, in order.
        c.sendRaw(frameMessage(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("One")).bytes()) +
                  frameMessage(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("Two")).bytes()));
        QTRY_COMPARE_WITH_TIMEOUT(c.codes().count(msgAddChannel), 2, 5000);
        QCOMPARE(c.messages.last().text(tagChannel), QStringLiteral("Two"));
        // A name holding the delimiter cuts the message there; the login still goes through.
        ServerTestClient& d = f.add();
        // The version tag is written before the name, so it survives the cut and the login is
        // accepted with the name "x".
        d.send(MessageWriter(msgLogin).Int(tagVersionMajor, 1).Text(tagName, QStringLiteral("xEOLy")));
        QVERIFY(d.waitFor(msgWelcome));
        QCOMPARE(f.server->users().at(2)->Name, QStringLiteral("x")); // the bytes before the cut
    }

    void stopAnnouncesRemovalAndClosesAll() {
        Fixture f;
        QVERIFY(f.start());
        QSignalSpy running(f.server.get(), &ServerRole::runningChanged);
        ServerTestClient& a = f.join(QStringLiteral("A"));
        ServerTestClient& b = f.join(QStringLiteral("B"));
        ServerTestClient& c = f.join(QStringLiteral("C"));
        a.send(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("Keep")));
        QVERIFY(c.waitFor(msgAddChannel));
        QVERIFY(c.waitForCount(4));
        const qsizetype fromC = c.messages.size(), fromB = b.messages.size();
        // StopServer removes users in index order. Each removal goes to those still connected, so
        // C hears about 1 and 2 and B hears only about 1. Every connection is then closed.
        f.server->StopServer();
        QVERIFY(!f.server->isRunning());
        QCOMPARE(running.size(), 1);
        for (ServerTestClient* x : {&a, &b, &c})
            QTRY_VERIFY_WITH_TIMEOUT(!x->connected(), 5000);
        QCOMPARE(c.codes(fromC), L({msgUserRemoved, msgUserRemoved}));
        QCOMPARE(c.messages[fromC].i(tagUser), 1);
        QCOMPARE(c.messages[fromC + 1].i(tagUser), 2);
        QCOMPARE(b.codes(fromB), L({msgUserRemoved}));
        // All connections close, every user slot goes inactive, and runningChanged fires once.
        QTRY_COMPARE_WITH_TIMEOUT(f.server->openConnections(), 0, 5000);
        for (int u = 1; u <= 3; ++u)
            QVERIFY(!f.server->users().at(u)->Active);

        // Channels outlive a stop; a restart announces them again.
        QVERIFY(f.start());
        ServerTestClient& d = f.join(QStringLiteral("D"));
        // After the restart the user table starts over at index 1, and the channel kept from
        // before is announced.
        QCOMPARE(d.index, 1);
        const Received* keep = d.waitFor(msgAddChannel);
        QVERIFY(keep);
        QCOMPARE(keep->text(tagChannel), QStringLiteral("Keep"));
    }

    void startFailsOnTakenPort() {
        Fixture f;
        QVERIFY(f.start());
        // A second server on the same ports cannot start. It stays stopped, and its failure text
        // names the TCP port.
        ServerRole second(f.options, f.ports, [] { return false; });
        const QString failure = second.StartServer();
        QVERIFY(!failure.isEmpty());
        QVERIFY(failure.contains(QString::number(f.ports.TcpPort)));
        QVERIFY(!second.isRunning());
    }

    // --- requests the server must not act on --------------------------------------------
};

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"

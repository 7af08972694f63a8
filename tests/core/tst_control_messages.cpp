// Every control message decoded into its struct: the values a well-formed message carries,
// what the server's own messages read back as, and the odd shapes a peer can send.

#include "core/ControlMessages.h"
#include "core/Message.h"
#include "core/Scramble.h"

#include <QTest>

using namespace korvel;

class TestControlMessages : public QObject {
    Q_OBJECT
private slots:
    void loginTakesEitherPassword() {
        const LoginRequest scrambled = decodeLogin(MessageWriter(msgLogin)
                                                       .Text(tagName, QStringLiteral("Ann"))
                                                       .Text(tagPassword, Scramble(QStringLiteral("Secret")))
                                                       .Int(tagVersionMajor, 1)
                                                       .Int(tagVersionMinor, 6)
                                                       .bytes());
        QCOMPARE(scrambled.name, QStringLiteral("Ann"));
        QCOMPARE(scrambled.password, QStringLiteral("Secret"));
        QCOMPARE(scrambled.versionMajor, 1);
        QCOMPARE(scrambled.versionMinor, 6);
        const LoginRequest plain =
            decodeLogin(MessageWriter(msgLogin).Text(tagPasswordPlain, QStringLiteral("Open")).bytes());
        QCOMPARE(plain.password, QStringLiteral("Open"));
        QCOMPARE(plain.versionMajor, 0); // absent: too old
    }

    void welcomeUnscramblesTheAdminPassword() {
        const Welcome w = decodeWelcome(MessageWriter(msgWelcome)
                                            .Int(tagOwnIndex, 4)
                                            .Int(tagCodec, 3)
                                            .Text(tagAdminPassword, Scramble(QStringLiteral("Boss")))
                                            .bytes());
        QCOMPARE(w.ownIndex, 4);
        QCOMPARE(w.codec, 3);
        QCOMPARE(w.adminPassword, QStringLiteral("Boss"));
        QCOMPARE(
            decodeWelcome(MessageWriter(msgWelcome).Text(tagAdminPasswordPlain, "x").bytes()).adminPassword,
            QStringLiteral("x"));
    }

    // What the server sends reads back as what it meant.
    void serverMessagesReadBack() {
        UserInfo info;
        info.user = 7;
        info.channel = 2;
        info.name = QStringLiteral("Bea");
        info.muted = true;
        info.versionMajor = 1;
        info.versionMinor = 9;
        const UserInfo back = decodeUserInfo(userInfoMessage(info));
        QCOMPARE(back.user, 7);
        QCOMPARE(back.channel, 2);
        QCOMPARE(back.name, QStringLiteral("Bea"));
        QVERIFY(back.muted);
        QCOMPARE(back.versionMajor, 1);
        QCOMPARE(back.versionMinor, 9);

        const ChannelAdded added = decodeChannelAdded(channelAddedMessage(5, QStringLiteral("Team")));
        QCOMPARE(added.channel, 5);
        QCOMPARE(added.name, QStringLiteral("Team"));
        const UserChannel moved = decodeUserChannel(userMovedMessage(7, 5));
        QCOMPARE(moved.user, 7);
        QCOMPARE(moved.channel, 5);
        const PacketLoss loss = decodePacketLoss(packetLossMessage(7, 40));
        QCOMPARE(loss.user, 7);
        QCOMPARE(loss.lost, 40);
        QCOMPARE(decodeUser(userRemovedMessage(7)), 7);
        QCOMPARE(decodeChannelIndex(channelRemovedMessage(5)), 5);
        QCOMPARE(decodeSaid(sayMessage(QStringLiteral("hello"))), QStringLiteral("hello"));
        QCOMPARE(messageCode(userMovedMessage(7, 5)), std::optional<int32_t>(msgUserMoved));
    }

    void sayNamesAUserOrAChannel() {
        const QByteArray toUser = MessageWriter(msgSay).Int(tagUser, 3).Text(tagText, "hi").bytes();
        QCOMPARE(decodeSay(toUser).index, 3);
        QCOMPARE(decodeSay(toUser).text, QStringLiteral("hi"));
        QCOMPARE(decodeSayToChannel(toUser).index, 0); // a user tag names no channel
        const QByteArray toChannel =
            MessageWriter(msgSayToChannel).Int(tagChannelIndex, 2).Text(tagText, "yo").bytes();
        QCOMPARE(decodeSayToChannel(toChannel).index, 2);
        QCOMPARE(decodeAddChannel(MessageWriter(msgAddChannel).Text(tagChannel, "Team").bytes()),
                 QStringLiteral("Team"));
    }

    // Shapes a peer can send: tags a message does not carry, a tag with nothing after it, a
    // value whose length runs past the end.
    void oddShapes_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("channel");
        const QByteArray head = MessageWriter(msgUserMoved).Int(tagUser, 7).bytes();
        QTest::newRow("no entries") << MessageWriter(msgUserMoved).bytes() << 0 << 0;
        QTest::newRow("empty") << QByteArray() << 0 << 0;
        // An unknown tag's text holds what would read as a user entry: skipped whole.
        const QByteArray inner = MessageWriter(tagUser).WriteInt(99).bytes();
        QTest::newRow("unknown tag skipped by length") << MessageWriter(msgUserMoved)
                                                              .Int(tagUser, 7)
                                                              .WriteInt(999)
                                                              .WriteRawText(inner)
                                                              .Int(tagChannelIndex, 3)
                                                              .bytes()
                                                       << 7 << 3;
        QTest::newRow("later entry wins") << head + MessageWriter(tagUser).WriteInt(8).bytes() << 8 << 0;
        // A tag with nothing after it ends the message; it does not stand for a zero.
        QTest::newRow("tag without a value") << head + MessageWriter(tagUser).bytes() << 7 << 0;
        QTest::newRow("tag cut short") << head + MessageWriter(tagUser).bytes().left(6) << 7 << 0;
        QTest::newRow("text past the end") << head + MessageWriter(999).WriteRawText("abc").bytes().left(10) +
                                                  MessageWriter(tagChannelIndex).WriteInt(3).bytes()
                                           << 7 << 0;
    }
    void oddShapes() {
        QFETCH(QByteArray, message);
        QFETCH(int, user);
        QFETCH(int, channel);
        const UserChannel v = decodeUserChannel(message);
        QCOMPARE(v.user, user);
        QCOMPARE(v.channel, channel);
        QCOMPARE(decodeUser(message), user);
    }

    // A client reads the user of msgUserRemoved, msgTalkStart and msgMute alone: another
    // entry, of whatever length, is skipped, not read as a number.
    void userAloneSkipsOtherEntries() {
        const QByteArray m = MessageWriter(msgMute)
                                 .WriteInt(tagChannelIndex)
                                 .WriteRawText(QByteArray("\x04\0\0\0\x68\0\0\0\x04\0\0\0\x09\0\0\0", 16))
                                 .Int(tagUser, 5)
                                 .bytes();
        QCOMPARE(decodeUser(m), 5);
    }
};

QTEST_GUILESS_MAIN(TestControlMessages)
#include "tst_control_messages.moc"

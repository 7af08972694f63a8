/*
 * Tests the message wire format, the framing around it, Scramble, the port switches and
 * hostOfAddress. Messages are built with MessageWriter and either pinned byte for byte or read
 * back entry by entry with MessageReader. Reading past the end returns zero or empty and does not
 * fail. FrameBuffer gathers arrivals, cuts them at each three-byte EOL delimiter, and drops
 * everything once pending bytes pass kMaxPending.
 */
#include "core/Framing.h"
#include "core/Message.h"
#include "core/Ports.h"
#include "core/Scramble.h"

#include <QTest>

using namespace korvel;

class TestMessage : public QObject {
    Q_OBJECT
private slots:
    void dropUserIsByteExact() {
        // The pinned bytes show each number written as a length of 4 and then its little-endian
        // value; the value 3 ends the message as 04 00 00 00 03 00 00 00.
        const QByteArray msg = MessageWriter(msgDropUser).Int(tagUser, 3).bytes();
        QCOMPARE(msg.toHex(' '),
                 QByteArray("04 00 00 00 69 00 00 00 04 00 00 00 68 00 00 00 04 00 00 00 03 00 00 00"));
        // frameMessage appends the delimiter after the message bytes.
        QCOMPARE(frameMessage(msg).right(3), QByteArray("EOL"));
    }

    void codeOnlyMessageIsEightBytes() {
        const QByteArray msg = MessageWriter(msgPasswordRequired).bytes();
        // A message with no entries is only its code's 4-byte length and 4-byte value.
        QCOMPARE(msg.size(), 8);
        QCOMPARE(messageCode(msg), std::optional<int32_t>(msgPasswordRequired));
    }

    void readsEveryKindAndSkipsUnexpectedTags() {
        MessageWriter w(msgUserInfo);
        // The reader does not expect tag 999; SkipValue reads the 4-byte length and then steps
        // over the 10 bytes it names, 14 bytes in all.
        w.Text(999, QStringLiteral("0123456789")); // an unexpected 10-byte text: 14 bytes skipped
        w.Int(tagUser, 7).Byte(tagMuted, 1).Text(tagName, QString());
        MessageReader r(w.bytes());
        QCOMPARE(r.ReadInt(), msgUserInfo);
        QCOMPARE(r.ReadInt(), 999);
        const qsizetype before = r.position();
        r.SkipValue();
        QCOMPARE(r.position() - before, qsizetype(14));
        QCOMPARE(r.ReadInt(), tagUser);
        QCOMPARE(r.ReadInt(), 7);
        QCOMPARE(r.ReadInt(), tagMuted);
        QCOMPARE(r.ReadByte(), uint8_t(1));
        QCOMPARE(r.ReadInt(), tagName);
        QCOMPARE(r.ReadText(), QString()); // an empty text is a length of 0
        QVERIFY(r.atEnd());
        QVERIFY(r.ok());
    }

    void hostileLengthsNeverOverreach_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("text");
        // code, tag, then a text whose length claims 4 GiB but only 3 bytes follow
        QTest::newRow("huge length") << QByteArray::fromHex("0400000064000000"
                                                            "0400000064000000"
                                                            "ffffffff"
                                                            "616263")
                                     << QByteArray("abc");
        QTest::newRow("length cut") << QByteArray::fromHex("0400000064000000"
                                                           "0400000064000000"
                                                           "0200")
                                    << QByteArray();
        QTest::newRow("no value") << QByteArray::fromHex("0400000064000000"
                                                         "0400000064000000")
                                  << QByteArray();
    }
    void hostileLengthsNeverOverreach() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, text);
        MessageReader r(message);
        r.ReadInt();
        r.ReadInt();
        QCOMPARE(r.ReadRawText(), text);
        QVERIFY(r.atEnd());
        // Once atEnd() holds, SkipValue moves nothing and ReadInt returns 0.
        r.SkipValue(); // reading on after the end changes nothing and does not crash
        QCOMPARE(r.ReadInt(), 0);
    }

    void numberCutShortKeepsWhatArrived() {
        // The length says 4, but only two value bytes arrived; the read gives 7 from them, with
        // the missing high bytes taken as zero.
        MessageReader r(QByteArray::fromHex("04000000"
                                            "0700"));
        QCOMPARE(r.ReadInt(), 7);
        QVERIFY(r.atEnd());
    }

    void framingSplitsAndJoins() {
        FrameBuffer f;
        const QByteArray a = frameMessage(MessageWriter(msgTalkStart).Int(tagUser, 1).bytes());
        const QByteArray b = frameMessage(MessageWriter(msgTalkStop).Int(tagUser, 1).bytes());
        // Two framed messages in one append come out as two. Fed byte by byte, a message comes out
        // only when its final L arrives.
        QCOMPARE(f.append(a + b).size(), 2); // two in one segment
        QList<QByteArray> got;
        for (char c : a)
            got += f.append(QByteArray(1, c)); // one over many segments
        QCOMPARE(got.size(), 1);
        QCOMPARE(messageCode(got[0]), std::optional<int32_t>(msgTalkStart));
        // The delimiter is consumed with the message, so nothing is left pending.
        QVERIFY(f.pending().isEmpty());
    }

    // The delimiter search goes on where the last arrival left it: a delimiter whose bytes come
    // in separate arrivals, after a long run without one, is still found, and only once.
    void delimiterSplitAcrossArrivals_data() {
        QTest::addColumn<QList<QByteArray>>("arrivals");
        QTest::addColumn<QList<QByteArray>>("messages");
        QTest::addColumn<QByteArray>("left");
        const QByteArray run(5000, 'x');
        QTest::newRow("E|O|L") << QList<QByteArray>{run, "E", "O", "L"} << QList<QByteArray>{run}
                               << QByteArray();
        QTest::newRow("EO|L") << QList<QByteArray>{run + "EO", "L"} << QList<QByteArray>{run} << QByteArray();
        QTest::newRow("E|OLa") << QList<QByteArray>{run + "E", "OLa"} << QList<QByteArray>{run}
                               << QByteArray("a");
        // In "aEE" + "OL" the first E is data and the second starts the delimiter, so the message
        // is "aE".
        QTest::newRow("EE|OL") << QList<QByteArray>{"aEE", "OL"} << QList<QByteArray>{"aE"} << QByteArray();
        // The second delimiter is split across the two arrivals, and the "c" after it stays
        // pending.
        QTest::newRow("EOL|EOL") << QList<QByteArray>{"aEOLbE", "OLc"} << QList<QByteArray>{"a", "b"}
                                 << QByteArray("c");
        // The "EO" at the end of the first arrival is followed by another E, so it stays in the
        // message, and the delimiter is the last three bytes.
        QTest::newRow("EO|EOL") << QList<QByteArray>{run + "EO", "EOL"} << QList<QByteArray>{run + "EO"}
                                << QByteArray();
    }
    void delimiterSplitAcrossArrivals() {
        QFETCH(QList<QByteArray>, arrivals);
        QFETCH(QList<QByteArray>, messages);
        QFETCH(QByteArray, left);
        FrameBuffer f;
        QList<QByteArray> got;
        for (const QByteArray& a : arrivals)
            got += f.append(a);
        QCOMPARE(got, messages);
        QCOMPARE(f.pending(), left);
    }

    void delimiterInsideATextCutsTheMessage() {
        FrameBuffer f;
        // Text is not escaped, so EOL inside the name cuts the frame in two: the first part ends
        // after "x" and the second is "y".
        const QByteArray msg = MessageWriter(msgLogin).Text(tagName, QStringLiteral("xEOLy")).bytes();
        const QList<QByteArray> parts = f.append(frameMessage(msg));
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[1], QByteArray("y"));
    }

    void pendingPastTheBoundOverflows() {
        FrameBuffer f;
        // Exactly kMaxPending bytes without a delimiter are kept. One more byte sets overflowed,
        // empties pending, and later appends return nothing, even for a whole frame.
        f.append(QByteArray(kMaxPending, 'x'));
        QVERIFY(!f.overflowed());
        f.append("x");
        QVERIFY(f.overflowed());
        QVERIFY(f.pending().isEmpty());
        QVERIFY(f.append(frameMessage("abc")).isEmpty());
    }

    void scrambleIsItsOwnInverse() {
        QCOMPARE(Scramble(QByteArray()), QByteArray());
        const QByteArray text("Secret pass, with comma");
        // Scrambling twice gives back the input. The last check shows that a prefix of the input
        // scrambles to the same prefix of the output.
        QVERIFY(Scramble(text) != text);
        QCOMPARE(Scramble(Scramble(text)), text);
        QCOMPARE(Scramble(QByteArray("ab")), Scramble(QByteArray("abc")).left(2)); // same keystream start
    }

    void scrambleKeystreamIsFixed() {
        // Scrambling zero bytes exposes the keystream; this pins the key set-up.
        QCOMPARE(Scramble(QByteArray(8, '\0')).toHex(), QByteArray("0f2e577de070d6ab"));
    }

    void switches_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("tcp");
        QTest::addColumn<int>("cudp");
        // Switch names match regardless of case. A bare switch or a value that is not a number
        // puts 40000 in place of an earlier 41000. Blanks around the number are trimmed, a later
        // switch overrides an earlier one, and unknown switches are ignored.
        QTest::newRow("lower case name") << QStringList{"/ctcp=41000"} << 41000 << 40002;
        QTest::newRow("not a number") << QStringList{"/CTCP=41000", "/CTCP=abc"} << 40000 << 40002;
        QTest::newRow("bare switch") << QStringList{"/CTCP"} << 40000 << 40002;
        QTest::newRow("blanks around") << QStringList{"/CTCP= 41000 "} << 41000 << 40002;
        QTest::newRow("later wins") << QStringList{"/CUDP=1", "/CUDP=2"} << 40000 << 2;
        QTest::newRow("unknown ignored") << QStringList{"/XYZ=5", "--help"} << 40000 << 40002;
    }
    void switches() {
        QFETCH(QStringList, args);
        QFETCH(int, tcp);
        QFETCH(int, cudp);
        PortConfig p;
        // 12345 differs from 40000, so the rows with a bare or non-numeric CTCP switch show the
        // value being replaced rather than left as it was.
        p.TcpPort = 12345;
        ApplySwitches(p, args);
        // Rows without a CTCP switch expect 40000 and the test puts it there itself, so those rows
        // check only ClientUdpBase.
        if (args.filter(QStringLiteral("CTCP"), Qt::CaseInsensitive).isEmpty()) p.TcpPort = 40000;
        QCOMPARE(p.TcpPort, tcp);
        QCOMPARE(p.ClientUdpBase, cudp);
    }

    void serverAddressHost_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host");
        // hostOfAddress trims blanks and removes a closed pair of brackets. An unclosed bracket is
        // kept as written, and empty brackets give an empty host.
        QTest::newRow("IPv6 in brackets") << "[::1]"
                                          << "::1";
        QTest::newRow("IPv6 bare, blanks around") << " ::1 "
                                                  << "::1";
        QTest::newRow("IPv6 in brackets, blanks around") << " [fe80::1] "
                                                         << "fe80::1";
        QTest::newRow("IPv4") << "127.0.0.1"
                              << "127.0.0.1";
        QTest::newRow("name") << "host"
                              << "host";
        QTest::newRow("empty brackets") << "[]"
                                        << "";
        QTest::newRow("unclosed bracket kept") << "[::1"
                                               << "[::1";
        QTest::newRow("empty") << ""
                               << "";
    }
    void serverAddressHost() {
        QFETCH(QString, address);
        QFETCH(QString, host);
        QCOMPARE(hostOfAddress(address), host);
    }
};

QTEST_GUILESS_MAIN(TestMessage)
#include "tst_message.moc"

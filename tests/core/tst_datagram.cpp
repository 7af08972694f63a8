// Voice datagram layouts, and what the relay and a client make of every kind, cut short or not.

#include "core/Datagram.h"

#include <QTest>

using namespace korvel;
using K = DatagramCommand::Kind;

Q_DECLARE_METATYPE(DatagramCommand::Kind)

class TestDatagram : public QObject {
    Q_OBJECT
private slots:
    void layouts() {
        QCOMPARE(BuildBeginMarker(), QByteArray("CMDBOL"));
        QCOMPARE(BuildEndMarker(29), QByteArray("CMDEOL\x1d\0\0\0", 10));
        QCOMPARE(BuildEndMarker(-1), QByteArray("CMDEOL\xff\xff\xff\xff", 10));
        QCOMPARE(BuildTalkTargetOn(3, 0x01020304), QByteArray("CMDATG\x03\0\0\0\x04\x03\x02\x01", 14));
        QCOMPARE(BuildTalkTargetOff(65535, 0), QByteArray("CMDRTG\xff\xff\0\0\0\0\0\0", 14));
    }

    // complete: the end marker has its count, or the talk-target marker its user and channel
    // (a and b); a marker cut short has neither, and reads as zeros.
    void parse_data() {
        QTest::addColumn<QByteArray>("d");
        QTest::addColumn<DatagramCommand::Kind>("kind");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::newRow("voice") << QByteArray("\x01\x02\x03", 3) << K::Voice << false << 0 << 0;
        QTest::newRow("empty") << QByteArray() << K::Voice << false << 0 << 0;
        // Five bytes name no command: the relay counts them as voice, a client plays them.
        QTest::newRow("short CMD") << QByteArray("CMDBO") << K::Voice << false << 0 << 0;
        QTest::newRow("five bytes of an end") << QByteArray("CMDEO") << K::Voice << false << 0 << 0;
        QTest::newRow("begin") << BuildBeginMarker() << K::Begin << false << 0 << 0;
        QTest::newRow("end") << QByteArray("CMDEOL\x32\0\0\0", 10) << K::End << true << 50 << 0;
        QTest::newRow("end built") << BuildEndMarker(3) << K::End << true << 3 << 0;
        QTest::newRow("end with more bytes") << (BuildEndMarker(7) + "xyz") << K::End << true << 7 << 0;
        QTest::newRow("end without count") << QByteArray("CMDEOL") << K::End << false << 0 << 0;
        QTest::newRow("end cut short") << QByteArray("CMDEOL\x01") << K::End << false << 0 << 0;
        QTest::newRow("talk on") << QByteArray("CMDATG\x02\0\0\0\x05\x01\0\0", 14) << K::TalkOn << true << 2
                                 << 261;
        QTest::newRow("talk off") << QByteArray("CMDRTG\xff\xff\xff\xff\0\0\0\0", 14) << K::TalkOff << true
                                  << -1 << 0;
        QTest::newRow("talk on built") << BuildTalkTargetOn(1, 2) << K::TalkOn << true << 1 << 2;
        QTest::newRow("talk off built") << BuildTalkTargetOff(1, 2) << K::TalkOff << true << 1 << 2;
        QTest::newRow("talk cut") << QByteArray("CMDATG\x02\0\0\0", 10) << K::TalkOn << false << 0 << 0;
        QTest::newRow("talk on cut by one")
            << BuildTalkTargetOn(1, 2).left(13) << K::TalkOn << false << 0 << 0;
        QTest::newRow("other mark") << QByteArray("CMDXYZ") << K::OtherMark << false << 0 << 0;
        QTest::newRow("voice that reads CMDXYZ") << QByteArray("CMDXYZ12") << K::OtherMark << false << 0 << 0;
    }
    void parse() {
        QFETCH(QByteArray, d);
        QFETCH(DatagramCommand::Kind, kind);
        QFETCH(bool, complete);
        QFETCH(int, a);
        QFETCH(int, b);
        const DatagramCommand c = ParseDatagram(d);
        QCOMPARE(c.kind, kind);
        QCOMPARE(c.hasCount, kind == K::End && complete);
        QCOMPARE(c.hasTarget, (kind == K::TalkOn || kind == K::TalkOff) && complete);
        if (kind == K::End) {
            QCOMPARE(c.count, a);
        } else if (kind == K::TalkOn || kind == K::TalkOff) {
            QCOMPARE(c.user, a);
            QCOMPARE(c.channel, b);
        }
        // A client looks for the end marker alone; every other datagram is sound to it.
        QCOMPARE(IsEndMarker(d), kind == K::End);
    }
};

QTEST_GUILESS_MAIN(TestDatagram)
#include "tst_datagram.moc"

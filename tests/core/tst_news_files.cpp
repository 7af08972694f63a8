// Reading the stamp file and the news file, and the day count their dates travel in.

#include "common/NewsFixtures.h"
#include "core/NewsFiles.h"

#include <QtTest>
#include <limits>

using namespace korvel;
using namespace korvel::test;

// Registering the enum lets NewsReply::Kind serve as a QTest data column.
Q_DECLARE_METATYPE(NewsReply::Kind)

class TestNewsFiles : public QObject {
    Q_OBJECT
private slots:
    void replies_data();
    void replies();
    void millionTags();
    void days_data();
    void days();
    void unsoundDays_data();
    void unsoundDays();
    void laterThan();
};

void TestNewsFiles::replies_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<NewsReply::Kind>("kind");
    QTest::addColumn<QDateTime>("stamp");
    QTest::addColumn<QByteArray>("text");

    using K = NewsReply::Kind;
    // noon1980 is what 29221.5 days reads as, the same value the initial-stamp row of days_data
    // checks.
    const QDateTime noon1980(QDate(1980, 1, 1), QTime(12, 0));
    const QDateTime none;
    // nameTag is an entry with tag 100 and a 10-byte block, used as an entry the reader has to
    // step over.
    const QByteArray nameTag = intField(100) + blockField("0123456789");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QByteArray stamp = stampFile(29221.5);

    QTest::newRow("stamp") << stamp << K::Stamp << noon1980 << QByteArray();
    // A Float's length is read and not used.
    QTest::newRow("stamp with an odd date length")
        << stamp.left(16) + le32(12) + stamp.mid(20) << K::Stamp << noon1980 << QByteArray();
    // Entries before or after the date do not change the stamp read from it.
    QTest::newRow("stamp after other tags")
        << stampFile(29221.5, nameTag + intField(104) + intField(3)) << K::Stamp << noon1980 << QByteArray();
    QTest::newRow("stamp before other tags")
        << stampFile(29221.5, {}, nameTag) << K::Stamp << noon1980 << QByteArray();
    // A second date entry after the first replaces it: 1.0 is read, then 29221.5 wins.
    QTest::newRow("later stamp wins")
        << stampFile(1.0, {}, intField(112) + floatField(29221.5)) << K::Stamp << noon1980 << QByteArray();
    // A stamp code without a readable date gives Other, not a Stamp with an empty time.
    QTest::newRow("stamp without a date") << intField(116) + nameTag << K::Other << none << QByteArray();
    QTest::newRow("stamp code alone") << intField(116) << K::Other << none << QByteArray();
    QTest::newRow("stamp date cut short") << stamp.left(24) << K::Other << none << QByteArray();
    QTest::newRow("stamp tag cut short") << stamp.left(14) << K::Other << none << QByteArray();
    // A date that is NaN, infinite or outside the range NewsDateTimeFromDays accepts makes the
    // whole file Other.
    QTest::newRow("stamp NaN") << stampFile(nan) << K::Other << none << QByteArray();
    QTest::newRow("stamp infinite") << stampFile(inf) << K::Other << none << QByteArray();
    QTest::newRow("stamp minus infinite") << stampFile(-inf) << K::Other << none << QByteArray();
    QTest::newRow("stamp far future") << stampFile(1e300) << K::Other << none << QByteArray();
    // A skipped entry whose length runs past the end, or is negative, rejects the file even though
    // a sound date follows it.
    QTest::newRow("stamp skip past the end")
        << stampFile(29221.5, intField(100) + le32(1000) + "abc") << K::Other << none << QByteArray();
    QTest::newRow("stamp negative skip")
        << stampFile(29221.5, intField(100) + le32(-4)) << K::Other << none << QByteArray();
    // Two stray bytes after a complete stamp are enough to make it Other.
    QTest::newRow("stamp with trailing half field") << stamp + "\x04\x00" << K::Other << none << QByteArray();

    QTest::newRow("news") << newsFile("{\\rtf1 Hello}") << K::Message << none << QByteArray("{\\rtf1 Hello}");
    QTest::newRow("news after other tags") << intField(117) + nameTag + intField(113) + blockField("text")
                                           << K::Message << none << QByteArray("text");
    QTest::newRow("news with a date tag skipped")
        << intField(117) + intField(112) + floatField(1.0) + intField(113) + blockField("x") << K::Message
        << none << QByteArray("x");
    // A news file with no text entry is still a Message, with empty text.
    QTest::newRow("news without text") << intField(117) << K::Message << none << QByteArray();
    QTest::newRow("news text twice") << newsFile("first") + intField(113) + blockField("second") << K::Message
                                     << none << QByteArray("second");
    // A text length of 100 with only 5 bytes after it keeps the 5 bytes, while a negative length
    // rejects the file.
    QTest::newRow("news text cut short")
        << intField(117) + intField(113) + le32(100) + "Hello" << K::Message << none << QByteArray("Hello");
    QTest::newRow("news text negative length")
        << intField(117) + intField(113) + le32(-1) + "Hello" << K::Other << none << QByteArray();
    QTest::newRow("news tag cut short")
        << intField(117) + le32(4) + "\x71" << K::Other << none << QByteArray();
    // A trailing entry that overruns the end rejects the file, even after sound text.
    QTest::newRow("news skip past the end")
        << newsFile("text") + intField(100) + le32(50) << K::Other << none << QByteArray();

    QTest::newRow("empty") << QByteArray() << K::Other << none << QByteArray();
    QTest::newRow("code cut short") << QByteArray("\x04\x00\x00\x00\x74", 5) << K::Other << none
                                    << QByteArray();
    QTest::newRow("other code") << intField(115) + intField(111) + intField(1) << K::Other << none
                                << QByteArray();
    // Bytes that are not in the tagged layout at all, such as an error page, read as Other.
    QTest::newRow("text of a web page")
        << QByteArray("<html>Not found</html>") << K::Other << none << QByteArray();
}

void TestNewsFiles::replies() {
    QFETCH(QByteArray, file);
    QFETCH(NewsReply::Kind, kind);
    QFETCH(QDateTime, stamp);
    QFETCH(QByteArray, text);
    const NewsReply reply = ReadNewsReply(file);
    QCOMPARE(reply.kind, kind);
    // The stamp is compared only for Stamp rows; the text is compared for every row and must be
    // empty unless the row is a Message.
    if (kind == NewsReply::Kind::Stamp) QCOMPARE(reply.stamp, stamp);
    QCOMPARE(reply.text, text);
}

void TestNewsFiles::millionTags() {
    // A file of a million empty tags is walked once, to the date at its end.
    QByteArray tags;
    const QByteArray one = intField(100) + le32(0);
    // Reserving the full size first keeps the million appends from reallocating as the buffer
    // grows.
    tags.reserve(one.size() * 1000000);
    for (int k = 0; k < 1000000; ++k)
        tags += one;
    const NewsReply reply = ReadNewsReply(stampFile(29221.5, tags));
    QCOMPARE(reply.kind, NewsReply::Kind::Stamp);
    QCOMPARE(reply.stamp, QDateTime(QDate(1980, 1, 1), QTime(12, 0)));
}

void TestNewsFiles::days_data() {
    QTest::addColumn<double>("days");
    QTest::addColumn<QDateTime>("dateTime");
    // Day 0 is 1899-12-30 at midnight, and the fraction is the time of day: 1.5 gives 1899-12-31
    // at 12:00.
    QTest::newRow("epoch") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    QTest::newRow("day and a half") << 1.5 << QDateTime(QDate(1899, 12, 31), QTime(12, 0));
    // Before the epoch the fraction still counts forward from that day's midnight.
    QTest::newRow("before the epoch") << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0));
    QTest::newRow("initial stamp") << 29221.5 << QDateTime(QDate(1980, 1, 1), QTime(12, 0));
    // 46368 days is 2026-12-12, and the fraction is 3600001 ms out of 86400000, so the time is
    // 01:00:00.001, which checks precision down to the millisecond.
    QTest::newRow("milliseconds") << 46368.0 + (3600000.0 + 1.0) / 86400000.0
                                  << QDateTime(QDate(2026, 12, 12), QTime(1, 0, 0, 1));
    // 2958465.75 falls on the last accepted day; unsoundDays shows that 2958466.0, the next
    // midnight, is refused.
    QTest::newRow("last day") << 2958465.75 << QDateTime(QDate(9999, 12, 31), QTime(18, 0));
}

void TestNewsFiles::days() {
    QFETCH(double, days);
    QFETCH(QDateTime, dateTime);
    QCOMPARE(NewsDateTimeFromDays(days), std::optional<QDateTime>(dateTime));
    // Converting to days and back must give the same instant, milliseconds included.
    QCOMPARE(NewsDateTimeFromDays(NewsDaysFromDateTime(dateTime)), std::optional<QDateTime>(dateTime));
}

void TestNewsFiles::unsoundDays_data() {
    QTest::addColumn<double>("days");
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    QTest::newRow("after 9999") << 2958466.0;
    QTest::newRow("before the picker's first day") << -53798.0;
    QTest::newRow("huge negative") << -1e18;
}

void TestNewsFiles::unsoundDays() {
    QFETCH(double, days);
    // Unsound day counts give an empty optional, not an invalid QDateTime.
    QVERIFY(!NewsDateTimeFromDays(days));
}

void TestNewsFiles::laterThan() {
    const QDateTime t(QDate(2026, 12, 12), QTime(19, 0, 0, 500));
    // NewsLaterThan is strict: equal times are not later, and a difference of one millisecond
    // decides the order either way.
    QVERIFY(!NewsLaterThan(t, t));
    QVERIFY(NewsLaterThan(t.addMSecs(1), t));
    QVERIFY(!NewsLaterThan(t, t.addMSecs(1)));
    QVERIFY(NewsLaterThan(QDateTime(QDate(2026, 12, 13), QTime(0, 0)), t));
    QVERIFY(NewsLaterThan(QDateTime(QDate(1980, 1, 1), QTime(12, 0)), NewsEpoch()));
}

QTEST_GUILESS_MAIN(TestNewsFiles)
#include "tst_news_files.moc"

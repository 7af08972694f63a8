/*
 * Checks the caption helpers that build the list's text. CountSuffix turns a user count into a
 * suffix, and UserCaption adds markers for muted, loss and version in a fixed order. ServerCaption
 * and ChannelCaption count only users for which the UserListed predicate says the list shows an
 * entry.
 */
#include "core/Captions.h"

#include <QSet>
#include <QTest>

using namespace korvel;

class TestCaptions : public QObject {
    Q_OBJECT
private slots:
    void countSuffix_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("suffix");
        // Zero users gives no suffix at all, and exactly one user takes the singular word.
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("one") << 1 << QStringLiteral(" (1 User)");
        QTest::newRow("two") << 2 << QStringLiteral(" (2 Users)");
        QTest::newRow("many") << 12 << QStringLiteral(" (12 Users)");
    }
    void countSuffix() {
        QFETCH(int, count);
        QFETCH(QString, suffix);
        QCOMPARE(CountSuffix(count), suffix);
    }

    void userCaption_data() {
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("lost");
        QTest::addColumn<bool>("showLoss");
        QTest::addColumn<bool>("showVersion");
        QTest::addColumn<QString>("caption");
        QTest::newRow("plain") << false << 0 << false << false << QStringLiteral("Player");
        QTest::newRow("muted") << true << 0 << false << false << QStringLiteral("Player (Muted)");
        // Markers keep the order muted, loss, version: muted, 3 lost and version 1.6 give "
        // (Muted) (3 PL) (1.6 V)".
        QTest::newRow("all on") << true << 3 << true << true
                                << QStringLiteral("Player (Muted) (3 PL) (1.6 V)");
        QTest::newRow("loss hidden") << false << 3 << false << true << QStringLiteral("Player (1.6 V)");
        // Loss is shown only when enabled and above zero, so 0 lost prints nothing even with
        // showLoss set.
        QTest::newRow("no loss yet") << false << 0 << true << false << QStringLiteral("Player");
        QTest::newRow("loss only") << false << 7 << true << false << QStringLiteral("Player (7 PL)");
    }
    void userCaption() {
        QFETCH(bool, muted);
        QFETCH(int, lost);
        QFETCH(bool, showLoss);
        QFETCH(bool, showVersion);
        QFETCH(QString, caption);
        TcUser u;
        u.Name = QStringLiteral("Player");
        u.Muted = muted;
        u.Lost = lost;
        u.VersionMajor = 1;
        u.VersionMinor = 6;
        QCOMPARE(UserCaption(u, showLoss, showVersion), caption);
    }

    // Only users with an entry count; a user announced already inside a channel counts there
    // and on the server at once.
    void serverAndChannelCounts() {
        TcUserTable users;
        TcChannelTable channels;
        QSet<int32_t> entries; // the users the list shows
        // The predicate reads the set by reference, so later inserts change what the following
        // captions count.
        const UserListed listed = [&entries](int32_t u) { return entries.contains(u); };
        channels.grow(1)->Name = QStringLiteral("Alpha");
        channels.grow(2)->Name = QStringLiteral("Beta");
        QCOMPARE(ServerCaption(QStringLiteral("host"), users, listed), QStringLiteral("host"));
        users.grow(1); // self, in the root
        entries.insert(1);
        QCOMPARE(ServerCaption(QStringLiteral("host"), users, listed), QStringLiteral("host (1 User)"));
        users.grow(3)->Channel = 1;
        entries.insert(3);
        // User 2 sits in channel 1 but has no entry, so the server still shows 2 Users and Alpha
        // shows only 1 User.
        users.grow(2)->Channel = 1; // announced once, since gone: no entry
        QCOMPARE(ServerCaption(QStringLiteral("host"), users, listed), QStringLiteral("host (2 Users)"));
        QCOMPARE(ChannelCaption(channels, users, listed, 1), QStringLiteral("Alpha (1 User)"));
        // A channel with no counted users shows its bare name, and an index with no channel, such
        // as 9, gives an empty caption.
        QCOMPARE(ChannelCaption(channels, users, listed, 2), QStringLiteral("Beta"));
        QCOMPARE(ChannelCaption(channels, users, listed, 9), QString());
    }
};

QTEST_GUILESS_MAIN(TestCaptions)
#include "tst_captions.moc"

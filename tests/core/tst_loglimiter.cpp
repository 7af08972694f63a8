/*
 * Tests LogLimiter's line budgets and its quoted() field formatting. The Fixture sends every
 * written line to a QStringList and reads the time from a value the test moves by hand, so a
 * window ends only when a test advances f.now and calls flush(). quoted() wraps text in double
 * quotes. It writes control characters, quote, backslash, DEL and C1 characters as \xNN and leaves
 * other characters such as é as they are. Text longer than kMaxField is clipped, with the full
 * length added after it.
 */
#include "core/LogLimiter.h"

#include <QStringList>
#include <QTest>

using namespace korvel;

namespace {

// Both lambdas capture this, so a Fixture must stay where it was built; a copy's limiter would
// still write to the original's list and read the original's clock.
struct Fixture {
    qint64 now = 5000;
    QStringList lines;
    LogLimiter log{[this](const QString& l) { lines.append(l); }, [this] { return now; }};
};

} // namespace

class TestLogLimiter : public QObject {
    Q_OBJECT
private slots:
    void quotedClipsAndEscapes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Ann"
                               << "\"Ann\"";
        QTest::newRow("empty") << ""
                               << "\"\"";
        QTest::newRow("line break") << "a\nb"
                                    << "\"a\\x0ab\"";
        QTest::newRow("quote and backslash") << "\"\\"
                                             << "\"\\x22\\x5c\"";
        QTest::newRow("delete and C1")
            << QString(QChar(0x7f)) + QChar(0x9b) + QChar(0xe9) << "\"\\x7f\\x9b\u00e9\"";
        // Exactly kMaxField characters pass whole; the 60000-character row keeps the first
        // kMaxField of them and reports the full 60000 after the closing quote.
        const QString exact(LogLimiter::kMaxField, QLatin1Char('x'));
        QTest::newRow("at the bound") << exact << "\"" + exact + "\"";
        QTest::newRow("past the bound")
            << QString(60000, QLatin1Char('x')) << "\"" + exact + "\"...[60000 characters]";
    }
    void quotedClipsAndEscapes() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(LogLimiter::quoted(text), expected);
    }

    // Past its budget a source's lines are counted, and the count is written once its window
    // ends; other sources and the service itself go on being written.
    void sourceOverBudgetIsCounted() {
        Fixture f;
        for (int i = 0; i < LogLimiter::kPerSource + 30; ++i)
            f.log.line(QStringLiteral("127.0.0.9"), QStringLiteral("x"));
        // Of the kPerSource + 30 lines, only kPerSource reach the sink; the other 30 are counted
        // for the summary.
        QCOMPARE(f.lines.size(), LogLimiter::kPerSource);
        f.log.line(QStringLiteral("127.0.0.10"), QStringLiteral("other"));
        f.log.line(QString(), QStringLiteral("service"));
        QCOMPARE(f.lines.mid(LogLimiter::kPerSource), QStringList({"other", "service"}));
        // One millisecond short of kWindowMs the window is still open, so this flush writes
        // nothing; the next millisecond closes it, and the summary is written.
        f.now += LogLimiter::kWindowMs - 1;
        f.log.flush();
        QCOMPARE(f.lines.size(), LogLimiter::kPerSource + 2);
        f.now += 1;
        f.log.flush();
        QCOMPARE(f.lines.last(), QStringLiteral("suppressed lines=30 from=127.0.0.9"));
        f.log.line(QStringLiteral("127.0.0.9"), QStringLiteral("again"));
        QCOMPARE(f.lines.last(), QStringLiteral("again"));
    }

    // Many sources share one budget too, and more sources than are counted one by one still
    // write nothing past it.
    void crowdOfSourcesIsBounded() {
        Fixture f;
        // Three times kMaxSources distinct sources, one line each, run past the total budget; the
        // summary then carries no from= field.
        const int crowd = static_cast<int>(LogLimiter::kMaxSources) * 3;
        for (int i = 0; i < crowd; ++i)
            f.log.line(QStringLiteral("s%1").arg(i), QStringLiteral("x"));
        QCOMPARE(f.lines.size(), LogLimiter::kTotal);
        f.now += LogLimiter::kWindowMs;
        f.log.flush();
        QCOMPARE(f.lines.last(), QStringLiteral("suppressed lines=%1").arg(crowd - LogLimiter::kTotal));
    }
};

QTEST_GUILESS_MAIN(TestLogLimiter)
#include "tst_loglimiter.moc"

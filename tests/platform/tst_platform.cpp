#include "platform/ProgramVersion.h"
#include "platform/SingleInstance.h"
#include "platform/StopSignals.h"
#include "platform/TickCount.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace korvel;

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceIsRefusedUntilTheFirstGoes() {
        QTemporaryDir dir;
        qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
        auto first = std::make_unique<SingleInstance>(QStringLiteral("KorvelOneInstance"));
        QVERIFY(!first->alreadyRunning());
        {
            SingleInstance second(QStringLiteral("KorvelOneInstance"));
            QVERIFY(second.alreadyRunning());
        }
        first.reset();
        SingleInstance third(QStringLiteral("KorvelOneInstance"));
        QVERIFY(!third.alreadyRunning());
    }

    // Each signal reaches the event loop as `received`, however many come before it looks;
    // the handlers in place before come back when the object goes.
    void stopSignalsReachTheEventLoop() {
        struct sigaction before {};
        QCOMPARE(::sigaction(SIGHUP, nullptr, &before), 0);
        {
            StopSignals stop;
            QVERIFY(stop.isValid());
            QVERIFY(!StopSignals().isValid()); // one at a time
            QSignalSpy received(&stop, &StopSignals::received);
            ::raise(SIGTERM);
            ::raise(SIGHUP);
            ::raise(SIGINT);
            QTRY_COMPARE_WITH_TIMEOUT(received.size(), 3, 5000);
            QCOMPARE(received[0][0].toInt(), SIGTERM);
            QCOMPARE(received[1][0].toInt(), SIGHUP);
            QCOMPARE(received[2][0].toInt(), SIGINT);
        }
        struct sigaction after {};
        QCOMPARE(::sigaction(SIGHUP, nullptr, &after), 0);
        QCOMPARE(reinterpret_cast<void*>(after.sa_handler), reinterpret_cast<void*>(before.sa_handler));
        StopSignals again;
        QVERIFY(again.isValid());
    }

    void versionComesFromTheBuild() {
        const ProgramVersion v = ReadProgramVersion();
        QCOMPARE(v.Major, 1);
        QCOMPARE(v.Text, QStringLiteral("1.%1").arg(v.Minor));
    }

    void tickCountAdvances() {
        const uint32_t a = TickCount();
        QTest::qWait(20);
        const uint32_t b = TickCount();
        QVERIFY(static_cast<int32_t>(b - a) >= 15);
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"

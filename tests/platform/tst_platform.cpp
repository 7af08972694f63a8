/*
 * Runs the platform layer against the real system: the single-instance lock, the five-byte POSIX
 * shared block read back through /dev/shm, library loading both in process and through the copied
 * probe program in laid-out folders, stop signals delivered to the event loop with the earlier
 * handlers restored, the build's version and the tick counter. Each slot makes and releases its
 * own objects, so the slots do not depend on one another.
 */
#include "platform/DynamicLibrary.h"
#include "platform/ProgramVersion.h"
#include "platform/SharedBlock.h"
#include "platform/SingleInstance.h"
#include "platform/StopSignals.h"
#include "platform/TickCount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace korvel;

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceIsRefusedUntilTheFirstGoes() {
        QTemporaryDir dir;
        // Set before the first instance is made, so every instance in this test sees the same
        // fresh directory.
        qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
        auto first = std::make_unique<SingleInstance>(QStringLiteral("KorvelOneInstance"));
        QVERIFY(!first->alreadyRunning());
        {
            SingleInstance second(QStringLiteral("KorvelOneInstance"));
            QVERIFY(second.alreadyRunning());
        }
        // With the first instance gone, a new one must not be refused.
        first.reset();
        SingleInstance third(QStringLiteral("KorvelOneInstance"));
        QVERIFY(!third.alreadyRunning());
    }

    // The block as another process sees it: exactly five bytes, the key code little-endian in
    // bytes 0..3, byte 4 the other side's to write; its name is gone once it is released.
    void sharedBlockLayout_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("leftOver"); // size of a block an earlier run left behind, 0: none
        QTest::newRow("F12") << 0x7B << QByteArray("\x7B\x00\x00\x00\x00", 5) << qint64(0);
        QTest::newRow("all four bytes") << 0x12345678 << QByteArray("\x78\x56\x34\x12\x00", 5) << qint64(0);
        QTest::newRow("negative") << -2 << QByteArray("\xFE\xFF\xFF\xFF\x00", 5) << qint64(0);
        // A stale block of either size must end up exactly five bytes long with byte 4 cleared.
        QTest::newRow("stale larger block") << 0x41 << QByteArray("\x41\x00\x00\x00\x00", 5) << qint64(4096);
        QTest::newRow("stale shorter block") << 0x41 << QByteArray("\x41\x00\x00\x00\x00", 5) << qint64(2);
    }

    void sharedBlockLayout() {
        QFETCH(int, code);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, leftOver);
        // The process id in the name keeps parallel runs apart.
        const std::string name = "/korvel-test-platform-" + std::to_string(::getpid());
        // Linux exposes POSIX shared memory names as files under /dev/shm.
        const QString file = QStringLiteral("/dev/shm") + QString::fromStdString(name);
        if (leftOver > 0) {
            // Left behind with its byte 4 still set.
            const int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(::ftruncate(fd, leftOver), 0);
            // Writes at most five bytes of 0x01, only two into the two-byte block.
            QCOMPARE(::pwrite(fd, "\x01\x01\x01\x01\x01", 5 < leftOver ? 5 : leftOver, 0) > 0, true);
            ::close(fd);
        }
        SharedBlock block;
        QVERIFY(block.create(name));
        block.writeKeyCode(code);
        QFile shared(file);
        QVERIFY(shared.open(QIODevice::ReadWrite));
        QCOMPARE(shared.size(), qint64(SharedBlock::kSize));
        QCOMPARE(shared.readAll(), bytes);
        QCOMPARE(block.keyCode(), code);
        QVERIFY(!block.keyHeld());
        // The other side writes byte 4.
        QVERIFY(shared.seek(4));
        QCOMPARE(shared.write("\x01", 1), qint64(1));
        shared.flush();
        QVERIFY(block.keyHeld());
        QVERIFY(shared.seek(4));
        QCOMPARE(shared.write("\x00", 1), qint64(1));
        shared.flush();
        QVERIFY(!block.keyHeld());
        shared.close();
        block.release();
        QVERIFY(!block.exists());
        QVERIFY(!block.keyHeld());
        QVERIFY(!QFile::exists(file));
    }

    void sharedBlockThatCannotBeMadeReadsReleased() {
        SharedBlock block;
        // A name with inner slashes cannot be created; the block then reads code 0 and never held,
        // and release can still be called.
        QVERIFY(!block.create("/no/such/block"));
        QVERIFY(!block.exists());
        block.writeKeyCode(0x7B);
        QCOMPARE(block.keyCode(), 0);
        QVERIFY(!block.keyHeld());
        block.release();
    }

    void dynamicLibrary() {
        DynamicLibrary none;
        QVERIFY(!none.load("libKorvel-no-such-library.so"));
        QVERIFY(!none.loaded());
        QVERIFY(none.resolve("cos") == nullptr);
        DynamicLibrary math;
        QVERIFY(math.load("libm.so.6"));
        QVERIFY(math.resolve("cos") != nullptr);
        QVERIFY(math.resolve("KorvelNoSuchSymbol") == nullptr);
        // Loading again is harmless: the same library, one more reference.
        QVERIFY(math.load("libm.so.6"));
        using Cos = double (*)(double);
        // cos(0.0) is exactly 1.0, so an exact comparison holds.
        QCOMPARE(math.function<Cos>("cos")(0.0), 1.0);
    }

    // A program in bin/ finds a library by its bare name beside itself, as the build and the
    // installer lay it out, and in ../lib/<multiarch>/korvel, as the packages do.
    void dynamicLibraryLayouts_data() {
        QTest::addColumn<QString>("folder"); // of the library, from the layout's root; empty: none
        QTest::addColumn<int>("status");
        QTest::newRow("beside the program") << QStringLiteral("bin") << 0;
        QTest::newRow("installed from a package") << QStringLiteral(KORVEL_PRIVATE_LIBDIR) << 0;
        QTest::newRow("in a library folder of another name") << QStringLiteral("lib/other") << 1;
        QTest::newRow("nowhere") << QString() << 1;
    }
    void dynamicLibraryLayouts() {
        QFETCH(QString, folder);
        QFETCH(int, status);
        QTemporaryDir root;
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        const QString program = root.filePath(QStringLiteral("bin/probe"));
        // Copied into bin/, so the program's own location decides where the library is looked for.
        QVERIFY(QFile::copy(QStringLiteral(KORVEL_DYNLIB_PROBE), program));
        const QString library = QFileInfo(QStringLiteral(KORVEL_PROBE_MODULE)).fileName();
        if (!folder.isEmpty()) {
            QVERIFY(QDir(root.path()).mkpath(folder));
            QVERIFY(QFile::copy(QStringLiteral(KORVEL_PROBE_MODULE),
                                root.filePath(folder + QLatin1Char('/') + library)));
        }
        QProcess probe;
        probe.start(program, {library});
        // Exit code 0 means the library was found and answered 42, 1 means it was not.
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), status);
    }

    // Each signal reaches the event loop as `received`, however many come before it looks;
    // the handlers in place before come back when the object goes.
    void stopSignalsReachTheEventLoop() {
        // Records the SIGHUP handler in place before StopSignals takes over.
        struct sigaction before {};
        QCOMPARE(::sigaction(SIGHUP, nullptr, &before), 0);
        {
            StopSignals stop;
            QVERIFY(stop.isValid());
            // A second object while the first is alive is invalid.
            QVERIFY(!StopSignals().isValid()); // one at a time
            QSignalSpy received(&stop, &StopSignals::received);
            ::raise(SIGTERM);
            ::raise(SIGHUP);
            ::raise(SIGINT);
            // All three signals are raised before the event loop runs; QTRY spins it until the
            // three arrive in order.
            QTRY_COMPARE_WITH_TIMEOUT(received.size(), 3, 5000);
            QCOMPARE(received[0][0].toInt(), SIGTERM);
            QCOMPARE(received[1][0].toInt(), SIGHUP);
            QCOMPARE(received[2][0].toInt(), SIGINT);
        }
        struct sigaction after {};
        QCOMPARE(::sigaction(SIGHUP, nullptr, &after), 0);
        // Once the object is gone the earlier handler is back.
        QCOMPARE(reinterpret_cast<void*>(after.sa_handler), reinterpret_cast<void*>(before.sa_handler));
        // After the first object is destroyed a new one is valid again.
        StopSignals again;
        QVERIFY(again.isValid());
    }

    void versionComesFromTheBuild() {
        const ProgramVersion v = ReadProgramVersion();
        QCOMPARE(v.Major, 1);
        // Text must be "1." followed by the minor number.
        QCOMPARE(v.Text, QStringLiteral("1.%1").arg(v.Minor));
    }

    void tickCountAdvances() {
        const uint32_t a = TickCount();
        QTest::qWait(20);
        const uint32_t b = TickCount();
        // The signed difference stays correct across wraparound of the 32-bit counter; 15 of the
        // 20 ms waited leaves room for timer slack.
        QVERIFY(static_cast<int32_t>(b - a) >= 15);
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"

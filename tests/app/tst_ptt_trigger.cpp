// Push to talk from outside the program: `Korvel --ptt=down` and `--ptt=up`, run as their own
// processes, hold and release the hotkey of the running copy, which opens and closes a
// transmission that a second copy hears; anything but the three words, too many bytes, a slow
// sender or a socket that is not the user's own is refused. When the hook cannot be set, push
// to talk stays silent and says nothing.

#include "app/DesktopApp.h"
#include "app/PttTrigger.h"
#include "audio/WavIo.h"
#include "common/DesktopCopies.h"
#include "common/TestPorts.h"
#include "core/ClientRole.h"
#include "forms/ImageList.h"
#include "forms/TreeEntry.h"
#include "forms/UMain.h"
#include "forms/UOptions.h"
#include "input/KeyboardHook.h"
#include "voice/ClientVoice.h"

#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QtEndian>
#include <cerrno>
#include <cmath>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// A raw connection to a trigger socket, as any local program could make one. Non-blocking, so
// a full backlog fails instead of waiting for this very thread to accept.
int connectTo(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    std::memcpy(a.sun_path, p.constData(), static_cast<size_t>(p.size()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The other end has closed the connection.
bool peerClosed(int fd) {
    char byte = 0;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

} // namespace

class TestPttTrigger : public QObject {
    Q_OBJECT

    using Copy = DesktopCopy;

    QTemporaryDir config_;
    PortConfig plan_;
    QString tone_;
    std::vector<std::unique_ptr<Copy>> copies_;

    Copy* start(const QString& name, bool pushToTalk, const QString& capture) {
        auto c = makeDesktopCopy(plan_, capture);
        Options& o = c->app->options();
        o.EIdentity = name;
        o.EDIHotKey = QStringLiteral("F12");
        o.gKey = 0x7B;
        o.RPTT = pushToTalk;
        o.RVOX = !pushToTalk;
        o.CSound = false;
        if (!c->app->StartUp()) return nullptr;
        copies_.push_back(std::move(c));
        return copies_.back().get();
    }

    static bool join(Copy* c, const QString& from) { return joinLoopback(c, from); }
    static bool talking(Copy* listener, const QString& name) { return showsTalking(listener, name); }

    // `Korvel --ptt=<word>` as a process of its own, aimed at `runtime`; its exit code.
    static int runTrigger(const QString& runtime, const QString& argument) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KORVEL_PROGRAM), {argument});
        // The trigger's own process ends by itself; the test's event loop runs meanwhile.
        if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 20000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    Copy* talker_ = nullptr;
    Copy* listener_ = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        qputenv("KORVEL_BLOCK_NAME", "/korvel-test-ptt-trigger-" + QByteArray::number(::getpid()));
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        plan_ = freePortPlan();
        tone_ = config_.filePath(QStringLiteral("tone.wav"));
        QVERIFY(writeToneFile(tone_, 0, 60));

        Copy* host = start(QStringLiteral("Host"), false, {});
        QVERIFY(host);
        host->w()->BHost->click();
        QVERIFY(host->app->serverListening());
        listener_ = start(QStringLiteral("Lena"), false, {});
        QVERIFY(listener_);
        QVERIFY(join(listener_, QStringLiteral("127.0.0.3")));
        // The talker holds a tone to its microphone the whole time; only its hotkey lets it out.
        talker_ = start(QStringLiteral("Tess"), true, tone_);
        QVERIFY(talker_);
        QVERIFY(join(talker_, QStringLiteral("127.0.0.2")));
        QTRY_VERIFY_WITH_TIMEOUT(entryOf(listener_, QStringLiteral("Tess")), 10000);
    }

    void cleanupTestCase() {
        for (auto& c : copies_)
            c->w()->close();
        copies_.clear();
    }

    void withoutAHookPushToTalkIsSilent() {
        // Neither an X server nor a desktop portal is there for the hook library to watch the
        // key with: the hotkey reads released, and nothing is said about it.
        auto message = answerMessage();
        KeyboardHook* hook = talker_->app->keyboardHook();
        QVERIFY(hook);
        QVERIFY(!hook->hookInstalled());
        QVERIFY(hook->block().exists());
        QCOMPARE(hook->block().keyCode(), 0x7B);
        QSignalSpy blocks(talker_->app->voice(), &ClientVoice::captureBlock);
        QTRY_VERIFY_WITH_TIMEOUT(blocks.count() >= 25, 10000);
        QVERIFY(!talker_->app->voice()->session().transmitter().gTransmitting);
        QVERIFY(!talking(listener_, QStringLiteral("Tess")));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY2(message->isEmpty(), qPrintable(*message));
    }

    void secondProcessHoldsAndReleasesTheHotkey() {
        const QString runtime = talker_->runtime.path();
        QCOMPARE(runTrigger(runtime, QStringLiteral("--ptt=down")), 0);
        QTRY_VERIFY_WITH_TIMEOUT(talking(listener_, QStringLiteral("Tess")), 10000);
        QVERIFY(talker_->app->voice()->session().transmitter().gTransmitting);
        QCOMPARE(runTrigger(runtime, QStringLiteral("--ptt=up")), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!talking(listener_, QStringLiteral("Tess")), 10000);
        QVERIFY(!talker_->app->voice()->session().transmitter().gTransmitting);

        // Toggle holds until the next toggle; the name is not case-sensitive, like the others.
        QCOMPARE(runTrigger(runtime, QStringLiteral("--PTT=toggle")), 0);
        QTRY_VERIFY_WITH_TIMEOUT(talking(listener_, QStringLiteral("Tess")), 10000);
        QCOMPARE(runTrigger(runtime, QStringLiteral("--ptt=toggle")), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!talking(listener_, QStringLiteral("Tess")), 10000);
        // The trigger never made a window or a copy of its own: the running copy still holds
        // the lock and its socket.
        QVERIFY(QFileInfo::exists(runtime + QStringLiteral("/korvel-ptt")));
    }

    void badWordsAreRefused_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("unknown word") << "--ptt=sideways" << 2;
        QTest::newRow("no value") << "--ptt" << 2;
        QTest::newRow("upper-case word") << "--ptt=DOWN" << 2;
        QTest::newRow("two words") << "--ptt=down up" << 2;
    }

    void badWordsAreRefused() {
        QFETCH(QString, argument);
        QFETCH(int, exitCode);
        QSignalSpy commands(talker_->app->pttTrigger(), &PttTriggerServer::command);
        QCOMPARE(runTrigger(talker_->runtime.path(), argument), exitCode);
        QCOMPARE(commands.count(), 0);
        QVERIFY(!talker_->app->voice()->pushToTalk().externalHeld());
    }

    void socketDropsWhatIsNotAWord_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("closeAfter");
        QTest::newRow("unknown word") << QByteArray("sideways\n") << true;
        QTest::newRow("word with more after it") << QByteArray("down\nup\n") << true;
        QTest::newRow("oversized, no end") << QByteArray(4096, 'd') << false;
        QTest::newRow("nul inside") << QByteArray("do\0wn\n", 6) << true;
        QTest::newRow("nothing") << QByteArray() << true;
        QTest::newRow("slow sender, half a word") << QByteArray("dow") << false;
    }

    void socketDropsWhatIsNotAWord() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, closeAfter);
        PttTriggerServer* server = talker_->app->pttTrigger();
        QSignalSpy commands(server, &PttTriggerServer::command);
        const QString path = talker_->runtime.path() + QStringLiteral("/korvel-ptt");
        const int fd = connectTo(path);
        QVERIFY(fd >= 0);
        if (!bytes.isEmpty()) QVERIFY(::send(fd, bytes.constData(), bytes.size(), MSG_NOSIGNAL) > 0);
        if (closeAfter) ::shutdown(fd, SHUT_WR);
        // The copy drops the connection by itself (at once, or when the sender is too slow),
        // and goes on taking words meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(peerClosed(fd), 5000);
        ::close(fd);
        QCOMPARE(commands.count(), 0);
        QVERIFY(!talker_->app->voice()->pushToTalk().externalHeld());
        // A good word right after is still taken.
        QCOMPARE(SendPttCommand(path, "up"), 0);
        QTRY_COMPARE_WITH_TIMEOUT(commands.count(), 1, 5000);
    }

    void slowSendersDoNotShutOthersOut() {
        const QString path = talker_->runtime.path() + QStringLiteral("/korvel-ptt");
        QSignalSpy commands(talker_->app->pttTrigger(), &PttTriggerServer::command);
        std::vector<int> idle;
        for (int i = 0; i < 2 * PttTriggerServer::kMaxConnections; ++i) {
            idle.push_back(connectTo(path));
            QCoreApplication::processEvents();
        }
        // Once the idle ones have been dropped, a word gets through again.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (SendPttCommand(path, "up") != 0) return false;
                QCoreApplication::processEvents();
                return commands.count() > 0;
            }(),
            10000);
        for (int fd : idle)
            if (fd >= 0) ::close(fd);
    }

    void foreignSocketIsNotTold_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("anyone may write") << 0666;
        QTest::newRow("group may write") << 0660;
        QTest::newRow("owner, with execute") << 0700;
    }

    void foreignSocketIsNotTold() {
        QFETCH(int, mode);
        // A socket at the trigger's place that is not owner-only is not the running copy's.
        QTemporaryDir runtime;
        const QString path = runtime.filePath(QStringLiteral("korvel-ptt"));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        std::memcpy(a.sun_path, p.constData(), static_cast<size_t>(p.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        QCOMPARE(::chmod(p.constData(), static_cast<mode_t>(mode)), 0);
        QCOMPARE(::listen(fd, 4), 0);
        QCOMPARE(runTrigger(runtime.path(), QStringLiteral("--ptt=down")), 1);
        QVERIFY(::accept(fd, nullptr, nullptr) < 0); // nobody connected
        ::close(fd);
        // No copy running at all: nothing is started, the trigger just fails.
        QTemporaryDir empty;
        QCOMPARE(runTrigger(empty.path(), QStringLiteral("--ptt=down")), 1);
        QVERIFY(QDir(empty.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void triggerSocketIsOwnerOnly() {
        struct stat st {};
        const QByteArray p = QFile::encodeName(talker_->runtime.path() + QStringLiteral("/korvel-ptt"));
        QCOMPARE(::lstat(p.constData(), &st), 0);
        QVERIFY(S_ISSOCK(st.st_mode));
        QCOMPARE(int(st.st_mode & 07777), 0600);
    }

    // The real hook library beside the program, on a real X server: the stored key held through
    // XTest opens a transmission while the window has no focus; the mode chosen in Options puts
    // the hook on and takes it off; shutting down takes it off and removes the block.
    void hookLibraryOnARealXServer() {
        const QString display = qEnvironmentVariable("KORVEL_TEST_DISPLAY");
        if (display.isEmpty()) QSKIP("no test X server (KORVEL_TEST_DISPLAY)");
        qputenv("DISPLAY", display.toUtf8());
        auto xdotool = [&](const QStringList& args) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), display);
            p.setProcessEnvironment(env);
            p.start(QStringLiteral("xdotool"), args);
            return QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000) &&
                   p.exitCode() == 0;
        };
        auto chooseMode = [&](const char* button) {
            onModal<TFOptions>([button](TFOptions* d) {
                d->findChild<QRadioButton*>(QLatin1String(button))->setChecked(true);
                d->accept();
            });
            talker_->app->showOptions();
        };
        KeyboardHook* hook = talker_->app->keyboardHook();

        // OK in Options applies the mode again: now with an X server, the hook goes on.
        chooseMode("RPTT");
        QVERIFY(hook->hookInstalled());
        QProcess holder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        holder.setProcessEnvironment(env);
        holder.start(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("F12"),
                                                 QStringLiteral("sleep"), QStringLiteral("60")});
        QTRY_VERIFY_WITH_TIMEOUT(talking(listener_, QStringLiteral("Tess")), 10000);
        QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("F12")}));
        QTRY_VERIFY_WITH_TIMEOUT(!talking(listener_, QStringLiteral("Tess")), 10000);

        // Voice activated: the hook comes off, and the key does nothing (the tone would be heard
        // by voice activation, so the key's effect is read from the hook's byte).
        chooseMode("RVOX");
        QVERIFY(!hook->hookInstalled());
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("F12")}));
        QVERIFY(!hook->pressed());
        QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("F12")}));
        chooseMode("RPTT");
        QVERIFY(hook->hookInstalled());
        holder.kill();
        holder.waitForFinished();

        // Shutting down takes the hook off; the block goes with the main window.
        const QString block = QStringLiteral("/dev/shm") + qEnvironmentVariable("KORVEL_BLOCK_NAME");
        QVERIFY(QFile::exists(block));
        talker_->app->ShutDown();
        QVERIFY(!hook->hookInstalled());
        QVERIFY(QFile::exists(block));
        std::erase_if(copies_, [this](const std::unique_ptr<Copy>& c) { return c.get() == talker_; });
        talker_ = nullptr;
        QVERIFY(!QFile::exists(block));
        qunsetenv("DISPLAY");
    }
};

QTEST_MAIN(TestPttTrigger)
#include "tst_ptt_trigger.moc"

// The keyboard hook library, loaded by name as the program loads it: under a real X server the
// key pressed through XTest sets and clears byte 4 of the shared block; against a scripted
// desktop portal on a private session bus the shortcut's signals do; a refused portal, a
// missing library, entry point or block leave the key released.

#include "input/KeyboardHook.h"

#include <QProcess>
#include <QTest>

#include <unistd.h>

using namespace korvel;

namespace {

// Each test run takes a block of its own, so runs side by side never share one. The program's
// side and the library both take the name from the environment.
QByteArray blockName(const char* what) {
    return "/korvel-test-" + QByteArray(what) + "-" + QByteArray::number(::getpid());
}
std::string useBlock(const QByteArray& name) {
    qputenv("KORVEL_BLOCK_NAME", name);
    return name.toStdString();
}

bool xdotool(const QString& display, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Keys held down through XTest for as long as the object lives, by one xdotool process that
// stays until then (xdotool lets go of what it pressed when it ends by itself).
class HeldKey {
public:
    // `keys` go down in this order.
    HeldKey(const QString& display, const QStringList& keys) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        process_.setProcessEnvironment(env);
        QStringList args;
        for (const QString& k : keys)
            args << QStringLiteral("keydown") << k;
        keys_ = keys;
        display_ = display;
        process_.start(QStringLiteral("xdotool"), args << QStringLiteral("sleep") << QStringLiteral("60"));
        process_.waitForStarted(10000);
    }
    ~HeldKey() {
        // Killed, it would leave the keys down in the server for the tests after.
        QStringList args;
        for (const QString& k : keys_)
            args << QStringLiteral("keyup") << k;
        xdotool(display_, args);
        process_.kill();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
    QStringList keys_;
    QString display_;
};

// The scripted portal in its own process on the private bus; its report lines are collected.
class FakePortal {
public:
    bool start(const QString& bus, const QString& mode) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The Debian interpreter, where the D-Bus bindings are installed.
        process_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KORVEL_FAKE_PORTAL), mode});
        return process_.waitForStarted(10000) && waitFor(QStringLiteral("ready"));
    }
    ~FakePortal() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    bool waitFor(const QString& line) {
        return QTest::qWaitFor(
            [&] {
                while (process_.canReadLine())
                    lines_ << QString::fromUtf8(process_.readLine()).trimmed();
                return lines_.contains(line);
            },
            10000);
    }
    bool send(const QString& line) {
        process_.write((line + QLatin1Char('\n')).toUtf8());
        return waitFor(QStringLiteral("done ") + line);
    }
    QStringList lines() const { return lines_; }
    void kill() {
        process_.kill();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
    QStringList lines_;
};

} // namespace

class TestHook : public QObject {
    Q_OBJECT
private slots:
    void init() {
        qunsetenv("KORVEL_HOOK");
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("DISPLAY");
    }

    void x11KeySetsAndClearsTheByte_data() {
        QTest::addColumn<int>("virtualKey");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("other");
        QTest::newRow("F12") << 0x7B << "F12"
                             << "F11";
        QTest::newRow("letter K") << 0x4B << "k"
                                  << "j";
        QTest::newRow("digit 7") << 0x37 << "7"
                                 << "8";
        QTest::newRow("either Shift, right one") << 0x10 << "Shift_R"
                                                 << "Control_R";
        QTest::newRow("left Control") << 0xA2 << "Control_L"
                                      << "Control_R";
        QTest::newRow("keypad 5") << 0x65 << "KP_5"
                                  << "KP_6";
        QTest::newRow("keypad minus") << 0x6D << "KP_Subtract"
                                      << "minus";
        QTest::newRow("OEM comma") << 0xBC << "comma"
                                   << "period";
    }

    void x11KeySetsAndClearsTheByte() {
        const QString display = qEnvironmentVariable("KORVEL_TEST_DISPLAY");
        if (display.isEmpty()) QSKIP("no test X server (KORVEL_TEST_DISPLAY)");
        QFETCH(int, virtualKey);
        QFETCH(QString, pressed);
        QFETCH(QString, other);
        qputenv("DISPLAY", display.toUtf8());
        KeyboardHook hook({}, KeyboardHook::kLibraryName, useBlock(blockName("x11")));
        hook.HookKeyboard(virtualKey);
        QVERIFY(hook.hookInstalled());
        QCOMPARE(hook.block().keyCode(), virtualKey);
        QVERIFY(!hook.pressed());

        // Another key leaves it alone; the key itself sets it while held.
        HeldKey otherHeld(display, {other});
        {
            HeldKey held(display, {pressed});
            QTRY_VERIFY_WITH_TIMEOUT(hook.pressed(), 5000);
            QVERIFY(xdotool(display, {QStringLiteral("keyup"), pressed}));
            QTRY_VERIFY_WITH_TIMEOUT(!hook.pressed(), 5000);
        }
        QVERIFY(xdotool(display, {QStringLiteral("keyup"), other}));
        hook.UnhookKeyboard();
        QVERIFY(!hook.hookInstalled());
        hook.ReleaseBlock();
    }

    void x11RehookFollowsTheNewKeyAndUnhookStops() {
        const QString display = qEnvironmentVariable("KORVEL_TEST_DISPLAY");
        if (display.isEmpty()) QSKIP("no test X server (KORVEL_TEST_DISPLAY)");
        qputenv("DISPLAY", display.toUtf8());
        KeyboardHook hook({}, KeyboardHook::kLibraryName, useBlock(blockName("rehook")));
        hook.HookKeyboard(0x7B); // F12
        QVERIFY(hook.hookInstalled());
        auto f10 = std::make_unique<HeldKey>(display, QStringList{QStringLiteral("F10")});
        hook.HookKeyboard(0x79); // F10
        QVERIFY(hook.hookInstalled());
        QCOMPARE(hook.block().keyCode(), 0x79);
        QTRY_VERIFY_WITH_TIMEOUT(hook.pressed(), 5000);
        // A key already down when the hook starts counts as held from the start.
        hook.HookKeyboard(0x79);
        QVERIFY(hook.hookInstalled());
        QVERIFY(hook.pressed());
        QVERIFY(xdotool(display, {QStringLiteral("keyup"), QStringLiteral("F10")}));
        QTRY_VERIFY_WITH_TIMEOUT(!hook.pressed(), 5000);
        f10.reset();

        // The old key is no longer watched: F12 stays down while F10 goes up.
        {
            HeldKey both(display, {QStringLiteral("F12"), QStringLiteral("F10")});
            QTRY_VERIFY_WITH_TIMEOUT(hook.pressed(), 5000);
            QVERIFY(xdotool(display, {QStringLiteral("keyup"), QStringLiteral("F10")}));
            QTRY_VERIFY_WITH_TIMEOUT(!hook.pressed(), 5000);
            QVERIFY(xdotool(display, {QStringLiteral("keyup"), QStringLiteral("F12")}));
        }

        // Taken off while the key is down: the byte goes back to zero and stays there.
        f10 = std::make_unique<HeldKey>(display, QStringList{QStringLiteral("F10")});
        QTRY_VERIFY_WITH_TIMEOUT(hook.pressed(), 5000);
        hook.UnhookKeyboard();
        QVERIFY(!hook.hookInstalled());
        QVERIFY(!hook.pressed());
        f10.reset();
        hook.ReleaseBlock();
    }

    void x11ServerGoingAwayEndsTheWatchingOnly() {
        if (qEnvironmentVariable("KORVEL_TEST_DISPLAY").isEmpty())
            QSKIP("no test X server (KORVEL_TEST_DISPLAY)");
        // An X server of this test's own, to take away while the key is held.
        QProcess xvfb;
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset")});
        QVERIFY(xvfb.waitForStarted(10000));
        QVERIFY(QTest::qWaitFor([&] { return xvfb.canReadLine(); }, 10000));
        const QString display = QLatin1Char(':') + QString::fromLatin1(xvfb.readLine()).trimmed();
        qputenv("DISPLAY", display.toUtf8());
        KeyboardHook hook({}, KeyboardHook::kLibraryName, useBlock(blockName("xgone")));
        hook.HookKeyboard(0x7B);
        QVERIFY(hook.hookInstalled());
        {
            HeldKey f12(display, {QStringLiteral("F12")});
            QTRY_VERIFY_WITH_TIMEOUT(hook.pressed(), 5000);
            xvfb.terminate();
            QVERIFY(xvfb.waitForFinished(10000));
            // The program that loaded the library lives on; the key reads released.
            QTRY_VERIFY_WITH_TIMEOUT(!hook.pressed(), 5000);
        }
        hook.UnhookKeyboard();
        QVERIFY(!hook.hookInstalled());
        hook.ReleaseBlock();
    }

    void portalShortcutSetsAndClearsTheByte() {
        const QString bus = qEnvironmentVariable("KORVEL_TEST_DBUS");
        if (bus.isEmpty()) QSKIP("no private session bus (KORVEL_TEST_DBUS)");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.toUtf8());
        // A Wayland session: no X server to ask.
        qputenv("WAYLAND_DISPLAY", "wayland-korvel-test");
        FakePortal portal;
        QVERIFY(portal.start(bus, QStringLiteral("accept")));
        KeyboardHook hook({}, KeyboardHook::kLibraryName, useBlock(blockName("portal")));
        hook.HookKeyboard(0x7B); // F12
        QVERIFY(hook.hookInstalled());
        QVERIFY(portal.waitFor(QStringLiteral("bound push-to-talk-F12 F12")));
        QVERIFY(!hook.pressed());

        QVERIFY(portal.send(QStringLiteral("press")));
        QTRY_VERIFY_WITH_TIMEOUT(hook.pressed(), 5000);
        QVERIFY(portal.send(QStringLiteral("release")));
        QTRY_VERIFY_WITH_TIMEOUT(!hook.pressed(), 5000);
        // Another application's shortcut is not ours; ours still works after it.
        QVERIFY(portal.send(QStringLiteral("press-other")));
        QVERIFY(portal.send(QStringLiteral("press")));
        QTRY_VERIFY_WITH_TIMEOUT(hook.pressed(), 5000);

        // Taken off while held: the byte clears and the session is closed.
        hook.UnhookKeyboard();
        QVERIFY(!hook.hookInstalled());
        QVERIFY(!hook.pressed());
        QVERIFY(portal.waitFor(QStringLiteral("closed")));
        hook.ReleaseBlock();
    }

    void portalGoingAwayReleasesTheKey() {
        const QString bus = qEnvironmentVariable("KORVEL_TEST_DBUS");
        if (bus.isEmpty()) QSKIP("no private session bus (KORVEL_TEST_DBUS)");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.toUtf8());
        qputenv("WAYLAND_DISPLAY", "wayland-korvel-test");
        FakePortal portal;
        QVERIFY(portal.start(bus, QStringLiteral("accept")));
        KeyboardHook hook({}, KeyboardHook::kLibraryName, useBlock(blockName("gone")));
        hook.HookKeyboard(0x20); // SPACE
        QVERIFY(portal.waitFor(QStringLiteral("bound push-to-talk-space space")));
        QVERIFY(portal.send(QStringLiteral("press")));
        QTRY_VERIFY_WITH_TIMEOUT(hook.pressed(), 5000);
        // The portal ends while the key is held: no Deactivated will ever come.
        portal.kill();
        QTRY_VERIFY_WITH_TIMEOUT(!hook.pressed(), 5000);
        hook.UnhookKeyboard();
        QVERIFY(!hook.hookInstalled());
        hook.ReleaseBlock();
    }

    void refusedPortalLeavesTheKeyReleased_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("settled");
        QTest::newRow("binding refused") << "refuse-bind"
                                         << "closed";
        QTest::newRow("session refused") << "refuse-session"
                                         << "refused";
    }

    void refusedPortalLeavesTheKeyReleased() {
        const QString bus = qEnvironmentVariable("KORVEL_TEST_DBUS");
        if (bus.isEmpty()) QSKIP("no private session bus (KORVEL_TEST_DBUS)");
        QFETCH(QString, mode);
        QFETCH(QString, settled);
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.toUtf8());
        qputenv("WAYLAND_DISPLAY", "wayland-korvel-test");
        FakePortal portal;
        QVERIFY(portal.start(bus, mode));
        KeyboardHook hook({}, KeyboardHook::kLibraryName, useBlock(blockName("refused")));
        hook.HookKeyboard(0x7B);
        // The portal answers later; by then the refusal has ended the watching.
        QVERIFY(portal.waitFor(settled));
        // The portal signals the shortcut anyway: nobody listens any more.
        QVERIFY(portal.send(QStringLiteral("press")));
        QVERIFY(!hook.pressed());
        hook.UnhookKeyboard();
        QVERIFY(!hook.pressed());
        hook.ReleaseBlock();
    }

    void nothingToHookWith_data() {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("block");
        QTest::addColumn<bool>("blockMade");
        QTest::newRow("no library") << "libKorvelC-not-there.so" << QString::fromLatin1(blockName("nolib"))
                                    << true;
        QTest::newRow("no entry point") << "libm.so.6" << QString::fromLatin1(blockName("noentry")) << true;
        QTest::newRow("no block") << KeyboardHook::kLibraryName << "/no/such/block" << false;
    }

    void nothingToHookWith() {
        QFETCH(QString, library);
        QFETCH(QString, block);
        QFETCH(bool, blockMade);
        const QString display = qEnvironmentVariable("KORVEL_TEST_DISPLAY");
        if (!display.isEmpty()) qputenv("DISPLAY", display.toUtf8());
        KeyboardHook hook({}, library.toStdString(), useBlock(block.toLatin1()));
        hook.HookKeyboard(0x7B);
        QVERIFY(!hook.hookInstalled());
        QCOMPARE(hook.block().exists(), blockMade);
        QVERIFY(!hook.pressed());
        // Nothing is retried or reported on the next call either.
        hook.HookKeyboard(0x7A);
        QVERIFY(!hook.hookInstalled());
        QCOMPARE(hook.block().keyCode(), blockMade ? 0x7A : 0);
        hook.UnhookKeyboard();
        hook.ReleaseBlock();
        QVERIFY(!hook.block().exists());
    }
};

QTEST_GUILESS_MAIN(TestHook)
#include "tst_hook.moc"

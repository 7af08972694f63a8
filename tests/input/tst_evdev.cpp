// The kernel-device backend, fed through FIFOs that stand in for /dev/input/event* files: key
// and button reports, devices that come and go, records split or garbled, and the choice of
// backend from the setting, the environment and the session.

#include "PushToTalkRig.h"
#include "input/DirectInput.h"
#include "input/EvdevBackend.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// The writing end of a FIFO device; opens once the backend reads it.
class FakeDevice {
public:
    FakeDevice(const QString& folder, const QString& name) : path_(folder + QLatin1Char('/') + name) {}
    ~FakeDevice() { close(); }

    bool create() { return ::mkfifo(QFile::encodeName(path_).constData(), 0600) == 0; }
    // Waits (bounded) for the backend to open the reading end.
    bool connect() {
        return QTest::qWaitFor(
            [this] {
                fd_ = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                return fd_ >= 0;
            },
            5000);
    }
    void write(const void* bytes, size_t size) { QCOMPARE(::write(fd_, bytes, size), ssize_t(size)); }
    void record(uint16_t type, uint16_t code, int32_t value) {
        input_event e{};
        e.type = type;
        e.code = code;
        e.value = value;
        write(&e, sizeof e);
    }
    void key(uint16_t code, int32_t value) {
        record(EV_KEY, code, value);
        record(EV_SYN, SYN_REPORT, 0);
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    void remove() {
        close();
        ::unlink(QFile::encodeName(path_).constData());
    }

private:
    QString path_;
    int fd_ = -1;
};

} // namespace

class TestEvdev : public QObject {
    Q_OBJECT
private slots:
    void keysAndButtons();
    void deviceAppearsLater();
    void deviceVanishesMidPress();
    void garbageAndSplitRecords();
    void permissionDenied();
    void pushToTalkThroughDevices();
    void missingFolderIsReported();
    void backendChoice_data();
    void backendChoice();
};

void TestEvdev::keysAndButtons() {
    QTemporaryDir dir;
    FakeDevice kbd(dir.path(), QStringLiteral("event0"));
    QVERIFY(kbd.create());
    EvdevBackend b(dir.path());
    QCOMPARE(b.Open(), RawInputBackend::OpenResult::Ok);
    QCOMPARE(b.deviceCount(), 1);
    QVERIFY(kbd.connect());

    kbd.key(KEY_LEFTCTRL, 1);
    kbd.key(KEY_F, 1);
    QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kF), uint8_t(0x80), 5000);
    QCOMPARE(keyOf(b, kLControl), uint8_t(0x80));
    // Autorepeat keeps the key down.
    kbd.key(KEY_F, 2);
    kbd.key(KEY_LEFTCTRL, 0);
    QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kLControl), uint8_t(0), 5000);
    QCOMPARE(keyOf(b, kF), uint8_t(0x80));

    // The back side button is MOUSE4; a joystick's trigger is neither key nor mouse button.
    kbd.key(BTN_SIDE, 1);
    kbd.key(BTN_TRIGGER, 1);
    QTRY_COMPARE_WITH_TIMEOUT(buttonOf(b, 4), uint8_t(0x80), 5000);
    MouseState m{};
    b.ReadMouse(m);
    QCOMPARE(heldCount(m), 1);
    kbd.key(BTN_SIDE, 0);
    kbd.key(KEY_F, 0);
    QTRY_COMPARE_WITH_TIMEOUT(buttonOf(b, 4), uint8_t(0), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kF), uint8_t(0), 5000);
}

void TestEvdev::deviceAppearsLater() {
    QTemporaryDir dir;
    EvdevBackend b(dir.path());
    QCOMPARE(b.Open(), RawInputBackend::OpenResult::Ok);
    QCOMPARE(b.deviceCount(), 0);

    // Only event* files are devices.
    FakeDevice other(dir.path(), QStringLiteral("mouse0"));
    QVERIFY(other.create());
    FakeDevice mouse(dir.path(), QStringLiteral("event7"));
    QVERIFY(mouse.create());
    QVERIFY(mouse.connect());
    QCOMPARE(b.deviceCount(), 1);
    mouse.key(BTN_EXTRA, 1);
    QTRY_COMPARE_WITH_TIMEOUT(buttonOf(b, 5), uint8_t(0x80), 5000);
}

void TestEvdev::deviceVanishesMidPress() {
    QTemporaryDir dir;
    FakeDevice first(dir.path(), QStringLiteral("event0"));
    FakeDevice second(dir.path(), QStringLiteral("event1"));
    QVERIFY(first.create());
    QVERIFY(second.create());
    EvdevBackend b(dir.path());
    QCOMPARE(b.Open(), RawInputBackend::OpenResult::Ok);
    QVERIFY(first.connect());
    QVERIFY(second.connect());

    first.key(KEY_F, 1);
    first.key(BTN_LEFT, 1);
    second.key(KEY_LEFTCTRL, 1);
    QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kLControl), uint8_t(0x80), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kF), uint8_t(0x80), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(buttonOf(b, 1), uint8_t(0x80), 5000);

    // Unplugged while held: what it held is released, the other device's keys stay.
    first.remove();
    QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kF), uint8_t(0), 5000);
    QCOMPARE(buttonOf(b, 1), uint8_t(0));
    QCOMPARE(keyOf(b, kLControl), uint8_t(0x80));
    QTRY_COMPARE_WITH_TIMEOUT(b.deviceCount(), 1, 5000);

    // The same key held on two devices stays down until both let go.
    FakeDevice third(dir.path(), QStringLiteral("event2"));
    QVERIFY(third.create());
    QVERIFY(third.connect());
    third.key(KEY_LEFTCTRL, 1);
    second.key(KEY_LEFTCTRL, 0);
    b.Refresh();
    QCOMPARE(keyOf(b, kLControl), uint8_t(0x80));
    third.close(); // the writer goes away: end of the stream
    QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kLControl), uint8_t(0), 5000);
}

void TestEvdev::garbageAndSplitRecords() {
    QTemporaryDir dir;
    FakeDevice dev(dir.path(), QStringLiteral("event0"));
    QVERIFY(dev.create());
    EvdevBackend b(dir.path());
    QCOMPARE(b.Open(), RawInputBackend::OpenResult::Ok);
    QVERIFY(dev.connect());

    // Whole records of nonsense: codes beyond every table, values no key report has, types
    // that carry no keys. More of them than one turn of the loop reads.
    for (int i = 0; i < 400; ++i) { // 2000 records: within the pipe, beyond one turn
        dev.record(EV_KEY, static_cast<uint16_t>(0xFFFF - i), 1);
        dev.record(EV_KEY, KEY_A, -7);
        dev.record(EV_KEY, KEY_A, 1234567);
        dev.record(EV_REL, KEY_A, 1);
        dev.record(static_cast<uint16_t>(0xBEEF), KEY_A, 1);
    }
    // A press split over two writes still counts, once whole.
    input_event press{};
    press.type = EV_KEY;
    press.code = KEY_F;
    press.value = 1;
    const auto* bytes = reinterpret_cast<const char*>(&press);
    dev.write(bytes, 10);
    b.Refresh(); // the half record is read on its own
    QCOMPARE(keyOf(b, kF), uint8_t(0));
    dev.write(bytes + 10, sizeof press - 10);
    QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kF), uint8_t(0x80), 5000);
    KeyboardState k{};
    b.ReadKeyboard(k);
    QCOMPARE(heldCount(k), 1);

    // A short record and the end of the stream: the device is gone, its key released.
    dev.write("\x01\x02\x03", 3);
    dev.close();
    QTRY_COMPARE_WITH_TIMEOUT(b.deviceCount(), 0, 5000);
    QCOMPARE(keyOf(b, kF), uint8_t(0));
}

// What a user outside the `input` group meets: devices that may not be read. Root may read
// everything, so as root the check runs in a child that has become nobody.
void TestEvdev::permissionDenied() {
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther));
    FakeDevice dev(dir.path(), QStringLiteral("event0"));
    QVERIFY(dev.create()); // mode 0600: its owner's alone

    const auto check = [&dir]() -> QString {
        if (EvdevBackend::readable(dir.path())) return QStringLiteral("readable");
        EvdevBackend b(dir.path());
        if (b.Open() != RawInputBackend::OpenResult::PermissionDenied) return QStringLiteral("not refused");
        DirectInput::Config config;
        config.backend = DirectInput::Backend::Evdev;
        config.deviceFolder = dir.path();
        QStringList shown;
        DirectInput input([&](const QString& text) { shown << text; });
        input.SetUpDirectInput(config);
        input.AcquireDevices();
        input.AcquireDevices();
        if (input.gDirectInput) return QStringLiteral("still in use");
        // One message naming the fix, then the program's own, once.
        if (shown.size() != 2 || !shown[0].contains(QLatin1String("\"input\" group")) ||
            !shown[0].contains(QLatin1String("log in again")) ||
            shown[1] != QLatin1String("Unable to establish DirectInput."))
            return shown.join(QLatin1Char('|'));
        return {};
    };
    if (::geteuid() != 0) {
        QCOMPARE(check(), QString());
        return;
    }
    const uid_t nobody = 65534;
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const bool dropped = ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
        ::_exit(dropped && check().isEmpty() ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

void TestEvdev::pushToTalkThroughDevices() {
    QTemporaryDir dir;
    FakeDevice dev(dir.path(), QStringLiteral("event0"));
    QVERIFY(dev.create());
    qputenv("KORVEL_INPUT", "evdev");
    qputenv("KORVEL_INPUT_DIR", dir.path().toUtf8());
    QStringList shown;
    DirectInput input([&](const QString& text) { shown << text; });
    input.SetUpDirectInput(
        DirectInput::configFromEnvironment(QStringLiteral("none"), QStringLiteral("offscreen")));
    qunsetenv("KORVEL_INPUT");
    qunsetenv("KORVEL_INPUT_DIR");
    QCOMPARE(input.backend(), DirectInput::Backend::Evdev);
    // Before the first activation every key reads as released.
    QVERIFY(!input.Available());
    input.AcquireDevices();
    QVERIFY(input.Available());
    QVERIFY(shown.isEmpty());
    QVERIFY(dev.connect());

    PushToTalkRig rig(input);
    rig.options.gKey1 = kLControl;
    rig.options.gKey2 = kF;
    auto block = [&] { return rig.block(); };

    // One key of the pair is not enough.
    dev.key(KEY_LEFTCTRL, 1);
    QTRY_COMPARE_WITH_TIMEOUT(keyOf(*input.device(), kLControl), uint8_t(0x80), 5000);
    QVERIFY(!block().contains(QLatin1String("V65")));
    dev.key(KEY_F, 1);
    QTRY_COMPARE_WITH_TIMEOUT(keyOf(*input.device(), kF), uint8_t(0x80), 5000);
    QVERIFY(block().contains(QLatin1String("V65")));
    QVERIFY(rig.state.gPttTalking);
    dev.key(KEY_F, 0);
    QTRY_COMPARE_WITH_TIMEOUT(keyOf(*input.device(), kF), uint8_t(0), 5000);
    // The release block and 18 more still carry voice; the 20th closes the talk.
    for (int i = 0; i < 19; ++i)
        QVERIFY2(block().contains(QLatin1String("V65")), qPrintable(QString::number(i)));
    const QString last = block();
    QVERIFY(!last.contains(QLatin1String("V65")));
    QVERIFY(!rig.state.gPttTalking);
    QVERIFY(!block().contains(QLatin1String("V65")));
}

void TestEvdev::missingFolderIsReported() {
    QTemporaryDir dir;
    const QString gone = dir.filePath(QStringLiteral("no-such-folder"));
    DirectInput::Config config;
    config.backend = DirectInput::Backend::Evdev;
    config.deviceFolder = gone;
    QStringList shown;
    DirectInput input([&](const QString& text) { shown << text; });
    input.SetUpDirectInput(config);
    QVERIFY(input.gDirectInput);
    input.AcquireDevices();
    QVERIFY(!input.gDirectInput);
    QVERIFY(!input.Available());
    QCOMPARE(shown, QStringList{QStringLiteral("Unable to establish DirectInput.")});
    KeyboardState k{};
    k.fill(1);
    QVERIFY(!input.ReadKeyboard(k));
}

void TestEvdev::backendChoice_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("forced"); // KORVEL_INPUT
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("session"); // XDG_SESSION_TYPE
    QTest::addColumn<bool>("devicesReadable");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("x11 desktop") << ""
                                 << ""
                                 << "xcb"
                                 << "x11" << true << "xinput2";
    QTest::newRow("stored auto") << "Auto"
                                 << ""
                                 << "xcb"
                                 << "x11" << false << "xinput2";
    QTest::newRow("wayland, devices readable") << ""
                                               << ""
                                               << "wayland"
                                               << "wayland" << true << "evdev";
    QTest::newRow("wayland, devices closed") << ""
                                             << ""
                                             << "wayland"
                                             << "wayland" << false << "none";
    QTest::newRow("x client on a wayland desktop") << ""
                                                   << ""
                                                   << "xcb"
                                                   << "wayland" << true << "evdev";
    QTest::newRow("no desktop") << ""
                                << ""
                                << "offscreen"
                                << "" << true << "none";
    QTest::newRow("no desktop, run from a wayland one") << ""
                                                        << ""
                                                        << "offscreen"
                                                        << "wayland" << true << "none";
    QTest::newRow("no desktop, forced") << ""
                                        << "evdev"
                                        << "offscreen"
                                        << "" << false << "evdev";
    QTest::newRow("stored none") << "none"
                                 << ""
                                 << "xcb"
                                 << "x11" << true << "none";
    QTest::newRow("stored evdev") << "evdev"
                                  << ""
                                  << "xcb"
                                  << "x11" << false << "evdev";
    QTest::newRow("environment over stored") << "evdev"
                                             << "xinput2"
                                             << "wayland"
                                             << "wayland" << true << "xinput2";
    QTest::newRow("unknown word is auto") << "joystick"
                                          << ""
                                          << "xcb"
                                          << "x11" << true << "xinput2";
}

void TestEvdev::backendChoice() {
    QFETCH(QString, stored);
    QFETCH(QString, forced);
    QFETCH(QString, platform);
    QFETCH(QString, session);
    QFETCH(bool, devicesReadable);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    FakeDevice dev(dir.path(), QStringLiteral("event0"));
    if (devicesReadable) QVERIFY(dev.create());
    qputenv("KORVEL_INPUT", forced.toUtf8());
    qputenv("KORVEL_INPUT_DIR", dir.path().toUtf8());
    qputenv("XDG_SESSION_TYPE", session.toUtf8());
    qunsetenv("WAYLAND_DISPLAY");
    DirectInput input;
    input.SetUpDirectInput(DirectInput::configFromEnvironment(stored, platform));
    qunsetenv("KORVEL_INPUT");
    qunsetenv("KORVEL_INPUT_DIR");
    qunsetenv("XDG_SESSION_TYPE");
    QCOMPARE(QString::fromLatin1(DirectInput::backendName(input.backend())), chosen);
    QCOMPARE(input.gDirectInput, chosen != QLatin1String("none"));
    // Choosing opens nothing: every key reads as released until the window is activated.
    QVERIFY(!input.Available());
}

QTEST_GUILESS_MAIN(TestEvdev)
#include "tst_evdev.moc"

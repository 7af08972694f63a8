// The desktop program's raw input: chosen as the main window is made, opened at its first
// activation, read by push to talk and by the Options dialog's hotkey box; and when it cannot
// be opened, said once, with the program going on without it. The kernel-device backend is fed
// through FIFOs standing in for /dev/input.

#include "app/DesktopApp.h"
#include "common/GuiHelpers.h"
#include "common/ProgramFixtures.h"
#include "common/TestPorts.h"
#include "forms/UMain.h"
#include "forms/UOptions.h"
#include "input/EvdevBackend.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvel;
using namespace korvel::test;

class TestDesktopInput : public QObject {
    Q_OBJECT
    QTemporaryDir config_, runtime_;

    // Presses the key in the Options dialog's hotkey box; returns what the box shows.
    static QString pressInHotkeyBox(DesktopApp& app, Qt::Key key, const QString& text) {
        auto* dialog = app.mainWindow()->findChild<TFOptions*>();
        auto* box = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("EDIHotKey")) : nullptr;
        if (!box) return QStringLiteral("<no hotkey box>");
        QTest::sendKeyEvent(QTest::KeyAction::Press, box, key, text, Qt::NoModifier);
        return box->text();
    }

private slots:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }
    void cleanup() {
        qunsetenv("KORVEL_INPUT");
        qunsetenv("KORVEL_INPUT_DIR");
    }

    void devicesOpenAtActivation() {
        QTemporaryDir devices;
        const QByteArray fifo = QFile::encodeName(devices.filePath(QStringLiteral("event0")));
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
        qputenv("KORVEL_INPUT", "evdev");
        qputenv("KORVEL_INPUT_DIR", devices.path().toUtf8());
        DesktopApp app(switches(freePortPlan()));
        app.CreateForms();
        QCOMPARE(app.input().backend(), DirectInput::Backend::Evdev);
        QVERIFY(!app.input().Available());
        QVERIFY(app.StartUp());
        QTRY_VERIFY_WITH_TIMEOUT(app.input().Available(), 5000);
        QVERIFY(app.commandWindowAvailable());

        int fd = -1;
        QVERIFY(QTest::qWaitFor([&] { return (fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK)) >= 0; },
                                5000));
        writeKey(fd, KEY_LEFTCTRL, 1);
        writeKey(fd, KEY_F, 1);
        // The box reads the devices, not the key event: both held keys, by scan code.
        QCOMPARE(pressInHotkeyBox(app, Qt::Key_F, QStringLiteral("f")), QStringLiteral("LCONTROL F "));
        QCOMPARE(app.options().gKey1, 0x1D);
        QCOMPARE(app.options().gKey2, 0x21);
        writeKey(fd, BTN_SIDE, 1);
        QCOMPARE(pressInHotkeyBox(app, Qt::Key_F, QStringLiteral("f")), QStringLiteral("MOUSE4"));
        QCOMPARE(app.options().gMouse, 4);
        ::close(fd);
        app.mainWindow()->close();
    }

    void unavailableDevicesAreSaidOnce() {
        QTemporaryDir devices;
        qputenv("KORVEL_INPUT", "evdev");
        qputenv("KORVEL_INPUT_DIR", devices.filePath(QStringLiteral("gone")).toUtf8());
        DesktopApp app(switches(freePortPlan()));
        app.CreateForms();
        QVERIFY(app.input().gDirectInput);
        auto text = answerMessage();
        QVERIFY(app.StartUp());
        QTRY_COMPARE_WITH_TIMEOUT(*text, QStringLiteral("Unable to establish DirectInput."), 10000);
        QVERIFY(!app.input().gDirectInput);
        QVERIFY(!app.commandWindowAvailable());
        // Later activations say nothing more.
        auto again = answerMessage();
        app.mainWindow()->hide();
        QTRY_VERIFY_WITH_TIMEOUT(!app.mainWindow()->isActiveWindow(), 5000);
        app.mainWindow()->show();
        app.mainWindow()->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(app.mainWindow()->isActiveWindow(), 5000);
        QVERIFY(again->isEmpty());
        // The hotkey box records the key event itself.
        QCOMPARE(pressInHotkeyBox(app, Qt::Key_F5, QString()), QStringLiteral("F5"));
        QCOMPARE(app.options().gKey, 0x74);
        app.mainWindow()->close();
    }

    void noDesktopNoSource() {
        DesktopApp app(switches(freePortPlan()));
        app.CreateForms();
        auto text = answerMessage();
        QVERIFY(app.StartUp());
        QCOMPARE(app.input().backend(), DirectInput::Backend::None);
        QVERIFY(!app.input().gDirectInput);
        QVERIFY(!app.commandWindowAvailable());
        QTRY_VERIFY_WITH_TIMEOUT(app.mainWindow()->isActiveWindow(), 5000);
        QVERIFY(text->isEmpty());
        app.mainWindow()->close();
    }
};

QTEST_MAIN(TestDesktopInput)
#include "tst_desktop_input.moc"

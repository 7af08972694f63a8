// The Options dialog's hotkey box with the real capture. Under a real X server (Xvfb, named by
// KORVEL_TEST_DISPLAY) keys and buttons pressed through XTest reach both the dialog and the
// raw state: Left Ctrl then F records the two scan codes, Tab is recorded instead of moving
// the focus, a click into the box records MOUSE1, and OK stores what was recorded. Without the
// raw state, the key event itself gives the virtual-key code and its modifiers.

#include "app/HotkeyCapture.h"
#include "common/FakeInput.h"
#include "forms/UOptions.h"
#include "input/DirectInput.h"
#include "settings/FormSettings.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace korvel;

class TestHotkeyCapture : public QObject {
    Q_OBJECT

    QTemporaryDir config_;
    Options options_;
    NullOptionsServices services_;
    NullOptionsActions actions_;

    static QVariant stored(const QString& key) {
        QSettings s(FormSettings::defaultFilePath(), QSettings::IniFormat);
        return s.value(QStringLiteral("FOptions/") + key);
    }

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }

    void withoutRawState_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("vk");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("text");
        QTest::newRow("ctrl+alt+F5") << int(Qt::Key_F5) << int(Qt::ControlModifier | Qt::AltModifier) << ""
                                     << 0x74 << 6 << "CTRL+ALT+F5";
        QTest::newRow("letter") << int(Qt::Key_F) << 0 << "f" << 0x46 << 0 << "F";
        QTest::newRow("shift alone") << int(Qt::Key_Shift) << 0 << "" << 0x10 << 1 << "SHIFT";
        QTest::newRow("ctrl with shift held")
            << int(Qt::Key_Control) << int(Qt::ShiftModifier) << "" << 0x11 << 5 << "SHIFT+CTRL";
        QTest::newRow("keypad 1 reads a")
            << int(Qt::Key_1) << int(Qt::KeypadModifier) << "1" << 0x61 << 0 << "a";
        QTest::newRow("keypad 2 shows what it types")
            << int(Qt::Key_2) << int(Qt::KeypadModifier) << "2" << 0x62 << 0 << "2";
        QTest::newRow("tab stays in the box") << int(Qt::Key_Tab) << 0 << "\t" << 0x09 << 0 << "TAB";
        QTest::newRow("symbol key") << int(Qt::Key_Semicolon) << 0 << ";" << 0xBA << 0 << ";";
    }
    void withoutRawState() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        QFETCH(int, vk);
        QFETCH(int, shift);
        QFETCH(QString, text);
        ScriptedInputState held;
        held.setKey(0x21, true); // must not be looked at
        held.setMouseButton(1, true);
        HotkeyCapture capture(held, [] { return false; });
        TFOptions dialog(options_, services_, actions_);
        dialog.setHotkeyCapture(&capture);
        dialog.show();
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("EDIHotKey"));
        QVERIFY(box);
        box->setFocus();
        options_.gKey1 = 0x1D;
        QTest::sendKeyEvent(QTest::KeyAction::Press, box, Qt::Key(key), typed,
                            Qt::KeyboardModifiers(modifiers));
        QCOMPARE(options_.gKey, vk);
        QCOMPARE(options_.gShiftState, shift);
        QCOMPARE(box->text(), text);
        QCOMPARE(options_.EDIHotKey, text);
        // The scan codes stay as they were; a click records nothing.
        QCOMPARE(options_.gKey1, 0x1D);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), text);
        QCOMPARE(options_.gMouse, 0);
    }

    void fromRealKeysAndButtons() {
        const QString display = qEnvironmentVariable("KORVEL_TEST_DISPLAY");
        if (QGuiApplication::platformName() != QLatin1String("xcb") || display.isEmpty())
            QSKIP("needs the test X server (KORVEL_TEST_DISPLAY)");
        test::FakeInput x(display.toStdString());
        QVERIFY(x.connected());

        DirectInput::Config config;
        config.backend = DirectInput::Backend::XInput2;
        config.platform = QStringLiteral("xcb");
        DirectInput input;
        input.SetUpDirectInput(config);
        input.AcquireDevices();
        QVERIFY(input.Available());
        HotkeyCapture capture(input, [&] { return input.gDirectInput; });

        TFOptions dialog(options_, services_, actions_);
        dialog.setHotkeyCapture(&capture);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isActiveWindow(), 5000);
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("EDIHotKey"));
        QVERIFY(box);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());

        // Left Ctrl, then F: both held, recorded by scan code, each name followed by a blank.
        options_.gMouse = 3;
        QVERIFY(x.key("Control_L", true));
        QTRY_COMPARE_WITH_TIMEOUT(box->text(), QStringLiteral("LCONTROL "), 5000);
        QVERIFY(x.key("f", true));
        QTRY_COMPARE_WITH_TIMEOUT(box->text(), QStringLiteral("LCONTROL F "), 5000);
        QCOMPARE(options_.gKey1, 0x1D);
        QCOMPARE(options_.gKey2, 0x21);
        QCOMPARE(options_.gMouse, 0);
        // A third key: only the two lowest scan codes count, whatever the order of pressing.
        QVERIFY(x.key("a", true));
        QTRY_COMPARE_WITH_TIMEOUT(box->text(), QStringLiteral("LCONTROL A "), 5000);
        QCOMPARE(options_.gKey2, 0x1E);
        QVERIFY(x.key("a", false));
        QVERIFY(x.key("f", false));
        QVERIFY(x.key("Control_L", false));

        // Tab is the hotkey, not a move to the next control.
        QVERIFY(x.key("Tab", true));
        QTRY_COMPARE_WITH_TIMEOUT(box->text(), QStringLiteral("TAB "), 5000);
        QVERIFY(x.key("Tab", false));
        QVERIFY(box->hasFocus());
        QCOMPARE(options_.gKey1, 0x0F);
        QCOMPARE(options_.gKey2, 0);

        // Clicking into the box records the left button; the keys stay stored underneath.
        const QPoint centre = box->mapToGlobal(box->rect().center());
        QVERIFY(x.moveTo(centre.x(), centre.y()));
        QVERIFY(x.button(1, true));
        QTRY_COMPARE_WITH_TIMEOUT(box->text(), QStringLiteral("MOUSE1"), 5000);
        QVERIFY(x.button(1, false));
        QCOMPARE(options_.gMouse, 1);
        QCOMPARE(options_.gKey1, 0x0F);

        // The back side button held while a key goes down: the button wins.
        QVERIFY(x.button(8, true));
        QVERIFY(x.key("f", true));
        QTRY_COMPARE_WITH_TIMEOUT(box->text(), QStringLiteral("MOUSE4"), 5000);
        QCOMPARE(options_.gMouse, 4);
        QCOMPARE(options_.gKey1, 0);
        QVERIFY(x.key("f", false));
        QVERIFY(x.button(8, false));

        // Left Ctrl + F once more, then OK: the values as stored.
        QVERIFY(x.key("Control_L", true));
        QVERIFY(x.key("f", true));
        QTRY_COMPARE_WITH_TIMEOUT(box->text(), QStringLiteral("LCONTROL F "), 5000);
        QVERIFY(x.key("f", false));
        QVERIFY(x.key("Control_L", false));
        dialog.accept();
        QCOMPARE(stored(QStringLiteral("gKey1")).toInt(), 0x1D);
        QCOMPARE(stored(QStringLiteral("gKey2")).toInt(), 0x21);
        QCOMPARE(stored(QStringLiteral("gMouse")).toInt(), 0);
        QCOMPARE(stored(QStringLiteral("EDIHotKey/Text")).toString(), QStringLiteral("LCONTROL F "));
    }
};

// The real X server when there is one: the hotkey box then gets real key events.
int main(int argc, char** argv) {
    const QByteArray display = qgetenv("KORVEL_TEST_DISPLAY");
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    TestHotkeyCapture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hotkey_capture.moc"

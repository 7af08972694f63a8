// The X11 backend against a real X server (Xvfb, named by KORVEL_TEST_DISPLAY): keys and
// buttons pressed through XTest from a connection of the test's, with no window of ours anywhere, reach the
// state; what was held before we listened is found; a lost connection reads as released and comes back; and
// push to talk sees press, tail and release.

#include "PushToTalkRig.h"
#include "common/FakeInput.h"
#include "input/DirectInput.h"
#include "input/XInputBackend.h"

#include <QtTest>

using namespace korvel;
using namespace korvel::test;

class TestXInput : public QObject {
    Q_OBJECT
    QString display_;
    std::unique_ptr<FakeInput> x_;

    bool key(const char* name, bool down) { return x_->key(name, down); }
    bool button(int n, bool down) { return x_->button(n, down); }

private slots:
    void initTestCase() {
        display_ = qEnvironmentVariable("KORVEL_TEST_DISPLAY");
        if (display_.isEmpty()) QSKIP("no test X server (KORVEL_TEST_DISPLAY)");
        qputenv("DISPLAY", display_.toUtf8());
    }
    void init() {
        x_ = std::make_unique<FakeInput>(display_.toStdString());
        QVERIFY(x_->connected());
    }
    // Whatever a test left held is let go.
    void cleanup() { x_.reset(); }

    void keysAndButtons_data() {
        QTest::addColumn<int>("xButton");
        QTest::addColumn<int>("mouseButton");
        QTest::newRow("left") << 1 << 1;
        QTest::newRow("right") << 3 << 2;
        QTest::newRow("middle") << 2 << 3;
        QTest::newRow("back") << 8 << 4;
        QTest::newRow("forward") << 9 << 5;
    }
    void keysAndButtons() {
        QFETCH(int, xButton);
        QFETCH(int, mouseButton);
        XInputBackend b(display_);
        QCOMPARE(b.Open(), RawInputBackend::OpenResult::Ok);
        QVERIFY(key("Control_L", true));
        QVERIFY(key("f", true));
        QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kF), uint8_t(0x80), 5000);
        QCOMPARE(keyOf(b, kLControl), uint8_t(0x80));
        QVERIFY(key("Control_L", false));
        QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kLControl), uint8_t(0), 5000);
        QCOMPARE(keyOf(b, kF), uint8_t(0x80));
        QVERIFY(key("f", false));
        QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kF), uint8_t(0), 5000);

        QVERIFY(button(xButton, true));
        QTRY_COMPARE_WITH_TIMEOUT(buttonOf(b, mouseButton), uint8_t(0x80), 5000);
        MouseState m{};
        b.ReadMouse(m);
        QCOMPARE(heldCount(m), 1);
        QVERIFY(button(xButton, false));
        QTRY_COMPARE_WITH_TIMEOUT(buttonOf(b, mouseButton), uint8_t(0), 5000);
    }

    void heldBeforeListening() {
        QVERIFY(key("f", true));
        QVERIFY(button(8, true));
        XInputBackend b(display_);
        QCOMPARE(b.Open(), RawInputBackend::OpenResult::Ok);
        QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kF), uint8_t(0x80), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(buttonOf(b, 4), uint8_t(0x80), 5000);
        QVERIFY(key("f", false));
        QVERIFY(button(8, false));
        QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kF), uint8_t(0), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(buttonOf(b, 4), uint8_t(0), 5000);
    }

    void lostConnection() {
        XInputBackend b(display_);
        QCOMPARE(b.Open(), RawInputBackend::OpenResult::Ok);
        QVERIFY(key("f", true));
        QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kF), uint8_t(0x80), 5000);

        // Without a connection nothing is trusted: the read fails and leaves all released.
        b.breakConnection();
        KeyboardState k{};
        QVERIFY(!b.ReadKeyboard(k));
        QCOMPARE(k[kF], uint8_t(0));
        QVERIFY(key("f", false));
        QVERIFY(key("Control_L", true));

        // Acquiring connects again (not more than once a second) and asks the server what is
        // held: the key released while we were away is up, the one pressed is down.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                b.Acquire();
                return b.connected();
            }(),
            5000);
        QTRY_COMPARE_WITH_TIMEOUT(keyOf(b, kLControl), uint8_t(0x80), 5000);
        QCOMPARE(keyOf(b, kF), uint8_t(0));
    }

    void pushToTalkInTheBackground() {
        qputenv("KORVEL_INPUT", "xinput2");
        DirectInput input;
        input.SetUpDirectInput(DirectInput::configFromEnvironment({}, QStringLiteral("offscreen")));
        qunsetenv("KORVEL_INPUT");
        QCOMPARE(input.backend(), DirectInput::Backend::XInput2);
        input.AcquireDevices();
        QVERIFY(input.Available());

        PushToTalkRig rig(input);
        rig.options.gMouse = 4; // the back side button, over an older key that no longer counts
        rig.options.gKey1 = kF;
        auto block = [&] { return rig.block(); };

        QVERIFY(key("f", true));
        QTRY_COMPARE_WITH_TIMEOUT(keyOf(input, kF), uint8_t(0x80), 5000);
        QVERIFY(!block().contains(QLatin1String("V65")));

        QVERIFY(button(8, true));
        QTRY_COMPARE_WITH_TIMEOUT(buttonOf(input, 4), uint8_t(0x80), 5000);
        const QString first = block();
        QVERIFY2(first.contains(QLatin1String("ATG3/7")) && first.contains(QLatin1String("V65")),
                 qPrintable(first));
        QVERIFY(block().contains(QLatin1String("V65")));

        QVERIFY(button(8, false));
        QTRY_COMPARE_WITH_TIMEOUT(buttonOf(input, 4), uint8_t(0), 5000);
        for (int i = 0; i < 19; ++i)
            QVERIFY2(block().contains(QLatin1String("V65")), qPrintable(QString::number(i)));
        const QString closing = block();
        QVERIFY2(!closing.contains(QLatin1String("V65")) && closing.contains(QLatin1String("RTG3/7")),
                 qPrintable(closing));
        QVERIFY(!rig.state.gPttTalking);
    }

    void noServer() {
        DirectInput::Config config;
        config.backend = DirectInput::Backend::XInput2;
        config.display = QStringLiteral(":97.5"); // no screen 5 on a display that is not there
        QStringList shown;
        DirectInput input([&](const QString& text) { shown << text; });
        input.SetUpDirectInput(config);
        QVERIFY(input.gDirectInput);
        input.AcquireDevices();
        QVERIFY(!input.gDirectInput);
        QCOMPARE(shown, QStringList{QStringLiteral("Unable to establish DirectInput.")});
    }
};

QTEST_GUILESS_MAIN(TestXInput)
#include "tst_xinput.moc"

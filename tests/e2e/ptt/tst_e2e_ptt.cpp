// Push to talk end to end on a real X server (Xvfb, named by KORVEL_TEST_DISPLAY): the desktop
// program, whose microphone is a file of one long tone, joins a korvel-server process where a
// korvel-bot records what it hears. Another window has the focus. Nothing is sent while the
// stored hotkey is up; held through XTest for about a second, the tone is heard for that long
// plus the release tail, as one transmission. And the program on its own opens its input.

#include "app/DesktopApp.h"
#include "audio/WavIo.h"
#include "common/FakeInput.h"
#include "common/GuiHelpers.h"
#include "common/TestPorts.h"
#include "core/ClientRole.h"
#include "e2e/E2eChild.h"
#include "forms/TreeEntry.h"
#include "forms/UMain.h"
#include "settings/FormSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>

using namespace korvel;
using namespace korvel::test;

namespace {

constexpr int kWaitMs = 20000;
constexpr int kRate = 8000;
constexpr int kFrame = kRate / 50; // 20 ms

bool writeTone(const QString& path, double seconds) {
    const int n = static_cast<int>(seconds * kRate);
    QByteArray data(n * 2, '\0');
    for (int i = 0; i < n; ++i)
        qToLittleEndian<int16_t>(static_cast<int16_t>(16000 * std::sin(2 * M_PI * 400 * i / kRate)),
                                 data.data() + 2 * i);
    return WavIo::writeFile(path, WaveFormat::pcm(kRate), data);
}

// 20 ms frames of a recorded slot that carry sound.
int voicedFrames(const QString& path, double* peakOut = nullptr) {
    const auto file = WavIo::readPcmFile(path);
    if (!file) return -1;
    const auto* s = reinterpret_cast<const int16_t*>(file->second.constData());
    const qsizetype count = file->second.size() / 2;
    int voiced = 0;
    double peak = 0;
    for (qsizetype f = 0; f + kFrame <= count; f += kFrame) {
        double sum = 0;
        for (qsizetype i = f; i < f + kFrame; ++i) {
            sum += double(s[i]) * s[i];
            peak = std::max(peak, std::abs(double(s[i])));
        }
        if (std::sqrt(sum / kFrame) > 1000) ++voiced;
    }
    if (peakOut) *peakOut = peak;
    return voiced;
}

} // namespace

class TestE2ePushToTalk : public QObject {
    Q_OBJECT

    Programs programs_;
    QTemporaryDir work_;

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the test X server (KORVEL_TEST_DISPLAY)");
        if (!programs_.find()) QSKIP("KORVEL_SERVER_BIN and KORVEL_BOT_BIN name the programs");
        QVERIFY(work_.isValid());
    }
    void cleanup() {
        if (QTest::currentTestFailed()) qWarning().noquote() << programs_.dump();
        programs_.clear();
    }

    void heldHotkeyIsHeard() {
        programs_.plan = freePortPlan();
        Child* server = programs_.startServer();
        QTRY_VERIFY_WITH_TIMEOUT(server->lines.join(' ').contains("listening"), kWaitMs);
        const QString recordDir = work_.filePath(QStringLiteral("lis"));
        QVERIFY(QDir().mkpath(recordDir));
        Child* lis = programs_.startBot(QStringLiteral("Lis"), QStringLiteral("127.0.0.2"),
                                        {QStringLiteral("--record=") + recordDir});
        QTRY_VERIFY_WITH_TIMEOUT(lis->saw("welcome"), kWaitMs);

        // The desktop program's own settings, runtime folder and sound files; the hotkey F12
        // as the hotkey box would have stored it.
        const QString config = work_.filePath(QStringLiteral("config"));
        const QString runtime = work_.filePath(QStringLiteral("runtime"));
        const QString sound = work_.filePath(QStringLiteral("sound"));
        for (const QString& d : {config, runtime, sound})
            QVERIFY(QDir().mkpath(d));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString tone = work_.filePath(QStringLiteral("tone.wav"));
        QVERIFY(writeTone(tone, 120));
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        qputenv("KORVEL_AUDIO", QStringLiteral("file:%1,capture=%2").arg(sound, tone).toUtf8());
        {
            FormSettings store(QLatin1String(FormSettings::kFOptions));
            store.writeInt(QStringLiteral("gKey1"), 0x58);
            store.writeInt(QStringLiteral("gKey2"), 0);
            store.writeInt(QStringLiteral("gMouse"), 0);
            store.writeBound(QStringLiteral("EDIHotKey.Text"), QStringLiteral("F12 "), QString());
            store.writeBound(QStringLiteral("EIdentity.Text"), QStringLiteral("Desk"),
                             QStringLiteral("Player"));
            store.writeBound(QStringLiteral("CSound.Checked"), false, true);
            store.sync();
        }
        const PortConfig& p = programs_.plan;
        DesktopApp app({QStringLiteral("Korvel"), QStringLiteral("/CTCP=%1").arg(p.TcpPort),
                        QStringLiteral("/CUDP=%1").arg(p.ClientUdpBase),
                        QStringLiteral("/SUDP=%1").arg(p.ServerUdpBase)});
        app.CreateForms();
        QVERIFY(app.StartUp());
        QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));
        app.mainWindow()->activateWindow();
        // The first activation opens the input devices.
        QTRY_VERIFY_WITH_TIMEOUT(app.input().Available(), kWaitMs);
        QCOMPARE(app.input().backend(), DirectInput::Backend::XInput2);
        QCOMPARE(app.options().gKey1, 0x58);

        app.client()->SetBindAddress(QHostAddress(QStringLiteral("127.0.0.3")));
        TreeEntry* entry =
            app.mainWindow()->appendServerEntry(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), {});
        selectOnly(app.mainWindow()->TItems, {entry});
        app.mainWindow()->cmdDoubleClick();
        QTRY_VERIFY_WITH_TIMEOUT(app.client()->state().OwnIndex > 0, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(lis->saw("user_added", named(QStringLiteral("Desk"))), kWaitMs);

        // A game has the focus.
        QWidget game;
        game.resize(200, 200);
        game.show();
        QVERIFY(QTest::qWaitForWindowExposed(&game));
        game.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(game.isActiveWindow(), kWaitMs);
        QVERIFY(!app.mainWindow()->isActiveWindow());

        // A second with the key up: the capture runs, nothing is sent.
        QTest::qWait(1000);
        QVERIFY(!lis->saw("talk_start", named(QStringLiteral("Desk"))));

        FakeInput x(qEnvironmentVariable("KORVEL_TEST_DISPLAY").toStdString());
        QVERIFY(x.connected());
        QElapsedTimer held;
        QVERIFY(x.key("F12", true));
        held.start();
        QTRY_VERIFY_WITH_TIMEOUT(lis->saw("talk_start", named(QStringLiteral("Desk"))), kWaitMs);
        QTest::qWait(static_cast<int>(std::max<qint64>(0, 1000 - held.elapsed())));
        QVERIFY(x.key("F12", false));
        const double heldSeconds = held.elapsed() / 1000.0;

        QTRY_VERIFY_WITH_TIMEOUT(lis->saw("talk_stop", named(QStringLiteral("Desk"))), kWaitMs);
        const int stoppedAt = lis->lastIndex(QStringLiteral("talk_stop"), named(QStringLiteral("Desk")));
        QTRY_VERIFY_WITH_TIMEOUT(
            lis->lastIndex(QStringLiteral("played"),
                           [](const QJsonObject& e) { return e.value("slot").toInt() == 1; }) > stoppedAt,
            kWaitMs);
        // And a second with the key up again: still one transmission.
        QTest::qWait(1000);
        QCOMPARE(lis->count(QStringLiteral("talk_start"), named(QStringLiteral("Desk"))), 1);

        lis->process.terminate();
        QTRY_VERIFY_WITH_TIMEOUT(lis->finished(), kWaitMs);
        double peak2 = 0, peak3 = 0;
        const int voiced = voicedFrames(QDir(recordDir).filePath(QStringLiteral("slot1.wav")));
        voicedFrames(QDir(recordDir).filePath(QStringLiteral("slot2.wav")), &peak2);
        voicedFrames(QDir(recordDir).filePath(QStringLiteral("slot3.wav")), &peak3);
        const double heard = voiced * 0.02;
        qInfo("held %.2f s, heard %.2f s", heldSeconds, heard);
        // The hold, then the release tail of 20 capture blocks (0.8 s of the lowest level),
        // give or take the blocks a busy machine delivers late.
        QVERIFY2(heard >= heldSeconds + 0.4 && heard <= heldSeconds + 1.4,
                 qPrintable(QStringLiteral("held %1 s, heard %2 s").arg(heldSeconds).arg(heard)));
        QCOMPARE(peak2, 0.0);
        QCOMPARE(peak3, 0.0);

        app.mainWindow()->close();
    }

    // The program itself on an X server without a window manager: nobody else activates its
    // window, yet the input devices open (they open at the first activation).
    void programOpensItsInput() {
        QTemporaryDir home;
        for (const char* d : {"config", "runtime", "sound"})
            QVERIFY(QDir(home.path()).mkpath(QLatin1String(d)));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const PortConfig plan = freePortPlan();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("KORVEL_AUDIO"),
                   QStringLiteral("file:") + home.filePath(QStringLiteral("sound")));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korvel.input=true"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(KORVEL_PROGRAM), {QStringLiteral("/CTCP=%1").arg(plan.TcpPort),
                                                       QStringLiteral("/CUDP=%1").arg(plan.ClientUdpBase),
                                                       QStringLiteral("/SUDP=%1").arg(plan.ServerUdpBase)});
        QVERIFY(program.waitForStarted());
        QByteArray said;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         said += program.readAll();
                         return said.contains("input source opened");
                     },
                     kWaitMs),
                 said.constData());
        QVERIFY(said.contains("input source xinput2"));
        QVERIFY(!said.contains("cannot be opened"));
        program.terminate();
        QVERIFY(program.waitForFinished(kWaitMs));
    }
};

// The real X server: the keys come through it.
int main(int argc, char** argv) {
    const QByteArray display = qgetenv("KORVEL_TEST_DISPLAY");
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    qputenv("KORVEL_NO_SHELL", "1");
    QApplication app(argc, argv);
    TestE2ePushToTalk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_ptt.moc"

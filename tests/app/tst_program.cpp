// Start-up and shut-down of the whole program: the single-copy rule, the switches, the
// start-up options, the font.

#include "app/DesktopApp.h"
#include "audio/AudioChains.h"
#include "common/GuiHelpers.h"
#include "common/TestPorts.h"
#include "core/ServerTestClient.h"
#include "forms/MainWindowStore.h"
#include "forms/TreeEntry.h"
#include "forms/UMain.h"
#include "platform/SingleInstance.h"
#include "settings/FormSettings.h"
#include "voice/ClientVoice.h"

#include <QEventLoop>
#include <QFontDatabase>
#include <QMenuBar>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <csignal>
#include <unistd.h>

using namespace korvel;
using namespace korvel::test;

class TestProgram : public QObject {
    Q_OBJECT

    // Each program instance gets its own settings and runtime folders.
    struct Home {
        // Both folders are removed when the Home goes out of scope, so settings written by one
        // test never reach the next.
        QTemporaryDir config, runtime;
        // Points this process's settings and runtime folders at the Home's; a DesktopApp built
        // afterwards in this process, and any check made here, read them.
        void enter() const {
            qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
            qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        }
        // The environment for a child program: the same two folders, the offscreen platform so no
        // display is needed, and leak reports off, since a sanitizer build would otherwise change
        // the exit code the tests compare.
        QProcessEnvironment env() const {
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
            e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            e.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
            return e;
        }
        // `initial` is the box's own default: a value equal to it is stored as no value.
        void setOption(const char* path, bool on, bool initial = false) const {
            // Also leaves this process pointed at the Home, which serverOnStartup and the others
            // rely on when they build a DesktopApp without calling enter().
            enter();
            FormSettings store(QLatin1String(FormSettings::kFOptions));
            store.writeBound(QLatin1String(path), on, initial);
            // Written to disk before any program starts, so the child or the next DesktopApp reads
            // the option.
            store.sync();
        }
    };

    static QStringList switches(const PortConfig& p) {
        // The first item stands for the program name; children are given mid(1). With TcpPort
        // 40000 the control switch reads /CTCP=40000.
        return {QStringLiteral("Korvel"), QStringLiteral("/CTCP=%1").arg(p.TcpPort),
                QStringLiteral("/CUDP=%1").arg(p.ClientUdpBase),
                QStringLiteral("/SUDP=%1").arg(p.ServerUdpBase)};
    }

    static bool portAnswers(quint16 port) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        // True once a connection to the port completes within 200 ms; used both to wait for a
        // listener and to show it has gone.
        return s.waitForConnected(200);
    }

private slots:
    void secondCopyShowsNothing() {
        Home home;
        home.enter();
        const PortConfig plan = freePortPlan();
        DesktopApp first(switches(plan));
        first.CreateForms();
        QVERIFY(first.StartUp());
        QVERIFY(first.mainWindow()->isVisible());

        DesktopApp second(switches(plan));
        second.CreateForms();
        // Same Home and same ports: the first copy holds the lock, so the second's StartUp returns
        // false and it shows no window or tray icon.
        QVERIFY(!second.StartUp());
        QVERIFY(second.shutDown());
        QVERIFY(!second.mainWindow()->isVisible());
        QVERIFY(!second.mainWindow()->trayIcon());

        // The first copy is unaffected and still holds the lock.
        QVERIFY(first.mainWindow()->isVisible());
        // shutDown() stays false while the first window is open and turns true only after close(),
        // which also releases the lock.
        QVERIFY(!first.shutDown());
        QVERIFY(SingleInstance(QStringLiteral("KorvelOneInstance")).alreadyRunning());
        first.mainWindow()->close();
        QVERIFY(first.shutDown());
        QVERIFY(!SingleInstance(QStringLiteral("KorvelOneInstance")).alreadyRunning());
    }

    void secondProgramEnds() {
        Home home;
        const PortConfig plan = freePortPlan();
        QProcess first, second;
        first.setProcessEnvironment(home.env());
        second.setProcessEnvironment(home.env());
        QProcessEnvironment e = home.env();
        // Only the second child gets the variable; had it reached its window, its output would
        // contain startup_ms.
        e.insert(QStringLiteral("KORVEL_BENCHMARK_EXIT"), QStringLiteral("1"));
        second.setProcessEnvironment(e);
        first.start(QStringLiteral(KORVEL_PROGRAM), switches(plan).mid(1));
        QVERIFY(first.waitForStarted());
        // This process now looks in the children's runtime folder, so the SingleInstance check
        // below sees the first child's lock.
        home.enter();
        // The second starts only once the first holds the lock; started earlier, either could win.
        QTRY_VERIFY_WITH_TIMEOUT(SingleInstance(QStringLiteral("KorvelOneInstance")).alreadyRunning(), 10000);
        second.start(QStringLiteral(KORVEL_PROGRAM), switches(plan).mid(1));
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
        // It never got as far as showing its window.
        QVERIFY(!second.readAllStandardOutput().contains("startup_ms"));
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }

    void controlPortSwitch_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("lower-case name") << "/ctcp=%1";
        QTest::newRow("blanks around the value") << "/CTCP= %1 ";
        // A row's '|' splits it into two switches; here /CTCP=1 comes first, and only a later
        // switch winning leaves the server on the planned port.
        QTest::newRow("later one wins") << "/CTCP=1|/CTCP=%1";
    }
    void controlPortSwitch() {
        QFETCH(QString, format);
        Home home;
        // The server starts with the program, so the control port answers only if the switch was
        // read.
        home.setOption("CServer.Checked", true);
        const PortConfig plan = freePortPlan();
        // mid(2) drops the program name and the generated /CTCP, leaving the row's switches as the
        // only source of the port: with TcpPort 40000 and the last row, the arguments end /CTCP=1,
        // /CTCP=40000.
        QStringList args = switches(plan).mid(2);
        args.append(format.arg(plan.TcpPort).split(QLatin1Char('|')));
        QProcess program;
        program.setProcessEnvironment(home.env());
        program.start(QStringLiteral(KORVEL_PROGRAM), args);
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(portAnswers(plan.tcpPort()), 10000);
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
    }

    void serverOnStartup() {
        Home home;
        home.setOption("CServer.Checked", true);
        const PortConfig plan = freePortPlan();
        DesktopApp app(switches(plan));
        app.CreateForms();
        QVERIFY(app.StartUp());
        QVERIFY(app.mainWindow()->BHost->isChecked());
        QCOMPARE(app.mainWindow()->BHost->text(), QStringLiteral("Server: ON"));
        QVERIFY(portAnswers(plan.tcpPort()));
        app.mainWindow()->close();
        QVERIFY(!portAnswers(plan.tcpPort()));
    }

    void serverOnStartupWithPortTaken() {
        Home home;
        home.setOption("CServer.Checked", true);
        const PortConfig plan = freePortPlan();
        QTcpServer squatter;
        // Listening on every address keeps the planned port taken, so the program's own server
        // cannot start.
        QVERIFY(squatter.listen(QHostAddress::Any, plan.tcpPort()));
        DesktopApp app(switches(plan));
        app.CreateForms();
        auto text = answerMessage();
        // StartUp still succeeds; the failure is reported through a message instead.
        QVERIFY(app.StartUp());
        QVERIFY(!text->isEmpty());
        // The program carries on as a client.
        QVERIFY(!app.mainWindow()->BHost->isChecked());
        QCOMPARE(app.mainWindow()->BHost->text(), QStringLiteral("Server: OFF"));
        QVERIFY(app.mainWindow()->isVisible());
        app.mainWindow()->close();
    }

    void minimizedOnStartup() {
        Home home;
        home.setOption("CMinimized.Checked", true);
        DesktopApp app(switches(freePortPlan()));
        app.CreateForms();
        QVERIFY(app.StartUp());
        QVERIFY(app.mainWindow()->trayIcon());
        QCOMPARE(app.mainWindow()->trayIcon()->toolTip(), QStringLiteral("Korvel"));
        // Only the tray shows; where there is no tray the window waits minimised.
        QVERIFY(!app.mainWindow()->isVisible() || app.mainWindow()->isMinimized());
        app.mainWindow()->restoreFromTray();
        QVERIFY(app.mainWindow()->isVisible());
        QVERIFY(!app.mainWindow()->isMinimized());
        app.mainWindow()->close();
    }

    void fontAndVersion() {
        Home home;
        home.enter();
        DesktopApp app(switches(freePortPlan()));
        app.CreateForms();
        QVERIFY(app.StartUp());
        // Tahoma where the system has it, else MS Sans Serif; either at 8 points, for the window
        // and its menu bar alike.
        const QString expected = QFontDatabase::families().contains(QStringLiteral("Tahoma"))
                                     ? QStringLiteral("Tahoma")
                                     : QStringLiteral("MS Sans Serif");
        QCOMPARE(app.mainWindow()->font().family(), expected);
        QCOMPARE(app.mainWindow()->font().pointSize(), 8);
        QCOMPARE(app.mainWindow()->menuBar()->font().family(), expected);
        QCOMPARE(app.version().Text, QStringLiteral("1.6"));
        QCOMPARE(app.mainWindow()->versionText, QStringLiteral("1.6"));
        app.mainWindow()->close();
    }

    void entriesSurviveARun() {
        Home home;
        home.enter();
        {
            // The inner scope destroys the first program before the second is made, so the second
            // reads only what was stored.
            DesktopApp app(switches(freePortPlan()));
            app.CreateForms();
            QVERIFY(app.StartUp());
            // Before any capture the level range starts inverted, minimum at 32767 and maximum at
            // -32767.
            QCOMPARE(app.mainWindow()->voxRange().gVoxMin, 32767);
            QCOMPARE(app.mainWindow()->voxRange().gVoxMax, -32767);
            // The comma, blank and quotes are what the server list's comma text must quote;
            // unquoted, 'a, b' would be split apart on reading.
            app.mainWindow()->appendServerEntry(QStringLiteral("a, b"), QStringLiteral("a, b"),
                                                QStringLiteral("p w,\"x\""));
            app.mainWindow()->close();
        }
        DesktopApp again(switches(freePortPlan()));
        again.CreateForms();
        QCOMPARE(again.mainWindow()->serverEntries().size(), 1);
        QCOMPARE(again.mainWindow()->serverEntries()[0]->text(0), QStringLiteral("a, b"));
        QCOMPARE(again.mainWindow()->serverEntries()[0]->node.password, QStringLiteral("p w,\"x\""));
    }

    // "Use tweak for recording acceleration" is read as the program starts and decides how the
    // capture's device thread runs; the device threads ask for a higher priority either way.
    void captureTweakFollowsTheOption_data() {
        QTest::addColumn<bool>("tweak");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void captureTweakFollowsTheOption() {
        QFETCH(bool, tweak);
        Home home;
        // The box defaults to on, so the 'on' row stores no value and the default must still read
        // as on.
        home.setOption("CTweak1.Checked", tweak, true);
        DesktopApp app(switches(freePortPlan()));
        app.CreateForms();
        QVERIFY(app.StartUp());
        QCOMPARE(app.options().CTweak1, tweak);
        AudioChains& chains = app.voice()->chains();
        // Codec level 3 starts the chains directly; the running tuning is read between StartAudio
        // and StopAudio.
        chains.StartAudio(3);
        const DeviceTuning* running = chains.CaptureComponent()->runningTuning();
        QVERIFY(running);
        QCOMPARE(running->capturePause, tweak);
        QVERIFY(running->raisePriority);
        chains.StopAudio();
        app.mainWindow()->close();
    }

    // A signal that asks the program to end runs the same shut-down as closing the main window:
    // the window's values are saved, the server's users are told of each other's removal
    // before their own link closes, and the program ends normally.
    void stopSignalRunsTheShutDown_data() {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void stopSignalRunsTheShutDown() {
        QFETCH(int, sig);
        Home home;
        // With the server on, the two users below are on it when the signal comes.
        home.setOption("CServer.Checked", true);
        const PortConfig plan = freePortPlan();
        QProcess program;
        program.setProcessEnvironment(home.env());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(KORVEL_PROGRAM), switches(plan).mid(1));
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(portAnswers(plan.tcpPort()), 10000);

        ServerTestClient ann(QStringLiteral("127.0.0.2"), plan), bob(QStringLiteral("127.0.0.3"), plan);
        QVERIFY(ann.connectToServer());
        QVERIFY(ann.loginAndWait(QStringLiteral("Ann")) > 0);
        QVERIFY(bob.connectToServer());
        QVERIFY(bob.loginAndWait(QStringLiteral("Bob")) > 0);

        ::kill(static_cast<pid_t>(program.processId()), sig);
        // The program has up to 15 seconds to run its shut-down; ending on the signal's default
        // action would not give a normal exit with code 0.
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // Connection numbers are handed out lowest free first, so the order of the two is the
        // server's: the one closed last hears of the other's removal.
        ServerTestClient& last = ann.index > bob.index ? ann : bob;
        const ServerTestClient& first = ann.index > bob.index ? bob : ann;
        const Received* gone = last.waitFor(msgUserRemoved);
        QVERIFY(gone);
        QCOMPARE(gone->i(tagUser), first.index);

        // The calibration values start-up set were saved as the window closed.
        home.enter();
        // Read after enter(), so the store loads the file the child wrote.
        const MainValues stored = SettingsMainStore().load();
        // No capture ran, so the inverted start-up range is what was saved.
        QCOMPARE(stored.gVoxMin, 32767);
        QCOMPARE(stored.gVoxMax, -32767);
    }

    // The signal handling of the program, in this process: an entry added during the run is
    // there at the next start, and a signal that comes while a message box is open closes the
    // box first and shuts down only once its caller has finished.
    void stopSignalKeepsTheRunsEntries_data() {
        QTest::addColumn<bool>("underBox");
        QTest::newRow("idle") << false;
        QTest::newRow("message box open") << true;
    }
    void stopSignalKeepsTheRunsEntries() {
        QFETCH(bool, underBox);
        Home home;
        home.enter();
        {
            DesktopApp app(switches(freePortPlan()));
            app.CreateForms();
            QVERIFY(app.StartUp());
            // Installs the program's stop-signal handling here, so a SIGTERM sent to this process
            // runs the shut-down.
            app.CloseOnStopSignals();
            app.mainWindow()->appendServerEntry(QStringLiteral("[::1]"), QStringLiteral("[::1]"),
                                                QStringLiteral("pw"));

            // The program's own loop, as QApplication::exec runs it.
            QEventLoop top;
            // The loop ends once the program reports it has finished, or at the bound below.
            connect(&app, &DesktopApp::finished, &top, &QEventLoop::quit);
            bool boxReturned = false, shutDownUnderBox = false;
            // A zero timer fires only once top is running, so the signal arrives inside the
            // program's loop as it would in the real program.
            QTimer::singleShot(0, &app, [&] {
                if (!underBox) {
                    ::kill(::getpid(), SIGTERM);
                    return;
                }
                // The signal is sent from inside the message box's own modal loop; Inform
                // returning shows the box was closed.
                onModal<QMessageBox>([](QMessageBox*) { ::kill(::getpid(), SIGTERM); });
                app.mainWindow()->messages().Inform(QStringLiteral("Hello"));
                boxReturned = true;
                // Still false here: the shut-down waits until the caller of the box has finished.
                shutDownUnderBox = app.shutDown();
            });
            QTimer bound;
            connect(&bound, &QTimer::timeout, &top, &QEventLoop::quit);
            // Ten seconds at most, so a lost signal ends the loop and the check below fails
            // instead of hanging.
            bound.start(10000);
            top.exec();
            QVERIFY(app.shutDown());
            QCOMPARE(boxReturned, underBox);
            QVERIFY(!shutDownUnderBox);
        }
        DesktopApp again(switches(freePortPlan()));
        again.CreateForms();
        QCOMPARE(again.mainWindow()->serverEntries().size(), 1);
        // The entry added before the signal was stored by the shut-down it ran.
        QCOMPARE(again.mainWindow()->serverEntries()[0]->node.address, QStringLiteral("[::1]"));
        QCOMPARE(again.mainWindow()->serverEntries()[0]->node.password, QStringLiteral("pw"));
    }
};

QTEST_MAIN(TestProgram)
#include "tst_program.moc"

// korvel-server as a process: what a host sees on its terminal, and how it ends.

#include "common/TestPorts.h"
#include "core/ServerTestClient.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace korvel;
using namespace korvel::test;

// Each test starts the server program on ports from freePortPlan and checks its stdout, stderr and
// exit, talking to it through ServerTestClient.
class TestServerProcess : public QObject {
    Q_OBJECT

    static QStringList switches(const PortConfig& p) {
        return {QStringLiteral("/CTCP=%1").arg(p.TcpPort), QStringLiteral("/cudp=%1").arg(p.ClientUdpBase),
                QStringLiteral("/SUDP=%1").arg(p.ServerUdpBase)};
    }
    // seen keeps all output read so far and is split again in every round, so a line printed
    // before an earlier call still matches later; the limit is 100 rounds of at most 100 ms of
    // waiting, about 10 s.
    static bool waitForLine(QProcess& p, QByteArray& seen, const QByteArray& prefix) {
        for (int i = 0; i < 100; ++i) {
            seen += p.readAllStandardOutput();
            for (const QByteArray& line : seen.split('\n'))
                if (line.startsWith(prefix)) return true;
            p.waitForReadyRead(100);
        }
        return false;
    }

private slots:
    // The same run is checked for both signals, each of which must end the server normally.
    void logsInPrintsAndStopsOnSignal_data() {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void logsInPrintsAndStopsOnSignal() {
        QFETCH(int, sig);
        const PortConfig ports = freePortPlan();
        QProcess server;
        server.start(QStringLiteral(KORVEL_SERVER_PROGRAM),
                     switches(ports) << QStringLiteral("--password=pw") << QStringLiteral("--codec=3"));
        QVERIFY(server.waitForStarted());
        QByteArray out;
        QVERIFY2(waitForLine(server, out, "listening"), out.constData());

        ServerTestClient wrong(QStringLiteral("127.0.0.2"), ports);
        QVERIFY(wrong.connectToServer());
        // A wrong password is answered with msgPasswordRequired and logged as a refusal with its
        // connection number.
        wrong.login(QStringLiteral("Mallory"), QStringLiteral("nope"));
        QVERIFY(wrong.waitFor(msgPasswordRequired));
        QVERIFY2(waitForLine(server, out, "refused connection=1 name=\"Mallory\" reason=password"),
                 out.constData());

        ServerTestClient a(QStringLiteral("127.0.0.3"), ports);
        QVERIFY(a.connectToServer());
        // The name holds a newline, and the log must write it as \x0a, keeping the entry on a
        // single line.
        a.login(QStringLiteral("Ann\nEOX"), QStringLiteral("pw"));
        const Received* w = a.waitFor(msgWelcome);
        QVERIFY(w);
        QCOMPARE(w->i(tagCodec), 3);
        QVERIFY2(waitForLine(server, out, "login user=2 name=\"Ann\\x0aEOX\""), out.constData());
        a.send(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("Ops")));
        QVERIFY2(waitForLine(server, out, "channel-added channel=1 name=\"Ops\""), out.constData());

        ::kill(static_cast<pid_t>(server.processId()), sig);
        // The client's connection closing shows the server reacted to the signal.
        QTRY_VERIFY_WITH_TIMEOUT(!a.connected(), 5000);
        // It may have ended already while the wait above ran the event loop.
        QVERIFY(server.state() == QProcess::NotRunning || server.waitForFinished(5000));
        // A signal-driven stop must still be a normal exit with code 0, logging the user's
        // departure and ending with "stopped".
        QCOMPARE(server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(server.exitCode(), 0);
        out += server.readAllStandardOutput();
        QVERIFY2(out.contains("departure user=2"), out.constData());
        QVERIFY2(out.endsWith("stopped\n"), out.constData());
    }

    // Refused logins with huge names, from one connection after another and from several
    // addresses, write a bounded amount to the log.
    void refusedFloodWritesABoundedLog() {
        const PortConfig ports = freePortPlan();
        QProcess server;
        server.start(QStringLiteral(KORVEL_SERVER_PROGRAM), switches(ports)
                                                                << QStringLiteral("--password=pw"));
        QVERIFY(server.waitForStarted());
        QByteArray out;
        QVERIFY2(waitForLine(server, out, "listening"), out.constData());
        // One framed login with a 60000-character name and a wrong password is built once and sent
        // repeatedly.
        const QByteArray login = frameMessage(MessageWriter(msgLogin)
                                                  .Text(tagName, QString(60000, QLatin1Char('N')))
                                                  .Text(tagPasswordPlain, QStringLiteral("guess"))
                                                  .Int(tagVersionMajor, 1)
                                                  .bytes());
        int refusals = 0;
        // Four source addresses times 15 connections times 5 logins gives 300 attempts.
        for (int source = 0; source < 4; ++source) {
            for (int attempt = 0; attempt < 15; ++attempt) {
                ServerTestClient c(QStringLiteral("127.0.0.%1").arg(10 + source), ports);
                // A connection that cannot be made is skipped, so fewer attempts may run.
                if (!c.connectToServer()) continue;
                for (int i = 0; i < 5; ++i)
                    c.sendRaw(login);
                // Answered, or cut off by the server.
                QTRY_VERIFY_WITH_TIMEOUT(c.codes().count(msgPasswordRequired) >= 5 || !c.connected(), 5000);
                // Only the refusals actually answered are counted; a connection cut off by the
                // server adds fewer than 5.
                refusals += static_cast<int>(c.codes().count(msgPasswordRequired));
                // The output is read after every connection, so out collects the whole log for the
                // size checks below.
                out += server.readAllStandardOutput();
            }
        }
        // Someone else still logs in, and the log says so.
        ServerTestClient ok(QStringLiteral("127.0.0.30"), ports);
        QVERIFY(ok.connectToServer());
        QVERIFY(ok.loginAndWait(QStringLiteral("Ok"), QStringLiteral("pw")));
        // Printing only the log's last 2000 bytes keeps a failure message short.
        QVERIFY2(waitForLine(server, out, "login user="), out.right(2000).constData());
        // A logged-in user's own stream of events is held to its share as well.
        QByteArray adds;
        // 150 channel additions are framed back to back and written in one send.
        for (int i = 0; i < 150; ++i)
            adds += frameMessage(MessageWriter(msgAddChannel).Text(tagChannel, QString::number(i)).bytes());
        ok.sendRaw(adds);
        // All 150 additions must come back to the sender, even though the log is held to fewer
        // lines.
        QTRY_COMPARE_WITH_TIMEOUT(ok.codes().count(msgAddChannel), 150, 10000);
        server.terminate();
        QVERIFY(server.waitForFinished(5000));
        out += server.readAllStandardOutput();
        qInfo("%d refusals answered, %lld bytes of log", refusals, static_cast<long long>(out.size()));
        QVERIFY(refusals > 0);
        // The limits are under 16 KiB of log in all, under 100 channel-added lines, and under 200
        // bytes a line, so the 60000-character name is never logged whole.
        QVERIFY2(out.size() < 16 * 1024, QByteArray::number(out.size()));
        QVERIFY(out.count("channel-added") < 100);
        for (const QByteArray& line : out.split('\n'))
            QVERIFY2(line.size() < 200, line.left(400).constData());
    }

    // A configuration file that cannot be used stops the server before it listens: one line
    // that says why, and exit status 3.
    void unusableConfigIsOneLineAndStatus3_data() {
        // A null text means no file is written at all; an empty but non-null text would still
        // create an empty file.
        QTest::addColumn<QByteArray>("text"); // null: the named file does not exist
        QTest::addColumn<QByteArray>("line");
        // Each expected text follows the path directly, as path:line: message, so the message
        // names the file and the line.
        QTest::newRow("unknown key") << QByteArray("CTCP=41000\nport=41000\n")
                                     << QByteArray(":2: unknown key \"port\"");
        QTest::newRow("bad number") << QByteArray("[korvel-server]\nSUDP=4x\n")
                                    << QByteArray(":2: SUDP takes a port number from 1 to 65534, not \"4x\"");
        QTest::newRow("bad codec") << QByteArray("codec=high\n") << QByteArray(":1: codec takes 1, 2 or 3");
        QTest::newRow("missing named file") << QByteArray() << QByteArray(": No such file or directory");
    }
    void unusableConfigIsOneLineAndStatus3() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, line);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("korvel-server.conf"));
        if (!text.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        QProcess server;
        // A switch cannot make up for the file: the file is checked all the same.
        server.start(QStringLiteral(KORVEL_SERVER_PROGRAM),
                     {QStringLiteral("--config=") + path, "/CTCP=41000"});
        QVERIFY(server.waitForFinished(10000));
        QCOMPARE(server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(server.exitCode(), 3);
        const QByteArray err = server.readAllStandardError();
        // Exactly one newline on stderr means the error is a single line.
        QCOMPARE(err.count('\n'), 1);
        QVERIFY2(err.startsWith("korvel-server: "), err.constData());
        QVERIFY2(err.contains(path.toUtf8() + line), err.constData());
        // Nothing on stdout: the server stopped before printing that it is listening.
        QCOMPARE(server.readAllStandardOutput(), QByteArray());
    }

    // A server set up by its file listens on the file's ports and takes the file's password;
    // a switch wins over the file; a password every user may read is pointed out.
    void runsFromConfigFile() {
        const PortConfig ports = freePortPlan();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("korvel-server.conf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file has a comment, a section header, a quoted password containing a space, and an
        // admin password.
        f.write(QStringLiteral("# the test's server\n[korvel-server]\nCTCP=%1\nCUDP=%2\nSUDP=%3\n"
                               "password = \"pass word\"\nadmin-password=boss\ncodec=1\n")
                    .arg(ports.TcpPort)
                    .arg(ports.ClientUdpBase)
                    .arg(ports.ServerUdpBase)
                    .toUtf8());
        f.close();
        // Making the file readable by others produces the one warning line checked below.
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        QProcess server;
        // --codec=2 must win over the file's codec=1, as the welcome's codec field shows.
        server.start(QStringLiteral(KORVEL_SERVER_PROGRAM),
                     {QStringLiteral("--config=") + path, "--codec=2"});
        QVERIFY(server.waitForStarted());
        QByteArray out;
        QVERIFY2(waitForLine(server, out,
                             QStringLiteral("listening tcp=%1 client-udp=%2 server-udp=%3")
                                 .arg(ports.TcpPort)
                                 .arg(ports.ClientUdpBase)
                                 .arg(ports.ServerUdpBase)
                                 .toUtf8()),
                 out.constData());
        const QByteArray err = server.readAllStandardError();
        QCOMPARE(err.count('\n'), 1);
        QVERIFY2(err.startsWith("korvel-server: warning: " + path.toUtf8() + " holds a password"),
                 err.constData());

        ServerTestClient wrong(QStringLiteral("127.0.0.2"), ports);
        QVERIFY(wrong.connectToServer());
        // "pass" is refused because the password is the whole quoted "pass word".
        wrong.login(QStringLiteral("Mallory"), QStringLiteral("pass"));
        QVERIFY(wrong.waitFor(msgPasswordRequired));
        ServerTestClient a(QStringLiteral("127.0.0.3"), ports);
        QVERIFY(a.connectToServer());
        a.login(QStringLiteral("Ann"), QStringLiteral("pass word"));
        const Received* w = a.waitFor(msgWelcome);
        QVERIFY(w);
        QCOMPARE(w->i(tagCodec), 2);
        // Scramble applied to the welcome's raw admin-password value must give the file's
        // admin-password.
        QCOMPARE(Scramble(w->raw.value(tagAdminPassword)), QByteArray("boss"));
        server.terminate();
        QVERIFY(server.waitForFinished(5000));
        QCOMPARE(server.exitCode(), 0);
    }

    void takenPortIsOneLineAndFailure() {
        const PortConfig ports = freePortPlan();
        // The TCP port is taken on every address before the server starts, so it cannot listen
        // there.
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::Any, ports.tcpPort()));
        QProcess server;
        server.start(QStringLiteral(KORVEL_SERVER_PROGRAM), switches(ports));
        QVERIFY(server.waitForFinished(10000));
        // Any non-zero exit code is accepted, but stderr must be one line naming the taken port,
        // and stdout must stay empty.
        QVERIFY(server.exitCode() != 0);
        const QByteArray err = server.readAllStandardError();
        QCOMPARE(err.count('\n'), 1);
        QVERIFY2(err.contains(QByteArray::number(ports.TcpPort)), err.constData());
        QCOMPARE(server.readAllStandardOutput(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestServerProcess)
#include "tst_server_process.moc"

// korvel-bot processes on their own loopback addresses against a korvel-server process: what
// each bot writes on its standard output is what a script following a server would see.
#include "common/TestPorts.h"
#include "e2e/E2eChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace korvel;
using test::Child;
using test::named;

namespace {

constexpr int kWaitMs = 15000;

} // namespace

class TestE2eBots : public QObject {
    Q_OBJECT

    test::Programs programs;

    Child* startServer(const QStringList& extra = {}) { return programs.startServer(extra); }
    Child* startBot(const QString& name, const QString& address, const QStringList& extra = {}) {
        return programs.startBot(name, address, extra);
    }

private slots:
    void initTestCase() {
        if (!programs.find()) QSKIP("KORVEL_SERVER_BIN and KORVEL_BOT_BIN name the programs");
    }
    void init() { programs.plan = test::freePortPlan(); }
    void cleanup() {
        if (QTest::currentTestFailed()) qWarning().noquote() << programs.dump();
        programs.clear();
    }

    // Join, move, mute, kick and leave, each seen by the others.
    void botsFollowEachOther() {
        Child* server = startServer({QStringLiteral("--admin-password=Boss")});
        QTRY_VERIFY_WITH_TIMEOUT(server->lines.join(' ').contains("listening"), kWaitMs);

        Child* ann = startBot(QStringLiteral("Ann"), QStringLiteral("127.0.0.2"),
                              {QStringLiteral("--channel=Den"), QStringLiteral("--create"),
                               QStringLiteral("--admin-password=Boss")});
        QTRY_VERIFY_WITH_TIMEOUT(ann->saw("moved", named("Ann")), kWaitMs);
        QVERIFY(ann->saw("prompt", [](const QJsonObject& e) { return e.value("answered").toBool(); }));
        QVERIFY(ann->saw("channel_added", named("Den")));

        // The channel is joined by its name in any letter case.
        Child* bob =
            startBot(QStringLiteral("Bob"), QStringLiteral("127.0.0.3"), {QStringLiteral("--channel=DEN")});
        QTRY_VERIFY_WITH_TIMEOUT(ann->saw("moved", named("Bob")), kWaitMs);
        QVERIFY(ann->saw("user_added", named("Bob")));
        QVERIFY(bob->saw("user_added", [](const QJsonObject& e) {
            return e.value("name").toString() == "Ann" && e.value("channel").toInt() == 1 &&
                   !e.value("self").toBool();
        }));
        QVERIFY(bob->saw("moved", named("Bob")));
        QVERIFY(!bob->saw("prompt"));

        Child* cy = startBot(QStringLiteral("Cy"), QStringLiteral("127.0.0.4"),
                             {QStringLiteral("--admin-password=Boss"), QStringLiteral("--mute=Ann"),
                              QStringLiteral("--kick=Bob")});
        QTRY_VERIFY_WITH_TIMEOUT(ann->saw("mute",
                                          [](const QJsonObject& e) {
                                              return e.value("self").toBool() && e.value("muted").toBool();
                                          }),
                                 kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(bob->finished(), kWaitMs);
        QCOMPARE(bob->exitCode(), 1);
        QVERIFY(
            bob->saw("disconnected", [](const QJsonObject& e) { return e.value("reason") == "link lost"; }));
        QTRY_VERIFY_WITH_TIMEOUT(ann->saw("user_removed", named("Bob")), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(cy->saw("user_removed", named("Bob")), kWaitMs);

        // --for: stays, then leaves on its own.
        Child* dee =
            startBot(QStringLiteral("Dee"), QStringLiteral("127.0.0.5"), {QStringLiteral("--for=0.5")});
        QTRY_VERIFY_WITH_TIMEOUT(dee->finished(), kWaitMs);
        QCOMPARE(dee->exitCode(), 0);
        QVERIFY(dee->saw("welcome"));
        QVERIFY(dee->saw("disconnected", [](const QJsonObject& e) { return e.value("reason") == "left"; }));
        QTRY_VERIFY_WITH_TIMEOUT(ann->saw("user_removed", named("Dee")), kWaitMs);
        QVERIFY(ann->saw("user_added", named("Dee")));

        // A signal makes a bot leave as --for does.
        ann->process.terminate();
        QTRY_VERIFY_WITH_TIMEOUT(ann->finished(), kWaitMs);
        QCOMPARE(ann->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(cy->saw("user_removed", named("Ann")), kWaitMs);
        QVERIFY(server->lines.join('\n').contains("login"));
    }

    // Each signal that asks a program to end makes the bot leave as --for does: the others see
    // it depart, its recordings are written, and it ends as after a leave.
    void stopSignalLeaves_data() {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void stopSignalLeaves() {
        QFETCH(int, sig);
        QTemporaryDir recordings;
        Child* server = startServer();
        QTRY_VERIFY_WITH_TIMEOUT(server->lines.join(' ').contains("listening"), kWaitMs);
        Child* ann = startBot(QStringLiteral("Ann"), QStringLiteral("127.0.0.2"),
                              {QStringLiteral("--record=") + recordings.path()});
        Child* bob = startBot(QStringLiteral("Bob"), QStringLiteral("127.0.0.3"));
        QTRY_VERIFY_WITH_TIMEOUT(ann->saw("user_added", named("Bob")) && bob->saw("user_added", named("Ann")),
                                 kWaitMs);
        ::kill(static_cast<pid_t>(ann->process.processId()), sig);
        QTRY_VERIFY_WITH_TIMEOUT(ann->finished(), kWaitMs);
        QCOMPARE(ann->process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(ann->exitCode(), 0);
        QVERIFY(ann->saw("disconnected", [](const QJsonObject& e) { return e.value("reason") == "left"; }));
        QVERIFY(ann->saw("recorded"));
        for (int k = 1; k <= 3; ++k)
            QVERIFY(QFileInfo::exists(QDir(recordings.path()).filePath(QStringLiteral("slot%1.wav").arg(k))));
        QTRY_VERIFY_WITH_TIMEOUT(bob->saw("user_removed", named("Ann")), kWaitMs);
        QVERIFY(!bob->finished());
    }

    // A talk file whose header the bot cannot use ends it before it joins, as for any unusable
    // argument, with the reason on its error output.
    void talkFileWithImplausibleRate() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("one-hertz.wav"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A canonical 16-bit mono PCM header declaring 1 sample per second, then 3000 bytes.
        QByteArray h("RIFF");
        auto u32 = [&h](quint32 v) {
            for (int i = 0; i < 4; ++i)
                h.append(char((v >> (8 * i)) & 0xff));
        };
        auto u16 = [&h](quint16 v) { h.append(char(v & 0xff)).append(char(v >> 8)); };
        u32(36 + 3000);
        h.append("WAVEfmt ");
        u32(16);
        u16(1);  // PCM
        u16(1);  // channels
        u32(1);  // samples per second
        u32(2);  // bytes per second
        u16(2);  // block align
        u16(16); // bits per sample
        h.append("data");
        u32(3000);
        f.write(h + QByteArray(3000, '\x01'));
        f.close();
        QProcess bot;
        bot.start(qEnvironmentVariable("KORVEL_BOT_BIN"),
                  {QStringLiteral("--server=127.0.0.1"), QStringLiteral("--talk=") + path});
        QVERIFY(bot.waitForFinished(kWaitMs));
        QCOMPARE(bot.exitStatus(), QProcess::NormalExit);
        QCOMPARE(bot.exitCode(), 3);
        QVERIFY(bot.readAllStandardError().contains("1 Hz"));
        QVERIFY(bot.readAllStandardOutput().isEmpty());
    }

    void refusedLoginEndsTheBot_data() {
        QTest::addColumn<QStringList>("botArgs");
        QTest::addColumn<QString>("reason");
        QTest::newRow("wrong password")
            << QStringList{QStringLiteral("--password=secret")} << QStringLiteral("password");
        QTest::newRow("missing password") << QStringList{} << QStringLiteral("password");
        QTest::newRow("old version") << QStringList{QStringLiteral("--password=Secret"),
                                                    QStringLiteral("--program-version=0.9")}
                                     << QStringLiteral("version");
    }
    // A phrase for a player is spoken by that player's program (the bot reports it); one for a
    // channel reaches everyone in it. Names match in any letter case, and a bot that starts
    // before its listener sends once the listener is there.
    void saySendsOnceJoined() {
        Child* server = startServer();
        QTRY_VERIFY_WITH_TIMEOUT(server->lines.join(' ').contains("listening"), kWaitMs);
        Child* ann = startBot(QStringLiteral("Ann"), QStringLiteral("127.0.0.2"),
                              {QStringLiteral("--channel=Den"), QStringLiteral("--create"),
                               QStringLiteral("--say=bOB=Attack now"),
                               QStringLiteral("--say-channel=den=Hold the line")});
        QTRY_VERIFY_WITH_TIMEOUT(ann->saw("moved", named("Ann")), kWaitMs);
        Child* bob = startBot(QStringLiteral("Bob"), QStringLiteral("127.0.0.3"));
        auto text = [](const char* t) {
            return [t](const QJsonObject& e) { return e.value("text").toString() == QLatin1String(t); };
        };
        QTRY_VERIFY_WITH_TIMEOUT(bob->saw("say", text("Attack now")), kWaitMs);
        QVERIFY(ann->saw("say_sent", text("Attack now")));
        // Ann is in Den, and so hears what she said to it.
        QTRY_VERIFY_WITH_TIMEOUT(ann->saw("say", text("Hold the line")), kWaitMs);
        QCOMPARE(bob->count("say"), 1);
        QCOMPARE(ann->count("say_sent"), 2);
    }

    void refusedLoginEndsTheBot() {
        QFETCH(QStringList, botArgs);
        QFETCH(QString, reason);
        Child* server = startServer({QStringLiteral("--password=Secret")});
        QTRY_VERIFY_WITH_TIMEOUT(server->lines.join(' ').contains("listening"), kWaitMs);
        Child* bot = startBot(QStringLiteral("Ann"), QStringLiteral("127.0.0.2"), botArgs);
        QTRY_VERIFY_WITH_TIMEOUT(bot->finished(), kWaitMs);
        QCOMPARE(bot->exitCode(), 2);
        QCOMPARE(bot->count("refused", [&](const QJsonObject& e) { return e.value("reason") == reason; }), 1);
        QVERIFY(!bot->saw("welcome"));
    }

    void noServerEndsTheBot() {
        Child* bot = startBot(QStringLiteral("Ann"), QStringLiteral("127.0.0.2"));
        QTRY_VERIFY_WITH_TIMEOUT(bot->finished(), kWaitMs);
        QCOMPARE(bot->exitCode(), 1);
        QVERIFY(bot->saw("connect_failed", [](const QJsonObject& e) { return e.value("refused").toBool(); }));
    }

    // The server process dies: every bot reports the link lost and ends.
    void serverKilled() {
        Child* server = startServer();
        QTRY_VERIFY_WITH_TIMEOUT(server->lines.join(' ').contains("listening"), kWaitMs);
        Child* ann = startBot(QStringLiteral("Ann"), QStringLiteral("127.0.0.2"));
        Child* bob = startBot(QStringLiteral("Bob"), QStringLiteral("127.0.0.3"));
        QTRY_VERIFY_WITH_TIMEOUT(ann->saw("user_added", named("Bob")) && bob->saw("user_added", named("Ann")),
                                 kWaitMs);
        server->process.kill();
        QTRY_VERIFY_WITH_TIMEOUT(ann->finished() && bob->finished(), kWaitMs);
        for (Child* c : {ann, bob}) {
            QCOMPARE(c->exitCode(), 1);
            QVERIFY(c->saw("disconnected",
                           [](const QJsonObject& e) { return e.value("reason") == "link lost"; }));
        }
    }

    // A bot process dies: the others see it removed.
    void botKilled() {
        Child* server = startServer();
        QTRY_VERIFY_WITH_TIMEOUT(server->lines.join(' ').contains("listening"), kWaitMs);
        Child* ann = startBot(QStringLiteral("Ann"), QStringLiteral("127.0.0.2"));
        Child* bob = startBot(QStringLiteral("Bob"), QStringLiteral("127.0.0.3"));
        Child* cy = startBot(QStringLiteral("Cy"), QStringLiteral("127.0.0.4"));
        QTRY_VERIFY_WITH_TIMEOUT(ann->count("user_added") == 3 && cy->count("user_added") == 3, kWaitMs);
        bob->process.kill();
        QTRY_VERIFY_WITH_TIMEOUT(
            ann->saw("user_removed", named("Bob")) && cy->saw("user_removed", named("Bob")), kWaitMs);
        QVERIFY(!ann->finished() && !cy->finished());
    }
};

QTEST_GUILESS_MAIN(TestE2eBots)
#include "tst_e2e_bots.moc"

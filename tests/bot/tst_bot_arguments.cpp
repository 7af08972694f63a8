/*
 * Tests for the bot's command-line parsing and for how a bot sets up its capture. Most tests build
 * an argument list, call ParseBotArguments and check either the parsed settings or only that the
 * error text is non-empty. The talk-file test first writes a WAV file to a temporary folder,
 * because the parser reads that file's header while parsing. The capture test builds a Bot, starts
 * its audio chains to read the capture tuning in effect, then stops them.
 */
#include "audio/WavIo.h"
#include "bot/Bot.h"
#include "bot/BotArguments.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace korvel;

class TestBotArguments : public QObject {
    Q_OBJECT
private slots:
    void everyOption() {
        // The list mixes "--" options with slash options for the ports, written in lower and upper
        // case ("/ctcp", "/CUDP"), so both prefixes and either case must parse.
        const BotArgumentsResult r = ParseBotArguments(
            {QStringLiteral("--server=10.0.0.1"), QStringLiteral("--name=Ann"),
             QStringLiteral("--password=p=q"), QStringLiteral("--admin-password=Boss"),
             QStringLiteral("--channel=Den"), QStringLiteral("--create"), QStringLiteral("--bind=127.0.0.3"),
             QStringLiteral("--for=2.5"), QStringLiteral("/ctcp=41000"), QStringLiteral("/CUDP=41002"),
             QStringLiteral("/SUDP=41010"), QStringLiteral("--mute=Bob"), QStringLiteral("--kick=Cy"),
             QStringLiteral("--program-version=0.9")});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        const BotSettings& s = r.settings;
        QCOMPARE(s.server, QStringLiteral("10.0.0.1"));
        QCOMPARE(s.name, QStringLiteral("Ann"));
        QCOMPARE(s.password, QStringLiteral("p=q")); // split at the first "=" only
        QCOMPARE(s.adminPassword, QStringLiteral("Boss"));
        QCOMPARE(s.channel, QStringLiteral("Den"));
        QVERIFY(s.create);
        QCOMPARE(s.bind, QStringLiteral("127.0.0.3"));
        // A fractional "--for" value comes back whole as an optional double.
        QCOMPARE(s.stayFor, std::optional<double>(2.5));
        QCOMPARE(s.ports.TcpPort, 41000);
        QCOMPARE(s.ports.ClientUdpBase, 41002);
        QCOMPARE(s.ports.ServerUdpBase, 41010);
        QCOMPARE(s.muteNames, QStringList{QStringLiteral("Bob")});
        QCOMPARE(s.kickNames, QStringList{QStringLiteral("Cy")});
        // "0.9" is split at the dot into major 0 and minor 9.
        QCOMPARE(s.versionMajor, std::optional<int>(0));
        QCOMPARE(s.versionMinor, std::optional<int>(9));
    }

    void ipv6Addresses_data() {
        QTest::addColumn<QString>("written");
        QTest::newRow("in brackets") << "[::1]";
        QTest::newRow("bare") << "::1";
    }
    void ipv6Addresses() {
        QFETCH(QString, written);
        const BotArgumentsResult r =
            ParseBotArguments({QStringLiteral("--server=") + written, QStringLiteral("--bind=") + written});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // The server text is kept as written, brackets included, while the bind address comes back
        // as the bare "::1" either way.
        QCOMPARE(r.settings.server, written);
        QCOMPARE(r.settings.bind, QStringLiteral("::1"));
    }

    // The talk file's header is checked as the arguments are read: a rate or channel count the
    // bot would have to size its buffers by, and cannot, is a mistake in the command.
    void talkFileHeader_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("problem"); // empty: accepted
        // Every row's file declares 3000 data bytes and carries 3000 bytes of 0x01, so only the
        // format fields differ between rows.
        auto wav = [](WaveFormat f) { return WavIo::header(f, 3000) + QByteArray(3000, '\x01'); };
        // Bits default to 16, so a row only names the bit depth when testing a wrong one.
        auto pcm = [](uint32_t rate, uint16_t channels, uint16_t bits = 16) {
            WaveFormat f = WaveFormat::pcm(rate, channels);
            f.bitsPerSample = bits;
            return f;
        };
        // The accepted rows mark the edges: 8000 and 192000 Hz, and one to eight channels.
        QTest::newRow("8000 Hz mono") << wav(pcm(8000, 1)) << "";
        QTest::newRow("44100 Hz stereo") << wav(pcm(44100, 2)) << "";
        QTest::newRow("192000 Hz, 8 channels") << wav(pcm(192000, 8)) << "";
        // A rejected row expects the error to name the bad value, such as "7999 Hz" just below the
        // lowest accepted rate or "9 channels" just above the highest count.
        QTest::newRow("1 Hz") << wav(pcm(1, 1)) << "1 Hz";
        QTest::newRow("7999 Hz") << wav(pcm(7999, 1)) << "7999 Hz";
        QTest::newRow("192001 Hz") << wav(pcm(192001, 1)) << "192001 Hz";
        QTest::newRow("no channels") << wav(pcm(8000, 0)) << "0 channels";
        QTest::newRow("9 channels") << wav(pcm(8000, 9)) << "9 channels";
        QTest::newRow("65535 channels") << wav(pcm(8000, 65535)) << "65535 channels";
        // Both an 8-bit PCM file and a non-PCM format tag are reported with the same "16-bit PCM"
        // wording.
        QTest::newRow("8-bit") << wav(pcm(8000, 1, 8)) << "16-bit PCM";
        WaveFormat gsm = pcm(8000, 1);
        gsm.formatTag = 0x31;
        QTest::newRow("GSM") << wav(gsm) << "16-bit PCM";
        // Without a RIFF header the file is not read as a wave file at all.
        QTest::newRow("not a wave file") << QByteArray(3000, 'x') << "RIFF";
    }
    void talkFileHeader() {
        QFETCH(QByteArray, file);
        QFETCH(QString, problem);
        // The folder and the talk file in it are removed when dir goes out of scope at the end of
        // the test.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("talk.wav"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        const BotArgumentsResult r =
            ParseBotArguments({QStringLiteral("--server=127.0.0.1"), QStringLiteral("--talk=") + path});
        if (problem.isEmpty()) {
            QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
            QCOMPARE(r.settings.talkFile, path);
        } else {
            // The error must name both the problem and the file's path, so the user sees which
            // file was refused.
            QVERIFY2(r.error.contains(problem) && r.error.contains(path), qPrintable(r.error));
        }
    }

    // The bot starts as the desktop program does: its capture runs with the recording tweak
    // (on by default) and asks for a higher priority.
    void botCaptureIsTuned() {
        QTemporaryDir dir;
        BotSettings s;
        s.server = QStringLiteral("127.0.0.1");
        s.recordDir = dir.path();
        // The callback throws away whatever bytes the bot hands it; only the capture tuning is
        // checked.
        Bot bot(s, [](const QByteArray&) {});
        QVERIFY(bot.voice());
        AudioChains& chains = bot.voice()->chains();
        // runningTuning is read only after StartAudio, and StopAudio at the end closes the chains
        // so nothing keeps running past the test.
        chains.StartAudio(3);
        const DeviceTuning* running = chains.CaptureComponent()->runningTuning();
        QVERIFY(running);
        QVERIFY(running->capturePause);
        QVERIFY(running->raisePriority);
        chains.StopAudio();
    }

    void unusable_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no server") << QStringList{QStringLiteral("--name=Ann")};
        // An option the parser does not know is an error, not something skipped.
        QTest::newRow("unknown") << QStringList{QStringLiteral("--server=h"), QStringLiteral("--talk-loud")};
        // "--bind" must be a literal address; a host name is refused.
        QTest::newRow("bind not an address")
            << QStringList{QStringLiteral("--server=h"), QStringLiteral("--bind=host")};
        QTest::newRow("for not a number")
            << QStringList{QStringLiteral("--server=h"), QStringLiteral("--for=soon")};
        QTest::newRow("for negative")
            << QStringList{QStringLiteral("--server=h"), QStringLiteral("--for=-1")};
        // "--create" needs "--channel" to say what to create.
        QTest::newRow("create without channel")
            << QStringList{QStringLiteral("--server=h"), QStringLiteral("--create")};
        QTest::newRow("name without value")
            << QStringList{QStringLiteral("--server=h"), QStringLiteral("--name")};
        QTest::newRow("bad version") << QStringList{QStringLiteral("--server=h"),
                                                    QStringLiteral("--program-version=a.b")};
        QTest::newRow("speak without folder")
            << QStringList{QStringLiteral("--server=h"), QStringLiteral("--speak")};
        // "--speak" needs a folder, and the folder must already exist.
        QTest::newRow("speak into no folder") << QStringList{
            QStringLiteral("--server=h"), QStringLiteral("--speak=/nonexistent/korvel-speech")};
        QTest::newRow("say without phrase")
            << QStringList{QStringLiteral("--server=h"), QStringLiteral("--say=Bob")};
        // A name made of blanks only is refused, although sayPhrases shows that blanks around a
        // real name are kept.
        QTest::newRow("say without name")
            << QStringList{QStringLiteral("--server=h"), QStringLiteral("--say= =Hi")};
        // "--say-channel" refuses an empty phrase after the "=".
        QTest::newRow("say empty phrase")
            << QStringList{QStringLiteral("--server=h"), QStringLiteral("--say-channel=Den=")};
    }
    void unusable() {
        QFETCH(QStringList, arguments);
        QVERIFY(!ParseBotArguments(arguments).error.isEmpty());
    }

    // The first "=" after the name ends it; the phrase keeps any further "=" and its blanks.
    void sayPhrases() {
        const BotArgumentsResult r = ParseBotArguments(
            {QStringLiteral("--server=h"), QStringLiteral("--say=Bob=Attack now"),
             QStringLiteral("--say= carol =a=b "), QStringLiteral("--say-channel=Den=Hold")});
        QCOMPARE(r.error, QString());
        const BotSettings& s = r.settings;
        QCOMPARE(s.sayToPlayers.size(), 2);
        QCOMPARE(s.sayToPlayers[0].to, QStringLiteral("Bob"));
        QCOMPARE(s.sayToPlayers[0].phrase, QStringLiteral("Attack now"));
        // Neither the name nor the phrase is trimmed: " carol " and "a=b " keep their blanks.
        QCOMPARE(s.sayToPlayers[1].to, QStringLiteral(" carol "));
        QCOMPARE(s.sayToPlayers[1].phrase, QStringLiteral("a=b "));
        QCOMPARE(s.sayToChannels.size(), 1);
        QCOMPARE(s.sayToChannels[0].to, QStringLiteral("Den"));
    }

    void helpNeedsNothingElse() {
        // "--help" on its own parses without error, even though the "no server" row shows that
        // leaving out "--server" is otherwise an error.
        const BotArgumentsResult r = ParseBotArguments({QStringLiteral("--help")});
        QVERIFY(r.help);
        QVERIFY(r.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBotArguments)
#include "tst_bot_arguments.moc"

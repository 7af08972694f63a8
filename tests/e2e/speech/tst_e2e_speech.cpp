// A korvel-bot with --speak hears phrases sent to it through a korvel-server process and writes
// each one as speech, as long as espeak-ng's own rendering of it; a phrase of bad bytes leaves
// it speaking the next.
#include "audio/WavIo.h"
#include "common/TestPorts.h"
#include "core/ServerTestClient.h"
#include "e2e/E2eChild.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace korvel;
using test::Child;

namespace {

constexpr int kWaitMs = 15000;
constexpr int kRate = 22050;

// Samples of a 22050 Hz mono file between the first and the last one above a whisper.
std::vector<int16_t> loudPart(const QString& path) {
    const auto file = WavIo::readPcmFile(path);
    // Returns an empty vector when the file cannot be read or is not 22050 Hz mono, so a caller's
    // empty() check also catches a wrong format.
    if (!file || file->first.samplesPerSec != kRate || file->first.channels != 1) return {};
    std::vector<int16_t> s(static_cast<size_t>(file->second.size()) / 2);
    std::memcpy(s.data(), file->second.constData(), s.size() * 2);
    // A whisper is any sample no louder than 200 in magnitude, out of the 16-bit range of 32767.
    auto loud = [](int16_t v) { return std::abs(int(v)) > 200; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end()) return {};
    // The reverse search finds the last loud sample, and base() points just past it, so the range
    // includes both ends; for example, samples {0, 300, 0, -250, 0} give {300, 0, -250}.
    return {first, std::find_if(s.rbegin(), s.rend(), loud).base()};
}

} // namespace

// Each test function gets a fresh port plan from init, and cleanup stops every child, printing
// their output first if the function failed.
class TestE2eSpeech : public QObject {
    Q_OBJECT

    test::Programs programs;

private slots:
    void initTestCase() {
        if (!programs.find()) QSKIP("KORVEL_SERVER_BIN and KORVEL_BOT_BIN name the programs");
    }
    // A new plan before each function keeps a run off the ports the previous run's processes used.
    void init() { programs.plan = test::freePortPlan(); }
    void cleanup() {
        if (QTest::currentTestFailed()) qWarning().noquote() << programs.dump();
        programs.clear();
    }

    void botSpeaksWhatItIsSent() {
        QTemporaryDir dir;
        Child* server = programs.startServer();
        QTRY_VERIFY_WITH_TIMEOUT(server->lines.join(' ').contains("listening"), kWaitMs);
        Child* ann = programs.startBot(QStringLiteral("Ann"), QStringLiteral("127.0.0.2"),
                                       {QStringLiteral("--speak=") + dir.path()});
        QTRY_VERIFY_WITH_TIMEOUT(ann->saw("welcome"), kWaitMs);
        // Waits until the bot reports its speech output ready, so the first phrase is not sent
        // before it can be spoken.
        QTRY_VERIFY_WITH_TIMEOUT(
            ann->saw("speech", [](const QJsonObject& e) { return e.value("ready").toBool(); }), kWaitMs);
        // The bot's own user index comes from the "own" field of its last welcome event; every say
        // below is addressed to it.
        const int32_t annIndex = ann->events[ann->lastIndex("welcome")].value("own").toInt();

        // The sender is a plain client from another loopback address, so the server sees it as a
        // separate user.
        test::ServerTestClient cy(QStringLiteral("127.0.0.3"), programs.plan);
        QVERIFY(cy.connectToServer());
        QVERIFY(cy.loginAndWait(QStringLiteral("Cy")) > 0);

        // spoken(n) builds a predicate that matches a "spoken" event naming speech-n.wav in the
        // bot's folder; the phrase sent after the bad bytes is expected as file 3.
        auto spoken = [&](int n) {
            return [n, &dir](const QJsonObject& e) {
                return e.value("file").toString() ==
                       QDir(dir.path()).filePath(QStringLiteral("speech-%1.wav").arg(n));
            };
        };
        const QString phrase = QStringLiteral("Hold the bridge, all units");
        cy.send(MessageWriter(msgSay).Int(tagUser, annIndex).Text(tagText, phrase));
        QTRY_VERIFY_WITH_TIMEOUT(ann->saw("say") && ann->saw("spoken", spoken(1)), kWaitMs);

        const auto heard = loudPart(QDir(dir.path()).filePath(QStringLiteral("speech-1.wav")));
        const QString refPath = QDir(dir.path()).filePath(QStringLiteral("reference.wav"));
        // espeak-ng renders the same phrase with the same voice to give the reference length, and
        // it must exit with 0.
        QCOMPARE(
            QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("en-us+f3"),
                                                            QStringLiteral("-w"), refPath, phrase}),
            0);
        const auto ref = loudPart(refPath);
        QVERIFY(!ref.empty());
        // Allowed gap: 5% of the reference plus kRate/10 = 2205 samples (0.1 s); for a
        // 44100-sample (2 s) reference, the lengths must differ by less than 4410 samples.
        QVERIFY2(std::abs(double(heard.size()) - double(ref.size())) < 0.05 * ref.size() + kRate / 10,
                 qPrintable(QStringLiteral("%1 vs %2").arg(heard.size()).arg(ref.size())));

        // Bytes that are no text, then a phrase: the bot is still there and speaks it.
        cy.send(MessageWriter(msgSay)
                    .Int(tagUser, annIndex)
                    .WriteInt(tagText)
                    .WriteRawText(QByteArray("\xff\xfe\x00\x01\x1b[2J\xc3\x28", 10)));
        cy.send(MessageWriter(msgSay).Int(tagUser, annIndex).Text(tagText, QStringLiteral("All clear")));
        // Waiting for file 3 shows the bot went on after the bad bytes, and the two checks below
        // confirm it is still running and that file 3 holds sound.
        QTRY_VERIFY_WITH_TIMEOUT(ann->saw("spoken", spoken(3)), kWaitMs);
        QVERIFY(!ann->finished());
        QVERIFY(!loudPart(QDir(dir.path()).filePath(QStringLiteral("speech-3.wav"))).empty());
    }
};

QTEST_GUILESS_MAIN(TestE2eSpeech)
#include "tst_e2e_speech.moc"

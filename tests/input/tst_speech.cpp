// Speech with the real engine: the voice names, the states the three operations lead to,
// phrases played into the file backend and compared with espeak-ng's own rendering, cut-off,
// and texts of any bytes.

#include "audio/AudioSystem.h"
#include "audio/CodecManager.h"
#include "audio/WavIo.h"
#include "common/TestPorts.h"
#include "core/ServerRole.h"
#include "core/client/ClientFakes.h"
#include "input/Speech.h"
#include "input/SpeechPlayer.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace korvel;

namespace {

// Bounds every wait in these tests: espeak-ng finishing, the engine settling, the player going
// idle and each QTRY poll.
constexpr int kWaitMs = 10000;

// Reads the bytes as 16-bit samples in host byte order; integer halving drops an odd trailing
// byte, so 7 bytes give 3 samples.
std::vector<int16_t> samplesOf(const QByteArray& pcm) {
    std::vector<int16_t> s(static_cast<size_t>(pcm.size()) / 2);
    std::memcpy(s.data(), pcm.constData(), s.size() * 2);
    return s;
}

// Returns nothing when the file is unreadable, is not mono, or has a rate other than the one asked
// for, so a mismatched output fails the caller's check instead of being compared sample for
// sample.
std::optional<std::vector<int16_t>> readWav(const QString& path, int rate) {
    const auto file = WavIo::readPcmFile(path);
    if (!file || int(file->first.samplesPerSec) != rate || file->first.channels != 1) return std::nullopt;
    return samplesOf(file->second);
}

// espeak-ng's own rendering of text in voice, from its command line.
std::vector<int16_t> reference(const QString& dir, const QByteArray& voice, const QString& text) {
    // Each call writes to the same fixed name in the caller's directory and so replaces the
    // previous reference file; the samples are read back before the call returns.
    const QString path = QDir(dir).filePath(QStringLiteral("reference.wav"));
    QProcess p;
    p.start(QStringLiteral("espeak-ng"),
            {QStringLiteral("-v"), QString::fromLatin1(voice), QStringLiteral("-w"), path, text});
    // A failed start, a timeout or a nonzero exit gives an empty vector, which callers catch
    // through checks such as !ref.empty() or a peak threshold.
    if (!p.waitForFinished(kWaitMs) || p.exitCode() != 0) return {};
    return readWav(path, SpeechEngine::SampleRate).value_or(std::vector<int16_t>{});
}

// Loudness in 10 ms windows.
std::vector<double> envelope(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    // One window is a hundredth of the engine rate, and each entry is the RMS of one window. A
    // trailing partial window is dropped, so with a window of 100, 250 samples give two entries; a
    // start past the end gives none.
    const size_t window = SpeechEngine::SampleRate / 100;
    to = std::min(to, s.size());
    std::vector<double> e;
    for (size_t i = from; i + window <= to; i += window) {
        double sum = 0;
        for (size_t k = i; k < i + window; ++k)
            sum += double(s[k]) * s[k];
        e.push_back(std::sqrt(sum / window));
    }
    return e;
}

// Pearson correlation over the common length.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    // Only the first n points of each series count. Fewer than two points, or a series with no
    // variance, gives 0 instead of a division by zero.
    const size_t n = std::min(a.size(), b.size());
    if (n < 2) return 0;
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i)
        ma += a[i], mb += b[i];
    ma /= n, mb /= n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The sound between the first and the last sample above a whisper.
std::vector<int16_t> trimmed(const std::vector<int16_t>& s) {
    // 200 out of a full scale of 32767 counts as silence, so faint noise at either end is cut
    // away.
    auto loud = [](int16_t v) { return std::abs(int(v)) > 200; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    // All-quiet input gives an empty vector, whose peak is 0.
    if (first == s.end()) return {};
    // base() of the reverse iterator points one past the last loud sample, so the range [first,
    // last) keeps that sample.
    const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    return {first, last};
}

// The correlation of two envelopes along their best alignment, each step of one moving at most
// a tenth of a second ahead of the other: the engine's pauses between clauses vary a little
// with what it said before, and a phrase must not lose to that.
double alignedCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    const size_t n = a.size(), m = b.size();
    // Ten windows of 10 ms make the tenth of a second. Lengths further apart than this cannot be
    // aligned inside the band, so 150 windows against 162 returns 0 at once.
    const size_t band = 10;
    if (n == 0 || m == 0 || (n > m ? n - m : m - n) > band) return 0;
    const double inf = std::numeric_limits<double>::infinity();
    // cost[i][j] is the least summed squared difference over alignments of the first i windows of
    // a with the first j of b. Cells outside the band stay infinite, so no path can leave it.
    std::vector<std::vector<double>> cost(n + 1, std::vector<double>(m + 1, inf));
    cost[0][0] = 0;
    for (size_t i = 1; i <= n; ++i) {
        // j starts at 1, so column 0 stays infinite except for cost[0][0]; only j within band of i
        // is filled.
        for (size_t j = (i > band ? i - band : 1); j <= std::min(m, i + band); ++j) {
            const double d = (a[i - 1] - b[j - 1]) * (a[i - 1] - b[j - 1]);
            cost[i][j] = d + std::min({cost[i - 1][j], cost[i][j - 1], cost[i - 1][j - 1]});
        }
    }
    std::vector<double> pa, pb;
    // Walks back from the end along the cheapest predecessor, preferring the diagonal on ties. The
    // pairs are collected in reverse, which does not change the correlation. A window matched to
    // several others is repeated once per match.
    for (size_t i = n, j = m; i > 0 && j > 0;) {
        pa.push_back(a[i - 1]);
        pb.push_back(b[j - 1]);
        const double diag = cost[i - 1][j - 1], up = cost[i - 1][j], left = cost[i][j - 1];
        if (diag <= up && diag <= left)
            --i, --j;
        else if (up <= left)
            --i;
        else
            --j;
    }
    return correlation(pa, pb);
}

// The absolute value is taken in int so that -32768 does not overflow.
int peak(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t v : s)
        p = std::max(p, std::abs(int(v)));
    return p;
}

// A speech object over an engine reading its data from dataPath.
struct Rig {
    // Tests and confirmVoice set voice and speech flags here before calling into the speech
    // object.
    Options options;
    // Empty by default; states points it at an empty temporary directory for the case without
    // data.
    QString dataPath;
    // Tests edit byMode before make, which hands the map to the new Speech.
    SpeechVoices voices = SpeechVoices::standard();
    std::unique_ptr<Speech> speech;

    Speech& make() {
        // The factory captures a copy of the path, so every engine it makes uses the path as it
        // was at make time.
        const QString path = dataPath;
        speech = std::make_unique<Speech>(
            options, [path] { return std::make_unique<SpeechEngine>(SpeechEngine::Config{path}); }, voices);
        return *speech;
    }
    // Made and created, as at start-up; false when the engine did not answer.
    bool start() {
        make();
        return settle([this] { speech->CreateSpeech(); });
    }
    // A voice button clicked and the Options dialog confirmed: OK runs ApplyVoice, then
    // ActivateSpeech.
    bool confirmVoice(const QString& mode) {
        // A known mode sets exactly one of the three flags; any other name clears all three.
        options.CFemale = mode == QLatin1String("Mary");
        options.CMale1 = mode == QLatin1String("Mike");
        options.CMale2 = mode == QLatin1String("Sam");
        return settle([this] {
            speech->ApplyVoice();
            speech->ActivateSpeech();
        });
    }
    // Runs op and waits until the engine has answered.
    bool settle(const std::function<void()>& op) {
        // The spy exists before op runs, so a settled signal emitted during op is recorded.
        // settledNow covers an op that settled before wait could see a new signal.
        QSignalSpy settled(speech.get(), &Speech::settled);
        op();
        return speech->settledNow() || settled.wait(kWaitMs);
    }
};

// A started speech object whose engine plays into the file backend, as the desktop program's
// does on its playback device.
struct Playback {
    // Declared before system so that the directory exists when its path builds the file backend;
    // members initialise in declaration order.
    QTemporaryDir dir;
    std::unique_ptr<AudioSystem> system = AudioSystem::files(QStringLiteral("file:") + dir.path());
    CodecManager codecs;
    // Made only after a successful start, because it needs the engine that gTextToSpeech returns.
    std::unique_ptr<SpeechPlayer> player;

    bool start(Rig& rig) {
        if (!system || !rig.start()) return false;
        player = std::make_unique<SpeechPlayer>(*rig.speech->gTextToSpeech(), *system, codecs, rig.options);
        return true;
    }
    // What the output wrote; complete once the player is idle.
    std::optional<std::vector<int16_t>> heard() const {
        return readWav(dir.filePath(QStringLiteral("DSWaveOutSpeech.wav")), SpeechEngine::SampleRate);
    }
};

} // namespace

class TestSpeech : public QObject {
    Q_OBJECT
private slots:
    void modeNames_data();
    void modeNames();
    void voicesAreDistinct();
    void states_data();
    void states();
    void unknownVoiceUntilAnotherIsConfirmed();
    void activateRecoversFromFault();
    void phrasesSoundLikeEspeak();
    void secondPhraseCutsTheFirstShort();
    void voiceSwitchCutsOffSpeech();
    void textsOfAnyBytes_data();
    void textsOfAnyBytes();
    void floodKeepsOnlyTheLast();
    void announcesJoinsOverTheControlLink();
};

// The rows with two flags set fix the precedence: Female beats Male 2 and Male 1 beats Male 2, and
// no flag gives an empty name.
void TestSpeech::modeNames_data() {
    QTest::addColumn<bool>("female");
    QTest::addColumn<bool>("male1");
    QTest::addColumn<bool>("male2");
    QTest::addColumn<QString>("mode");
    QTest::newRow("Female") << true << false << false << "Mary";
    QTest::newRow("Male 1") << false << true << false << "Mike";
    QTest::newRow("Male 2") << false << false << true << "Sam";
    // Tested in the order Female, Male 1, Male 2, as a stored file may hold two.
    QTest::newRow("Female first") << true << false << true << "Mary";
    QTest::newRow("Male 1 before Male 2") << false << true << true << "Mike";
    QTest::newRow("none") << false << false << false << "";
}

void TestSpeech::modeNames() {
    QFETCH(bool, female);
    QFETCH(bool, male1);
    QFETCH(bool, male2);
    QFETCH(QString, mode);
    Options o;
    o.CFemale = female;
    o.CMale1 = male1;
    o.CMale2 = male2;
    QCOMPARE(Speech::ModeName(o), mode);
}

// Renders one phrase in each standard voice through espeak-ng's command line. It requires three
// different voice strings, three audible renders above a peak of 1000, and renders that differ
// from one another.
void TestSpeech::voicesAreDistinct() {
    const SpeechVoices voices = SpeechVoices::standard();
    QCOMPARE(voices.byMode.size(), 3);
    QSet<QByteArray> seen;
    QTemporaryDir dir;
    std::vector<std::vector<int16_t>> renders;
    for (const char* mode : {"Mary", "Mike", "Sam"}) {
        const QByteArray voice = voices.byMode.value(QLatin1String(mode));
        QVERIFY2(!voice.isEmpty(), mode);
        seen.insert(voice);
        renders.push_back(reference(dir.path(), voice, QStringLiteral("Player has connected")));
        QVERIFY2(peak(renders.back()) > 1000, mode);
    }
    QCOMPARE(seen.size(), 3);
    // Vector inequality covers both length and content, so any sample that differs is enough.
    QVERIFY(renders[0] != renders[1] && renders[1] != renders[2] && renders[0] != renders[2]);
}

// component says whether an engine object exists, load is the expected Speech::Load state as an
// int, and ready is the expected gSpeechReady.
void TestSpeech::states_data() {
    QTest::addColumn<bool>("disable");
    QTest::addColumn<bool>("noData");
    QTest::addColumn<QByteArray>("samVoice"); // empty: no voice for "Sam" at all
    QTest::addColumn<bool>("component");
    QTest::addColumn<int>("load");
    QTest::addColumn<bool>("ready");
    const int loaded = int(Speech::Load::Loaded);
    const int failed = int(Speech::Load::Failed);
    QTest::newRow("Ready") << false << false << QByteArray("en-us+m7") << true << loaded << true;
    // With speech disabled no engine is made and loading stays pending.
    QTest::newRow("Disabled") << true << false << QByteArray("en-us+m7") << false
                              << int(Speech::Load::Pending) << false;
    // An empty data directory makes the engine fail to load.
    QTest::newRow("Unavailable: no data")
        << false << true << QByteArray("en-us+m7") << true << failed << false;
    // Here the engine loads but rejects the voice for Sam, so speech is loaded and still not
    // ready.
    QTest::newRow("Faulted: unknown variant")
        << false << false << QByteArray("en-us+nosuchvariant") << true << loaded << false;
    QTest::newRow("Faulted: unknown language")
        << false << false << QByteArray("zz-nowhere") << true << loaded << false;
    QTest::newRow("Faulted: no such mode") << false << false << QByteArray() << true << loaded << false;
}

void TestSpeech::states() {
    QFETCH(bool, disable);
    QFETCH(bool, noData);
    QFETCH(QByteArray, samVoice);
    QFETCH(bool, component);
    QFETCH(int, load);
    QFETCH(bool, ready);
    QTemporaryDir empty;
    Rig rig;
    rig.options.CSpeech = disable;
    // Selects Male 2 so that the row's samVoice is the voice in use.
    rig.options.CFemale = false;
    rig.options.CMale2 = true;
    if (noData) rig.dataPath = empty.path();
    // An empty samVoice removes the mapping for Sam altogether.
    if (samVoice.isEmpty())
        rig.voices.byMode.remove(QStringLiteral("Sam"));
    else
        rig.voices.byMode.insert(QStringLiteral("Sam"), samVoice);
    Speech& speech = rig.make();

    // Start-up: create, then activate.
    QVERIFY(rig.settle([&] { speech.CreateSpeech(); }));
    QVERIFY(rig.settle([&] { speech.ActivateSpeech(); }));
    QCOMPARE(speech.gTextToSpeech() != nullptr, component);
    QCOMPARE(int(speech.load()), load);
    QCOMPARE(speech.gSpeechReady, ready);
    QCOMPARE(speech.componentActive(), ready);

    // A confirmed dialog runs both again; nothing changes, and only a ready engine takes text.
    QVERIFY(rig.confirmVoice(QStringLiteral("Sam")));
    QCOMPARE(speech.gSpeechReady, ready);
    // The spy starts after confirmation, so it counts only what Speak emits.
    QSignalSpy spoken(&speech, &Speech::spoken);
    speech.Speak(QStringLiteral("hello"));
    QCOMPARE(spoken.size(), ready ? 1 : 0);
}

void TestSpeech::unknownVoiceUntilAnotherIsConfirmed() {
    Rig rig;
    // The unknown variant only matters once Sam is chosen, so start still ends ready.
    rig.voices.byMode.insert(QStringLiteral("Sam"), QByteArrayLiteral("en-us+nosuchvariant"));
    QVERIFY(rig.start());
    Speech& speech = *rig.speech;
    QVERIFY(speech.gSpeechReady);

    // Male 2 chosen and confirmed.
    QVERIFY(rig.confirmVoice(QStringLiteral("Sam")));
    QVERIFY(!speech.gSpeechReady);
    // A later confirmation without a voice click keeps it off.
    QVERIFY(rig.settle([&] { speech.ActivateSpeech(); }));
    QVERIFY(!speech.gSpeechReady);

    // Mike maps to a voice the engine knows, so readiness returns.
    QVERIFY(rig.confirmVoice(QStringLiteral("Mike")));
    QVERIFY(speech.gSpeechReady);
}

void TestSpeech::activateRecoversFromFault() {
    Rig rig;
    QVERIFY(rig.start());
    Speech& speech = *rig.speech;
    QVERIFY(speech.gSpeechReady);
    // The engine failing on a phrase turns speech off until the next activation.
    QSignalSpy finished(speech.gTextToSpeech(), &SpeechEngine::phraseFinished);
    // Emits the engine's failure report for a made-up phrase id 99 directly, with no synthesis
    // involved.
    emit speech.gTextToSpeech()->phraseFinished(99, false);
    QVERIFY(!speech.gSpeechReady);
    // Called without settle: readiness is expected to be back as soon as the call returns.
    speech.ActivateSpeech();
    QVERIFY(speech.gSpeechReady);
}

// Each phrase goes through the real player into the file backend. The trimmed output is compared
// with espeak-ng's render in en-us+f3 for loudness, length and envelope shape.
void TestSpeech::phrasesSoundLikeEspeak() {
    Rig rig;
    Playback playback;
    QVERIFY(playback.start(rig));
    Speech& speech = *rig.speech;
    QVERIFY(speech.gSpeechReady);
    SpeechPlayer& player = *playback.player;

    for (const QString& text :
         {QStringLiteral("Player has connected"), QStringLiteral("Hold the bridge, all units")}) {
        // A spy per phrase, so the wait is for this phrase's idle.
        QSignalSpy idle(&player, &SpeechPlayer::idle);
        speech.Speak(text);
        QVERIFY(idle.wait(kWaitMs));
        const auto file = playback.heard();
        QVERIFY(file);
        const auto heard = trimmed(*file);
        const auto ref = trimmed(reference(playback.dir.path(), "en-us+f3", text));
        QVERIFY(!ref.empty());
        // Above 3000 the output holds real speech rather than faint noise.
        QVERIFY2(peak(heard) > 3000, qPrintable(QString::number(peak(heard))));
        // A phrase as long as espeak-ng's own, but for the pauses.
        QVERIFY2(std::abs(double(heard.size()) - double(ref.size())) <
                     0.05 * ref.size() + SpeechEngine::SampleRate / 10,
                 qPrintable(QStringLiteral("%1 vs %2").arg(heard.size()).arg(ref.size())));
        const double c = alignedCorrelation(envelope(heard), envelope(ref));
        QVERIFY2(c > 0.95, qPrintable(QString::number(c)));
    }
}

void TestSpeech::secondPhraseCutsTheFirstShort() {
    Rig rig;
    Playback playback;
    QVERIFY(playback.start(rig));
    Speech& speech = *rig.speech;
    SpeechPlayer& player = *playback.player;

    const QString first = QStringLiteral("This is a long announcement that keeps going for quite a while, "
                                         "on and on, well past the moment the next one comes in");
    const QString second = QStringLiteral("Bravo team, fall back");
    const auto refFirst = trimmed(reference(playback.dir.path(), "en-us+f3", first));
    const auto refSecond = trimmed(reference(playback.dir.path(), "en-us+f3", second));
    // Over four seconds, so the first phrase is still playing when the second arrives.
    QVERIFY(refFirst.size() > size_t(4 * SpeechEngine::SampleRate));

    QSignalSpy idle(&player, &SpeechPlayer::idle);
    speech.Speak(first);
    // Waits until the first phrase is actually playing, so the second cuts off sound that is
    // already audible.
    QTRY_VERIFY_WITH_TIMEOUT(player.playing(), kWaitMs);
    speech.Speak(second);
    QVERIFY(idle.wait(kWaitMs));
    // One idle signal means the player did not stop between the two phrases.
    QCOMPARE(idle.size(), 1);

    const auto file = playback.heard();
    QVERIFY(file);
    const auto heard = std::make_optional(trimmed(*file));
    // At most a second of the first phrase before all of the second.
    QVERIFY2(heard->size() < refSecond.size() + size_t(SpeechEngine::SampleRate),
             qPrintable(QStringLiteral("%1 vs %2").arg(heard->size()).arg(refSecond.size())));
    QVERIFY(heard->size() >= refSecond.size());
    // Splits the output where the second phrase should start: 60000 heard against a 45000-sample
    // reference gives a tail of 15000 samples of the first phrase.
    const size_t tail = heard->size() - refSecond.size();
    const auto heardEnd = envelope(*heard, tail);
    QVERIFY2(alignedCorrelation(heardEnd, envelope(refSecond)) > 0.95,
             "the second phrase, whole, at the end");
    const auto heardStart = envelope(*heard, 0, tail);
    // The opening is compared only when more than 10 windows (0.1 s) of the first phrase remain,
    // against the same number of samples from the start of its reference, with a looser threshold.
    if (heardStart.size() > 10) QVERIFY(alignedCorrelation(heardStart, envelope(refFirst, 0, tail)) > 0.9);
}

void TestSpeech::voiceSwitchCutsOffSpeech() {
    Rig rig;
    Playback playback;
    QVERIFY(playback.start(rig));
    Speech& speech = *rig.speech;
    SpeechPlayer& player = *playback.player;
    QSignalSpy idle(&player, &SpeechPlayer::idle);
    speech.Speak(QStringLiteral("A long order for every team on the field, read out slowly, one unit after "
                                "another, until somebody changes the voice"));
    QTRY_VERIFY_WITH_TIMEOUT(player.playing(), kWaitMs);

    // Confirming a new voice mid-phrase keeps speech ready, but the playing phrase must stop.
    QVERIFY(rig.confirmVoice(QStringLiteral("Mike")));
    QVERIFY(speech.gSpeechReady);
    QVERIFY(idle.wait(kWaitMs));
    // What the device already held plays out; the rest of the phrase does not.
    const auto file = playback.heard();
    QVERIFY(file);
    // Fewer than one and a half seconds of samples reached the file, although the phrase is much
    // longer.
    QVERIFY2(file->size() < size_t(SpeechEngine::SampleRate) * 3 / 2,
             qPrintable(QString::number(file->size())));
}

// Texts a sender might produce: empty, blank, very long with and without spaces, broken encodings,
// control codes, embedded NUL, unpaired surrogates, markup and format-like symbols.
void TestSpeech::textsOfAnyBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral(" \t ");
    QTest::newRow("64 KiB") << QString(64 * 1024, QLatin1Char('a'));
    // "word " is 5 characters, so 13 * 1024 repeats give 66560 characters.
    QTest::newRow("64 KiB of words") << QStringLiteral("word ").repeated(13 * 1024);
    QTest::newRow("invalid UTF-8") << QString::fromUtf8(
        "\xff\xfe\xc3\x28\xa0\xa1\xe2\x28\xa1\xf0\x28\x8c\xbc");
    QTest::newRow("control characters") << QString::fromLatin1("a\x01\x02\x07\x1b[31m\x7f b\r\n\x1f");
    // The explicit length of 12 keeps the NUL and the text after it.
    QTest::newRow("NUL inside") << QString::fromLatin1("before\0after", 12);
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + QStringLiteral("x") + QChar(0xdfff);
    QTest::newRow("markup") << QStringLiteral("<speak><audio src='file:///etc/passwd'/>[[h@l'oU]]</speak>");
    QTest::newRow("symbols") << QStringLiteral("%s%n%x{}\\$$$ 1e308 -0x7fffffff ...... ,,,,");
}

void TestSpeech::textsOfAnyBytes() {
    QFETCH(QString, text);
    Rig rig;
    QVERIFY(rig.start());
    Speech& speech = *rig.speech;
    SpeechEngine& engine = *speech.gTextToSpeech();
    QSignalSpy finished(&engine, &SpeechEngine::phraseFinished);

    QSignalSpy started(&engine, &SpeechEngine::phraseStarted);
    QSignalSpy ready(&engine, &SpeechEngine::samplesReady);
    // True when any emission recorded by spy carries phrase as its first argument.
    auto seen = [](const QSignalSpy& spy, quint64 phrase) {
        for (const auto& args : spy) {
            if (args.at(0).toULongLong() == phrase) return true;
        }
        return false;
    };
    speech.Speak(text);
    // Read right after Speak, so phraseStarted must already have been emitted within the call.
    const quint64 first = started.last().at(0).toULongLong();
    // The thread takes the text up before the next one comes.
    QTRY_VERIFY_WITH_TIMEOUT(seen(finished, first) || seen(ready, first), kWaitMs);
    // Nobody listens here: a long text waits in the full ring until the next phrase cuts it off.
    speech.Speak(QStringLiteral("still here"));
    const quint64 second = started.last().at(0).toULongLong();
    // Both phrases must finish, the long one cut off by the second.
    QTRY_VERIFY_WITH_TIMEOUT(seen(finished, first) && seen(finished, second), kWaitMs);
    // The second phrase's samples wait in the ring because nothing reads them.
    QVERIFY(engine.available(second) > 0);
    QVERIFY(speech.gSpeechReady);
    // Every finish must report success, hostile texts included.
    for (const auto& f : finished)
        QVERIFY(f.at(1).toBool());
}

void TestSpeech::floodKeepsOnlyTheLast() {
    Rig rig;
    QVERIFY(rig.start());
    Speech& speech = *rig.speech;
    SpeechEngine& engine = *speech.gTextToSpeech();
    QSignalSpy finished(&engine, &SpeechEngine::phraseFinished);
    QSignalSpy started(&engine, &SpeechEngine::phraseStarted);
    // Short ones: nobody takes the samples here, and the last must fit the ring.
    for (int i = 0; i < 2000; ++i)
        speech.Speak(QStringLiteral("go %1").arg(i % 10));
    // Every Speak starts a phrase, even the ones the thread never says.
    QCOMPARE(started.size(), 2000);
    const quint64 last = started.last().at(0).toULongLong();
    // Done once the newest finish belongs to the last phrase.
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() && finished.last().at(0).toULongLong() == last, kWaitMs);
    // A queue would have had the thread say every one; it took up only those it found waiting
    // when it was free, and what waits is the last one alone.
    QVERIFY2(finished.size() < started.size() / 2, qPrintable(QString::number(finished.size())));
    // The last phrase's samples are left waiting in the ring.
    QVERIFY(engine.available(last) > 0);
}

void TestSpeech::announcesJoinsOverTheControlLink() {
    const PortConfig plan = test::freePortPlan();
    Options serverOptions;
    ServerRole server(serverOptions, plan, [] { return false; });
    // An empty string from StartServer means the server started.
    QCOMPARE(server.StartServer(), QString());

    Rig rig;
    rig.options.EIdentity = QStringLiteral("Ann");
    Playback playback;
    QVERIFY(playback.start(rig));
    Speech& speech = *rig.speech;
    // Activated again after start, as at start-up, before any client exists.
    QVERIFY(rig.settle([&] { speech.ActivateSpeech(); }));
    SpeechPlayer& player = *playback.player;

    PortConfig ports = plan;
    test::RecordingView view;
    test::ScriptedPrompt prompt;
    test::RecordingMessages messages;
    test::RecordingAudio audio;
    test::RecordingSounds sounds;
    ClientRole ann(rig.options, ports, view, prompt, messages, audio, sounds, speech);
    view.role = &ann;
    view.options = &rig.options;
    // Each client binds its own loopback address.
    ann.SetBindAddress(QHostAddress(QStringLiteral("127.0.0.2")));
    // Points the client at the server on 127.0.0.1.
    view.selected = ServerEntry{test::RecordingView::kEntryId, QStringLiteral("127.0.0.1"), QString()};

    // Joining, the own name is announced.
    QSignalSpy idle(&player, &SpeechPlayer::idle);
    QSignalSpy spoken(&speech, &Speech::spoken);
    ann.Connect();
    QVERIFY(idle.wait(kWaitMs));
    QCOMPARE(spoken.size(), 1);
    // The announcement uses the joining client's own identity from EIdentity.
    QCOMPARE(spoken.at(0).at(0).toString(), QStringLiteral("Ann has connected"));
    const auto file = playback.heard();
    QVERIFY(file);
    const auto heard = trimmed(*file);
    const auto ref = trimmed(reference(playback.dir.path(), "en-us+f3", QStringLiteral("Ann has connected")));
    QVERIFY(!ref.empty());
    QVERIFY2(alignedCorrelation(envelope(heard), envelope(ref)) > 0.95,
             "the announcement as espeak-ng says it");

    // Unchecked, a newcomer still reaches the list but nothing is said.
    rig.options.CSpeakConnect = false;
    Options bobOptions;
    bobOptions.EIdentity = QStringLiteral("Bob");
    test::RecordingView bobView;
    // Bob's own speech only records, so his join leaves the real engine alone.
    test::RecordingSpeech bobSpeech;
    ClientRole bob(bobOptions, ports, bobView, prompt, messages, audio, sounds, bobSpeech);
    bobView.role = &bob;
    bobView.options = &bobOptions;
    bob.SetBindAddress(QHostAddress(QStringLiteral("127.0.0.3")));
    bobView.selected = view.selected;
    bob.Connect();
    // Waits until Ann's state holds user 2 and her view lists that entry.
    QTRY_VERIFY_WITH_TIMEOUT(ann.state().TcUser.at(2) && view.HasUserEntry(2), kWaitMs);
    QCOMPARE(ann.state().TcUser.at(2)->Name, QStringLiteral("Bob"));
    // The count is still the one announcement of Ann's join, and the player is not playing.
    QCOMPARE(spoken.size(), 1);
    QVERIFY(!player.playing());
}

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"

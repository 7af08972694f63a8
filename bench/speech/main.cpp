// Speech: how soon the first synthesised samples of a phrase reach the main thread after
// Speak (goal: under 50 ms), and how fast the engine synthesises (goal: at least 20 times real
// time), for each of the three voices, with the main thread draining the ring as a player would.
#include "input/Speech.h"
#include "input/SpeechEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace korvel;

namespace {

const QString kShort = QStringLiteral("Player has connected");
const QString kLong = QStringLiteral(
    "Alpha team, hold the bridge until the convoy is across. Bravo team, take the ridge on the left "
    "and watch the road to the north. Charlie, stay with the trucks, and report anything that moves. "
    "We regroup at the crossroads when the last truck is over, then move on to the village together. "
    "Keep the channel clear unless you have contact, and call your targets by the grid.");

// Timings of one speakOnce call, in milliseconds from the clock started just before speak, plus
// the number of samples taken from the ring.
struct Run {
    double firstMs = 0; // Speak to the first samples on the main thread
    double totalMs = 0; // Speak to the engine being done with the phrase
    qint64 samples = 0;
};

// Speaks text and drains the ring on the main thread until the engine is done with it.
Run speakOnce(SpeechEngine& engine, const QString& text) {
    Run run;
    // Each take copies at most a tenth of a second of audio, so a long phrase drains in several
    // passes.
    std::vector<int16_t> buffer(SpeechEngine::SampleRate / 10);
    QEventLoop loop;
    QElapsedTimer clock;
    // Holds 0 until speak returns the phrase's id; both handlers ignore signals for any other id,
    // such as those left over from an earlier call.
    quint64 phrase = 0;
    bool first = true;
    auto drain = [&](quint64 p) {
        if (p != phrase) return;
        // Keeps taking until take gives 0, so one samplesReady signal can empty the ring in
        // several passes.
        for (size_t n; (n = engine.take(p, buffer.data(), buffer.size())) > 0;) {
            // Only the first non-empty take sets firstMs; later takes only add to the count.
            if (first) {
                run.firstMs = double(clock.nsecsElapsed()) / 1e6;
                first = false;
            }
            run.samples += qint64(n);
        }
    };
    // The handlers capture this function's locals by reference, so both connections are cut before
    // they go out of scope.
    const auto c1 = QObject::connect(&engine, &SpeechEngine::samplesReady, &loop, drain);
    const auto c2 = QObject::connect(&engine, &SpeechEngine::phraseFinished, &loop, [&](quint64 p, bool) {
        if (p != phrase) return;
        // Drains once more before stopping, so samples still in the ring when the phrase finishes
        // are counted in samples.
        drain(p);
        run.totalMs = double(clock.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    // Started before speak, so firstMs and totalMs include the time the speak call itself takes.
    clock.start();
    phrase = engine.speak(text);
    loop.exec();
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    return run;
}

// Asks for a voice and waits for the settled signal carrying the same request number. If none
// comes within 10 s, the timer ends the loop and false is returned, as for a refused voice.
bool settle(SpeechEngine& engine, const QByteArray& voice) {
    bool active = false;
    QEventLoop loop;
    const quint64 seq = engine.request(voice, true);
    const auto c = QObject::connect(&engine, &SpeechEngine::settled, &loop, [&](quint64 s, bool a) {
        if (s != seq) return;
        active = a;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    return active;
}

// For an even count this takes the upper middle value: with 20 rounds it is v[10], the 11th
// smallest. An empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr int Rounds = 20;
    constexpr double FirstGoalMs = 50;
    constexpr double SpeedGoal = 20;

    QElapsedTimer loadClock;
    loadClock.start();
    SpeechEngine engine;
    bool loaded = false;
    {
        QEventLoop loop;
        // Connected before start, so a loaded signal sent as soon as the engine starts is not
        // missed.
        QObject::connect(&engine, &SpeechEngine::loaded, &loop, [&](bool ok) {
            loaded = ok;
            loop.quit();
        });
        engine.start();
        loop.exec();
    }
    if (!loaded) {
        std::fprintf(stderr, "the speech engine did not load\n");
        return 1;
    }
    std::printf("engine load (once per process, off the main thread): %.1f ms\n\n",
                double(loadClock.nsecsElapsed()) / 1e6);

    std::printf("%-6s %-14s %12s %12s %12s %12s %10s\n", "voice", "engine voice", "cold 1st ms", "1st ms med",
                "1st ms max", "x real time", "audio s");
    bool met = true;
    const SpeechVoices voices = SpeechVoices::standard();
    for (const char* mode : {"Mary", "Mike", "Sam"}) {
        const QByteArray voice = voices.byMode.value(QLatin1String(mode));
        if (!settle(engine, voice)) {
            std::printf("%-6s %-14s the engine refused the voice\n", mode, voice.constData());
            met = false;
            continue;
        }
        // The first phrase in a voice also loads its dictionary.
        const Run cold = speakOnce(engine, kShort);
        std::vector<double> firsts;
        double maxFirst = 0;
        for (int i = 0; i < Rounds; ++i) {
            const Run r = speakOnce(engine, kShort);
            firsts.push_back(r.firstMs);
            maxFirst = std::max(maxFirst, r.firstMs);
        }
        qint64 samples = 0;
        double ms = 0;
        for (int i = 0; i < 3; ++i) {
            const Run r = speakOnce(engine, kLong);
            samples += r.samples;
            ms += r.totalMs;
        }
        const double audioSeconds = double(samples) / SpeechEngine::SampleRate;
        // Seconds of audio per second of wall time. For example, 30 s of audio synthesised in 1500
        // ms gives 30 × 1000 / 1500 = 20, just meeting SpeedGoal.
        const double speed = audioSeconds * 1000 / ms;
        std::printf("%-6s %-14s %12.2f %12.2f %12.2f %12.1f %10.1f\n", mode, voice.constData(), cold.firstMs,
                    median(firsts), maxFirst, speed, audioSeconds / 3);
        // Once a voice misses a goal or is refused, met stays false for the rest of the run.
        met = met && median(firsts) < FirstGoalMs && speed >= SpeedGoal;
    }
    std::printf("\ngoals: first samples under %.0f ms (median), synthesis at least %.0fx real time: %s\n",
                FirstGoalMs, SpeedGoal, met ? "met" : "NOT met");
    // Missed goals are reported but still exit 0; only an engine that fails to load returns 1.
    return 0;
}

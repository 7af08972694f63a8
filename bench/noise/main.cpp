// Background-noise suppression on the capture path, measured on a spoken phrase in noise.
//
// Material is made at run time (sox in repeatable mode, so runs compare): an espeak-ng phrase
// (8000 Hz), and five minutes each of white noise, pink noise and a keyboard-like click train.
// Each noise is mixed under the phrase at 0 dB and 10 dB SNR (speech power over its active
// frames against the noise power). Each suppressor then runs over
//   3 s of noise to settle, 1 s of noise, the phrase in noise, 1 s of noise;
// the noise-only seconds give the noise it lets through, the phrase's active frames the speech
// it keeps. Compared: the program's suppressor (click limiter, speexdsp's preprocessor, speech
// gate), speexdsp's preprocessor alone as the program used it before, and WebRTC's
// AudioProcessing 0.3 at its strongest level when it was found at build time. Printed:
// - noise reduced: dB less noise power ("inf" where the output is digital silence, as between
//   the clicks, which sox makes on silence);
// - SNR gain: output SNR less input SNR, the noise measured in the noise-only seconds, so for a
//   gate it tells how quiet the pauses are, not how clean the words;
// - speech kept: the output projected on the clean phrase over its active frames, in dB
//   against the phrase, so noise left in the speech does not count as speech;
// - the cost per 40 ms capture block as a share of one core.
//
// False openings of voice activation: the capture chain of the program (rate conversion,
// optional suppression, encoder, level tap, capture handler with its learned range, bar at 10)
// first hears the phrase in the noise (0 dB and 10 dB SNR), as a user talking, then five
// minutes of that noise alone; every transmission that opens counts. Printed per minute, with
// and without suppression, for every codec level, with the share of the noise's blocks sent
// beside it. Five minutes rather than one, so that a rate under one a minute shows; the share
// sent matters as much, as one opening that never closes counts once. Last, the share of the
// phrase's active blocks sent (with the lead-in) when it is said once more after the noise:
// fewer false openings must not come from a deafer trigger.
//
// Usage: bench_noise [--keep DIR]. Needs espeak-ng and sox on the path.

#include "audio/ACMConverter.h"
#include "audio/CodecManager.h"
#include "audio/DSPInterfaceIn.h"
#include "audio/MMVox.h"
#include "audio/NoiseSuppressor.h"
#include "audio/Transmitter.h"
#include "audio/WavIo.h"

#include <speex/speex_preprocess.h>

#ifdef KORVEL_BENCH_WEBRTC
#include <webrtc/modules/audio_processing/include/audio_processing.h>
#include <webrtc/modules/interface/module_common_types.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace korvel;

namespace {

constexpr int kRate = 8000;
constexpr int kFrame = 160; // 20 ms analysis frames
constexpr int kBlock = 320; // one encoded block, 40 ms
constexpr int kNoiseSeconds = 300;
using Pcm = std::vector<int16_t>;

bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

Pcm readPcm(const QString& path) {
    const auto file = WavIo::readPcmFile(path);
    if (!file) return {};
    const auto* s = reinterpret_cast<const int16_t*>(file->second.constData());
    return Pcm(s, s + file->second.size() / 2);
}

bool sox(const QStringList& args) {
    // Repeatable: the same noise in every run, so runs compare.
    return run(QStringLiteral("sox"), QStringList{"-R"} + args);
}
const QStringList kOut8k{"-r", "8000", "-c", "1", "-b", "16"};

// Noise files: white, pink, and key clicks (a 6 ms decaying burst, at uneven spacing
// about nine a second).
bool makeNoises(const QDir& d) {
    auto f = [&](const char* n) { return d.filePath(QLatin1String(n)); };
    const QString seconds = QString::number(kNoiseSeconds);
    return sox(QStringList{"-n"} + kOut8k +
               QStringList{f("white.wav"), "synth", seconds, "whitenoise", "vol", "0.5"}) &&
           sox(QStringList{"-n"} + kOut8k +
               QStringList{f("pink.wav"), "synth", seconds, "pinknoise", "vol", "0.5"}) &&
           sox(QStringList{"-n"} + kOut8k +
               QStringList{f("click.wav"), "synth", "0.006", "whitenoise", "fade", "q", "0", "0.006",
                           "0.005"}) &&
           sox({f("click.wav"), f("c1.wav"), "pad", "0", "0.084"}) &&
           sox({f("click.wav"), f("c2.wav"), "pad", "0", "0.144"}) &&
           sox({f("click.wav"), f("c3.wav"), "pad", "0", "0.104"}) &&
           sox({f("c1.wav"), f("c2.wav"), f("c3.wav"), f("c1.wav"), f("c3.wav"), f("c2.wav"), f("c1.wav"),
                f("keys1.wav")}) &&
           sox({f("keys1.wav"), f("keys.wav"), "repeat", QString::number(kNoiseSeconds * 2), "trim", "0",
                seconds});
}

double power(const int16_t* s, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += double(s[i]) * s[i];
    return n ? sum / double(n) : 0;
}

double db(double ratio) {
    return 10 * std::log10(std::max(ratio, 1e-12));
}

// Frames of the clean phrase louder than a tenth of its loudest frame's level.
std::vector<bool> activeFrames(const Pcm& clean) {
    std::vector<double> p;
    for (size_t f = 0; (f + 1) * kFrame <= clean.size(); ++f)
        p.push_back(power(clean.data() + f * kFrame, kFrame));
    const double top = p.empty() ? 0 : *std::max_element(p.begin(), p.end());
    std::vector<bool> a;
    for (double v : p)
        a.push_back(v > top / 100);
    return a;
}

// Mean power of the phrase over its active frames.
double speechPower(const Pcm& phrase, const std::vector<bool>& active) {
    double sp = 0;
    int n = 0;
    for (size_t f = 0; f < active.size(); ++f)
        if (active[f]) {
            sp += power(phrase.data() + f * kFrame, kFrame);
            ++n;
        }
    return sp / std::max(n, 1);
}

// What the noise is scaled by to lie `snrDb` under the phrase (measured where it is mixed).
double noiseGain(const Pcm& phrase, const std::vector<bool>& active, const Pcm& noise, size_t offset,
                 double snrDb) {
    const double np = power(noise.data() + offset, phrase.size());
    return std::sqrt(speechPower(phrase, active) / std::max(np, 1.0) / std::pow(10.0, snrDb / 10));
}

// The phrase with noise under it at the given SNR; noise taken from `offset` on.
Pcm mix(const Pcm& phrase, const Pcm& noise, size_t offset, double snrDb, const std::vector<bool>& active) {
    const double gain = noiseGain(phrase, active, noise, offset, snrDb);
    Pcm out(phrase.size());
    for (size_t i = 0; i < phrase.size(); ++i)
        out[i] = int16_t(std::clamp(phrase[i] + gain * noise[offset + i], -32768.0, 32767.0));
    return out;
}

Pcm scaled(const Pcm& noise, size_t from, size_t n, double gain) {
    Pcm out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = int16_t(std::clamp(gain * noise[from + i], -32768.0, 32767.0));
    return out;
}

// A suppressor under test: cleans 8000 Hz PCM in place, in whatever frames it needs.
struct Suppressor {
    const char* name;
    std::function<Pcm(const Pcm&)> run;
};

// speexdsp's preprocessor alone, set as the program set it before the other stages came.
Pcm speexAloneRun(const Pcm& in) {
    SpeexPreprocessState* st = speex_preprocess_state_init(kFrame, kRate);
    int on = 1, off = 0, level = NoiseSuppressor::SuppressDb;
    speex_preprocess_ctl(st, SPEEX_PREPROCESS_SET_DENOISE, &on);
    speex_preprocess_ctl(st, SPEEX_PREPROCESS_SET_NOISE_SUPPRESS, &level);
    speex_preprocess_ctl(st, SPEEX_PREPROCESS_SET_AGC, &off);
    speex_preprocess_ctl(st, SPEEX_PREPROCESS_SET_DEREVERB, &off);
    Pcm out(in.begin(), in.end());
    for (size_t at = 0; at + kFrame <= out.size(); at += kFrame)
        speex_preprocess_run(st, out.data() + at);
    speex_preprocess_state_destroy(st);
    return out;
}

Pcm programRun(const Pcm& in) {
    NoiseSuppressor ns;
    Pcm out;
    out.reserve(in.size());
    ns.process(in.data(), in.size(), out);
    ns.flush(out);
    return out;
}

#ifdef KORVEL_BENCH_WEBRTC
Pcm webrtcRun(const Pcm& in) {
    std::unique_ptr<webrtc::AudioProcessing> apm(webrtc::AudioProcessing::Create());
    apm->noise_suppression()->set_level(webrtc::NoiseSuppression::kVeryHigh);
    apm->noise_suppression()->Enable(true);
    webrtc::AudioFrame frame;
    Pcm out(in.begin(), in.end());
    constexpr size_t k10ms = kRate / 100;
    for (size_t at = 0; at + k10ms <= out.size(); at += k10ms) {
        frame.sample_rate_hz_ = kRate;
        frame.num_channels_ = 1;
        frame.samples_per_channel_ = k10ms;
        std::copy_n(out.data() + at, k10ms, frame.data_);
        apm->ProcessStream(&frame);
        std::copy_n(frame.data_, k10ms, out.data() + at);
    }
    return out;
}
#endif

struct Quality {
    double noiseReduction;
    double snrGain;
    double speechKept;
    double percentOfCore;
};

// The phrase's share in the output over its active frames: the output projected on the clean
// phrase (at the lag that fits best, for a suppressor that delays), as a level against the
// phrase itself. Unlike a power difference it is not lifted by noise left in the speech.
double speechKept(const Pcm& out, size_t at, const Pcm& phrase, const std::vector<bool>& active) {
    double best = 0;
    for (size_t lag = 0; lag <= kBlock; ++lag) {
        double cross = 0, self = 0;
        for (size_t f = 0; f < active.size(); ++f) {
            if (!active[f]) continue;
            for (size_t i = f * kFrame; i < (f + 1) * kFrame && at + i + lag < out.size(); ++i) {
                cross += double(out[at + i + lag]) * phrase[i];
                self += double(phrase[i]) * phrase[i];
            }
        }
        if (self > 0) best = std::max(best, cross / self);
    }
    return 20 * std::log10(std::max(best, 1e-6));
}

// Track: 3 s noise (settling), 1 s noise, phrase in noise, 1 s noise.
Quality measure(const Suppressor& s, const Pcm& phrase, const std::vector<bool>& active, const Pcm& noise,
                double snrDb) {
    const size_t settle = 3 * kRate, pad = kRate;
    const Pcm speech = mix(phrase, noise, settle + pad, snrDb, active);
    // The same noise gain as in the mix, for the noise-only parts.
    const double gain = noiseGain(phrase, active, noise, settle + pad, snrDb);
    Pcm track = scaled(noise, 0, settle + pad, gain);
    track.insert(track.end(), speech.begin(), speech.end());
    const Pcm tail = scaled(noise, settle + pad + phrase.size(), pad, gain);
    track.insert(track.end(), tail.begin(), tail.end());

    const auto t0 = std::chrono::steady_clock::now();
    const Pcm out = s.run(track);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    auto noiseOnly = [&](const Pcm& x) {
        return (power(x.data() + settle, pad) + power(x.data() + settle + pad + phrase.size(), pad)) / 2;
    };
    const double nIn = noiseOnly(track), nOut = noiseOnly(out);
    const double sIn = speechPower(phrase, active);
    const double pOut = speechPower(
        Pcm(out.begin() + long(settle + pad), out.begin() + long(settle + pad + phrase.size())), active);
    const double sOut = std::max(pOut - nOut, 1e-3);
    const double blocks = double(track.size()) / kBlock;
    return {db(nIn / nOut), db(sOut / nOut) - db(sIn / nIn), speechKept(out, settle + pad, phrase, active),
            100.0 * seconds / blocks / 0.040};
}

// The capture handler's outside world: only the begin markers are of interest.
struct Openings : ITransmitLink, IConnectionState, IPushToTalk {
    int opened = 0, sent = 0;
    void SendVoiceDatagram(const QByteArray&) override { ++sent; }
    void SendBeginMarker() override { ++opened; }
    void SendEndMarker(int32_t) override {}
    void SendTalkTargetOn(int32_t, int32_t) override {}
    void SendTalkTargetOff(int32_t, int32_t) override {}
    void SendTalkState(bool) override {}
    void SendTalkTargetMessage(bool, int32_t, int32_t) override {}
    bool SelfMuted() const override { return false; }
    int32_t OwnIndex() const override { return 1; }
    int32_t CurrentChannel() const override { return 0; }
    void ReadInputState(KeyboardState& k, MouseState& m) override {
        k.fill(0);
        m.fill(0);
    }
    void CheckPushToTalk(const KeyboardState&, const MouseState&) override {}
    void TickTalkTail() override {}
    void FinishPushToTalk() override {}
};

struct FalseOpenings {
    double perMinute = -1;
    double openShare = 0;   // of the noise's blocks, the share sent as voice
    double speechShare = 0; // of the phrase's active blocks, said again, the share sent
};

// Openings per minute of noise alone, after the chain has learned from the phrase in noise and
// closed again in a moment of silence; then, after another moment of silence, how much of the
// phrase said again goes out (a suppressor that quiets voice activation by cutting the talker
// would show here).
FalseOpenings falseOpenings(const CodecManager& codecs, int level, bool suppress, const Pcm& learn,
                            const Pcm& noiseAlone, const std::vector<bool>& active) {
    const auto format = codecs.suggest(WaveFormat::referencePcm(), CodecManager::tagForLevel(level));
    ACMConverter acm;
    DSPInterfaceIn tap;
    MMVox vox;
    if (!format || !acm.setTargetFormat(codecs, *format) || !vox.setFormat(codecs, *format)) return {};
    bool on = suppress;
    acm.setNoiseSuppressionSource(&on);
    acm.setOutput(&tap);
    tap.setLevelTap(&vox);
    TransmitState state;
    state.gPushToTalk = false;
    Openings world;
    VoiceState voice;
    voice.gCodecBytesPerSec = int32_t(format->avgBytesPerSec);
    Transmitter tx(state, voice, world, world, world);
    const int32_t bar = 10;
    tx.setVoxLevelSource(&bar);
    std::vector<bool> sentBlocks;
    constexpr size_t kLeadIn = kRate / 4 / kBlock;
    QObject::connect(&tap, &DSPInterfaceIn::BufferReady, [&](const QByteArray& b) {
        const bool was = tx.gTransmitting;
        tx.DSPInterfaceInBufferReady(b, vox.Level());
        // Opening sends the lead-in too: the blocks of the last quarter second.
        if (tx.gTransmitting && !was)
            for (size_t k = sentBlocks.size(); k > 0 && sentBlocks.size() - k < kLeadIn; --k)
                sentBlocks[k - 1] = true;
        sentBlocks.push_back(tx.gTransmitting);
    });
    constexpr size_t kCapture = 93; // about one capture buffer of 11.6 ms
    auto feed = [&](const Pcm& pcm) {
        for (size_t at = 0; at < pcm.size(); at += kCapture)
            acm.consumePcm(pcm.data() + at, std::min(kCapture, pcm.size() - at), kRate);
    };
    feed(learn);
    feed(Pcm(2 * kRate, 0));
    world.opened = world.sent = 0;
    feed(noiseAlone);
    const double blocks = double(noiseAlone.size()) / kBlock;
    const FalseOpenings found{world.opened * 60.0 / (double(noiseAlone.size()) / kRate), world.sent / blocks};
    feed(Pcm(2 * kRate, 0));
    // Blocks from here on line up with the phrase to within one block (what the rate
    // conversion holds).
    sentBlocks.clear();
    feed(learn);
    int spoken = 0, heard = 0;
    for (size_t b = 0; b < sentBlocks.size() && 2 * b + 1 < active.size(); ++b)
        if (active[2 * b] || active[2 * b + 1]) {
            ++spoken;
            heard += sentBlocks[b] ? 1 : 0;
        }
    return {found.perMinute, found.openShare, spoken ? double(heard) / spoken : 0};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    QString dirPath = tmp.path();
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--keep")) dirPath = args[2];
    QDir dir(dirPath);
    dir.mkpath(QStringLiteral("."));
    const QString spoken = dir.filePath(QStringLiteral("spoken.wav")),
                  phrasePath = dir.filePath(QStringLiteral("phrase.wav"));
    if (!run(QStringLiteral("espeak-ng"),
             {"-w", spoken, "The quick brown fox jumps over the lazy dog near the river bank"}) ||
        !sox(QStringList{spoken} + kOut8k + QStringList{phrasePath}) || !makeNoises(dir)) {
        std::fprintf(stderr, "espeak-ng and sox are needed to make the material\n");
        return 1;
    }
    const Pcm phrase = readPcm(phrasePath);
    const std::vector<bool> active = activeFrames(phrase);
    struct Noise {
        const char* name;
        Pcm pcm;
    };
    std::vector<Noise> noises{{"white", readPcm(dir.filePath(QStringLiteral("white.wav")))},
                              {"pink", readPcm(dir.filePath(QStringLiteral("pink.wav")))},
                              {"key clicks", readPcm(dir.filePath(QStringLiteral("keys.wav")))}};
    for (const Noise& n : noises)
        if (n.pcm.size() < 20 * kRate + phrase.size()) {
            std::fprintf(stderr, "noise %s too short\n", n.name);
            return 1;
        }

    std::vector<Suppressor> suppressors{{"program", programRun}, {"speexdsp", speexAloneRun}};
#ifdef KORVEL_BENCH_WEBRTC
    suppressors.push_back({"webrtc 0.3", webrtcRun});
#endif

    std::printf("phrase %.2f s, %d of %zu frames active; noise %d s each\n\n", double(phrase.size()) / kRate,
                int(std::count(active.begin(), active.end(), true)), active.size(), kNoiseSeconds);
    std::printf("%-12s %-10s %6s | %14s %10s %12s %14s\n", "suppressor", "noise", "SNR", "noise reduced",
                "SNR gain", "speech kept", "cost per block");
    for (const Suppressor& s : suppressors)
        for (const Noise& n : noises)
            for (double snr : {0.0, 10.0}) {
                const Quality q = measure(s, phrase, active, n.pcm, snr);
                std::printf("%-12s %-10s %3.0f dB | %11.1f dB %7.1f dB %9.1f dB %11.3f %% of a core\n",
                            s.name, n.name, snr, q.noiseReduction, q.snrGain, q.speechKept, q.percentOfCore);
            }

    std::printf("\nvoice activation (bar at 10, range learned from the phrase in the noise): false openings "
                "per minute "
                "of the noise alone\n");
    std::printf("%-10s %6s %5s | %19s | %19s | %8s %8s | %14s\n", "noise", "SNR", "level", "as is",
                "suppressed", "openings", "sent", "speech sent");
    CodecManager codecs;
    for (double snr : {0.0, 10.0})
        for (const Noise& n : noises) {
            // The user talks first, then types or the fan runs: both at the level of the mix.
            const size_t offset = 3 * kRate;
            const Pcm learn = mix(phrase, n.pcm, offset, snr, active);
            const double gain = noiseGain(phrase, active, n.pcm, offset, snr);
            const Pcm alone = scaled(n.pcm, 0, n.pcm.size(), gain);
            for (int level = 1; level <= 3; ++level) {
                const FalseOpenings plain = falseOpenings(codecs, level, false, learn, alone, active);
                const FalseOpenings cleaned = falseOpenings(codecs, level, true, learn, alone, active);
                auto ratio = [](double as, double suppressed) {
                    return suppressed > 0 ? QString::number(as / suppressed, 'f', 1)
                           : as > 0       ? QStringLiteral("inf")
                                          : QStringLiteral("-");
                };
                std::printf(
                    "%-10s %3.0f dB %5d | %5.1f/min %4.0f%% sent | %5.1f/min %4.0f%% sent | %8s %8s | "
                    "%5.0f%% %6.0f%%\n",
                    n.name, snr, level, plain.perMinute, 100 * plain.openShare, cleaned.perMinute,
                    100 * cleaned.openShare, qPrintable(ratio(plain.perMinute, cleaned.perMinute)),
                    qPrintable(ratio(plain.openShare, cleaned.openShare)), 100 * plain.speechShare,
                    100 * cleaned.speechShare);
            }
        }
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3) std::printf("\nload average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    return 0;
}

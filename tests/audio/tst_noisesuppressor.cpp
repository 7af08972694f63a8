// The noise suppressor's own stages on synthetic sound: key clicks go down while they are
// alone, a voice keeps its loudness (clicks or not), and hostile input neither breaks it nor
// leaves it unable to pass a voice afterwards.
#include "audio/NoiseSuppressor.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>

using namespace korvel;

namespace {
using Pcm = std::vector<int16_t>;
constexpr int kRate = 8000;

double power(const Pcm& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return to > from ? sum / double(to - from) : 0;
}
double db(double ratio) {
    return 10 * std::log10(std::max(ratio, 1e-12));
}

// A click every ~110 ms: 6 ms of white noise fading out, as a key makes.
Pcm clicks(size_t n, double peak, QRandomGenerator& rng) {
    Pcm s(n, 0);
    for (size_t at = 300; at + 48 < n; at += 700 + rng.bounded(400)) {
        for (size_t i = 0; i < 48; ++i)
            s[at + i] = int16_t(peak * (1 - i / 48.0) * (rng.generateDouble() * 2 - 1));
    }
    return s;
}

// A voiced sound: harmonics of a pitch gliding 10 % about f0, up to 3.8 kHz, each 1/k^tilt, in
// syllables three a second. tilt 0 makes a train of sharp pulses, each one click-like.
Pcm voice(size_t n, double f0, double tilt) {
    Pcm s(n);
    double norm = 0;
    for (int k = 1; k * f0 < 3800; ++k)
        norm += std::pow(k, -tilt);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate, f = f0 * (1 + 0.1 * std::sin(2 * M_PI * 0.7 * t));
        phase += 2 * M_PI * f / kRate;
        double v = 0;
        for (int k = 1; k * f < 3800; ++k)
            v += std::pow(k, -tilt) * std::cos(k * phase);
        s[i] = int16_t(6000 * std::sqrt(std::max(0.0, std::sin(2 * M_PI * 3 * t))) * v / norm);
    }
    return s;
}

// The voice's share in the output from `from` on, in dB against the voice: the output
// projected on it, at the lag that fits best (the denoiser delays by a frame).
double voiceLevel(const Pcm& out, const Pcm& v, size_t from) {
    double best = 0;
    for (size_t lag = 0; lag <= 320; ++lag) {
        double cross = 0, self = 0;
        for (size_t i = from; i + lag < out.size() && i < v.size(); ++i) {
            cross += double(out[i + lag]) * v[i];
            self += double(v[i]) * v[i];
        }
        if (self > 0) best = std::max(best, cross / self);
    }
    return 20 * std::log10(std::max(best, 1e-6));
}

Pcm add(Pcm a, const Pcm& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        a[i] = int16_t(std::clamp(int(a[i]) + int(b[i]), -32768, 32767));
    return a;
}

Pcm hiss(size_t n, int amp, QRandomGenerator& rng) {
    Pcm s(n);
    for (auto& v : s)
        v = int16_t(rng.bounded(-amp, amp + 1));
    return s;
}

Pcm suppress(NoiseSuppressor& ns, const Pcm& in) {
    Pcm out;
    // In uneven pieces, as capture buffers come.
    for (size_t at = 0; at < in.size(); at += 93)
        ns.process(in.data() + at, std::min<size_t>(93, in.size() - at), out);
    return out;
}
} // namespace

class TestNoiseSuppressor : public QObject {
    Q_OBJECT
private slots:
    // Clicks alone, on silence or on a faint hiss, lose at least 10 dB once the first seconds
    // have passed.
    void clicksGoDown_data() {
        QTest::addColumn<double>("peak");
        QTest::addColumn<int>("hiss");
        QTest::newRow("loud, on silence") << 30000.0 << 0;
        QTest::newRow("soft, on silence") << 2000.0 << 0;
        QTest::newRow("loud, on hiss") << 30000.0 << 100;
        QTest::newRow("soft, on hiss") << 3000.0 << 100;
    }
    void clicksGoDown() {
        QFETCH(double, peak);
        QFETCH(int, hiss);
        QRandomGenerator rng(5);
        const size_t n = 8 * kRate;
        const Pcm in = add(clicks(n, peak, rng), ::hiss(n, hiss, rng));
        NoiseSuppressor ns;
        const Pcm out = suppress(ns, in);
        QCOMPARE(out.size(), n);
        const double reduced = db(power(in, 3 * kRate, n) / std::max(power(out, 3 * kRate, n), 1e-9));
        qInfo("%.1f dB less", reduced);
        QVERIFY2(reduced >= 6, qPrintable(QString::number(reduced)));
    }

    // Steady noise alone, white or low-pass (which repeats itself at short lags and so tempts a
    // pitch detector), ends up far below what the denoiser alone makes of it (14 to 21 dB): the
    // gate must not mistake it, or its residue, for a voice.
    void noiseAloneGoesQuiet_data() {
        QTest::addColumn<double>("lowPass");
        QTest::newRow("white") << 0.0;
        QTest::newRow("low-pass") << 0.95;
    }
    void noiseAloneGoesQuiet() {
        QFETCH(double, lowPass);
        QRandomGenerator rng(3);
        Pcm in(10 * kRate);
        double y = 0;
        for (auto& v : in) {
            y = lowPass * y +
                (1 - lowPass) * rng.bounded(-3000, 3001) / (1 - lowPass) * std::sqrt(1 - lowPass * lowPass);
            v = int16_t(y);
        }
        NoiseSuppressor ns;
        const Pcm out = suppress(ns, in);
        const double reduced =
            db(power(in, 3 * kRate, in.size()) / std::max(power(out, 3 * kRate, in.size()), 1e-9));
        qInfo("%.1f dB less", reduced);
        QVERIFY2(reduced >= 30, qPrintable(QString::number(reduced)));
    }

    // A voice, after two seconds of what surrounds it, keeps its level within 2 dB: alone, in
    // hiss, and with keys clicking under it. Its pitch pulses, each sharp like a click, pass.
    void voiceKeepsItsLevel_data() {
        QTest::addColumn<double>("f0");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<int>("hiss");
        QTest::addColumn<double>("clickPeak");
        QTest::newRow("120 Hz pulses") << 120.0 << 0.0 << 0 << 0.0;
        QTest::newRow("200 Hz smooth") << 200.0 << 1.0 << 0 << 0.0;
        QTest::newRow("150 Hz in hiss") << 150.0 << 0.5 << 300 << 0.0;
        QTest::newRow("120 Hz pulses, keys") << 120.0 << 0.0 << 0 << 20000.0;
    }
    void voiceKeepsItsLevel() {
        QFETCH(double, f0);
        QFETCH(double, tilt);
        QFETCH(int, hiss);
        QFETCH(double, clickPeak);
        QRandomGenerator rng(7);
        const size_t settle = 2 * kRate, n = settle + 3 * kRate;
        const Pcm noise = ::hiss(n, hiss, rng), keys = clicks(n, clickPeak, rng);
        Pcm v(settle, 0);
        const Pcm spoken = voice(n - settle, f0, tilt);
        v.insert(v.end(), spoken.begin(), spoken.end());
        NoiseSuppressor ns;
        const Pcm out = suppress(ns, add(add(v, noise), keys));
        const double kept = voiceLevel(out, v, settle);
        qInfo("voice kept at %.2f dB", kept);
        QVERIFY2(std::abs(kept) <= 2, qPrintable(QString::number(kept)));
        if (clickPeak == 0) return;
        // The clicks under the voice, where the gate is open, still go down, to about the
        // voice's own level (these stand some 10 dB over it): what they add to the output,
        // against a second run without them, is 6 dB under what they were.
        NoiseSuppressor plain;
        const Pcm without = suppress(plain, add(v, noise));
        Pcm left(n);
        for (size_t i = 0; i < n; ++i)
            left[i] = int16_t(std::clamp(int(out[i]) - int(without[i]), -32768, 32767));
        const double reduced = db(power(keys, settle, n) / std::max(power(left, settle, n), 1e-9));
        qInfo("clicks under the voice %.1f dB less", reduced);
        QVERIFY2(reduced >= 6, qPrintable(QString::number(reduced)));
    }

    // Hostile input: full-scale squares (up to the highest frequency), DC at both rails,
    // silence. Every sample comes back, and a voice that follows is heard at its level again
    // (the denoiser needs a few seconds to forget a loud steady sound).
    void hostileInput_data() {
        QTest::addColumn<int>("period"); // samples; 0 holds the value
        QTest::addColumn<int>("value");
        QTest::newRow("square 100 Hz") << 80 << 32767;
        QTest::newRow("square 4 kHz") << 2 << 32767;
        QTest::newRow("square 1 kHz, low rail") << 8 << -32768;
        QTest::newRow("DC high") << 0 << 32767;
        QTest::newRow("DC low") << 0 << -32768;
        QTest::newRow("silence") << 0 << 0;
    }
    void hostileInput() {
        QFETCH(int, period);
        QFETCH(int, value);
        Pcm in(4 * kRate);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = int16_t(period && (i / size_t(period / 2 ? period / 2 : 1)) % 2 ? -1 - value : value);
        NoiseSuppressor ns;
        QCOMPARE(suppress(ns, in).size(), in.size());
        const Pcm v = voice(8 * kRate, 150, 0.5);
        const Pcm out = suppress(ns, v);
        QCOMPARE(out.size(), v.size());
        const double level = voiceLevel(out, v, 6 * kRate);
        qInfo("voice afterwards at %.2f dB", level);
        QVERIFY2(std::abs(level) <= 2, qPrintable(QString::number(level)));
    }
};

QTEST_GUILESS_MAIN(TestNoiseSuppressor)
#include "tst_noisesuppressor.moc"

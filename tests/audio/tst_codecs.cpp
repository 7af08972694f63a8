// Codecs: block sizes, stream round trips over arbitrary slices, the sox WAV #49 identity; the
// encoder stage with and without noise suppression.
#include "FaultyCodecs.h"
#include "audio/ACMConverter.h"
#include "audio/BlockCoder.h"
#include "audio/CodecManager.h"
#include "audio/DSPInterfaceIn.h"
#include "audio/GsmCodec.h"
#include "audio/MMVox.h"
#include "audio/Volume.h"
#include "audio/WavIo.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>

using namespace korvel;

namespace {
// n samples of a sine of hz at amplitude amp sampled at rate; tone(8000, 440, 12000) is one second
// at 8000 Hz.
std::vector<int16_t> tone(int n, double hz, double amp, int rate = 8000) {
    std::vector<int16_t> s(n);
    for (int i = 0; i < n; ++i)
        s[i] = static_cast<int16_t>(amp * std::sin(2 * M_PI * hz * i / rate));
    return s;
}
// Root mean square of n samples, returning 0 for n == 0 rather than dividing by zero.
double rms(const int16_t* s, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / n) : 0;
}
} // namespace

// Registers WaveFormat with Qt's meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(korvel::WaveFormat)

class TestCodecs : public QObject {
    Q_OBJECT
private slots:
    // Each level runs at 25 blocks a second: 24 × 25 = 600, 43 × 25 = 1075, 65 × 25 = 1625 bytes
    // per second.
    void sizes_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("perSec");
        QTest::newRow("1 opus 4800") << 1 << 0x0070 << 24 << 600;
        QTest::newRow("2 opus 8500") << 2 << 0x0130 << 43 << 1075;
        QTest::newRow("3 gsm") << 3 << 0x0031 << 65 << 1625;
    }
    void sizes() {
        QFETCH(int, level);
        QFETCH(int, tag);
        QFETCH(int, block);
        QFETCH(int, perSec);
        CodecManager m;
        QVERIFY(m.CodecAvailable(level));
        const auto f = m.suggest(WaveFormat::referencePcm(), CodecManager::tagForLevel(level));
        QVERIFY(f);
        QCOMPARE(int(f->formatTag), tag);
        QCOMPARE(int(f->blockAlign), block);
        QCOMPARE(int(f->avgBytesPerSec), perSec);
        // Every real packet has exactly the block size, speech or silence.
        BlockEncoder enc(m.create(*f));
        // One second of 440 Hz tone, then resize pads with zeros to 16000 samples, so silence must
        // also come out in full blocks.
        std::vector<int16_t> in = tone(8000, 440, 12000);
        in.resize(16000, 0);
        int blocks = 0;
        enc.push(in.data(), in.size(), [&](const uint8_t*, int n) {
            QCOMPARE(n, block);
            ++blocks;
        });
        // Two seconds at 25 blocks a second gives 50 blocks, each covering 320 samples.
        QCOMPARE(blocks, 50);
        // The record round-trips through its published layout.
        QCOMPARE(WaveFormat::fromBytes(f->toBytes()), f);
        // 18 bytes is the fixed WAVEFORMATEX part, followed by the codec's extra bytes.
        QCOMPARE(f->toBytes().size(), 18 + f->extra.size());
    }

    // Levels outside 1 to 3 are never available, and a missing tag makes only the level that uses
    // it unavailable.
    void available_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("missingTag");
        QTest::addColumn<bool>("expected");
        QTest::newRow("0") << 0 << 0 << false;
        QTest::newRow("4") << 4 << 0 << false;
        QTest::newRow("-1") << -1 << 0 << false;
        QTest::newRow("1") << 1 << 0 << true;
        QTest::newRow("3") << 3 << 0 << true;
        QTest::newRow("3 gsm missing") << 3 << 0x31 << false;
        QTest::newRow("1 with gsm missing") << 1 << 0x31 << true;
        QTest::newRow("2 opus medium missing") << 2 << 0x130 << false;
    }
    void available() {
        QFETCH(int, level);
        QFETCH(int, missingTag);
        QFETCH(bool, expected);
        korvel::test::FaultyCodecs faults;
        if (missingTag) faults.missing.insert(uint16_t(missingTag));
        const CodecManager m(faults);
        QCOMPARE(m.CodecAvailable(level), expected);
    }

    void roundTripAnySlices_data() {
        QTest::addColumn<int>("level");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
    }
    // Encodes two seconds of tone in random pieces of 1 to 699 samples, so block boundaries rarely
    // fall on a push; the encoder must carry the remainder between pushes.
    void roundTripAnySlices() {
        QFETCH(int, level);
        CodecManager m;
        const auto f = *m.suggest(WaveFormat::referencePcm(), CodecManager::tagForLevel(level));
        BlockEncoder enc(m.create(f));
        const std::vector<int16_t> in = tone(16000, 500, 10000);
        QByteArray stream;
        auto* rng = QRandomGenerator::global();
        for (size_t i = 0; i < in.size();) {
            const size_t n = std::min<size_t>(rng->bounded(1, 700), in.size() - i);
            enc.push(in.data() + i, n,
                     [&](const uint8_t* b, int k) { stream.append(reinterpret_cast<const char*>(b), k); });
            i += n;
        }
        // Only whole blocks are emitted.
        QCOMPARE(stream.size() % f.blockAlign, 0);
        // Decode in random slices, and in one piece: the same samples either way.
        BlockDecoder sliced(m.create(f)), whole(m.create(f));
        std::vector<int16_t> a, b;
        const auto* p = reinterpret_cast<const uint8_t*>(stream.constData());
        for (qsizetype i = 0; i < stream.size();) {
            const qsizetype n = std::min<qsizetype>(rng->bounded(1, 100), stream.size() - i);
            sliced.push(p + i, size_t(n), a);
            i += n;
        }
        whole.push(p, size_t(stream.size()), b);
        QCOMPARE(a, b);
        // 16000 samples are exactly 50 blocks of 320, so decoding returns as many samples as went
        // in.
        QCOMPARE(a.size(), in.size());
        // The tone survives at about its level (after the codec's start-up).
        const double r = rms(a.data() + 4000, 8000);
        QVERIFY2(r > 0.5 * rms(in.data(), in.size()) && r < 1.5 * rms(in.data(), in.size()),
                 qPrintable(QString::number(r)));
    }

    // A header read back gives the format and data it was written for, whatever the size of
    // the format's extra bytes (an odd one needs a pad byte before the next chunk).
    void headerRoundTrip_data() {
        QTest::addColumn<WaveFormat>("format");
        QTest::newRow("pcm") << WaveFormat::pcm(44100, 2);
        WaveFormat gsm = WaveFormat::pcm(8000);
        gsm.formatTag = WaveFormat::TagGsm610;
        gsm.extra = QByteArray::fromHex("4001");
        QTest::newRow("even extra") << gsm;
        gsm.extra = QByteArray::fromHex("01");
        QTest::newRow("odd extra") << gsm;
        gsm.extra = QByteArray(33, '\x7f');
        QTest::newRow("long odd extra") << gsm;
    }
    // Builds a header for 4 data bytes, appends those bytes and reads the header back from memory.
    void headerRoundTrip() {
        QFETCH(WaveFormat, format);
        QByteArray bytes = WavIo::header(format, 4, 320) + QByteArray("\x01\x02\x03\x04");
        // The RIFF chunk size at offset 4 counts every byte after the first 8.
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(bytes.size() - 8));
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const auto info = WavIo::readHeader(buffer);
        QVERIFY(info);
        QCOMPARE(info->format, format);
        QCOMPARE(info->dataBytes, qint64(4));
        // dataOffset must step over any pad byte after odd extra bytes, so exactly the four
        // appended bytes come back.
        QCOMPARE(bytes.mid(info->dataOffset), QByteArray("\x01\x02\x03\x04"));
    }

    // Compares our GSM encoder with sox's gsm-full-rate WAV output for one second of 700 Hz tone;
    // the test is skipped where sox is not on the path.
    void gsmMatchesSox() {
        if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty()) QSKIP("sox is not installed");
        QTemporaryDir dir;
        const QString src = dir.filePath("src.wav"), gsm = dir.filePath("gsm.wav");
        std::vector<int16_t> in = tone(8000, 700, 9000);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = int16_t(in[i] + int(i * 37 % 2000) - 1000);
        QVERIFY(
            WavIo::writeFile(src, WaveFormat::referencePcm(),
                             QByteArray(reinterpret_cast<const char*>(in.data()), qsizetype(in.size() * 2))));
        QCOMPARE(QProcess::execute("sox", {src, "-e", "gsm-full-rate", gsm}), 0);
        QFile f(gsm);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto info = WavIo::readHeader(f);
        QVERIFY(info);
        QCOMPARE(int(info->format.formatTag), 0x31);
        QCOMPARE(int(info->format.blockAlign), 65);
        f.seek(info->dataOffset);
        const QByteArray soxData = f.read(info->dataBytes);
        QByteArray ours;
        BlockEncoder enc(std::make_unique<GsmCodec>());
        enc.push(in.data(), in.size(),
                 [&](const uint8_t* b, int k) { ours.append(reinterpret_cast<const char*>(b), k); });
        // 8000 samples make 25 blocks of 320, and only that prefix of the sox data is compared.
        QCOMPARE(ours.size(), 25 * 65);
        QCOMPARE(ours, soxData.left(ours.size()));
    }

    // The boost multiplies and clamps: 4000 × 8 = 32000 fits, 5000 × 8 = 40000 becomes 32767, and
    // −5000 × 8 and −32768 × 8 become −32768.
    void boostSaturates_data() {
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("boost");
        QTest::addColumn<int>("out");
        QTest::newRow("unity") << 1234 << 1 << 1234;
        QTest::newRow("x8 fits") << 4000 << 8 << 32000;
        QTest::newRow("x8 high") << 5000 << 8 << 32767;
        QTest::newRow("x8 low") << -5000 << 8 << -32768;
        QTest::newRow("x8 full low") << -32768 << 8 << -32768;
    }
    void boostSaturates() {
        QFETCH(int, in);
        QFETCH(int, boost);
        QFETCH(int, out);
        const int16_t s = int16_t(in);
        int16_t r = 0;
        Volume::apply(&s, &r, 1, boost * Volume::Unity);
        QCOMPARE(int(r), out);
    }

    // Steady noise through the encoder stage: with suppression the level tap (and so voice
    // activation) sees it well down once the suppressor has learned it; switched off and on
    // mid-stream, every sample still reaches the encoder, none twice.
    void noiseSuppression_data() {
        QTest::addColumn<int>("level");
        QTest::newRow("Opus 4.8") << 1;
        QTest::newRow("GSM") << 3;
    }
    void noiseSuppression() {
        QFETCH(int, level);
        CodecManager codecs;
        const auto format = codecs.suggest(WaveFormat::referencePcm(), CodecManager::tagForLevel(level));
        QVERIFY(format);
        // A fixed seed makes the ±3000 noise, four seconds of it, the same on every run.
        QRandomGenerator rng(11);
        std::vector<int16_t> noise(8000 * 4);
        for (auto& s : noise)
            s = int16_t(rng.bounded(-3000, 3001));
        // Builds a fresh converter, tap and level meter for each run. The converter is given the
        // address of on, so changing on between pushes switches suppression mid-stream.
        auto lastSecondPeak = [&](bool suppress, bool toggle) {
            ACMConverter acm;
            DSPInterfaceIn tap;
            MMVox vox;
            acm.setTargetFormat(codecs, *format);
            vox.setFormat(codecs, *format);
            acm.setOutput(&tap);
            tap.setLevelTap(&vox);
            bool on = suppress;
            acm.setNoiseSuppressionSource(&on);
            int blocks = 0, peak = 0;
            // At 25 blocks a second, blocks after the 75th fall in the last of the four seconds.
            connect(&tap, &DSPInterfaceIn::BufferReady, this, [&] {
                if (++blocks > 75) // the last second of four
                    peak = std::max(peak, std::abs(vox.Level()));
            });
            // 93-sample pieces never line up with 320-sample blocks, so buffering across pushes is
            // exercised.
            for (size_t at = 0; at < noise.size(); at += 93) {
                // With toggle, suppression is on for the first 3 of every 7 pieces.
                if (toggle) on = (at / 93) % 7 < 3;
                acm.consumePcm(noise.data() + at, std::min<size_t>(93, noise.size() - at), 8000);
            }
            on = false;
            acm.consumePcm(noise.data(), 0, 8000); // the suppressor hands back what it still held
            return std::make_pair(peak, blocks);
        };
        const auto [plain, plainBlocks] = lastSecondPeak(false, false);
        const auto [cleaned, cleanedBlocks] = lastSecondPeak(true, false);
        qInfo("last second's peak %d as is, %d suppressed", plain, cleaned);
        QVERIFY(plainBlocks >= 99); // what the rate conversion still holds stays behind
        // An equal block count means suppression, once flushed, neither drops nor repeats samples.
        QCOMPARE(cleanedBlocks, plainBlocks);
        QVERIFY2(cleaned * 3 < plain,
                 qPrintable(QStringLiteral("%1 vs %2").arg(cleaned).arg(plain))); // -10 dB
        // Switching suppression on and off mid-stream must keep the same count too.
        QCOMPARE(lastSecondPeak(true, true).second, plainBlocks);
    }
};

QTEST_GUILESS_MAIN(TestCodecs)
#include "tst_codecs.moc"

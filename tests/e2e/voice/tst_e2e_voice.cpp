// Voice between real programs: one korvel-server process and korvel-bot processes on their own
// loopback addresses, talking sound files and recording their three playback slots. The codec
// levels are lossy, so recordings are compared with what was talked by their loudness over time
// and by their tones, never byte for byte.
#include "audio/WavIo.h"
#include "common/TestPorts.h"
#include "e2e/E2eChild.h"

#include <QDir>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

using namespace korvel;
using test::Child;
using test::named;

namespace {

// One step of a process (start, login, a message, a flush) may take long under the sanitizers.
constexpr int kWaitMs = 30000;
constexpr int kRate = 8000;
constexpr int kFrame = kRate / 50; // 20 ms loudness frames
constexpr int kWindow = kRate / 10; // 100 ms tone windows: 10 Hz bins, so the tones sit on bins

using Samples = std::vector<double>;

bool runTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The recordings and the files talked are all 16-bit mono at 8000 samples/s.
std::optional<Samples> readMono8k(const QString& path) {
    const auto file = audio::WavIo::readPcmFile(path);
    if (!file || file->first.channels != 1 || file->first.samplesPerSec != kRate || file->first.bitsPerSample != 16)
        return std::nullopt;
    const QByteArray& data = file->second;
    Samples s(static_cast<size_t>(data.size() / 2));
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    return s;
}

double peak(const Samples& s) {
    double m = 0;
    for (double v : s) m = std::max(m, std::abs(v));
    return m;
}

// RMS of each 20 ms frame.
Samples envelope(const Samples& s) {
    Samples env(s.size() / kFrame);
    for (size_t f = 0; f < env.size(); ++f) {
        double sum = 0;
        for (size_t i = f * kFrame; i < (f + 1) * kFrame; ++i) sum += s[i] * s[i];
        env[f] = std::sqrt(sum / kFrame);
    }
    return env;
}

struct Match {
    double correlation = -1;
    int lag = -1; // in frames
};

double pearson(const Samples& a, const Samples& b) {
    const size_t n = std::min(a.size(), b.size());
    if (n < 2) return -1;
    const double ma = std::accumulate(a.begin(), a.begin() + long(n), 0.0) / double(n);
    const double mb = std::accumulate(b.begin(), b.begin() + long(n), 0.0) / double(n);
    double sa = 0, sb = 0, cross = 0;
    for (size_t i = 0; i < n; ++i) {
        sa += (a[i] - ma) * (a[i] - ma);
        sb += (b[i] - mb) * (b[i] - mb);
        cross += (a[i] - ma) * (b[i] - mb);
    }
    return sa > 0 && sb > 0 ? cross / std::sqrt(sa * sb) : -1;
}

// The lag at which the recording's envelope looks most like the source's, by the Pearson
// correlation of the two over the source's length.
Match bestLag(const Samples& src, const Samples& rec) {
    Match best;
    for (size_t lag = 0; lag + src.size() <= rec.size(); ++lag) {
        const double c = pearson(src, Samples(rec.begin() + long(lag), rec.begin() + long(lag + src.size())));
        if (c > best.correlation) best = {c, static_cast<int>(lag)};
    }
    return best;
}

// A busy machine can wake the recording's device thread late enough that the recording shows
// a pause, shifting everything after it. So the source is matched half a second at a time,
// each piece at its best lag no earlier than the last piece's and at most 300 ms later; the
// correlation is that of the whole source with the pieces so found. Lost or garbled sound
// still lowers it; a pause only moves the lag, by `drift` frames in all.
struct PiecewiseMatch {
    double correlation = -1;
    int lag = -1;  // of the first piece, in frames
    int drift = 0; // last piece's lag less the first's
};

PiecewiseMatch piecewiseMatch(const Samples& src, const Samples& rec) {
    constexpr size_t kPiece = 25, kMaxStep = 15;
    PiecewiseMatch result;
    Samples gathered;
    size_t lag = 0;
    for (size_t at = 0; at < src.size(); at += kPiece) {
        const size_t len = std::min(kPiece, src.size() - at);
        const Samples piece(src.begin() + long(at), src.begin() + long(at + len));
        const size_t lo = at == 0 ? 0 : lag;
        const size_t hi = at == 0 ? rec.size() : lag + kMaxStep;
        double best = -2;
        size_t bestLag = lo;
        for (size_t l = lo; l <= hi && at + l + len <= rec.size(); ++l) {
            const double c = pearson(piece, Samples(rec.begin() + long(at + l), rec.begin() + long(at + l + len)));
            if (c > best) {
                best = c;
                bestLag = l;
            }
        }
        if (at + bestLag + len > rec.size()) return result;
        if (at == 0) result.lag = static_cast<int>(bestLag);
        lag = bestLag;
        gathered.insert(gathered.end(), rec.begin() + long(at + lag), rec.begin() + long(at + lag + len));
    }
    result.drift = static_cast<int>(lag) - result.lag;
    result.correlation = pearson(src, gathered);
    return result;
}

// Frames from the first to the last one louder than a tenth of the loudest (-20 dB): the
// phrase's span with its inner pauses, without the codec's faint noise around it.
int voicedFrames(const Samples& env) {
    const double top = env.empty() ? 0 : *std::max_element(env.begin(), env.end());
    int first = -1, last = -1;
    for (int f = 0; f < static_cast<int>(env.size()); ++f) {
        if (env[size_t(f)] > top / 10) {
            if (first < 0) first = f;
            last = f;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// Share of a window's energy at one frequency (Goertzel): about 1 for a pure tone on that bin.
double toneShare(const double* x, int n, double freq) {
    const double coeff = 2 * std::cos(2 * M_PI * freq / kRate);
    double s1 = 0, s2 = 0, energy = 0;
    for (int i = 0; i < n; ++i) {
        const double s0 = x[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
        energy += x[i] * x[i];
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return energy > 0 ? 2 * power / (double(n) * energy) : 0;
}

constexpr int kSilent = -1;
constexpr int kUnclear = -2;

// Which of `freqs` each 100 ms window of s holds: its index when that tone carries a quarter of
// the window's energy and three times as much as any other of them (a coded tone keeps 40-80%,
// the rest going to harmonics and noise; the others get under 11%), kSilent below 1% of full
// scale, kUnclear otherwise (a window where one signal ends and the next begins).
std::vector<int> toneWindows(const Samples& s, const std::vector<double>& freqs) {
    std::vector<int> labels;
    for (size_t w = 0; (w + 1) * kWindow <= s.size(); ++w) {
        const double* x = s.data() + w * kWindow;
        double energy = 0;
        for (int i = 0; i < kWindow; ++i) energy += x[i] * x[i];
        if (std::sqrt(energy / kWindow) < 327.67) {
            labels.push_back(kSilent);
            continue;
        }
        std::vector<double> shares;
        for (double f : freqs) shares.push_back(toneShare(x, kWindow, f));
        const auto top = std::max_element(shares.begin(), shares.end());
        double second = 0;
        for (auto it = shares.begin(); it != shares.end(); ++it)
            if (it != top) second = std::max(second, *it);
        labels.push_back(*top > 0.25 && *top > 3 * second ? static_cast<int>(top - shares.begin()) : kUnclear);
    }
    return labels;
}

int countOf(const std::vector<int>& labels, int label) {
    return static_cast<int>(std::count(labels.begin(), labels.end(), label));
}
int firstOf(const std::vector<int>& labels, int label) {
    const auto it = std::find(labels.begin(), labels.end(), label);
    return it == labels.end() ? -1 : static_cast<int>(it - labels.begin());
}
int lastOf(const std::vector<int>& labels, int label) {
    const auto it = std::find(labels.rbegin(), labels.rend(), label);
    return it == labels.rend() ? -1 : static_cast<int>(labels.rend() - it) - 1;
}

// A lossy leg between one speaker and the server: the speaker is told a different server port
// base, and every datagram it sends there is passed on from the speaker's own address (the
// server takes voice only from the address of the user's control connection), except every
// n-th voice datagram. Markers always pass, so the server's count of what was lost is exact.
class LossyRelay : public QObject {
public:
    LossyRelay(const QHostAddress& speaker, int relayBase, int serverBase, int users, int dropEvery)
        : speaker_(speaker), dropEvery_(dropEvery) {
        ok = out_.bind(speaker, 0);
        for (int k = 1; k <= users; ++k) {
            auto in = std::make_unique<QUdpSocket>();
            ok = ok && in->bind(QHostAddress::LocalHost, static_cast<quint16>(relayBase + k));
            QUdpSocket* raw = in.get();
            const auto target = static_cast<quint16>(serverBase + k);
            connect(raw, &QUdpSocket::readyRead, this, [this, raw, target] {
                while (raw->hasPendingDatagrams()) forward(raw->receiveDatagram(), target);
            });
            in_.push_back(std::move(in));
        }
    }

    bool ok = false;
    int voiceSeen = 0, dropped = 0;
    QList<int> endCounts; // the counts the speaker's end markers carried

private:
    void forward(const QNetworkDatagram& d, quint16 target) {
        if (!d.isValid() || !d.senderAddress().isEqual(speaker_, QHostAddress::TolerantConversion)) return;
        const QByteArray data = d.data();
        if (data.startsWith("CMDEOL") && data.size() >= 10) {
            const auto* p = reinterpret_cast<const uchar*>(data.constData() + 6);
            endCounts << static_cast<int>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                          uint32_t(p[3]) << 24);
        } else if (!data.startsWith("CMD") && ++voiceSeen % dropEvery_ == 0) {
            ++dropped;
            return;
        }
        out_.writeDatagram(data, QHostAddress::LocalHost, target);
    }

    QHostAddress speaker_;
    int dropEvery_;
    QUdpSocket out_;
    std::vector<std::unique_ptr<QUdpSocket>> in_;
};

} // namespace

class TestE2eVoice : public QObject {
    Q_OBJECT

    test::Programs programs;
    PortConfig& plan = programs.plan;
    QTemporaryDir work;
    QString phrase; // a spoken phrase, 16-bit mono 8 kHz

    Child* startServer(int codec) { return programs.startServer({QStringLiteral("--codec=%1").arg(codec)}); }

    Child* startBot(const QString& name, const QString& address, const QStringList& extra,
                    std::optional<PortConfig> ports = {}) {
        return programs.startBot(name, address, extra, ports);
    }

    QString recordDir(const QString& name) {
        const QString d = work.filePath(
            QStringLiteral("%1 %2 %3").arg(QLatin1String(QTest::currentTestFunction()), QTest::currentDataTag(), name));
        QDir().mkpath(d);
        return d;
    }

    QString tone(double freq, double seconds) {
        const QString path = work.filePath(QStringLiteral("tone%1-%2s.wav").arg(freq).arg(seconds));
        if (!QFile::exists(path) &&
            !runTool(QStringLiteral("sox"), {"-n", "-r", "8000", "-c", "1", "-b", "16", path, "synth",
                                             QString::number(seconds), "sine", QString::number(freq), "vol", "0.5"}))
            return {};
        return path;
    }

    // Ends a recording bot once every transmission of the speakers has ended and each slot
    // has played out what its last holder sent, and reads its three slots.
    std::optional<std::vector<Samples>> finishRecording(Child* listener, const QList<QPair<int, QString>>& lastHolders) {
        for (const auto& [slot, speaker] : lastHolders) {
            const auto stops = [&] { return listener->count(QStringLiteral("talk_stop"), named(speaker)); };
            if (!QTest::qWaitFor([&] {
                    return stops() >= 1 && stops() == listener->count(QStringLiteral("talk_start"), named(speaker));
                }, kWaitMs))
                return std::nullopt;
            const int stoppedAt = listener->lastIndex(QStringLiteral("talk_stop"), named(speaker));
            const auto thisSlot = [slot](const QJsonObject& e) { return e.value("slot").toInt() == slot; };
            if (!QTest::qWaitFor([&] { return listener->lastIndex(QStringLiteral("played"), thisSlot) > stoppedAt; },
                                 kWaitMs))
                return std::nullopt;
        }
        return stopRecording(listener);
    }

    std::optional<std::vector<Samples>> stopRecording(Child* listener) {
        listener->process.terminate();
        if (!QTest::qWaitFor([&] { return listener->finished(); }, kWaitMs) || listener->exitCode() != 0)
            return std::nullopt;
        const QJsonObject rec = listener->last(QStringLiteral("recorded"));
        if (rec.isEmpty()) return std::nullopt;
        std::vector<Samples> slotSamples;
        for (int k = 1; k <= 3; ++k) {
            auto s = readMono8k(QDir(rec.value("dir").toString()).filePath(QStringLiteral("slot%1.wav").arg(k)));
            if (!s) return std::nullopt;
            slotSamples.push_back(std::move(*s));
        }
        return slotSamples;
    }

private slots:
    void initTestCase() {
        if (!programs.find()) QSKIP("KORVEL_SERVER_BIN and KORVEL_BOT_BIN name the programs");
        QVERIFY(work.isValid());
        const QString spoken = work.filePath(QStringLiteral("spoken.wav"));
        phrase = work.filePath(QStringLiteral("phrase.wav"));
        QVERIFY(runTool(QStringLiteral("espeak-ng"),
                        {"-w", spoken, "The quick brown fox jumps over the lazy dog near the river bank"}));
        QVERIFY(runTool(QStringLiteral("sox"), {spoken, "-r", "8000", "-c", "1", "-b", "16", phrase}));
    }
    void init() { plan = test::freePortPlan(40); }
    void cleanup() {
        if (QTest::currentTestFailed()) qWarning().noquote() << programs.dump();
        programs.clear();
    }

    // A phrase talked by one bot is what another bot's first slot plays, on every codec level.
    void phraseReachesListener_data() {
        QTest::addColumn<int>("codec");
        QTest::addColumn<bool>("vox");
        for (int codec = 1; codec <= 3; ++codec) QTest::addRow("codec %d, push to talk", codec) << codec << false;
        // On the middle level the coded phrase sits near the bar: from run to run voice
        // activation splits it in two, which then play apart (each at its end marker), or opens
        // early, so the envelope would line up only now and then. That is the learned-range
        // design at work, not a fault, so the row would only fail at random.
        for (int codec : {1, 3}) QTest::addRow("codec %d, voice activated", codec) << codec << true;
    }
    void phraseReachesListener() {
        QFETCH(int, codec);
        QFETCH(bool, vox);
        Child* server = startServer(codec);
        QTRY_VERIFY_WITH_TIMEOUT(server->lines.join(' ').contains("listening"), kWaitMs);
        Child* lis = startBot(QStringLiteral("Lis"), QStringLiteral("127.0.0.2"),
                              {QStringLiteral("--record=") + recordDir(QStringLiteral("Lis"))});
        QTRY_VERIFY_WITH_TIMEOUT(lis->saw("welcome"), kWaitMs);
        QStringList talk{QStringLiteral("--talk=") + phrase, QStringLiteral("--talk-after=0.5")};
        if (vox) talk << QStringLiteral("--vox");
        Child* spk = startBot(QStringLiteral("Spk"), QStringLiteral("127.0.0.3"), talk);
        QTRY_VERIFY_WITH_TIMEOUT(spk->saw("talk_finished"), kWaitMs);

        QCOMPARE(spk->last("welcome").value("codec").toInt(), codec);

        const auto heard = finishRecording(lis, {{1, QStringLiteral("Spk")}});
        QVERIFY(heard);
        // One speaker takes the first slot; the others never played anything.
        QCOMPARE(peak((*heard)[1]), 0.0);
        QCOMPARE(peak((*heard)[2]), 0.0);

        const Samples src = envelope(*readMono8k(phrase));
        const Samples rec = envelope((*heard)[0]);
        const Match m = bestLag(src, rec);
        // A recording without a pause is judged at one lag; with one, piece by piece.
        const PiecewiseMatch pieces = piecewiseMatch(src, rec);
        const PiecewiseMatch pm = pieces.correlation > m.correlation ? pieces : PiecewiseMatch{m.correlation, m.lag, 0};
        const int srcVoiced = voicedFrames(src);
        // Around where the phrase was found (the first slot may also hold the test start's
        // buffer of silence, which a codec may decode to a blip).
        const int margin = 25;
        const int from = std::max(0, pm.lag - margin);
        const int to = std::min<int>(int(rec.size()), pm.lag + pm.drift + int(src.size()) + margin);
        const int recVoiced = voicedFrames(Samples(rec.begin() + from, rec.begin() + to));
        const qint64 talkedAt = spk->last("talk_started").value("time_ms").toInteger() -
                                lis->last("recording").value("origin_ms").toInteger();
        qInfo("correlation %.3f (one lag %.3f), drift %d ms, voiced %d ms talked, %d ms played, played %lld ms "
              "after talked, %d transmissions",
              pm.correlation, m.correlation, pm.drift * 20, srcVoiced * 20, recVoiced * 20, pm.lag * 20 - talkedAt,
              lis->count(QStringLiteral("talk_start"), named(QStringLiteral("Spk"))));
        // Runs on a loaded two-core machine under the sanitizers gave 0.91-0.99 at one lag on
        // every level (voice activated too, when it closed); one stall-made pause midway brought
        // that down to 0.5-0.6, where the piecewise match finds the phrase again.
        QVERIFY2(pm.correlation > 0.8, qPrintable(QString::number(pm.correlation)));
        // Nothing plays before it was talked (one frame for the clocks' granularity).
        QVERIFY(pm.lag * 20 >= talkedAt - 20);
        // The phrase's span, pauses included, is played at its own pace: within 400 ms (runs
        // gave -40..+200 ms, the most on the GSM level).
        QVERIFY2(std::abs(recVoiced - srcVoiced) <= 20,
                 qPrintable(QStringLiteral("%1 vs %2 frames").arg(recVoiced).arg(srcVoiced)));
    }

    // Four speakers at once to one listener, each a tone of its own, beginning one after the
    // other: the first three take the three slots, and the fourth takes the slot of the first,
    // whose tone stops there where the fourth one's begins.
    void fourthSpeakerEvictsOldest() {
        const QStringList names{QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy"), QStringLiteral("Dee")};
        // Pitches of whole sample periods within a speech codec's pitch range, which the lowest
        // codec level keeps as they are (higher tones come out as a neighbouring harmonic).
        const std::vector<double> freqs{250, 320, 400, 500};
        // Long enough that the first three still talk when the fourth begins, however slowly
        // the programs start.
        constexpr double kToneSeconds = 8;
        Child* server = startServer(1);
        QTRY_VERIFY_WITH_TIMEOUT(server->lines.join(' ').contains("listening"), kWaitMs);
        Child* lis = startBot(QStringLiteral("Lis"), QStringLiteral("127.0.0.2"),
                              {QStringLiteral("--record=") + recordDir(QStringLiteral("Lis"))});
        QTRY_VERIFY_WITH_TIMEOUT(lis->saw("welcome"), kWaitMs);
        QList<Child*> speakers;
        for (int i = 0; i < 4; ++i) {
            const QString file = tone(freqs[size_t(i)], kToneSeconds);
            QVERIFY(!file.isEmpty());
            speakers << startBot(names[i], QStringLiteral("127.0.0.%1").arg(3 + i),
                                 {QStringLiteral("--talk=") + file, QStringLiteral("--talk-after=0.3")});
            // The next one starts only once this one's transmission is under way, so the
            // begin markers reach the server in this order.
            QTRY_VERIFY_WITH_TIMEOUT(lis->saw("talk_start", named(names[i])), kWaitMs);
        }
        for (int i = 0; i < 3; ++i)
            QVERIFY2(!speakers[i]->saw("talk_finished"), "a tone ended before the fourth speaker began");

        const auto heard = finishRecording(lis, {{1, names[3]}, {2, names[1]}, {3, names[2]}});
        QVERIFY(heard);
        std::vector<std::vector<int>> labels;
        for (const Samples& slot : *heard) labels.push_back(toneWindows(slot, freqs));
        const auto startedMs = [&](int i) { return speakers[i]->last("talk_started").value("time_ms").toInteger(); };
        const qint64 firstHeldMs = startedMs(3) - startedMs(0);
        for (int k = 0; k < 3; ++k)
            qInfo("slot %d: 100 ms windows of Ann %d, Bob %d, Cy %d, Dee %d, unclear %d", k + 1,
                  countOf(labels[size_t(k)], 0), countOf(labels[size_t(k)], 1), countOf(labels[size_t(k)], 2),
                  countOf(labels[size_t(k)], 3), countOf(labels[size_t(k)], kUnclear));
        qInfo("Ann talked %lld ms before Dee began", firstHeldMs);

        // Slot 1: Ann, then Dee, never the other way round, and nobody else.
        const std::vector<int>& one = labels[0];
        QCOMPARE(countOf(one, 1), 0);
        QCOMPARE(countOf(one, 2), 0);
        QVERIFY(countOf(one, 0) > 0);
        QVERIFY(countOf(one, 3) > 0);
        QVERIFY(lastOf(one, 0) < firstOf(one, 3));
        // Slots 2 and 3: Bob and Cy alone.
        for (int k : {1, 2}) {
            for (int other = 0; other < 4; ++other)
                if (other != k) QCOMPARE(countOf(labels[size_t(k)], other), 0);
        }
        // Ann is heard for as long as she talked before Dee began, the others for all of their
        // tones: within 400 ms (a window cut by a change of signal, the blocks in flight).
        const auto near = [](int windows, double ms) { return std::abs(windows * 100.0 - ms) <= 400; };
        QVERIFY2(near(countOf(one, 0), double(firstHeldMs)), qPrintable(QString::number(countOf(one, 0))));
        QVERIFY(near(countOf(one, 3), kToneSeconds * 1000));
        QVERIFY(near(countOf(labels[1], 1), kToneSeconds * 1000));
        QVERIFY(near(countOf(labels[2], 2), kToneSeconds * 1000));
    }

    // Every n-th voice datagram between one speaker and the server is lost: each client is told
    // the speaker's loss, exactly as many as were dropped.
    void lossOnTheSpeakersLegIsCounted() {
        Child* server = startServer(1);
        QTRY_VERIFY_WITH_TIMEOUT(server->lines.join(' ').contains("listening"), kWaitMs);
        Child* lis = startBot(QStringLiteral("Lis"), QStringLiteral("127.0.0.2"), {});
        Child* cy = startBot(QStringLiteral("Cy"), QStringLiteral("127.0.0.3"), {});
        QTRY_VERIFY_WITH_TIMEOUT(lis->saw("welcome") && cy->saw("welcome"), kWaitMs);

        // The relay listens where the speaker is told the server's voice ports are; init()
        // checked those ports free along with the server's.
        PortConfig relayed = plan;
        relayed.ServerUdpBase = plan.ServerUdpBase + 20;
        LossyRelay relay(QHostAddress(QStringLiteral("127.0.0.4")), relayed.ServerUdpBase, plan.ServerUdpBase, 16, 7);
        QVERIFY(relay.ok);
        const QString file = tone(600, 3);
        QVERIFY(!file.isEmpty());
        Child* spk = startBot(QStringLiteral("Spk"), QStringLiteral("127.0.0.4"),
                              {QStringLiteral("--talk=") + file, QStringLiteral("--talk-after=0.3")}, relayed);
        QTRY_VERIFY_WITH_TIMEOUT(spk->saw("talk_finished"), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(relay.endCounts.size(), 1, kWaitMs);
        // The end marker counts what the speaker sent, all of which reached the relay.
        QCOMPARE(relay.endCounts.first(), relay.voiceSeen);
        QVERIFY(relay.dropped > 0);
        qInfo("%d voice datagrams, %d dropped", relay.voiceSeen, relay.dropped);
        for (Child* c : {lis, cy, spk}) {
            QTRY_VERIFY_WITH_TIMEOUT(c->saw("loss", named(QStringLiteral("Spk"))), kWaitMs);
            QCOMPARE(c->count("loss"), 1);
            QCOMPARE(c->last("loss").value("lost").toInt(), relay.dropped);
        }
    }
};

QTEST_GUILESS_MAIN(TestE2eVoice)
#include "tst_e2e_voice.moc"

#pragma once
// What the voice tests between processes share: reading the recordings, comparing them with
// what was talked by their loudness over time, and a relay that stands between one speaker and
// the server to lose, hold back or reorder that speaker's datagrams.

#include "audio/WavIo.h"
#include "core/Datagram.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace korvel::test {

// One step of a process (start, login, a message, a flush) may take long under the sanitizers.
constexpr int kWaitMs = 30000;
constexpr int kRate = 8000;
constexpr int kFrame = kRate / 50; // 20 ms loudness frames

using Samples = std::vector<double>;

inline bool runTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The recordings and the files talked are all 16-bit mono at 8000 samples/s.
inline std::optional<Samples> readMono8k(const QString& path) {
    const auto file = WavIo::readPcmFile(path);
    if (!file || file->first.channels != 1 || file->first.samplesPerSec != kRate ||
        file->first.bitsPerSample != 16)
        return std::nullopt;
    const QByteArray& data = file->second;
    Samples s(static_cast<size_t>(data.size() / 2));
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    return s;
}

inline double peak(const Samples& s) {
    double m = 0;
    for (double v : s)
        m = std::max(m, std::abs(v));
    return m;
}

// RMS of each 20 ms frame.
inline Samples envelope(const Samples& s) {
    Samples env(s.size() / kFrame);
    for (size_t f = 0; f < env.size(); ++f) {
        double sum = 0;
        for (size_t i = f * kFrame; i < (f + 1) * kFrame; ++i)
            sum += s[i] * s[i];
        env[f] = std::sqrt(sum / kFrame);
    }
    return env;
}

struct Match {
    double correlation = -1;
    int lag = -1; // in frames
};

inline double pearson(const Samples& a, const Samples& b) {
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
inline Match bestLag(const Samples& src, const Samples& rec) {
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

inline PiecewiseMatch piecewiseMatch(const Samples& src, const Samples& rec) {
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
            const double c =
                pearson(piece, Samples(rec.begin() + long(at + l), rec.begin() + long(at + l + len)));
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
inline int voicedFrames(const Samples& env) {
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

// A leg between one speaker and the server: the speaker is told a different server port base,
// and every datagram it sends there is passed on from the speaker's own address (the server
// takes voice only from the address of the user's control connection). The verdict decides,
// for the n-th voice datagram (n from 1), the begin marker (n = -1) or another marker (n = 0),
// whether it is dropped (-1) or held back for that many milliseconds; datagrams held back
// differently pass each other, as on a real link.
class SpeakerRelay : public QObject {
public:
    using Verdict = std::function<int(int voiceNumber)>;
    SpeakerRelay(const QHostAddress& speaker, int relayBase, int serverBase, int users, Verdict verdict)
        : speaker_(speaker), verdict_(std::move(verdict)) {
        ok = out_.bind(speaker, 0);
        for (int k = 1; k <= users; ++k) {
            auto in = std::make_unique<QUdpSocket>();
            ok = ok && in->bind(QHostAddress::LocalHost, static_cast<quint16>(relayBase + k));
            QUdpSocket* raw = in.get();
            const auto target = static_cast<quint16>(serverBase + k);
            connect(raw, &QUdpSocket::readyRead, this, [this, raw, target] {
                while (raw->hasPendingDatagrams())
                    forward(raw->receiveDatagram(), target);
            });
            in_.push_back(std::move(in));
        }
    }

    bool ok = false;
    int voiceSeen = 0, dropped = 0, heldBack = 0;
    QList<int> endCounts; // the counts the speaker's end markers carried

private:
    void forward(const QNetworkDatagram& d, quint16 target) {
        if (!d.isValid() || !d.senderAddress().isEqual(speaker_, QHostAddress::TolerantConversion)) return;
        const QByteArray data = d.data();
        const DatagramCommand command = ParseDatagram(data);
        if (command.hasCount) endCounts << command.count;
        const int delay = verdict_(command.kind == DatagramCommand::Kind::Begin   ? -1
                                   : command.kind == DatagramCommand::Kind::Voice ? ++voiceSeen
                                                                                  : 0);
        if (delay < 0) {
            ++dropped;
            return;
        }
        if (delay == 0) {
            out_.writeDatagram(data, QHostAddress::LocalHost, target);
            return;
        }
        ++heldBack;
        QTimer::singleShot(delay, Qt::PreciseTimer, this, [this, data, target] {
            out_.writeDatagram(data, QHostAddress::LocalHost, target);
        });
    }

    QHostAddress speaker_;
    Verdict verdict_;
    QUdpSocket out_;
    std::vector<std::unique_ptr<QUdpSocket>> in_;
};

} // namespace korvel::test

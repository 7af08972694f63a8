// The low-latency playback of one receive slot fed what a link can make of a speaker's voice
// datagrams: blocks late, early, in bursts, twice, out of order, cut short, garbage, end markers
// lost or early, gaps of minutes, while a paced device pulls in pieces of any size. Whatever
// comes, the buffer never holds more than its bound, a playing slot never stalls (a unit, real
// or concealed, is handed out at the device's pace), a slot whose blocks stop ends after a
// bounded run of concealed blocks, and every unit handed out is whole.

#include "FuzzSupport.h"

#include "audio/GsmCodec.h"
#include "audio/JitterBuffer.h"
#include "audio/PcmCodec.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace korvel;
using korvel::fuzz::Cursor;

namespace {

// A codec of any block size: a block decodes to its bytes, so the quiet test sees what the
// input chose, and its stand-in is silence.
class ToyCodec final : public AudioCodec {
public:
    ToyCodec(int bytes, int samples) : bytes_(bytes), samples_(samples) {}
    WaveFormat format() const override {
        WaveFormat f;
        f.formatTag = 0x7777;
        f.blockAlign = static_cast<uint16_t>(bytes_);
        f.avgBytesPerSec = static_cast<uint32_t>(bytes_ * 8000 / samples_);
        f.bitsPerSample = 0;
        return f;
    }
    int samplesPerBlock() const override { return samples_; }
    bool encodeBlock(const int16_t*, uint8_t*) override { return false; }
    bool decodeBlock(const uint8_t* in, int16_t* pcm) override {
        for (int i = 0; i < samples_; ++i)
            pcm[i] = static_cast<int16_t>(in[i % bytes_] * 129 - 16000);
        return true;
    }

private:
    int bytes_, samples_;
};

std::unique_ptr<AudioCodec> makeCodec(Cursor& in) {
    switch (in.byte() % 4) {
    case 0:
    case 1:
        return std::make_unique<GsmCodec>();
    case 2:
        return std::make_unique<PcmCodec>();
    default: {
        const int bytes = 1 + in.byte() % 80;
        const int samples = 1 + in.u16() % 480;
        return std::make_unique<ToyCodec>(bytes, samples);
    }
    }
}

struct Slot {
    JitterBuffer jb;
    int64_t now = 0;
    int64_t lastHandOut = 0;   // when the playing slot last handed out a unit
    int64_t unitLeft = 0;      // bytes of the unit being handed out still to come
    int64_t missingInARow = 0; // concealed units since the last real one
    bool deviceFails = false;
    // How the device asks: whole units, or now and then less, as a small generator seeded from
    // the input decides (so the pulls take no bytes from the datagrams' script).
    uint32_t pullSeed = 0;
    uint32_t nextPull() {
        pullSeed ^= pullSeed << 13;
        pullSeed ^= pullSeed >> 17;
        pullSeed ^= pullSeed << 5;
        return pullSeed;
    }
    std::vector<char> area = std::vector<char>(2048);

    void startIfDue(bool due) {
        if (!due || jb.playing()) return;
        jb.start(now);
        if (deviceFails) jb.stop();
        lastHandOut = now;
        unitLeft = 0;
        missingInARow = 0;
    }

    void checkBound() const {
        const int bound = std::max(1, JitterBuffer::kMaxBufferedMs / jb.unitMs());
        FUZZ_CHECK(jb.depth() <= bound);
    }

    // The device's pulls at `now`, as a paced output makes them: until told to wait.
    void pulls() {
        for (int n = 0; n < 64 && jb.playing(); ++n) {
            // Mostly whole units; now and then a device that asks for less (at most four pieces).
            const int unitBytes = jb.unitBytes();
            const uint32_t r = pullSeed ? nextPull() : 0;
            const int capacity =
                (r & 7) == 1 ? std::max(unitBytes / 4, 1 + int((r >> 3) % uint32_t(unitBytes))) : unitBytes;
            int filled = -1;
            const int64_t concealed = jb.stats().concealed, played = jb.stats().played;
            const auto p = jb.pull(area.data(), std::min<int>(capacity, int(area.size())), filled, now);
            if (p == JitterBuffer::Pull::Wait) {
                FUZZ_CHECK(filled == 0);
                FUZZ_CHECK(unitLeft == 0); // a unit begun is handed out to its end first
                break;
            }
            if (p == JitterBuffer::Pull::Finished) {
                FUZZ_CHECK(filled == 0 && !jb.playing());
                unitLeft = 0;
                break;
            }
            FUZZ_CHECK(filled > 0 && filled <= capacity);
            if (unitLeft == 0) {
                // A new unit: real, concealed, or a GSM silence the decoder does not see.
                unitLeft = jb.unitBytes();
                lastHandOut = now;
                if (jb.stats().concealed > concealed) {
                    ++missingInARow;
                    // A slot whose blocks stopped ends after a bounded run of concealed ones.
                    FUZZ_CHECK(missingInARow <= JitterBuffer::kMaxMissingBlocks);
                } else {
                    FUZZ_CHECK(jb.stats().played > played);
                    missingInARow = 0;
                }
            }
            unitLeft -= filled;
            FUZZ_CHECK(unitLeft >= 0);
        }
    }

    // Time goes on by `ms` with the device pulling every 5 ms, as the output's retry does.
    void advance(int64_t ms) {
        const int64_t until = now + ms;
        // However long the gap, a playing slot ends within this much once its blocks stop.
        const int64_t quietFor = int64_t(JitterBuffer::kMaxBufferedMs) +
                                 (JitterBuffer::kMaxMissingBlocks + 3) * jb.unitMs() + 1000;
        while (now < until) {
            now = std::min(until, now + 5);
            if (jb.playing()) {
                pulls();
                // Never stalls: while it plays, a unit comes at least once per unit of time.
                if (jb.playing()) FUZZ_CHECK(now - lastHandOut <= jb.unitMs() + JitterBuffer::kLeadMs + 10);
            } else if (jb.due()) {
                startIfDue(true);
            }
            if (!jb.playing() && now + quietFor < until) now = until - quietFor; // nothing more to see
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Cursor in(data, size);
    Slot s;
    s.jb.setCodec(makeCodec(in));
    s.pullSeed = in.byte() * 0x01010101u;
    if (!s.jb.hasCodec()) return 0;
    const int unit = s.jb.unitBytes();
    FUZZ_CHECK(unit > 0 && s.jb.unitMs() > 0);

    // The datagrams a speaker sent: units made from the input, so duplicates and repeats of
    // earlier ones are the input's to choose.
    std::vector<QByteArray> sent;
    int steps = 0;
    while (!in.empty() && ++steps < 2000) {
        const uint8_t op = in.byte();
        switch (op % 8) {
        case 0:
        case 1:
        case 2: {
            // The next datagram: one or a few whole units, or a copy of one sent before.
            QByteArray d;
            if (!sent.empty() && (op & 0x80)) {
                d = sent[in.byte() % sent.size()];
            } else {
                const int units = 1 + (op >> 3) % 3;
                const QByteArray seed = in.bytes(8);
                for (int i = 0; i < units * unit; ++i)
                    d.append(seed.isEmpty() ? char(0) : seed[i % seed.size()]);
                if (op & 0x40) std::fill(d.begin(), d.end(), char(0)); // silence as bytes
                sent.push_back(d);
            }
            s.startIfDue(s.jb.push(d, s.now));
            s.checkBound();
            break;
        }
        case 3: {
            // Bytes that are no whole unit: cut short, run over, a stray marker.
            const QByteArray d = in.bytes(in.byte() % (2 * unit + 8));
            s.startIfDue(s.jb.push(d, s.now));
            s.checkBound();
            break;
        }
        case 4:
            // Time: mostly a block's worth, jittered; now and then a gap of minutes.
            s.advance((op & 0x80) ? int64_t(in.u16()) * 10 : in.byte() % 120);
            break;
        case 5:
            s.startIfDue(s.jb.end());
            break;
        case 6:
            // The device fails to start, or stops and reports it.
            s.deviceFails = op & 0x10;
            if (op & 0x20) {
                s.jb.stop();
                s.unitLeft = 0;
                s.startIfDue(s.jb.due());
            }
            break;
        default:
            if ((op & 0xF0) == 0xF0) {
                s.jb.clear();
                s.unitLeft = 0;
                s.missingInARow = 0;
            }
            break;
        }
    }
    // Then nothing comes any more: within a bounded time the slot has ended.
    s.deviceFails = false;
    s.advance(int64_t(JitterBuffer::kMaxBufferedMs) + (JitterBuffer::kMaxMissingBlocks + 3) * s.jb.unitMs() +
              200);
    FUZZ_CHECK(!s.jb.playing());
    return 0;
}

// Low-latency playback: the jitter buffer of one slot driven by a simulated clock, a device that
// pulls the way a paced output does, and datagrams on a schedule; the codecs' own concealment;
// and the reception's choice of mode per transmission.

#include "audio/CodecManager.h"
#include "audio/GsmCodec.h"
#include "audio/OpusCodec.h"
#include "audio/PcmCodec.h"
#include "audio/Reception.h"
#include "core/Datagram.h"

#include <QtTest>
#include <cmath>
#include <map>
#include <random>
#include <vector>

using namespace korvel;

namespace {

constexpr int kBlockMs = 40;

// Distinct GSM blocks: a tone whose pitch moves from block to block, or silence.
std::vector<QByteArray> gsmBlocks(int count, bool quiet) {
    GsmCodec enc;
    std::vector<QByteArray> out;
    std::vector<int16_t> pcm(GsmCodec::BlockSamples);
    for (int b = 0; b < count; ++b) {
        for (int i = 0; i < GsmCodec::BlockSamples; ++i)
            pcm[size_t(i)] =
                quiet ? 0 : int16_t(12000 * std::sin(2 * M_PI * (300 + 7 * b) * (b * 320 + i) / 8000.0));
        QByteArray block(GsmCodec::BlockBytes, '\0');
        enc.encodeBlock(pcm.data(), reinterpret_cast<uint8_t*>(block.data()));
        out.push_back(block);
    }
    return out;
}

// What a paced device heard: one entry per pulled block, the index of the block sent or -1 for
// a concealed one.
struct Run {
    std::vector<int> heard;
    int maxDepth = 0;
    bool finished = false;
    int64_t finishedAt = -1;
    int64_t firstHeardAt = -1;
};

// Datagram i (one block each, unless `perDatagram` says otherwise) arrives at arrivals[i] (-1:
// lost). The device is polled every 5 ms as the output's retry does and pulls until told to
// wait. The end marker arrives at endAt (-1: never).
Run simulate(JitterBuffer& jb, const std::vector<QByteArray>& blocks, const std::vector<int64_t>& arrivals,
             int64_t endAt, int64_t untilMs) {
    std::map<QByteArray, int> index;
    for (size_t i = 0; i < blocks.size(); ++i)
        index[blocks[i]] = int(i);
    std::multimap<int64_t, int> schedule;
    for (size_t i = 0; i < arrivals.size(); ++i)
        if (arrivals[i] >= 0) schedule.emplace(arrivals[i], int(i));
    Run run;
    QByteArray area(512, '\0');
    for (int64_t now = 0; now <= untilMs; now += 5) {
        for (auto it = schedule.begin(); it != schedule.end() && it->first <= now;) {
            if (jb.push(blocks[size_t(it->second)], now)) jb.start(now);
            it = schedule.erase(it);
        }
        if (endAt >= 0 && now >= endAt && now < endAt + 5 && jb.end()) jb.start(now);
        run.maxDepth = std::max(run.maxDepth, jb.depth());
        while (jb.playing()) {
            int filled = 0;
            const auto p = jb.pull(area.data(), area.size(), filled, now);
            if (p == JitterBuffer::Pull::Wait) break;
            if (p == JitterBuffer::Pull::Finished) {
                run.finished = true;
                run.finishedAt = now;
                break;
            }
            const auto found = index.find(area.left(filled));
            run.heard.push_back(found == index.end() ? -1 : found->second);
            if (run.firstHeardAt < 0) run.firstHeardAt = now;
        }
    }
    return run;
}

std::unique_ptr<JitterBuffer> gsmBuffer() {
    auto jb = std::make_unique<JitterBuffer>();
    jb->setCodec(std::make_unique<GsmCodec>());
    return jb;
}

std::vector<int64_t> steady(int count, int64_t from = 0) {
    std::vector<int64_t> t;
    for (int i = 0; i < count; ++i)
        t.push_back(from + i * kBlockMs);
    return t;
}

// Not counting the run that ends a slot whose speaker vanished.
int longestConcealedRun(std::vector<int> heard) {
    while (!heard.empty() && heard.back() < 0)
        heard.pop_back();
    int best = 0, run = 0;
    for (int h : heard) {
        run = h < 0 ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s)
        sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// A 600 Hz tone after a block of silence, its onset `onset` samples into the second block, as
// GSM blocks. Once a tone has begun, GSM sends little but "repeat the last pitch period at gain
// 1": the level lives in the decoder's history, so that history must be what the encoder had.
std::vector<QByteArray> gsmToneAfterSilence(int count, int onset = 80) {
    GsmCodec enc;
    std::vector<QByteArray> out;
    std::vector<int16_t> pcm(GsmCodec::BlockSamples);
    for (int b = 0; b < count; ++b) {
        for (int i = 0; i < GsmCodec::BlockSamples; ++i) {
            const int t = b * GsmCodec::BlockSamples + i - GsmCodec::BlockSamples - onset;
            pcm[size_t(i)] = t < 0 ? 0 : int16_t(16383 * std::sin(2 * M_PI * 600 * t / 8000.0));
        }
        QByteArray block(GsmCodec::BlockBytes, '\0');
        enc.encodeBlock(pcm.data(), reinterpret_cast<uint8_t*>(block.data()));
        out.push_back(block);
    }
    return out;
}

// The level of the last of `blocks` decoded one after the other by a fresh decoder.
double lastLevel(const std::vector<QByteArray>& blocks) {
    GsmCodec dec;
    std::vector<int16_t> pcm(GsmCodec::BlockSamples);
    for (const QByteArray& b : blocks)
        dec.decodeBlock(reinterpret_cast<const uint8_t*>(b.constData()), pcm.data());
    double sum = 0;
    for (int16_t v : pcm)
        sum += double(v) * v;
    return std::sqrt(sum / double(pcm.size()));
}

// Two chains whose outputs start and report playing; nothing is pulled unless asked.
struct StubChains : IPlaybackChains {
    bool playing[3] = {false, false, false};
    int starts[3] = {0, 0, 0};
    bool IsPlaying(int chain) const override { return playing[chain]; }
    bool Start(int chain) override {
        ++starts[chain];
        playing[chain] = true;
        return true;
    }
};

} // namespace

class TestJitter : public QObject {
    Q_OBJECT
private slots:
    // A steady stream starts with one block of allowance and plays every block in order,
    // nothing concealed, the first block as the second arrives.
    void steadyStreamPlaysEveryBlock() {
        auto jb = gsmBuffer();
        const auto blocks = gsmBlocks(50, false);
        const Run run = simulate(*jb, blocks, steady(50), 50 * kBlockMs, 3000);
        QCOMPARE(run.firstHeardAt, int64_t(kBlockMs));
        // The end marker comes a block after the last block: that pause may be concealed.
        QVERIFY(run.heard.size() == 50 || (run.heard.size() == 51 && run.heard.back() == -1));
        for (int i = 0; i < 50; ++i)
            QCOMPARE(run.heard[size_t(i)], i);
        QVERIFY(run.finished);
        QCOMPARE(jb->stats().underruns, int64_t(0));
        QCOMPARE(jb->targetBlocks(), 1);
    }

    // Datagrams held back, lost, reordered or repeated: the slot keeps playing, conceals what is
    // missing in short runs, and its buffer stays within one second.
    void badLinkKeepsPlaying_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("jitter 0-80 ms, 5% lost") << 0;
        QTest::newRow("burst of 100 after a stall") << 1;
        QTest::newRow("every datagram twice") << 2;
        QTest::newRow("gap of two minutes") << 3;
    }
    void badLinkKeepsPlaying() {
        QFETCH(int, kind);
        auto jb = gsmBuffer();
        std::mt19937 rng(7);
        std::vector<QByteArray> blocks = gsmBlocks(200, false);
        std::vector<QByteArray> sent;
        std::vector<int64_t> at;
        int64_t until = 0;
        if (kind == 0) {
            std::uniform_int_distribution<int> delay(0, 80), lose(0, 99);
            for (int i = 0; i < 200; ++i) {
                sent.push_back(blocks[size_t(i)]);
                at.push_back(lose(rng) < 5 ? -1 : i * kBlockMs + delay(rng));
            }
            until = 200 * kBlockMs + 2000;
        } else if (kind == 1) {
            for (int i = 0; i < 200; ++i) {
                sent.push_back(blocks[size_t(i)]);
                at.push_back(i < 50 ? i * kBlockMs : 6000 + (i - 50)); // 150 blocks within 150 ms
            }
            until = 12000;
        } else if (kind == 2) {
            for (int i = 0; i < 100; ++i)
                for (int twice = 0; twice < 2; ++twice) {
                    sent.push_back(blocks[size_t(i)]);
                    at.push_back(i * kBlockMs + twice);
                }
            until = 12000;
        } else {
            for (int i = 0; i < 60; ++i) {
                sent.push_back(blocks[size_t(i)]);
                at.push_back(i < 30 ? i * kBlockMs : 120000 + (i - 30) * kBlockMs);
            }
            until = 125000;
        }
        const Run run = simulate(*jb, sent, at, -1, until);
        QVERIFY2(run.maxDepth * kBlockMs <= JitterBuffer::kMaxBufferedMs,
                 qPrintable(QString::number(run.maxDepth)));
        QVERIFY(run.finished); // no end marker: the slot ends by itself
        QVERIFY(!jb->playing());
        const JitterStats& s = jb->stats();
        qInfo("played %lld, concealed %lld in %lld underruns, dropped %lld, target %d blocks",
              qlonglong(s.played), qlonglong(s.concealed), qlonglong(s.underruns), qlonglong(s.dropped),
              jb->targetBlocks());
        if (kind == 0) {
            // Five per cent lost and some late: concealed in short runs, the target grown.
            QVERIFY2(longestConcealedRun(run.heard) <= 3,
                     qPrintable(QString::number(longestConcealedRun(run.heard))));
            QCOMPARE(s.longestGap, int64_t(longestConcealedRun(run.heard)));
            QVERIFY(jb->targetBlocks() >= 2);
            QVERIFY(s.played >= 180);
        }
        if (kind == 1) QVERIFY(s.dropped >= 100 - 25); // a second at most is kept of the burst
        if (kind == 2) {
            QCOMPARE(s.dropped, int64_t(100)); // every repeat
            QCOMPARE(jb->targetBlocks(), 1);
        }
        if (kind == 3) QCOMPARE(s.starts, int64_t(2)); // ended after the first 30, started afresh
        QCOMPARE(s.timeouts, s.starts);                // no end marker came
    }

    // Without an end marker a slot whose speaker vanished stops after a bounded run of
    // concealed blocks; with one it stops as soon as the last block is out.
    void slotEnds_data() {
        QTest::addColumn<bool>("marker");
        QTest::newRow("end marker") << true;
        QTest::newRow("speaker vanished") << false;
    }
    void slotEnds() {
        QFETCH(bool, marker);
        auto jb = gsmBuffer();
        const auto blocks = gsmBlocks(20, false);
        const Run run = simulate(*jb, blocks, steady(20), marker ? 20 * kBlockMs : -1, 5000);
        QVERIFY(run.finished);
        const int concealed = int(std::count(run.heard.begin(), run.heard.end(), -1));
        QVERIFY(concealed == (marker ? 0 : JitterBuffer::kMaxMissingBlocks) ||
                concealed == (marker ? 1 : JitterBuffer::kMaxMissingBlocks + 1));
        QCOMPARE(jb->stats().underruns, int64_t(marker ? 0 : 1));
        QVERIFY(run.finishedAt <= 20 * kBlockMs + (JitterBuffer::kMaxMissingBlocks + 2) * kBlockMs);
    }

    // A stray datagram shorter than a block does not shift the blocks after it.
    void strayBytesKeepBlocksAligned() {
        auto jb = gsmBuffer();
        const auto blocks = gsmBlocks(3, false);
        jb->push(blocks[0], 0);
        jb->start(0);
        QVERIFY(!jb->push(QByteArray("CMDBOL"), 1));
        jb->push(blocks[1] + QByteArray("xyz"), 2);
        QCOMPARE(jb->depth(), 2);
        QByteArray area(512, '\0');
        int filled = 0;
        QCOMPARE(jb->pull(area.data(), area.size(), filled, 3), JitterBuffer::Pull::Block);
        QCOMPARE(area.left(filled), blocks[0]);
        QCOMPARE(jb->pull(area.data(), area.size(), filled, 3 + kBlockMs), JitterBuffer::Pull::Block);
        QCOMPARE(area.left(filled), blocks[1]);
    }

    // The plain-PCM fallback is buffered 320 samples at a time; a device asking for less gets
    // the unit piece by piece, and only then is the next one due.
    void smallPullsTakeAUnitInPieces() {
        JitterBuffer jb;
        jb.setCodec(std::make_unique<PcmCodec>());
        QCOMPARE(jb.unitBytes(), 640);
        QByteArray two(1280, '\0');
        for (int i = 0; i < two.size(); ++i)
            two[i] = char(i / 640 + 1);
        QVERIFY(jb.push(two, 0));
        jb.start(0);
        QByteArray got;
        QByteArray area(300, '\0');
        int filled = 0;
        while (jb.pull(area.data(), area.size(), filled, 0) == JitterBuffer::Pull::Block)
            got += area.left(filled);
        QCOMPARE(got, two.left(640));
        while (jb.pull(area.data(), area.size(), filled, kBlockMs) == JitterBuffer::Pull::Block)
            got += area.left(filled);
        QCOMPARE(got, two);
    }

    // When a burst leaves the buffer deeper than its target, quiet blocks are left out first,
    // so the delay comes back down without cutting into speech.
    void burstShortensSilence() {
        auto jb = gsmBuffer();
        const auto loud = gsmBlocks(40, false);
        const auto hush = gsmBlocks(1, true);
        std::vector<QByteArray> sent;
        std::vector<int64_t> at;
        for (int i = 0; i < 10; ++i) {
            sent.push_back(loud[size_t(i)]);
            at.push_back(i * kBlockMs);
        }
        // A stall, then 10 blocks at once: speech, a pause of 6 quiet blocks, speech.
        for (int i = 0; i < 16; ++i) {
            sent.push_back(i >= 5 && i < 11 ? hush[0] : loud[size_t(10 + i)]);
            at.push_back(800 + i);
        }
        for (int i = 0; i < 20; ++i) {
            sent.push_back(loud[size_t(20 + i)]);
            at.push_back(816 + (i + 1) * kBlockMs);
        }
        const Run run = simulate(*jb, sent, at, 816 + 21 * kBlockMs, 4000);
        std::map<QByteArray, int> idx;
        int loudHeard = 0;
        for (int h : run.heard)
            if (h >= 0 && sent[size_t(h)] != hush[0]) ++loudHeard;
        QCOMPARE(loudHeard, 40);           // every spoken block played
        QVERIFY(jb->stats().dropped >= 3); // from the pause
    }

    // Every codec's stand-in for a lost block decodes to a whole block; GSM's repeats fade.
    void concealment_data() {
        QTest::addColumn<int>("level");
        QTest::newRow("Opus 4.8") << 1;
        QTest::newRow("Opus 8.5") << 2;
        QTest::newRow("GSM") << 3;
    }
    void concealment() {
        QFETCH(int, level);
        CodecManager codecs;
        const auto format = codecs.suggest(WaveFormat::referencePcm(), CodecManager::tagForLevel(level));
        QVERIFY(format);
        auto enc = codecs.create(*format);
        auto dec = codecs.create(*format);
        const int n = enc->samplesPerBlock();
        std::vector<int16_t> pcm(static_cast<size_t>(n));
        std::vector<uint8_t> block(size_t(enc->blockBytes())), stand(block.size());
        double loudRms = 0;
        for (int b = 0; b < 10; ++b) {
            for (int i = 0; i < n; ++i)
                pcm[size_t(i)] = int16_t(10000 * std::sin(2 * M_PI * 440 * (b * n + i) / 8000.0));
            QVERIFY(enc->encodeBlock(pcm.data(), block.data()));
            QVERIFY(dec->decodeBlock(block.data(), pcm.data()));
            loudRms = rms(pcm);
        }
        for (int repeat = 1; repeat <= 3; ++repeat) {
            std::fill(pcm.begin(), pcm.end(), int16_t(0x7777));
            dec->concealBlock(block.data(), repeat, stand.data());
            QVERIFY(dec->decodeBlock(stand.data(), pcm.data()));
            const double r = rms(pcm);
            qInfo("repeat %d: rms %.0f (last received %.0f)", repeat, r, loudRms);
            QVERIFY(r < loudRms * 1.2);                 // never louder than what it stands in for
            if (repeat == 1) QVERIFY(r > loudRms / 20); // the voice goes on, not a hole
        }
        // Before anything was received the stand-in is silence.
        auto fresh = codecs.create(*format);
        fresh->concealBlock(nullptr, 1, stand.data());
        QVERIFY(fresh->decodeBlock(stand.data(), pcm.data()));
        QVERIFY(rms(pcm) < 100);
    }

    // A GSM stand-in is decoded as the last block again, quieter, without touching the decoder:
    // the blocks after it play at the tone's level. (Feeding the decoder the last block again
    // with lowered amplitudes, as before, left the rest of the tone 4-5 dB down for good.)
    void gsmStandInLeavesDecoderAlone() {
        const auto blocks = gsmToneAfterSilence(30);
        const double clean = lastLevel(blocks);
        for (int lost = 2; lost <= 6; ++lost) {
            std::vector<QByteArray> heard(blocks.begin(), blocks.begin() + lost);
            QByteArray stand(GsmCodec::BlockBytes, '\0');
            GsmCodec().concealBlock(reinterpret_cast<const uint8_t*>(heard.back().constData()), 1,
                                    reinterpret_cast<uint8_t*>(stand.data()));
            heard.push_back(stand);
            heard.insert(heard.end(), blocks.begin() + lost + 1, blocks.end());
            const double level = lastLevel(heard);
            qInfo("block %d concealed: the tone ends at %.0f (%.0f without loss)", lost, level, clean);
            QVERIFY2(level > clean * 0.89 && level < clean * 1.12, qPrintable(QString::number(level)));
        }
        // The stand-in itself: the last decoded block, 6 dB quieter each time in a row.
        GsmCodec dec;
        std::vector<int16_t> last(GsmCodec::BlockSamples), pcm(GsmCodec::BlockSamples);
        for (int b = 0; b < 10; ++b)
            dec.decodeBlock(reinterpret_cast<const uint8_t*>(blocks[size_t(b)].constData()), last.data());
        QByteArray stand(GsmCodec::BlockBytes, '\0');
        dec.concealBlock(nullptr, 1, reinterpret_cast<uint8_t*>(stand.data()));
        QVERIFY(GsmCodec::isStandIn(reinterpret_cast<const uint8_t*>(stand.constData())));
        for (int repeat = 1; repeat <= 3; ++repeat) {
            QVERIFY(dec.decodeBlock(reinterpret_cast<const uint8_t*>(stand.constData()), pcm.data()));
            for (int i = 0; i < GsmCodec::BlockSamples; i += 37)
                QCOMPARE(pcm[size_t(i)], int16_t(last[size_t(i)] / (1 << repeat)));
        }
        // No block the encoder writes is taken for a stand-in.
        for (const QByteArray& b : blocks)
            QVERIFY(!GsmCodec::isStandIn(reinterpret_cast<const uint8_t*>(b.constData())));
    }

    // The silent block before a tone overtaken by the tone's first blocks: the jitter buffer
    // does not play it after the onset, where it would erase the GSM decoder's pitch history
    // and leave the whole tone near silent. Either the block after it is there to show it out
    // of place, and it is left out; or nothing is behind it when it is due, and its silence
    // plays without reaching the decoder.
    void gsmOvertakenSilenceLeftOut_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("the next block shows it out of place") << 0;
        QTest::newRow("nothing behind it when due") << 1;
    }
    void gsmOvertakenSilenceLeftOut() {
        QFETCH(int, kind);
        const auto blocks = gsmToneAfterSilence(40);
        QVERIFY(GsmCodec::isSilentBlock(reinterpret_cast<const uint8_t*>(blocks[0].constData())));
        for (size_t b = 1; b < blocks.size(); ++b)
            QVERIFY(!GsmCodec::isSilentBlock(reinterpret_cast<const uint8_t*>(blocks[b].constData())));
        const double clean = lastLevel(blocks);
        // Played out of its place, the silence costs the tone about 10 dB for good.
        QVERIFY(lastLevel({blocks[1], blocks[0], blocks[2], blocks[3], blocks[4], blocks[5], blocks[6],
                           blocks[7]}) < clean / 2);

        auto jb = gsmBuffer();
        std::multimap<int64_t, size_t> arrivals;
        if (kind == 0) {
            // As the jittery leg of the voice test delays the first three (the silence held back
            // 76 ms, the onset 16 ms), the third a little later still: the silence waits for it.
            arrivals = {{76, 0}, {56, 1}, {100, 2}};
        } else {
            // Sent in a burst, the silence last to come, and the block after the third lost.
            arrivals = {{76, 0}, {16, 1}, {20, 2}};
        }
        for (size_t b = 3 + size_t(kind); b < blocks.size(); ++b)
            arrivals.emplace(int64_t(b) * kBlockMs + 5, b);
        std::vector<QByteArray> heard;
        QByteArray area(512, '\0');
        for (int64_t now = 0; now <= int64_t(blocks.size() + 5) * kBlockMs; now += 5) {
            for (auto it = arrivals.begin(); it != arrivals.end() && it->first <= now;) {
                if (jb->push(blocks[it->second], now)) jb->start(now);
                it = arrivals.erase(it);
            }
            while (jb->playing()) {
                int filled = 0;
                if (jb->pull(area.data(), area.size(), filled, now) != JitterBuffer::Pull::Block) break;
                heard.push_back(area.left(filled));
            }
        }
        // No end marker came: the slot ended on its own after stand-ins, which do not count here.
        while (!heard.empty() &&
               GsmCodec::isStandIn(reinterpret_cast<const uint8_t*>(heard.back().constData())))
            heard.pop_back();
        QVERIFY(!heard.empty());
        QCOMPARE(heard.front(), blocks[1]);
        QCOMPARE(std::count(heard.begin(), heard.end(), blocks[0]), 0);
        const auto silentStandIns = std::count_if(heard.begin(), heard.end(), [](const QByteArray& b) {
            return GsmCodec::isSilentStandIn(reinterpret_cast<const uint8_t*>(b.constData()));
        });
        QCOMPARE(int(silentStandIns), kind);
        QCOMPARE(jb->stats().dropped, int64_t(kind == 0 ? 1 : 0));
        const double level = lastLevel(heard);
        qInfo("tone ends at %.0f (%.0f in order)", level, clean);
        QVERIFY2(level > clean * 0.89, qPrintable(QString::number(level)));
    }

    // The option is taken when a slot is quiet: switched on while a transmission still fills
    // the usual receive buffer, it acts from the next transmission, and nothing is lost.
    void modeSwitchesBetweenTransmissions() {
        VoiceState voice;
        voice.gCodecBytesPerSec = 1625;
        Reception r(voice);
        StubChains chains;
        r.setChains(&chains);
        bool lowLatency = false;
        r.setLowLatencySource(&lowLatency);
        r.setCodecFactory([] { return std::make_unique<GsmCodec>(); });
        int64_t now = 0;
        r.setClock([&now] { return now; });
        const auto blocks = gsmBlocks(4, false);

        r.DataIn(0, blocks[0]);
        QVERIFY(!r.lowLatency(0));
        lowLatency = true;
        r.DataIn(0, blocks[1]); // same transmission: still the receive buffer
        QCOMPARE(r.buffer(0).bytes, blocks[0] + blocks[1]);
        r.DataIn(0, BuildEndMarker(2));
        QCOMPARE(chains.starts[0], 1);
        // The usual playback takes it all, then the chain stops.
        QByteArray area(4096, '\0');
        bool more = false;
        QCOMPARE(r.LoadPlaybackBuffer(0, area.data(), 4096, more), int32_t(130));
        while (more)
            r.LoadPlaybackBuffer(0, area.data(), 4096, more);
        chains.playing[0] = false;
        r.ChainStopped(0);

        r.DataIn(0, blocks[2]); // next transmission: low latency, started with its allowance
        QVERIFY(r.lowLatency(0));
        QVERIFY(r.buffer(0).bytes.isEmpty());
        QCOMPARE(chains.starts[0], 1);
        now += kBlockMs;
        r.DataIn(0, blocks[3]);
        QCOMPARE(chains.starts[0], 2);
        // Switched off mid-transmission: this one stays low latency to its end.
        lowLatency = false;
        QCOMPARE(r.LoadPlaybackBuffer(0, area.data(), 4096, more), int32_t(65));
        QVERIFY(more);
        QCOMPARE(area.left(65), blocks[2]);
        QCOMPARE(r.LoadPlaybackBuffer(0, area.data(), 4096, more), int32_t(0)); // not due yet
        QVERIFY(more);
        now += kBlockMs;
        QVERIFY(r.lowLatency(0));
        QCOMPARE(r.LoadPlaybackBuffer(0, area.data(), 4096, more), int32_t(65));
        QCOMPARE(area.left(65), blocks[3]);
        r.DataIn(0, BuildEndMarker(2));
        now += kBlockMs;
        QCOMPARE(r.LoadPlaybackBuffer(0, area.data(), 4096, more), int32_t(0));
        QVERIFY(!more);
        chains.playing[0] = false;
        r.ChainStopped(0);
        r.DataIn(0, blocks[0]);
        QVERIFY(!r.lowLatency(0));
        QCOMPARE(r.buffer(0).bytes, blocks[0]);
    }
};

QTEST_GUILESS_MAIN(TestJitter)
#include "tst_jitter.moc"

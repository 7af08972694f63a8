#pragma once
// The low-latency playback of one receive slot: an adaptive jitter buffer of whole codec
// blocks in place of the two-second hold-back. Main thread only, like the reception around it.
//
// Voice datagrams carry no sequence number, so blocks are kept in arrival order: a reordered
// pair plays swapped and a duplicate plays twice; what this buffer promises is bounded size
// and steady playback. The slot starts once the block to play and its target allowance are
// buffered; the target, one block at first, follows the 95th percentile of the arrival jitter
// over the last seconds. The playback device pulls;
// the buffer hands out one block per pull, paces itself by a clock so the device never holds
// much more than a block ahead, conceals a block that is not there when due with the codec's
// own concealment, shortens quiet stretches when it runs deeper than its target, and ends at
// the end marker or after a bounded run of missing blocks. With a codec whose decoder carries
// history from block to block that silence erases (GSM's pitch history), a silent block between
// blocks of sound (most likely overtaken on the link) is left out rather than played out of its
// place.

#include "audio/AudioCodec.h"

#include <QByteArray>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace korvel {

struct JitterStats {
    int64_t played = 0;     // blocks handed out as received
    int64_t concealed = 0;  // blocks the codec's concealment stood in for
    int64_t underruns = 0;  // times the buffer ran dry while the speaker still talked
    int64_t dropped = 0;    // blocks left out: quiet ones to catch up, or past the size bound
    int64_t longestGap = 0; // most blocks concealed in a row before a received one came
    int64_t starts = 0;     // playbacks started
    int64_t timeouts = 0;   // playbacks ended by missing blocks, not by an end marker
};

class JitterBuffer {
public:
    // No buffer holds more than this, however the datagrams come.
    static constexpr int kMaxBufferedMs = 1000;
    // How far ahead of the device the buffer keeps itself, and how close to running dry the
    // device may come before a missing block is concealed instead of waited for.
    static constexpr int kLeadMs = 30;
    static constexpr int kConcealBelowMs = 10;
    // A slot whose blocks stop coming without an end marker ends after this many concealed.
    static constexpr int kMaxMissingBlocks = 10;
    static constexpr int kMaxTargetBlocks = 12;
    // Arrival jitter is measured over this window.
    static constexpr int kJitterWindowMs = 3000;
    // A block whose loudest sample stays below this is quiet enough to leave out.
    static constexpr int kQuietPeak = 1000;

    // The codec of the connection: its blocks are the unit of the buffer (the plain-PCM format
    // is taken 320 samples at a time). Empties the buffer.
    void setCodec(std::unique_ptr<AudioCodec> codec);
    bool hasCodec() const { return codec_ != nullptr; }

    // A voice datagram, at the time it arrived. True when the slot should start playing now.
    bool push(const QByteArray& datagram, int64_t nowMs);
    // The end marker. True when blocks wait and the slot should start playing to play them.
    bool end();
    // Whether a stopped slot has enough to start (also after its device stopped draining).
    bool due() const;

    // The device starts pulling at nowMs; stop() when it could not start.
    void start(int64_t nowMs);
    void stop() { playing_ = false; }

    enum class Pull { Block, Wait, Finished };
    // One pull of the device: a block into area (or as much of it as fits, the rest at the next
    // pulls), a wait (nothing is due yet, the device still holds enough), or the end of this
    // playback.
    Pull pull(char* area, int capacity, int& filled, int64_t nowMs);

    void clear();

    bool playing() const { return playing_; }
    bool idle() const { return !playing_ && blocks_.empty(); }
    int depth() const { return static_cast<int>(blocks_.size()); }
    // The allowance for late blocks, in blocks beyond the one the device plays.
    int targetBlocks() const { return target_; }
    int unitBytes() const { return unitBytes_; }
    int unitMs() const { return unitMs_; }
    const JitterStats& stats() const { return stats_; }

private:
    struct Block {
        QByteArray bytes;
        bool quiet = false;
        bool silent = false; // silence that erases the decoder's history (AudioCodec::isErasingSilence)
    };
    struct Arrival {
        int64_t atMs;
        int64_t delayMs; // arrival minus when it would have come at a steady pace
    };
    bool quiet(const char* bytes);
    void measure(int64_t nowMs, int blocks);
    void conceal(char* area);
    Pull handOut(const QByteArray& unit, char* area, int capacity, int& filled);

    std::unique_ptr<AudioCodec> codec_;
    int codecBlocksPerUnit_ = 1;
    int unitBytes_ = 0;
    int unitMs_ = 40;
    std::vector<int16_t> pcm_; // one decoded block, for telling quiet ones
    std::deque<Block> blocks_;
    bool playing_ = false;
    bool ended_ = false;
    int64_t startMs_ = 0;
    int64_t handedMs_ = 0;
    int missing_ = 0;
    int surplusPulls_ = 0;
    // Whether silent blocks between blocks of sound are left out (see pull: codecs whose silence
    // erases their history, GSM among them), and whether the last block handed out was sound.
    bool lastSound_ = false;
    bool keepOrderOfSound_ = false;
    QByteArray last_;
    QByteArray handOut_; // the unit being handed out, and how far
    qsizetype handOutPos_ = 0;
    QByteArray lastDatagram_;
    int64_t lastDatagramMs_ = 0;
    // Arrival pace of the current transmission.
    bool talking_ = false;
    int64_t firstArrivalMs_ = 0;
    int64_t blocksArrived_ = 0;
    std::deque<Arrival> arrivals_;
    int target_ = 1;
    JitterStats stats_;
};

} // namespace korvel

#include "audio/JitterBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korvel {

namespace {
// Units shorter than this are grouped (the plain-PCM format has one-sample blocks).
constexpr int kMinUnitSamples = 320;
// Pulls in a row deeper than the target before quiet blocks are left out.
constexpr int kShrinkAfterPulls = 5;
// Arrivals kept for the jitter figure, whatever the window holds.
constexpr size_t kMaxArrivals = 256;
} // namespace

void JitterBuffer::setCodec(std::unique_ptr<AudioCodec> codec) {
    codec_ = std::move(codec);
    keepOrderOfSound_ = false;
    clear();
    if (!codec_ || codec_->blockBytes() <= 0 || codec_->samplesPerBlock() <= 0) {
        codec_.reset();
        unitBytes_ = 0;
        return;
    }
    const int samples = codec_->samplesPerBlock();
    codecBlocksPerUnit_ = std::max(1, (kMinUnitSamples + samples - 1) / samples);
    unitBytes_ = codec_->blockBytes() * codecBlocksPerUnit_;
    unitMs_ = std::max(1, samples * codecBlocksPerUnit_ / 8); // 8000 samples per second
    keepOrderOfSound_ = codec_->silenceErasesHistory();
}

void JitterBuffer::clear() {
    blocks_.clear();
    handOut_.clear();
    handOutPos_ = 0;
    playing_ = ended_ = talking_ = false;
    missing_ = surplusPulls_ = 0;
    lastSound_ = false;
    last_.clear();
    lastDatagram_.clear();
    arrivals_.clear();
    target_ = 1;
}

bool JitterBuffer::quiet(const char* bytes) {
    std::vector<int16_t>& pcm = pcm_;
    pcm.resize(static_cast<size_t>(codec_->samplesPerBlock()));
    int peak = 0;
    for (int b = 0; b < codecBlocksPerUnit_; ++b) {
        const auto* in = reinterpret_cast<const uint8_t*>(bytes) + b * codec_->blockBytes();
        if (!codec_->decodeBlock(in, pcm.data())) return false;
        for (int16_t s : pcm)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak < kQuietPeak;
}

void JitterBuffer::measure(int64_t nowMs, int blocks) {
    if (!talking_) {
        talking_ = true;
        firstArrivalMs_ = nowMs;
        blocksArrived_ = 0;
        arrivals_.clear();
    }
    arrivals_.push_back({nowMs, nowMs - firstArrivalMs_ - blocksArrived_ * unitMs_});
    blocksArrived_ += blocks;
    while (!arrivals_.empty() &&
           (arrivals_.front().atMs < nowMs - kJitterWindowMs || arrivals_.size() > kMaxArrivals))
        arrivals_.pop_front();
    if (arrivals_.size() < 4) return; // too few to tell; the last target holds
    std::vector<int64_t> delays;
    delays.reserve(arrivals_.size());
    for (const Arrival& a : arrivals_)
        delays.push_back(a.delayMs);
    std::sort(delays.begin(), delays.end());
    const int64_t spread = delays[(delays.size() - 1) * 95 / 100] - delays.front();
    // Blocks are concealed a little before the device runs dry, so that much more allowance.
    const int64_t blocksNeeded = (spread + kConcealBelowMs + unitMs_ - 1) / unitMs_;
    target_ = static_cast<int>(std::clamp<int64_t>(blocksNeeded, 1, kMaxTargetBlocks));
}

bool JitterBuffer::push(const QByteArray& datagram, int64_t nowMs) {
    if (!codec_ || datagram.isEmpty()) return false;
    ended_ = false; // voice after an end marker is the next transmission
    // Senders put whole blocks in a datagram. Bytes short of a block are dropped, not kept for
    // the next datagram: one stray datagram must not shift every block after it.
    const QByteArray& bytes = datagram;
    const int units = static_cast<int>(bytes.size() / unitBytes_);
    if (units == 0) return false;
    // The same bytes again within half a block's time can only be the link repeating a
    // datagram (the next block of a speaker comes a whole block later).
    if (bytes == lastDatagram_ && nowMs - lastDatagramMs_ < unitMs_ / 2) {
        stats_.dropped += units;
        return false;
    }
    lastDatagram_ = bytes;
    lastDatagramMs_ = nowMs;
    measure(nowMs, units);
    for (int i = 0; i < units; ++i) {
        const char* at = bytes.constData() + static_cast<qsizetype>(i) * unitBytes_;
        const bool silent =
            keepOrderOfSound_ && codec_->isErasingSilence(reinterpret_cast<const uint8_t*>(at));
        blocks_.push_back({QByteArray(at, unitBytes_), quiet(at), silent});
    }
    const size_t bound = static_cast<size_t>(std::max(1, kMaxBufferedMs / unitMs_));
    while (blocks_.size() > bound) {
        blocks_.pop_front();
        ++stats_.dropped;
    }
    return due();
}

bool JitterBuffer::end() {
    // The end marker follows the last block by a block's time: a run of concealment it
    // interrupts was the pause before it, not a late block.
    if (playing_ && missing_ > 0 && stats_.underruns > 0) --stats_.underruns;
    ended_ = true;
    talking_ = false;
    return due();
}

bool JitterBuffer::due() const {
    return !playing_ && !blocks_.empty() && (depth() >= target_ + 1 || ended_);
}

void JitterBuffer::start(int64_t nowMs) {
    playing_ = true;
    startMs_ = nowMs;
    handedMs_ = 0;
    missing_ = surplusPulls_ = 0;
    lastSound_ = false;
    handOut_.clear();
    handOutPos_ = 0;
    ++stats_.starts;
}

void JitterBuffer::conceal(char* area) {
    const int bytes = codec_->blockBytes();
    for (int b = 0; b < codecBlocksPerUnit_; ++b) {
        const uint8_t* last =
            last_.isEmpty() ? nullptr : reinterpret_cast<const uint8_t*>(last_.constData()) + b * bytes;
        codec_->concealBlock(last, missing_, reinterpret_cast<uint8_t*>(area) + b * bytes);
    }
}

JitterBuffer::Pull JitterBuffer::pull(char* area, int capacity, int& filled, int64_t nowMs) {
    filled = 0;
    if (!playing_ || !codec_ || capacity <= 0) {
        playing_ = false;
        return Pull::Finished;
    }
    // A device that asks for less than a unit (the plain-PCM format's units are 640 bytes)
    // gets the rest of the unit it has begun first.
    if (handOutPos_ < handOut_.size()) {
        filled = static_cast<int>(std::min<qsizetype>(capacity, handOut_.size() - handOutPos_));
        std::memcpy(area, handOut_.constData() + handOutPos_, static_cast<size_t>(filled));
        handOutPos_ += filled;
        return Pull::Block;
    }
    const int64_t elapsed = nowMs - startMs_;
    int64_t ahead = handedMs_ - elapsed;
    if (ahead < -unitMs_) {
        // The device ran dry while we were held up: count on from now rather than rush.
        handedMs_ = elapsed;
        ahead = 0;
    }
    if (ahead >= kLeadMs) return Pull::Wait;
    // A codec whose silence erases its history (GSM): a silent block after sound, with nothing
    // behind it yet, may be one the next block overtook (see below); it waits for that block as
    // long as a missing one would be waited for, then plays as silence the decoder does not see.
    if (keepOrderOfSound_ && lastSound_ && blocks_.size() == 1 && blocks_.front().silent && !ended_ &&
        ahead > kConcealBelowMs)
        return Pull::Wait;

    if (!blocks_.empty()) {
        // Deeper than the target for a while: a burst came, or a late block after its
        // concealment. Quiet blocks go first; sound only when far too deep.
        surplusPulls_ = depth() > target_ + 1 ? surplusPulls_ + 1 : 0;
        if (surplusPulls_ >= kShrinkAfterPulls && blocks_.size() > 1 &&
            (blocks_.front().quiet || depth() > 2 * target_ + 5)) {
            blocks_.pop_front();
            ++stats_.dropped;
        }
        // A silent block between blocks of sound is, on a link that reorders, most likely one
        // that was overtaken: the pause before the sound, arriving after its start. A GSM
        // decoder fed it there would take its silence for the pitch history, and on a steady
        // sound (pitch gain 1, no pulses: all a GSM encoder sends once a tone has begun) every
        // block after it would repeat that silence, for seconds. So with a codec whose silence
        // erases its history, it is left out.
        if (keepOrderOfSound_ && lastSound_ && blocks_.size() > 1 && blocks_.front().silent &&
            !blocks_[1].silent) {
            blocks_.pop_front();
            ++stats_.dropped;
        }
        stats_.longestGap = std::max<int64_t>(stats_.longestGap, missing_);
        missing_ = 0;
        ++stats_.played;
        if (keepOrderOfSound_ && lastSound_ && blocks_.size() == 1 && blocks_.front().silent && !ended_) {
            // Due, and still nothing behind it to tell: its silence is played, but the decoder
            // is not fed it, so should it have been overtaken the sound goes on unharmed.
            blocks_.pop_front();
            QByteArray hush(unitBytes_, Qt::Uninitialized);
            for (int b = 0; b < codecBlocksPerUnit_; ++b)
                codec_->writeHarmlessSilence(reinterpret_cast<uint8_t*>(hush.data()) +
                                             b * codec_->blockBytes());
            return handOut(hush, area, capacity, filled);
        }
        lastSound_ = !blocks_.front().silent;
        last_ = blocks_.front().bytes;
        blocks_.pop_front();
        return handOut(last_, area, capacity, filled);
    }
    if (ended_) {
        playing_ = false;
        return Pull::Finished;
    }
    if (ahead > kConcealBelowMs) return Pull::Wait;
    if (missing_ >= kMaxMissingBlocks) {
        // The speaker is gone without an end marker.
        playing_ = talking_ = false;
        ++stats_.timeouts;
        return Pull::Finished;
    }
    if (missing_ == 0) ++stats_.underruns;
    ++missing_;
    ++stats_.concealed;
    QByteArray standIn(unitBytes_, Qt::Uninitialized);
    conceal(standIn.data());
    return handOut(standIn, area, capacity, filled);
}

JitterBuffer::Pull JitterBuffer::handOut(const QByteArray& unit, char* area, int capacity, int& filled) {
    handedMs_ += unitMs_;
    handOut_ = unit;
    handOutPos_ = std::min<qsizetype>(capacity, unit.size());
    filled = static_cast<int>(handOutPos_);
    std::memcpy(area, unit.constData(), static_cast<size_t>(filled));
    return Pull::Block;
}

} // namespace korvel

/*
 * configure insists on a source and 8000 Hz mono 16-bit before building a decoder for the source's
 * format. LoadBuffer pulls encoded bytes in at most 16 rounds, decodes them into pending_, and
 * copies out as many samples as fit; the rest wait for the next call. pendingPos_ marks how much
 * of pending_ is already handed out.
 */
#include "audio/PCMConverter.h"

#include <cstring>

namespace korvel {

bool PCMConverter::configure(const CodecManager& codecs, int rate, int channels, int bits) {
    decoder_.reset();
    pending_.clear();
    pendingPos_ = 0;
    if (!source_ || rate != 8000 || channels != 1 || bits != 16) return false;
    auto codec = codecs.create(source_->deliveredFormat());
    if (!codec) return false;
    decoder_ = std::make_unique<BlockDecoder>(std::move(codec));
    encoded_.resize(4096);
    pending_.reserve(8192);
    return true;
}

void PCMConverter::LoadBuffer(uint8_t* data, int capacity, int& filled, bool& more) {
    filled = 0;
    more = false;
    if (!decoder_ || !source_ || capacity < 2) return;
    const size_t wanted = static_cast<size_t>(capacity) / 2;
    const int blockBytes = decoder_->codec().blockBytes();
    const int blockSamples = decoder_->codec().samplesPerBlock();
    bool sourceDone = false;
    bool waiting = false; // a paced source has nothing due yet: pass its wait on
    // Pull at most a handful of times per fill: each pull asks for what the fill still lacks.
    for (int round = 0; round < 16 && pending_.size() - pendingPos_ < wanted; ++round) {
        const size_t lack = wanted - (pending_.size() - pendingPos_);
        // Whole blocks covering the lack: 500 missing samples with 320-sample, 24-byte blocks ask
        // for 2 blocks, 48 bytes, then clamped to one block up to the buffer size.
        size_t ask = (lack + blockSamples - 1) / blockSamples * blockBytes;
        ask = std::clamp<size_t>(ask, blockBytes, encoded_.size());
        int got = 0;
        bool srcMore = false;
        source_->LoadBuffer(encoded_.data(), static_cast<int>(ask), got, srcMore);
        got = std::clamp(got, 0, static_cast<int>(ask));
        // No bytes yet more to come means a paced source has nothing due: stop pulling and report
        // the wait.
        if (got == 0 && srcMore) {
            waiting = true;
            break;
        }
        // pending_ is emptied only once fully handed out, so the decoder always appends after
        // unread samples.
        if (pendingPos_ > 0 && pendingPos_ == pending_.size()) {
            pending_.clear();
            pendingPos_ = 0;
        }
        decoder_->push(encoded_.data(), static_cast<size_t>(got), pending_);
        if (!srcMore || got == 0) {
            sourceDone = true;
            break;
        }
    }
    const size_t n = std::min(wanted, pending_.size() - pendingPos_);
    std::memcpy(data, pending_.data() + pendingPos_, n * 2);
    pendingPos_ += n;
    if (pendingPos_ == pending_.size()) {
        pending_.clear();
        pendingPos_ = 0;
    }
    filled = static_cast<int>(n * 2);
    // With samples delivered, more stays true while the source continues or samples remain; with
    // none, it is true only for a paced source's wait, so an exhausted source reports zero bytes
    // and no more.
    more = filled > 0 ? !sourceDone || !pending_.empty() : waiting;
}

} // namespace korvel

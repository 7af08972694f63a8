/*
 * Turns each capture buffer into encoded blocks for the output stage: resample, optionally clean,
 * then encode or pass through.
 */
#include "audio/ACMConverter.h"

#include "audio/DSPInterfaceIn.h"

namespace korvel {

// A new target drops the resampler and the suppressor, so no state from the old format carries
// over. Without a codec, consumePcm does nothing.
bool ACMConverter::setTargetFormat(const CodecManager& codecs, const WaveFormat& format) {
    format_ = format;
    auto codec = codecs.create(format);
    encoder_ = codec ? std::make_unique<BlockEncoder>(std::move(codec)) : nullptr;
    resampler_.reset();
    suppressor_.reset();
    return encoder_ != nullptr;
}

void ACMConverter::consumePcm(const int16_t* samples, size_t count, int rate) {
    if (!encoder_ || !out_) return;
    // The resampler is rebuilt only when the incoming rate changes.
    if (!resampler_ || resampler_->inRate() != rate) resampler_ = std::make_unique<Resampler>(rate, 8000, 5);
    converted_.clear();
    resampler_->process(samples, count, converted_);
    if (suppress_ && *suppress_) {
        if (!suppressor_) suppressor_ = std::make_unique<NoiseSuppressor>();
        cleaned_.clear();
        suppressor_->process(converted_.data(), converted_.size(), cleaned_);
        converted_.swap(cleaned_);
    } else if (suppressor_) {
        cleaned_.clear();
        suppressor_->flush(cleaned_);
        cleaned_.insert(cleaned_.end(), converted_.begin(), converted_.end());
        converted_.swap(cleaned_);
        suppressor_.reset();
    }
    if (format_.isPcm()) {
        if (!converted_.empty())
            out_->deliver(reinterpret_cast<const uint8_t*>(converted_.data()),
                          static_cast<int>(converted_.size() * 2));
        return;
    }
    encoder_->push(converted_.data(), converted_.size(),
                   [this](const uint8_t* block, int n) { out_->deliver(block, n); });
}

} // namespace korvel

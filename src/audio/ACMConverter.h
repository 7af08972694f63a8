#pragma once
// The encoder of the capture chain: takes 16-bit mono PCM at the capture rate, brings it to
// 8000 Hz (speexdsp, quality 5) and encodes it to the target format, handing each completed
// block to DSPInterfaceIn. With the plain-PCM target each capture buffer is one block. With
// "Suppress background noise" the 8000 Hz PCM passes the noise suppressor first.

#include "audio/BlockCoder.h"
#include "audio/BufferLoader.h"
#include "audio/CodecManager.h"
#include "audio/NoiseSuppressor.h"
#include "audio/Resampler.h"

#include <memory>
#include <vector>

namespace korvel {

class DSPInterfaceIn;

class ACMConverter final : public PcmConsumer {
public:
    bool setTargetFormat(const CodecManager& codecs, const WaveFormat& format);
    WaveFormat targetFormat() const { return format_; }
    void setOutput(DSPInterfaceIn* out) { out_ = out; }
    // Read at every capture buffer, so the switch acts at once; off hands on what the
    // suppressor still held.
    void setNoiseSuppressionSource(const bool* on) { suppress_ = on; }
    void consumePcm(const int16_t* samples, size_t count, int rate) override;

private:
    WaveFormat format_;
    std::unique_ptr<BlockEncoder> encoder_;
    std::unique_ptr<Resampler> resampler_;
    std::vector<int16_t> converted_;
    std::vector<int16_t> cleaned_;
    const bool* suppress_ = nullptr;
    std::unique_ptr<NoiseSuppressor> suppressor_;
    DSPInterfaceIn* out_ = nullptr;
};

} // namespace korvel

#pragma once
// GSM 6.10 in the 65-byte WAV #49 framing: two 160-sample frames packed into one block, in the
// bit layout sox and the Windows codec write.

#include "audio/AudioCodec.h"

#include <array>

struct gsm_state;

namespace korvel {

class GsmCodec final : public AudioCodec {
public:
    static constexpr int BlockBytes = 65;
    static constexpr int BlockSamples = 320;

    GsmCodec();
    ~GsmCodec() override;
    GsmCodec(const GsmCodec&) = delete;
    GsmCodec& operator=(const GsmCodec&) = delete;

    static WaveFormat waveFormat();
    WaveFormat format() const override { return waveFormat(); }
    int samplesPerBlock() const override { return BlockSamples; }
    bool encodeBlock(const int16_t* pcm, uint8_t* out) override;
    bool decodeBlock(const uint8_t* in, int16_t* pcm) override;
    // GSM has no concealment of its own. The stand-in is a block no encoder writes (every
    // sub-frame's lag 127, outside GSM's 40..120): decoded, it gives the last decoded block
    // again, 6 dB quieter for each stand-in in a row, and leaves the decoder's state alone. A
    // GSM decoder carries its pitch history from block to block; the last block fed to it
    // again, or any block out of its place, would leave a history the sender's encoder never
    // had, and on a steady sound (pitch gain 1, next to nothing else sent) every later block
    // would repeat that wrong history, for seconds.
    void concealBlock(const uint8_t* last, int repeat, uint8_t* out) override;
    static bool isStandIn(const uint8_t* block);
    // Another block no encoder writes: decoded, it gives silence and leaves the decoder's
    // state alone (the jitter buffer's stand-in for a silent block it cannot place).
    static void writeSilentStandIn(uint8_t* out);
    static bool isSilentStandIn(const uint8_t* block);
    // A block that adds no sound of its own (every sub-frame's pulse amplitude code at most 1)
    // and keeps next to nothing of what came before (every pitch gain 0.1, the lowest): what
    // the encoder writes for silence. Decoded after sound, it erases the decoder's pitch
    // history, whatever it was.
    static bool isSilentBlock(const uint8_t* block);
    bool silenceErasesHistory() const override { return true; }
    bool isErasingSilence(const uint8_t* block) const override { return isSilentBlock(block); }
    void writeHarmlessSilence(uint8_t* out) const override { writeSilentStandIn(out); }

private:
    gsm_state* encoder_ = nullptr;
    gsm_state* decoder_ = nullptr;
    std::array<int16_t, BlockSamples> lastDecoded_{};
    int standIns_ = 0; // stand-ins decoded since the last real block
};

} // namespace korvel

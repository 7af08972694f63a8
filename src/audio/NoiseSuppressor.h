#pragma once
// The noise suppressor of the capture chain ("Suppress background noise"), on the 8000 Hz PCM
// between the rate conversion and the encoder, so the encoder and the level tap (and with it
// voice activation) both get the cleaned sound. Three stages per frame: the click limiter takes
// out keyboard clicks, which a spectral denoiser lets through as speech; speexdsp's
// preprocessor takes out steady noise; the speech gate lowers its residue while no voice is
// heard. It works in 20 ms frames; as they divide the encoder's blocks evenly and both count
// from the stream's first sample, a block is complete at the same sample as without it, and
// nothing is held back. Loudness stays the speaker's own. Main thread only.

#include "audio/ClickLimiter.h"
#include "audio/SpeechGate.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SpeexPreprocessState_;

namespace korvel {

class NoiseSuppressor {
public:
    static constexpr int FrameSamples = 160;
    static constexpr int Rate = 8000;
    // How far noise is pushed down, in dB (speexdsp's own default is -15).
    static constexpr int SuppressDb = -30;

    NoiseSuppressor();
    ~NoiseSuppressor();
    NoiseSuppressor(const NoiseSuppressor&) = delete;
    NoiseSuppressor& operator=(const NoiseSuppressor&) = delete;

    // Cleans samples in whole frames; the samples of an unfinished frame wait in the suppressor
    // and come out with the frame that completes them. Appends what is ready to out.
    void process(const int16_t* in, size_t n, std::vector<int16_t>& out);
    // Hands back the waiting samples as they came (when suppression is switched off).
    void flush(std::vector<int16_t>& out);
    // Forgets the noise estimate and any waiting samples (a new stream starts).
    void reset();

private:
    void runFrame();

    ClickLimiter clicks_;
    SpeechGate gate_;
    SpeexPreprocessState_* state_ = nullptr;
    std::vector<int16_t> frame_;
};

} // namespace korvel

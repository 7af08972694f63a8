#pragma once
// The last stage of the noise suppressor: lowers what is left of the noise while nobody speaks.
// The spectral denoiser leaves a residue of short tonal bursts ("musical noise") that still
// lifts voice activation's level now and then. Speech is told by its pitch, looked for in the
// sound before the denoiser (whose tonal residue would pass for one): over a lag of 2.5 to 17 ms
// the waveform's correlation with itself climbs back from a trough to a strong peak, in two
// frames in a row at the same pitch. The denoiser hands each frame out a frame late, so the
// gate is open by the time the first voiced frame comes out of it, and nothing is held back
// for the decision. It stays open for a while after the last voiced frame so that the
// consonants next to the vowels pass. Main thread only; no allocation.

#include <array>

namespace korvel {

class SpeechGate {
public:
    static constexpr int Frame = 160;
    static constexpr int Window = 240; // the frame and the 10 ms before it
    static constexpr int MinLag = 20;  // 400 Hz
    static constexpr int MaxLag = 133; // 60 Hz
    // How far the residue is lowered while closed.
    static constexpr float ClosedGain = 0.1f; // -20 dB

    // Looks at one frame as it came in (before the denoiser), then lowers the cleaned frame.
    void analyse(const float* in);
    void apply(float* out);
    void reset() { *this = SpeechGate(); }

private:
    struct Pitch {
        double climb = 0; // of the normalised correlation, from its trough to the peak
        int lag = 0;
    };
    // The strongest climb over the lags, of the Window samples from cur on, with MaxLag samples
    // before them.
    static Pitch pitch(const float* cur);
    bool voiced(Pitch& found);

    // The previous samples, then the current frame.
    std::array<float, MaxLag + Window> history_{};
    std::array<float, MaxLag + Window> white_{};
    Pitch last_;
    int hang_ = 0;
    float gain_ = ClosedGain;
};

} // namespace korvel

#pragma once
// The first stage of the noise suppressor: pushes keyboard clicks and other short broadband
// bursts down to the sound around them. A spectral denoiser learns steady noise and lets such
// bursts through as if they were speech. A click jumps up within a millisecond or two, holds
// most of its power in the high band (a vowel's lies low) and is over within about ten
// milliseconds; a burst seen to last longer inside the frame is a sound of its own and passes
// untouched, as do a voice's pitch pulses, which come every few ms at much the same strength. A burst that
// reaches the end of the frame is taken for a click until the next frame shows otherwise, as nothing may be
// held back. Works in place; main thread only.

#include <array>
#include <cstddef>

namespace korvel {

class ClickLimiter {
public:
    static constexpr int SubBlock = 8; // 1 ms at 8000 Hz
    static constexpr int MaxSubBlocks = 20;

    // Cleans one frame of n samples (a multiple of SubBlock, at most MaxSubBlocks of them) in
    // place; the rest of a longer frame passes as it is.
    void process(float* x, size_t n);
    void reset() { *this = ClickLimiter(); }

private:
    void follow(double e, double h);

    double background_ = 0;        // mean power around the bursts
    double highBackground_ = 0;    // the same of the high band
    double high1_ = 0, high2_ = 0; // the high band of the last two sub-blocks
    float last_ = 0;               // the sample before the frame, for the high band
    float gain_ = 1;
    int run_ = -1;             // sub-blocks since the burst began, -1 outside one
    int sinceOnset_ = 1 << 20; // sub-blocks since the last burst began
    double lastBurst_ = 0;     // high band where the last burst began
};

} // namespace korvel

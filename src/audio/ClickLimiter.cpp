#include "audio/ClickLimiter.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {
constexpr double kOnset = 10;  // high band over its recent level: 10 dB
constexpr double kJump = 8;    // and over the last two milliseconds: 9 dB
constexpr double kHold = 3;    // a burst lasts while the high band stays 5 dB over that level
constexpr double kBroad = 0.5; // high band against all of the sub-block's power
constexpr int kLongest = 10;   // sub-blocks; longer is a sound of its own, not a click
constexpr double kAllowed = 2; // a limited sub-block may reach 3 dB over the background
constexpr int kRepeat = 25;    // sub-blocks: a burst this soon after the last may be a pitch pulse
constexpr double kLouder = 10; // unless it is 10 dB louder than that one
constexpr double kFloor = 4;   // power of about two units: keeps the ratios finite in silence
} // namespace

void ClickLimiter::follow(double e, double h) {
    // Falls fast and rises over a few tens of ms, so a burst never lifts its own bar.
    auto step = [](double& level, double v) { level += (v < level ? 0.3 : 0.04) * (v - level); };
    step(background_, e);
    step(highBackground_, h);
}

void ClickLimiter::process(float* x, size_t n) {
    const int blocks = int(std::min<size_t>(n / SubBlock, MaxSubBlocks));
    std::array<double, MaxSubBlocks> e{}, h{};
    float prev = last_;
    for (int b = 0; b < blocks; ++b) {
        const float* s = x + b * SubBlock;
        for (int i = 0; i < SubBlock; ++i) {
            e[b] += double(s[i]) * s[i];
            const double d = double(s[i]) - prev;
            h[b] += d * d;
            prev = s[i];
        }
        e[b] /= SubBlock;
        h[b] /= SubBlock;
    }
    if (blocks > 0) last_ = x[blocks * SubBlock - 1];

    // First which sub-blocks belong to a click, so that a burst seen to go on passes whole.
    std::array<bool, MaxSubBlocks> click{};
    int start = run_ >= 0 ? 0 : -1; // where the burst under way began in this frame
    for (int b = 0; b < blocks; ++b) {
        const double bar = std::max(highBackground_, kFloor);
        if (sinceOnset_ < kRepeat) ++sinceOnset_;
        if (run_ < 0) {
            if (h[b] > kOnset * bar && h[b] > kJump * std::max(std::min(high1_, high2_), kFloor) &&
                h[b] > kBroad * e[b]) {
                // A voice's glottal pulses look like clicks one by one but follow each other
                // within a pitch period at much the same strength; keys are further apart, or
                // stand out of the pulses when they fall into a vowel.
                const bool pulse = sinceOnset_ < kRepeat && h[b] < kLouder * lastBurst_;
                if (!pulse) {
                    run_ = 0;
                    start = b;
                }
                lastBurst_ = h[b];
                sinceOnset_ = 0;
            }
        } else if (h[b] < kHold * bar) {
            run_ = -1;
        } else if (++run_ >= kLongest) {
            // Not a click: what of it lies in this frame passes, and its level is the new one.
            for (int k = std::max(start, 0); k < b; ++k)
                click[size_t(k)] = false;
            background_ = e[b];
            highBackground_ = h[b];
            run_ = -1;
        }
        if (run_ >= 0)
            click[size_t(b)] = true;
        else
            follow(e[b], h[b]);
        high2_ = high1_;
        high1_ = h[b];
    }

    for (int b = 0; b < blocks; ++b) {
        float* s = x + b * SubBlock;
        float target = 1;
        if (click[size_t(b)])
            target = float(
                std::min(1.0, std::sqrt(kAllowed * std::max(background_, kFloor) / std::max(e[b], kFloor))));
        if (target <= gain_) {
            // Down at once: the burst starts inside this sub-block.
            gain_ = target;
            for (int i = 0; i < SubBlock; ++i)
                s[i] *= gain_;
        } else {
            const float step = (target - gain_) / SubBlock;
            for (int i = 0; i < SubBlock; ++i) {
                gain_ += step;
                s[i] *= gain_;
            }
            gain_ = target;
        }
    }
}

} // namespace korvel

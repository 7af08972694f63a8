#include "audio/SpeechGate.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {
constexpr double kVoiced = 0.8;       // climb of the normalised correlation from trough to peak
constexpr double kVoicedWhite = 0.45; // the same of the whitened window
constexpr double kQuiet = 100;        // mean power (-70 dBFS): below it nothing counts as voiced
constexpr int kHangFrames = 15;       // open for 300 ms after the last voiced pair
constexpr double kSamePitch = 0.15;   // lags of a voiced pair agree within 15 %
constexpr int kCloseSamples = 3 * SpeechGate::Frame; // closes over about 60 ms
constexpr int kOpenSamples = 16;                     // opens within 2 ms
// The peak may land on twice the period in one frame and on the period in the next.
bool samePitch(int a, int b) {
    auto near = [](double x, double y) { return std::abs(x - y) <= kSamePitch * y; };
    return near(a, b) || near(a, 2.0 * b) || near(2.0 * a, b);
}
} // namespace

SpeechGate::Pitch SpeechGate::pitch(const float* cur) {
    double e0 = 0;
    for (int n = 0; n < Window; ++n)
        e0 += double(cur[n]) * cur[n];
    if (e0 / Window < kQuiet) return {};
    // Energy of the lagged window, slid along instead of summed anew for every lag.
    double el = 0;
    for (int n = 0; n < Window; ++n)
        el += double(cur[n - MinLag]) * cur[n - MinLag];
    Pitch best;
    double trough = 1;
    for (int lag = MinLag; lag <= MaxLag; ++lag) {
        double c = 0;
        for (int n = 0; n < Window; ++n)
            c += double(cur[n]) * cur[n - lag];
        // Clamped: the slid energy may drift by a rounding error.
        const double r = el > 0 ? std::clamp(c / std::sqrt(e0 * el), -1.0, 1.0) : 0;
        trough = std::min(trough, r);
        // A climb still going at the longest lag is noise wandering, not a peak.
        if (r - trough > best.climb && lag < MaxLag) best = {r - trough, lag};
        el = std::max(0.0, el + double(cur[-lag - 1]) * cur[-lag - 1] -
                               double(cur[Window - lag - 1]) * cur[Window - lag - 1]);
    }
    return best;
}

bool SpeechGate::voiced(Pitch& found) {
    found = pitch(history_.data() + MaxLag);
    if (found.climb <= kVoiced) return false;
    // Strongly low-pass noise (rumble, wind) wanders slowly enough to climb at some lag now and
    // then; a voice's pitch survives taking the low-pass part out (a one-step prediction), the
    // wandering does not.
    double r0 = 0, r1 = 0;
    for (size_t i = 1; i < history_.size(); ++i) {
        r0 += double(history_[i]) * history_[i];
        r1 += double(history_[i]) * history_[i - 1];
    }
    const float a = r0 > 0 ? float(std::clamp(r1 / r0, 0.0, 1.0)) : 0.0f;
    white_[0] = 0;
    for (size_t i = 1; i < history_.size(); ++i)
        white_[i] = history_[i] - a * history_[i - 1];
    return pitch(white_.data() + MaxLag).climb > kVoicedWhite;
}

void SpeechGate::analyse(const float* in) {
    std::copy(history_.begin() + Frame, history_.end(), history_.begin());
    std::copy(in, in + Frame, history_.end() - Frame);
    // One frame may be chance; two in a row at the same pitch are a voice. Waiting for the
    // second costs nothing heard, the denoiser handing each frame out a frame late.
    Pitch now;
    const bool isVoiced = voiced(now);
    if (isVoiced && last_.lag > 0 && samePitch(now.lag, last_.lag)) hang_ = kHangFrames;
    last_ = isVoiced ? now : Pitch{};
}

void SpeechGate::apply(float* x) {
    const float target = hang_ > 0 ? 1.0f : ClosedGain;
    if (hang_ > 0) --hang_;
    const float step = (target - gain_) / float(target > gain_ ? kOpenSamples : kCloseSamples);
    for (int n = 0; n < Frame; ++n) {
        gain_ = step > 0 ? std::min(target, gain_ + step) : std::max(target, gain_ + step);
        x[n] *= gain_;
    }
}

} // namespace korvel

/*
 * Incoming samples gather in frame_ until it holds 160; runFrame cleans that frame in place and
 * process appends it to the output. Samples of an unfinished frame stay in frame_ until a later
 * call completes them, or flush returns them unprocessed. reset discards frame_, resets the click
 * and gate stages and builds a new speex state; the constructor calls it, so the object is ready
 * after construction.
 */
#include "audio/NoiseSuppressor.h"

#include <speex/speex_preprocess.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace korvel {

NoiseSuppressor::NoiseSuppressor() {
    // Reserving the full frame once keeps push_back from allocating while samples are collected.
    frame_.reserve(FrameSamples);
    reset();
}

NoiseSuppressor::~NoiseSuppressor() {
    if (state_) speex_preprocess_state_destroy(state_);
}

void NoiseSuppressor::reset() {
    if (state_) speex_preprocess_state_destroy(state_);
    frame_.clear();
    clicks_.reset();
    gate_.reset();
    state_ = speex_preprocess_state_init(FrameSamples, Rate);
    // If speexdsp cannot build a state, runFrame skips the denoiser and still runs the click
    // limiter and the gate.
    if (!state_) return;
    int on = 1, off = 0, level = SuppressDb;
    speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_DENOISE, &on);
    speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_NOISE_SUPPRESS, &level);
    // Loudness stays the speaker's own: voice activation learns from it. (Its voice detector
    // is off from the start; asking for that again only prints a warning.)
    speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_AGC, &off);
    speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_DEREVERB, &off);
}

void NoiseSuppressor::process(const int16_t* in, size_t n, std::vector<int16_t>& out) {
    for (size_t i = 0; i < n; ++i) {
        frame_.push_back(in[i]);
        if (frame_.size() < FrameSamples) continue;
        runFrame();
        out.insert(out.end(), frame_.begin(), frame_.end());
        frame_.clear();
    }
}

void NoiseSuppressor::runFrame() {
    std::array<float, FrameSamples> x;
    // Rounds and clamps the float frame back into frame_, since speex_preprocess_run works in
    // place on 16-bit samples.
    auto store = [&] {
        for (size_t i = 0; i < x.size(); ++i)
            frame_[i] = int16_t(std::lround(std::clamp(x[i], -32768.0f, 32767.0f)));
    };
    std::copy(frame_.begin(), frame_.end(), x.begin());
    clicks_.process(x.data(), x.size());
    // The gate measures the frame after click limiting but before denoising, and applies its gain
    // only after the denoiser has run.
    gate_.analyse(x.data());
    store();
    if (state_) speex_preprocess_run(state_, frame_.data());
    std::copy(frame_.begin(), frame_.end(), x.begin());
    gate_.apply(x.data());
    store();
}

void NoiseSuppressor::flush(std::vector<int16_t>& out) {
    out.insert(out.end(), frame_.begin(), frame_.end());
    frame_.clear();
}

} // namespace korvel

#include "app/AudioOptionsServices.h"

#include "audio/DeviceLists.h"

#include <cmath>

namespace korvel {

AudioOptionsServices::AudioOptionsServices(AudioSystem& system, AudioChains& chains, const Options& options)
    : system_(system), chains_(chains), options_(options) {}

QStringList AudioOptionsServices::RecordDevices() {
    return DeviceLists::RecordDeviceNames(system_);
}

QStringList AudioOptionsServices::PlayDevices(bool directX) {
    return DeviceLists::PlayDeviceNames(system_, directX);
}

void AudioOptionsServices::ApplyMicrophoneBoost(int32_t) {
    // The dialog has written the wheel's value into the options the chains read.
    chains_.ApplyMicrophoneBoost();
}

bool AudioOptionsServices::ActivateMixer() {
    mixer_ = std::make_unique<SystemMixer>();
    if (!mixer_->ready()) {
        mixer_.reset();
        return false;
    }
    // Only the low-latency kind's outputs are the mixer's sinks; the wave outputs and every
    // recording device are controlled through the system's defaults.
    mixer_->setPlayDevice(options_.RDirectX ? options_.gPlay : -1);
    mixer_->setRecordDevice(-1);
    return true;
}

std::optional<int> AudioOptionsServices::MixerVolume(MixerLine line) {
    if (!mixer_) return std::nullopt;
    const std::optional<double> v =
        line == MixerLine::Microphone ? mixer_->recordVolume() : mixer_->playVolume();
    if (!v) return std::nullopt;
    return static_cast<int>(std::lround(std::clamp(*v, 0.0, 1.0) * 100));
}

void AudioOptionsServices::SetMixerVolume(MixerLine line, int volume) {
    if (!mixer_) return;
    const double v = std::clamp(volume, 0, 100) / 100.0;
    if (line == MixerLine::Microphone)
        mixer_->setRecordVolume(v);
    else
        mixer_->setPlayVolume(v);
}

} // namespace korvel

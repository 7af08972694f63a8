#pragma once
// The Options dialog's view of the sound devices: the device lists of the audio system, the
// codecs the codec manager knows, the boost of a running capture and the system mixer's volumes
// for the selected devices. Main thread only.

#include "audio/AudioChains.h"
#include "audio/AudioSystem.h"
#include "audio/SystemMixer.h"
#include "core/Options.h"
#include "forms/OptionsServices.h"

#include <memory>

namespace korvel {

class AudioOptionsServices : public IOptionsServices {
public:
    AudioOptionsServices(AudioSystem& system, AudioChains& chains, const Options& options);

    QStringList RecordDevices() override;
    QStringList PlayDevices(bool directX) override;
    bool CodecAvailable(int32_t level) override { return chains_.CodecAvailable(level); }
    void ApplyMicrophoneBoost(int32_t boost) override;
    bool ActivateMixer() override;
    void DeactivateMixer() override { mixer_.reset(); }
    std::optional<int> MixerVolume(MixerLine line) override;
    void SetMixerVolume(MixerLine line, int volume) override;

private:
    AudioSystem& system_;
    AudioChains& chains_;
    const Options& options_;
    std::unique_ptr<SystemMixer> mixer_;
};

} // namespace korvel

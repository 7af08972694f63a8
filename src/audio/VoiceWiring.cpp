#include "audio/VoiceWiring.h"

namespace korvel {

VoiceWiring::VoiceWiring(AudioChains& chains, VoiceSession& session) : chains_(chains), session_(session) {
    chains_.setVoicePorts(this);
    session_.reception().setChains(this);
    QObject::connect(
        chains_.DSPInterfaceIn(), &DSPInterfaceIn::BufferReady, &session_,
        [this](const QByteArray& block) { session_.BlockReady(block, chains_.MMVox()->Level()); });
    for (int k = 1; k <= 3; ++k) {
        // The jitter buffers of low-latency playback pace the chains: an empty fill that asks
        // for more is a wait. The receive buffers of the usual playback never answer so.
        for (AudioOutput* out : {chains_.WaveOut(k), chains_.DSWaveOut(k)}) {
            out->setWaitWhenEmpty(true);
            QObject::connect(out, &AudioOutput::Stopped, &session_,
                             [this, k] { session_.reception().ChainStopped(k - 1); });
        }
        chains_.DSPInterfaceOut(k)->setLoader([this, k](uint8_t* data, int capacity, int& filled,
                                                        bool& more) {
            filled =
                session_.reception().LoadPlaybackBuffer(k - 1, reinterpret_cast<char*>(data), capacity, more);
        });
    }
}

void VoiceWiring::ActivatePorts() {
    session_.reception().setCodecFactory([this] { return chains_.codecs().create(chains_.codecFormat); });
    session_.ActivatePorts();
}

void VoiceWiring::DeactivatePorts() {
    session_.DeactivatePorts();
}

bool VoiceWiring::IsPlaying(int chain) const {
    const AudioOutput* out = chains_.ChainOutput(chain + 1);
    return out && out->isPlaying();
}

bool VoiceWiring::Start(int chain) {
    AudioOutput* out = chains_.ChainOutput(chain + 1);
    return out && out->Start(); // a failed start closes the output; nothing more to do here
}

bool VoiceWiring::PlayFile(const QString& path) {
    chains_.PlayEventSound(path);
    return true;
}

} // namespace korvel

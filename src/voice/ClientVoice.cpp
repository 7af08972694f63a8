#include "voice/ClientVoice.h"

namespace korvel {

ClientVoice::ClientVoice(AudioSystem& system, Options& options, const PortConfig& ports, IMessages& messages,
                         IInputState& input, QObject* parent)
    : QObject(parent), chains_(system, codecs_, options, messages, voiceState_, this),
      session_(options, ports, state_, voiceState_, this),
      ptt_(state_, options, input, session_.link(), session_.connection()),
      commands_(state_, session_.link()) {
    session_.setPushToTalk(&ptt_);
    session_.transmitter().setCommandTable(&commands_);
    wiring_ = std::make_unique<VoiceWiring>(chains_, session_);
    sounds_.setOutput(wiring_.get());
    connect(chains_.MMVox(), &MMVox::LevelChanged, this, &ClientVoice::levelChanged);
    connect(chains_.DSPInterfaceIn(), &DSPInterfaceIn::BufferReady, this, &ClientVoice::captureBlock);
    ptt_.ApplyTransmitMode();
}

ClientVoice::~ClientVoice() {
    // The chains' device threads pull through the wiring; they stop before it goes.
    StopAudio();
    chains_.setVoicePorts(nullptr);
}

void ClientVoice::StartAudio(int32_t codec) {
    // A fresh connection starts with nothing transmitting, nothing held in the tail and no
    // sound of the last server still waiting to be played.
    ptt_.ApplyTransmitMode();
    session_.transmitter().ResetTransmission();
    session_.reception().clear();
    // Running before the chains start: a stop that comes while a message of theirs is shown
    // must reach them.
    running_ = true;
    chains_.StartAudio(codec);
}

void ClientVoice::StopAudio() {
    if (!running_) return;
    running_ = false;
    chains_.StopAudio();
}

} // namespace korvel

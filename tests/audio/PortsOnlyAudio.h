#pragma once
// StartAudio and StopAudio as the device side calls them, without devices: the voice session's
// datagram ports open and close, and capture blocks are whatever the test hands in.

#include "audio/VoiceSession.h"
#include "core/ClientInterfaces.h"

namespace korvel::test {

class PortsOnlyAudio : public IClientAudio {
public:
    static constexpr int32_t kBytesPerSec = 1625;
    VoiceSession* session = nullptr;
    VoiceState voice; // the session's; set as the device side would
    void StartAudio(int32_t) override {
        voice.gCodecBytesPerSec = kBytesPerSec;
        session->ActivatePorts();
    }
    void StopAudio() override { session->DeactivatePorts(); }
};

} // namespace korvel::test

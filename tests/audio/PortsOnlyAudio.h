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
    void StartAudio(int32_t) override {
        session->setCodecBytesPerSec(kBytesPerSec);
        session->ActivatePorts();
    }
    void StopAudio() override { session->DeactivatePorts(); }
};

} // namespace korvel::test

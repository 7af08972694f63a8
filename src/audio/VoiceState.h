#pragma once
// What the device side knows of a connection's sound, read by the voice path as it is now: the
// codec's byte rate and whether playback chain 1's output has started. One set per client, owned
// by whoever composes it; the chains set it, the reception and the capture handler read it.

#include <cstdint>

namespace korvel {

struct VoiceState {
    int32_t gCodecBytesPerSec = 16000; // of the codec the last OpenPlayback chose
    bool gChainOneStarted = false;     // chain 1's output has started and not closed since
};

} // namespace korvel

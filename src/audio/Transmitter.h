#pragma once
// The capture handler: once per encoded capture block it learns the level range, decides
// whether the user transmits (push to talk, voice activation, command table) and frames the
// transmission with its markers and talk-state messages. Main thread only.

#include "audio/TransmitInterfaces.h"
#include "audio/VoiceState.h"
#include "audio/VoxRange.h"

#include <QByteArray>
#include <cstdint>

namespace korvel {

// Voice-activation threshold for the learned bounds and the sensitivity bar position p
// (0..100), evaluated in extended precision and truncated toward zero.
int64_t VoxThreshold(int32_t voxMin, int32_t voxMax, int32_t p);

// The level a block must exceed to open or hold a voice-activated transmission: the threshold,
// but never below p percent of the loudest positive level learned (only a positive peak can
// trigger). When the learned negative peak outweighs the positive one (speech is rarely
// symmetric, and one loud pop is enough), the bare threshold drops below zero and silence would
// hold the microphone open for good, the bounds being saved between runs. Where the positive
// side is the larger one, and so for every symmetric range, the two agree.
int64_t VoxTrigger(int32_t voxMin, int32_t voxMax, int32_t p);

class Transmitter {
public:
    // The codec rate is read from voice as it is now; it must outlive this.
    Transmitter(TransmitState& state, const VoiceState& voice, ITransmitLink& link,
                IConnectionState& connection, IPushToTalk& ptt, ICommandTable* commands = nullptr);

    // The block's encoded bytes, and the level the tap reports now (the previous block's).
    // The sensitivity bar is read through the pointer at every block.
    void DSPInterfaceInBufferReady(const QByteArray& block, int32_t tapLevel);

    void setVoxLevelSource(const int32_t* voxLevel) { voxLevel_ = voxLevel; }
    void setCommandTable(ICommandTable* commands) { commands_ = commands; }
    // Forgets a transmission a dropped link left open, so the next connection's first
    // transmission starts with its own begin marker; the learned bounds stay.
    void ResetTransmission() {
        gTransmitting = false;
        gSentCount = 0;
        gVoxPending.clear();
    }

    // Learned calibration; the main window's settings save it from here.
    VoxRange gVoxRange;
    QByteArray gVoxPending; // lead-in of voice activation, at most a quarter second
    bool gTransmitting = false;
    int32_t gSentCount = 0;

private:
    TransmitState& state_;
    const VoiceState& voice_;
    ITransmitLink& link_;
    IConnectionState& connection_;
    IPushToTalk& ptt_;
    ICommandTable* commands_;
    const int32_t* voxLevel_ = nullptr;
};

} // namespace korvel

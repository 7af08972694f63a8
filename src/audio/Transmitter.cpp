#include "audio/Transmitter.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace korvel {

int64_t VoxThreshold(int32_t voxMin, int32_t voxMax, int32_t p) {
    // The threshold has always been computed in the x87 extended format; a double lands one
    // off for some bounds, which moves the trigger point, so keep the wider type.
    const long double fraction = static_cast<long double>(p) * 0.01L;
    const long double t = static_cast<long double>(voxMax) - static_cast<long double>(voxMin) * fraction +
                          static_cast<long double>(voxMin);
    return static_cast<int64_t>(t);
}

int64_t VoxTrigger(int32_t voxMin, int32_t voxMax, int32_t p) {
    const int64_t loudest = std::max<int64_t>(voxMax, 0);
    const auto floor =
        static_cast<int64_t>(static_cast<long double>(loudest) * (static_cast<long double>(p) * 0.01L));
    return std::max(VoxThreshold(voxMin, voxMax, p), floor);
}

Transmitter::Transmitter(TransmitState& state, const VoiceState& voice, ITransmitLink& link,
                         IConnectionState& connection, IPushToTalk& ptt, ICommandTable* commands)
    : state_(state), voice_(voice), link_(link), connection_(connection), ptt_(ptt), commands_(commands) {}

void Transmitter::DSPInterfaceInBufferReady(const QByteArray& block, int32_t tapLevel) {
    if (connection_.SelfMuted()) return;

    const int32_t level = tapLevel;
    if (std::abs(static_cast<int64_t>(level)) < 32767) {
        if (level < gVoxRange.gVoxMin) gVoxRange.gVoxMin = level;
        if (level > gVoxRange.gVoxMax) gVoxRange.gVoxMax = level;
    }

    KeyboardState keyboard{};
    MouseState mouse{};
    ptt_.ReadInputState(keyboard, mouse);

    if (state_.gPushToTalk) {
        state_.gVoxTalking = false;
        ptt_.CheckPushToTalk(keyboard, mouse);
        ptt_.TickTalkTail();
    } else {
        const int32_t p = voxLevel_ ? *voxLevel_ : 10;
        if (static_cast<int64_t>(level) > VoxTrigger(gVoxRange.gVoxMin, gVoxRange.gVoxMax, p)) {
            state_.gTalkTail = 30;
            state_.gVoxTalking = true;
        } else {
            state_.gVoxTalking = false;
        }
        gVoxPending.append(block);
        if (gVoxPending.size() > voice_.gCodecBytesPerSec / 4) gVoxPending.remove(0, block.size());
        // The tail falls through silence for as long as the connection lasts; stop at the
        // bottom instead of wrapping round to a huge positive tail.
        if (state_.gTalkTail > std::numeric_limits<int32_t>::min()) state_.gTalkTail -= 1;
    }

    if (commands_ && commands_->HasRows()) {
        commands_->CheckCommands(keyboard);
        commands_->TickCommands();
    }

    const bool transmitting =
        state_.gPttTalking || state_.gVoxTalking || state_.gCommandTalking || state_.gTalkTail > 0;

    if (transmitting) {
        if (!gTransmitting) {
            link_.SendBeginMarker();
            link_.SendTalkState(true);
        }
        gTransmitting = true;
        gSentCount += 1;
        // A send may let other handlers run (a mode switch among them); the mode is re-read.
        link_.SendVoiceDatagram(state_.gPushToTalk ? block : gVoxPending);
        gVoxPending.clear();
    } else {
        if (gTransmitting) {
            link_.SendEndMarker(gSentCount);
            link_.SendTalkState(false);
            if (commands_) commands_->FinishCommands();
            ptt_.FinishPushToTalk();
            gSentCount = 0;
        }
        gTransmitting = false;
    }
}

} // namespace korvel

/*
 * Runs push to talk once per capture block in four steps. ReadInputState clears and fills the key
 * and button arrays. CheckPushToTalk turns them into press and release edges. TickTalkTail counts
 * down the tail after a release. FinishPushToTalk then sends the talk-target-off messages once the
 * tail runs out. gPttDown and gPttStopPending carry state between these calls, and the
 * TransmitState fields are shared with the rest of transmission.
 */
#include "input/PushToTalk.h"

namespace korvel {

PushToTalk::PushToTalk(TransmitState& state, const Options& options, IInputState& input, ITransmitLink& link,
                       IConnectionState& connection)
    : state_(state), options_(options), input_(input), link_(link), connection_(connection) {}

void PushToTalk::ReadInputState(KeyboardState& keyboard, MouseState& mouse) {
    // The arrays are zeroed first, so an unavailable source, or a read that fails twice, leaves
    // everything released.
    keyboard.fill(0);
    mouse.fill(0);
    if (!input_.Available()) return;
    // A failed read is retried once after acquiring; what the second read leaves is used.
    if (!input_.ReadMouse(mouse)) {
        input_.Acquire();
        input_.ReadMouse(mouse);
    }
    if (!input_.ReadKeyboard(keyboard)) {
        input_.Acquire();
        input_.ReadKeyboard(keyboard);
    }
}

// A mouse button option of 1 or more replaces the keys entirely; button 1 reads mouse[12] and
// button 8 reads mouse[19].
bool PushToTalk::pressed(const KeyboardState& keyboard, const MouseState& mouse) const {
    if (!input_.Available()) return hookPressed_ ? hookPressed_() : false;
    const int32_t button = options_.gMouse;
    if (button >= 1) {
        // A stored button beyond the eighth names none.
        return button <= 8 && mouse[static_cast<size_t>(11 + button)] != 0;
    }
    // Stored key codes outside a byte name no key.
    auto down = [&](int32_t key) {
        return key >= 1 && key <= 255 && (keyboard[static_cast<size_t>(key)] & 0x80);
    };
    const int32_t key1 = options_.gKey1;
    const int32_t key2 = options_.gKey2;
    // A key2 of 0 makes it a one-key hotkey; otherwise both keys must have bit 0x80 set.
    return down(key1) && (key2 == 0 || down(key2));
}

void PushToTalk::CheckPushToTalk(const KeyboardState& keyboard, const MouseState& mouse) {
    // externalTap_ is cleared right after it is read, so a press and release between two blocks
    // counts for exactly one block.
    const bool isPressed = pressed(keyboard, mouse) || externalHeld_ || externalTap_;
    externalTap_ = false;
    // A release arms the tail at 20 blocks. A press during the tail zeroes it, so the stop is
    // never marked pending, and the On messages are sent again.
    if (gPttDown && !isPressed) {
        gPttDown = false;
        state_.gTalkTail = kReleaseTail;
        return;
    }
    if (isPressed && !gPttDown) {
        gPttDown = true;
        state_.gTalkTail = 0;
        state_.gPttTalking = true;
        const int32_t user = connection_.OwnIndex();
        const int32_t channel = connection_.CurrentChannel();
        link_.SendTalkTargetOn(user, channel);
        link_.SendTalkTargetMessage(true, user, channel);
    }
}

// From kReleaseTail, the twentieth call reaches 0, clears gPttTalking and marks the stop pending
// for FinishPushToTalk.
void PushToTalk::TickTalkTail() {
    if (state_.gTalkTail > 0) {
        state_.gTalkTail -= 1;
        if (state_.gTalkTail == 0) {
            state_.gPttTalking = false;
            gPttStopPending = true;
        }
    }
}

void PushToTalk::FinishPushToTalk() {
    // The pending flag is cleared before sending, so each tail that ends sends Off exactly once.
    if (!gPttStopPending) return;
    gPttStopPending = false;
    const int32_t user = connection_.OwnIndex();
    const int32_t channel = connection_.CurrentChannel();
    link_.SendTalkTargetOff(user, channel);
    link_.SendTalkTargetMessage(false, user, channel);
}

void PushToTalk::ApplyTransmitMode() {
    state_.gPushToTalk = options_.RPTT;
    state_.gVoxTalking = false;
    state_.gPttTalking = false;
    state_.gCommandTalking = false;
    state_.gTalkTail = 0;
}

} // namespace korvel

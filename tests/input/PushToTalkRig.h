#pragma once
// Reading an input state in tests, and push to talk over one, through the real capture handler, with a link
// that writes down what each capture block sent ("V65" is one voice datagram).

#include "audio/RecordingLink.h"
#include "audio/Transmitter.h"
#include "input/PushToTalk.h"

namespace korvel::test {

constexpr uint8_t kLControl = 0x1D;
constexpr uint8_t kF = 0x21;

// One key (by scan code) or mouse button (1..8) of a state as read now.
inline uint8_t keyOf(IInputState& input, uint8_t scan) {
    KeyboardState k{};
    input.ReadKeyboard(k);
    return k[scan];
}

// How many keys, or mouse bytes, a state holds down.
template <size_t N> int heldCount(const std::array<uint8_t, N>& state) {
    int n = 0;
    for (uint8_t v : state)
        n += v ? 1 : 0;
    return n;
}

inline uint8_t buttonOf(IInputState& input, int button) {
    MouseState m{};
    input.ReadMouse(m);
    return m[static_cast<size_t>(11 + button)];
}

struct PushToTalkRig {
    explicit PushToTalkRig(IInputState& input) : ptt(state, options, input, link, connection) {
        voiceState.gCodecBytesPerSec = 1625;
        ptt.ApplyTransmitMode();
    }
    // One capture block; what it sent, joined by blanks.
    QString block() {
        tx.DSPInterfaceInBufferReady(QByteArray(65, 'v'), 0);
        return link.take().join(QLatin1Char(' '));
    }
    static bool voice(const QString& sent) { return sent.contains(QLatin1String("V65")); }

    Options options;
    TransmitState state;
    VoiceState voiceState;
    RecordingLink link;
    FixedConnection connection;
    PushToTalk ptt;
    Transmitter tx{state, voiceState, link, connection, ptt};
};

} // namespace korvel::test

#pragma once
// Reception of up to three voices: each receive slot collects its datagrams in its own buffer,
// and its playback chain pulls the buffer through LoadPlaybackBuffer. Main thread only: the
// receive handlers and the buffer loads are both events of the main loop.

#include "audio/JitterBuffer.h"
#include "audio/VoiceState.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <functional>

namespace korvel {

inline constexpr int kReceiveSlots = 3;
inline constexpr int kMaxBufferedSeconds = 60;

struct ReceiveBuffer {
    QByteArray bytes;
    int32_t readPosition = 0;
};

// The outputs of the three playback chains (chain = 0..2 for chains 1..3).
class IPlaybackChains {
public:
    virtual ~IPlaybackChains() = default;
    virtual bool IsPlaying(int chain) const = 0;
    // Starts the chain's output; false when it could not start (the output then closes).
    virtual bool Start(int chain) = 0;
};

// Makes the codec instance a low-latency slot decodes and conceals with.
using CodecFactory = std::function<std::unique_ptr<AudioCodec>()>;

class Reception {
public:
    // The codec rate and chain 1's flag are read from voice as they are now; it must outlive this.
    explicit Reception(const VoiceState& voice, IPlaybackChains* chains = nullptr)
        : voice_(voice), chains_(chains) {}

    void setChains(IPlaybackChains* chains) { chains_ = chains; }
    // "Low-latency playback": read whenever a slot is quiet, so a switch takes effect at the
    // slot's next transmission and never cuts one short. Without a codec it stays off.
    void setLowLatencySource(const bool* lowLatency) { lowLatency_ = lowLatency; }
    void setCodecFactory(const CodecFactory& factory);
    // Milliseconds on a steady clock; tests set their own.
    void setClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }

    // A datagram that reached receive port `chain` (0..2).
    void DataIn(int chain, const QByteArray& datagram);

    // Fills up to capacity bytes of area for the chain's output; returns the bytes filled.
    // more comes in false and is set true when the output should ask again.
    int32_t LoadPlaybackBuffer(int chain, char* area, int32_t capacity, bool& more);

    // Chain k's output has stopped (drained or stopped): a low-latency slot whose next
    // transmission arrived meanwhile starts again.
    void ChainStopped(int chain);
    bool lowLatency(int chain) const { return lowLatencyMode_[static_cast<size_t>(chain)]; }
    const JitterBuffer& jitter(int chain) const { return jitter_[static_cast<size_t>(chain)]; }
    // Blocks concealed, underruns and the rest, summed over the three slots.
    JitterStats jitterStats() const;

    const ReceiveBuffer& buffer(int chain) const { return buffers_[static_cast<size_t>(chain)]; }
    // Empties every receive buffer (a new connection starts clean).
    void clear();

private:
    bool takeMode(int chain);
    void lowLatencyIn(int chain, const QByteArray& datagram);
    void startLowLatency(int chain);
    int64_t now() const;

    std::array<ReceiveBuffer, kReceiveSlots> buffers_;
    std::array<JitterBuffer, kReceiveSlots> jitter_;
    std::array<bool, kReceiveSlots> lowLatencyMode_{};
    const bool* lowLatency_ = nullptr;
    std::function<int64_t()> clock_;
    const VoiceState& voice_;
    IPlaybackChains* chains_;
};

} // namespace korvel

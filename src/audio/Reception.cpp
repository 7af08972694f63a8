#include "audio/Reception.h"

#include "core/Datagram.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace korvel {

int64_t Reception::now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Reception::setCodecFactory(const CodecFactory& factory) {
    for (JitterBuffer& j : jitter_)
        j.setCodec(factory ? factory() : nullptr);
    lowLatencyMode_.fill(false);
}

bool Reception::takeMode(int chain) {
    const auto k = static_cast<size_t>(chain);
    const bool quiet =
        jitter_[k].idle() && buffers_[k].bytes.isEmpty() && !(chains_ && chains_->IsPlaying(chain));
    if (quiet) lowLatencyMode_[k] = lowLatency_ && *lowLatency_ && jitter_[k].hasCodec();
    return lowLatencyMode_[k];
}

void Reception::lowLatencyIn(int chain, const QByteArray& datagram) {
    JitterBuffer& j = jitter_[static_cast<size_t>(chain)];
    const bool due = IsEndMarker(datagram) ? j.end() : j.push(datagram, now());
    if (due) startLowLatency(chain);
}

void Reception::startLowLatency(int chain) {
    // An output still draining its last transmission starts again once it has stopped.
    if (!chains_ || chains_->IsPlaying(chain)) return;
    JitterBuffer& j = jitter_[static_cast<size_t>(chain)];
    j.start(now());
    if (!chains_->Start(chain)) j.stop();
}

void Reception::ChainStopped(int chain) {
    if (chain < 0 || chain >= kReceiveSlots || !lowLatencyMode_[static_cast<size_t>(chain)]) return;
    JitterBuffer& j = jitter_[static_cast<size_t>(chain)];
    j.stop();
    if (j.due()) startLowLatency(chain);
}

JitterStats Reception::jitterStats() const {
    JitterStats sum;
    for (const JitterBuffer& j : jitter_) {
        const JitterStats& s = j.stats();
        sum.played += s.played;
        sum.concealed += s.concealed;
        sum.underruns += s.underruns;
        sum.dropped += s.dropped;
        sum.starts += s.starts;
        sum.timeouts += s.timeouts;
        sum.longestGap = std::max(sum.longestGap, s.longestGap);
    }
    return sum;
}

void Reception::DataIn(int chain, const QByteArray& datagram) {
    if (chain < 0 || chain >= kReceiveSlots) return;
    if (takeMode(chain)) {
        lowLatencyIn(chain, datagram);
        return;
    }
    ReceiveBuffer& buffer = buffers_[static_cast<size_t>(chain)];
    const bool endMarker = IsEndMarker(datagram);
    // The buffer grows while the chain is behind; a chain that cannot play at all must not let
    // a sender fill the memory, so a slot keeps at most kMaxBufferedSeconds of sound.
    const qsizetype limit =
        std::max<qsizetype>(kMaxBufferedSeconds * static_cast<qsizetype>(voice_.gCodecBytesPerSec), 65536);
    if (!datagram.isEmpty() && !endMarker && buffer.bytes.size() + datagram.size() <= limit)
        buffer.bytes.append(datagram);
    // A long transmission starts once two seconds have arrived; a short one at its end.
    const bool due = buffer.bytes.size() >= 2 * static_cast<qsizetype>(voice_.gCodecBytesPerSec) || endMarker;
    if (due && chains_ && !chains_->IsPlaying(chain)) chains_->Start(chain);
}

int32_t Reception::LoadPlaybackBuffer(int chain, char* area, int32_t capacity, bool& more) {
    if (chain < 0 || chain >= kReceiveSlots || capacity <= 0) {
        more = false;
        return 0;
    }
    JitterBuffer& jitter = jitter_[static_cast<size_t>(chain)];
    if (lowLatencyMode_[static_cast<size_t>(chain)] && jitter.playing()) {
        // Filling nothing while asking to be asked again is the wait of a paced output.
        int filled = 0;
        const JitterBuffer::Pull p = jitter.pull(area, capacity, filled, now());
        more = p != JitterBuffer::Pull::Finished;
        return filled;
    }
    ReceiveBuffer& buffer = buffers_[static_cast<size_t>(chain)];
    if (buffer.bytes.isEmpty()) {
        if (voice_.gChainOneStarted) {
            more = false;
            return 0;
        }
        // Half a second of zero bytes: the output's test start and a start after chain 1 has
        // closed play this one buffer and stop.
        const int32_t n = std::min(voice_.gCodecBytesPerSec / 2, capacity);
        if (n > 0) std::memset(area, 0, static_cast<size_t>(n));
        return std::max(n, 0);
    }

    const int32_t n = std::min(voice_.gCodecBytesPerSec / 8, capacity);
    const int32_t size = static_cast<int32_t>(buffer.bytes.size());
    int32_t filled = 0;
    if (buffer.readPosition < size && n > 0) {
        filled = std::min(n, size - buffer.readPosition);
        std::memcpy(area, buffer.bytes.constData() + buffer.readPosition, static_cast<size_t>(filled));
        buffer.readPosition += filled;
    }
    if (buffer.readPosition < size) {
        more = true;
    } else {
        more = false;
        buffer.bytes.clear();
        buffer.readPosition = 0;
    }
    return filled;
}

void Reception::clear() {
    for (ReceiveBuffer& b : buffers_) {
        b.bytes.clear();
        b.readPosition = 0;
    }
    for (JitterBuffer& j : jitter_)
        j.clear();
    lowLatencyMode_.fill(false);
}

} // namespace korvel

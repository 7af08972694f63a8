// Framing cost on the control link: the time to take in a full pending buffer that arrives one
// byte at a time (a peer trickling bytes without a delimiter), and a stream of ordinary messages
// arriving in small pieces. Both should grow with the bytes, not with their square.
#include "core/Framing.h"
#include "core/Message.h"

#include <chrono>
#include <cstdio>

using namespace korvel;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

} // namespace

int main() {
    {
        FrameBuffer f;
        const QByteArray one("x");
        qsizetype bytes = 0;
        const auto t0 = Clock::now();
        while (!f.overflowed()) {
            f.append(one);
            ++bytes;
        }
        std::printf("trickle: %lld bytes one at a time without a delimiter: %.1f ms\n",
                    static_cast<long long>(bytes), msSince(t0));
    }
    {
        const QByteArray message = frameMessage(MessageWriter(msgSay)
                                                    .Int(tagUser, 1)
                                                    .Text(tagText, QStringLiteral("Regroup at the bridge"))
                                                    .bytes());
        QByteArray stream;
        while (stream.size() < 8 << 20)
            stream += message;
        FrameBuffer f;
        qsizetype messages = 0;
        const auto t0 = Clock::now();
        for (qsizetype at = 0; at < stream.size(); at += 7)
            messages += f.append(stream.mid(at, 7)).size();
        std::printf("stream: %lld messages (%lld bytes) in 7-byte pieces: %.1f ms\n",
                    static_cast<long long>(messages), static_cast<long long>(stream.size()), msSince(t0));
    }
    return 0;
}

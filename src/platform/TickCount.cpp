/*
 * Both read CLOCK_BOOTTIME, which counts through suspend; TickCount keeps the low 32 bits,
 * wrapping about every 49.7 days.
 */
#include "TickCount.h"

#include <time.h>

namespace korvel {

int64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + static_cast<int64_t>(ts.tv_nsec) / 1000000;
}

uint32_t TickCount() {
    return static_cast<uint32_t>(MonotonicMs());
}

} // namespace korvel

#pragma once
// The range of block levels voice activation has learned. The capture handler widens it; the
// main window's settings keep it between runs.

#include <cstdint>

namespace korvel {

// The bounds of a range never learned: past either end, so the first level moves both.
inline constexpr int32_t kVoxMinSentinel = 32767;
inline constexpr int32_t kVoxMaxSentinel = -32767;

struct VoxRange {
    int32_t gVoxMin = kVoxMinSentinel;
    int32_t gVoxMax = kVoxMaxSentinel;

    // The store writes each bound as it is and reads a 0 as "never learned".
    static VoxRange fromStored(int32_t storedMin, int32_t storedMax) {
        return {storedMin == 0 ? kVoxMinSentinel : storedMin, storedMax == 0 ? kVoxMaxSentinel : storedMax};
    }
};

} // namespace korvel

#include "audio/GsmCodec.h"

#include <gsm.h>

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>

namespace korvel {

namespace {
gsm_state* makeWav49() {
    gsm g = gsm_create();
    if (g) {
        int one = 1;
        gsm_option(g, GSM_OPT_WAV49, &one);
    }
    return g;
}
} // namespace

GsmCodec::GsmCodec() : encoder_(makeWav49()), decoder_(makeWav49()) {}

GsmCodec::~GsmCodec() {
    if (encoder_) gsm_destroy(encoder_);
    if (decoder_) gsm_destroy(decoder_);
}

WaveFormat GsmCodec::waveFormat() {
    WaveFormat f;
    f.formatTag = WaveFormat::TagGsm610;
    f.channels = 1;
    f.samplesPerSec = 8000;
    f.avgBytesPerSec = 1625;
    f.blockAlign = BlockBytes;
    f.bitsPerSample = 0;
    f.extra = QByteArray(2, '\0');
    qToLittleEndian<uint16_t>(BlockSamples, reinterpret_cast<uchar*>(f.extra.data()));
    return f;
}

// In WAV #49 mode libgsm packs the frames of a pair across a shared middle byte: it writes the
// first frame as 33 bytes at 0 and the second over them from 32 on, and reads the second from 33.
// The handle remembers which half comes next, so the two calls of a block must alternate.
bool GsmCodec::encodeBlock(const int16_t* pcm, uint8_t* out) {
    if (!encoder_) return false;
    gsm_signal frame[160];
    std::memcpy(frame, pcm, sizeof frame);
    gsm_encode(encoder_, frame, out);
    std::memcpy(frame, pcm + 160, sizeof frame);
    gsm_encode(encoder_, frame, out + 32);
    return true;
}

bool GsmCodec::isStandIn(const uint8_t* block) {
    return std::all_of(block, block + BlockBytes, [](uint8_t b) { return b == 0xFF; });
}

void GsmCodec::writeSilentStandIn(uint8_t* out) {
    // Every lag 127 as in the stand-in; the last byte (pulses of the last sub-frame) tells them
    // apart.
    std::memset(out, 0xFF, BlockBytes - 1);
    out[BlockBytes - 1] = 0;
}

bool GsmCodec::isSilentStandIn(const uint8_t* block) {
    return block[BlockBytes - 1] == 0 &&
           std::all_of(block, block + BlockBytes - 1, [](uint8_t b) { return b == 0xFF; });
}

bool GsmCodec::isSilentBlock(const uint8_t* block) {
    // The block is one little-endian bit stream of two 260-bit frames. Each frame has 36 bits
    // of reflection coefficients, then four 56-bit sub-frames: lag (7 bits), gain (2), grid
    // (2), block amplitude (6), then the pulses.
    const auto field = [block](int at, int bits) {
        int value = 0;
        for (int b = 0; b < bits; ++b)
            value |= ((block[(at + b) / 8] >> ((at + b) % 8)) & 1) << b;
        return value;
    };
    for (int frame = 0; frame < 2; ++frame) {
        for (int sub = 0; sub < 4; ++sub) {
            const int at = frame * 260 + 36 + sub * 56;
            if (field(at + 7, 2) != 0 || field(at + 11, 6) > 1) return false;
        }
    }
    return true;
}

bool GsmCodec::decodeBlock(const uint8_t* in, int16_t* pcm) {
    if (!decoder_) return false;
    if (isSilentStandIn(in)) {
        // Silence, and so is any stand-in after it until a real block comes.
        standIns_ = 16;
        std::fill(pcm, pcm + BlockSamples, int16_t(0));
        return true;
    }
    if (isStandIn(in)) {
        standIns_ = std::min(standIns_ + 1, 16);
        const int shift = standIns_;
        for (int i = 0; i < BlockSamples; ++i)
            pcm[i] = static_cast<int16_t>(lastDecoded_[static_cast<size_t>(i)] / (1 << shift));
        return true;
    }
    uint8_t block[BlockBytes];
    std::memcpy(block, in, BlockBytes);
    gsm_signal frame[160];
    if (gsm_decode(decoder_, block, frame) < 0) return false;
    std::memcpy(pcm, frame, sizeof frame);
    if (gsm_decode(decoder_, block + 33, frame) < 0) return false;
    std::memcpy(pcm + 160, frame, sizeof frame);
    std::copy(pcm, pcm + BlockSamples, lastDecoded_.begin());
    standIns_ = 0;
    return true;
}

void GsmCodec::concealBlock(const uint8_t* last, int repeat, uint8_t* out) {
    // The decoder keeps what it needs (the last block it decoded, how many stand-ins followed).
    (void)last;
    (void)repeat;
    std::memset(out, 0xFF, BlockBytes);
}

} // namespace korvel

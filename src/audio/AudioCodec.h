#pragma once
// One codec behind the codec manager: its format and the coding of one whole block. An instance
// holds the state of one stream, so a stream uses its own instance to encode or to decode.

#include "audio/WaveFormat.h"

#include <cstdint>
#include <cstring>

namespace korvel {

class AudioCodec {
public:
    virtual ~AudioCodec() = default;
    virtual WaveFormat format() const = 0;
    // PCM samples (8000 Hz mono 16-bit) in one encoded block.
    virtual int samplesPerBlock() const = 0;
    int blockBytes() const { return format().blockAlign; }
    // Encodes samplesPerBlock() samples into exactly blockBytes() bytes.
    virtual bool encodeBlock(const int16_t* pcm, uint8_t* out) = 0;
    // Decodes blockBytes() bytes into samplesPerBlock() samples.
    virtual bool decodeBlock(const uint8_t* in, int16_t* pcm) = 0;
    // Writes blockBytes() bytes that stand in for a lost block in the stream: decoded in its
    // place they give the codec's own loss concealment. `last` is the last block received
    // (null when none was), `repeat` counts the lost blocks in a row, 1 for the first. A codec
    // without concealment of its own plays silence.
    virtual void concealBlock(const uint8_t* last, int repeat, uint8_t* out) {
        (void)last;
        (void)repeat;
        std::memset(out, 0, static_cast<size_t>(blockBytes()));
    }

    // A codec whose decoder carries history from block to block that one silent block wipes out
    // (GSM's pitch history) answers the next two, so that a buffer can keep such a block from
    // landing between blocks of sound out of its place. Others have no such blocks.
    virtual bool silenceErasesHistory() const { return false; }
    // Whether block is silence as the encoder writes it, which decoded after sound erases the
    // decoder's history of that sound.
    virtual bool isErasingSilence(const uint8_t* block) const {
        (void)block;
        return false;
    }
    // Writes blockBytes() bytes that decode to silence and leave the decoder's state alone, to
    // play in place of such a block.
    virtual void writeHarmlessSilence(uint8_t* out) const {
        std::memset(out, 0, static_cast<size_t>(blockBytes()));
    }
};

} // namespace korvel

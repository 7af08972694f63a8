/*
 * Maps format tags to their formats and builds codecs, with the manager adding codec levels,
 * destination suggestions and a PCM shortcut on top. Every query except the reference PCM codec
 * goes through provider_, so a test provider can make the service unusable, stop suggesting or
 * drop a tag.
 */
#include "audio/CodecManager.h"

#include "audio/GsmCodec.h"
#include "audio/OpusCodec.h"
#include "audio/PcmCodec.h"

namespace korvel {

const CodecProvider& CodecProvider::builtIn() {
    // A function-local static, built once on first use and shared by every manager that takes the
    // default.
    static const CodecProvider codecs;
    return codecs;
}

QList<WaveFormat> CodecProvider::formats(uint16_t tag) const {
    switch (tag) {
    case WaveFormat::TagPcm:
        return {WaveFormat::referencePcm()};
    case WaveFormat::TagGsm610:
        return {GsmCodec::waveFormat()};
    case WaveFormat::TagOpusLow:
    case WaveFormat::TagOpusMedium:
        return {OpusCodec::waveFormat(tag)};
    default:
        return {};
    }
}

std::unique_ptr<AudioCodec> CodecProvider::create(const WaveFormat& format) const {
    if (format == GsmCodec::waveFormat()) return std::make_unique<GsmCodec>();
    // Only the two Opus tags reach OpusCodec, and only when the format equals that tag's own
    // format exactly.
    if ((format.formatTag == WaveFormat::TagOpusLow || format.formatTag == WaveFormat::TagOpusMedium) &&
        format == OpusCodec::waveFormat(format.formatTag))
        return std::make_unique<OpusCodec>(format.formatTag);
    return nullptr;
}

uint16_t CodecManager::tagForLevel(int level) {
    switch (level) {
    case 1:
        return WaveFormat::TagOpusLow;
    case 2:
        return WaveFormat::TagOpusMedium;
    case 3:
        return WaveFormat::TagGsm610;
    default:
        return 0;
    }
}

bool CodecManager::CodecAvailable(int level) const {
    const uint16_t tag = tagForLevel(level);
    // Levels outside 1..3 give tag 0 and return false before the provider is asked anything.
    return tag != 0 && usable() && !enumerateFormats(tag).isEmpty();
}

std::optional<WaveFormat> CodecManager::suggest(const WaveFormat& source, uint16_t tag) const {
    if (!usable() || !provider_->suggests() || !source.isPcm()) return std::nullopt;
    for (const WaveFormat& f : enumerateFormats(tag)) {
        // The first format with matching channels and rate wins, so the provider's order decides
        // between candidates.
        if (f.channels == source.channels && f.samplesPerSec == source.samplesPerSec) return f;
    }
    return std::nullopt;
}

std::unique_ptr<AudioCodec> CodecManager::create(const WaveFormat& format) const {
    // The reference PCM needs no codec of the machine's: it is the samples themselves.
    if (format == WaveFormat::referencePcm()) return std::make_unique<PcmCodec>();
    return provider_->create(format);
}

} // namespace korvel

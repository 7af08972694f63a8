#pragma once
// The built-in codecs with the faults a test switches on: a conversion service that cannot be
// used, one that suggests no format, or the codecs of some tags missing from the machine.

#include "audio/CodecManager.h"

#include <QSet>

namespace korvel::test {

struct FaultyCodecs : CodecProvider {
    bool unusable = false;
    bool suggestionBroken = false;
    QSet<uint16_t> missing;

    bool usable() const override { return !unusable; }
    bool suggests() const override { return !suggestionBroken; }
    QList<WaveFormat> formats(uint16_t tag) const override {
        return missing.contains(tag) ? QList<WaveFormat>{} : CodecProvider::formats(tag);
    }
    std::unique_ptr<AudioCodec> create(const WaveFormat& format) const override {
        return missing.contains(format.formatTag) ? nullptr : CodecProvider::create(format);
    }
};

} // namespace korvel::test

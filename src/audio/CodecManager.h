#pragma once
// The codec manager: which formats exist for a format tag, the destination format it suggests
// for a source format, and codec instances for a format, all over the codecs a provider offers.

#include "audio/AudioCodec.h"
#include "audio/WaveFormat.h"

#include <QList>
#include <memory>
#include <optional>

namespace korvel {

// The codecs the machine offers. The built-in set is every codec the program is built with; a
// test hands the manager a set that lacks one, or whose service fails, to reach the fallbacks
// the connection code must survive.
class CodecProvider {
public:
    virtual ~CodecProvider() = default;
    static const CodecProvider& builtIn();

    // Whether the conversion service can be used at all.
    virtual bool usable() const { return true; }
    // Whether it suggests destination formats.
    virtual bool suggests() const { return true; }
    // The formats of a tag; empty for a tag no codec serves.
    virtual QList<WaveFormat> formats(uint16_t tag) const;
    // A fresh codec (its own stream state) for an encoded format; null when none serves it.
    virtual std::unique_ptr<AudioCodec> create(const WaveFormat& format) const;
};

class CodecManager {
public:
    // The provider must outlive the manager.
    explicit CodecManager(const CodecProvider& provider = CodecProvider::builtIn()) : provider_(&provider) {}

    // The format tag of codec level 1..3; 0 for any other level.
    static uint16_t tagForLevel(int level);

    // Whether at least one format of the level's tag is known.
    bool CodecAvailable(int level) const;
    QList<WaveFormat> enumerateFormats(uint16_t tag) const { return provider_->formats(tag); }
    // A destination format for converting source into tag with the same channels and rate.
    std::optional<WaveFormat> suggest(const WaveFormat& source, uint16_t tag) const;
    // A fresh codec (its own stream state) for format; null when no codec serves it.
    std::unique_ptr<AudioCodec> create(const WaveFormat& format) const;

    bool usable() const { return provider_->usable(); }

private:
    const CodecProvider* provider_;
};

} // namespace korvel

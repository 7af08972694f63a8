#pragma once
// RIFF wave file headers: reading a file's format and data chunk, writing a header for a stream.

#include "audio/WaveFormat.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>

namespace korvel {

struct WavInfo {
    WaveFormat format;
    qint64 dataOffset = 0;
    qint64 dataBytes = 0; // clamped to what the file really holds
};

class WavIo {
public:
    // What a sound file we take in may declare. Readers size their buffers and resamplers by
    // the rate and the channel count, so a header outside these (1 Hz, 0 or 65535 channels)
    // is refused before anything is allocated for it.
    static constexpr uint32_t kMinSampleRate = 8000;
    static constexpr uint32_t kMaxSampleRate = 192000;
    static constexpr uint16_t kMaxChannels = 8;
    // Why a 16-bit PCM file of this format cannot be read; empty when it can.
    static QString pcmFormatProblem(const WaveFormat& format);

    // Walks the chunks of a RIFF WAVE file up to its data chunk; nullopt for anything else.
    static std::optional<WavInfo> readHeader(QIODevice& file);
    // A canonical header for dataBytes bytes of format (with a fact chunk for non-PCM formats).
    static QByteArray header(const WaveFormat& format, uint32_t dataBytes, uint32_t sampleFrames = 0);
    // Reads a whole 16-bit PCM file (bounded by maxBytes) as samples and format; nullopt for a
    // file whose format has a problem.
    static std::optional<std::pair<WaveFormat, QByteArray>> readPcmFile(const QString& path,
                                                                        qint64 maxBytes = 64 << 20);
    static bool writeFile(const QString& path, const WaveFormat& format, const QByteArray& data);
};

} // namespace korvel

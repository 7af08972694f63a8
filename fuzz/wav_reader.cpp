// Wave files as a user or a script hands them over (the bot's talk file, the capture file of
// the file devices, replaced event sounds): the chunk walk, the format record, the 16-bit PCM
// loader and the event-sound reader. Whatever a header declares, nothing reads or promises
// more than the file holds.

#include "FuzzSupport.h"

#include "audio/WavIo.h"
#include "audio/WaveFile.h"

#include <QBuffer>
#include <vector>

using namespace korvel;
using korvel::fuzz::asBytes;

namespace {

void checkHeader(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<WavInfo> info = WavIo::readHeader(buffer);
    if (!info) return;
    FUZZ_CHECK(info->dataOffset >= 12 && info->dataOffset <= bytes.size());
    FUZZ_CHECK(info->dataBytes >= 0 && info->dataOffset + info->dataBytes <= bytes.size());
    // A header written for the format found reads back as that format.
    WaveFormat expected = info->format;
    if (expected.isPcm()) expected.extra.clear();
    QByteArray written = WavIo::header(info->format, 4) + QByteArray(4, '\0');
    QBuffer again(&written);
    again.open(QIODevice::ReadOnly);
    const std::optional<WavInfo> back = WavIo::readHeader(again);
    FUZZ_CHECK(back && back->dataBytes == 4);
    if (!expected.isPcm() || back->format.extra.isEmpty()) {
        WaveFormat got = back->format;
        if (got.isPcm()) got.extra.clear();
        FUZZ_CHECK(got == expected);
    }
}

void checkFiles(const QByteArray& bytes) {
    const QString path = korvel::fuzz::writeScratchFile(bytes, QStringLiteral("input.wav"));
    if (const auto pcm = WavIo::readPcmFile(path)) {
        FUZZ_CHECK(pcm->second.size() <= bytes.size() && pcm->second.size() % 2 == 0);
        // Only formats whose rate and channels may size a buffer or a resampler come out.
        FUZZ_CHECK(WavIo::pcmFormatProblem(pcm->first).isEmpty());
    }
    WaveFile sound;
    sound.setFileName(path);
    if (!sound.Open()) return;
    std::vector<uint8_t> block(1024);
    qint64 total = 0;
    for (;;) {
        int filled = -1;
        bool more = false;
        sound.LoadBuffer(block.data(), static_cast<int>(block.size()), filled, more);
        FUZZ_CHECK(filled >= 0 && filled <= static_cast<int>(block.size()));
        total += filled;
        FUZZ_CHECK(total <= bytes.size());
        if (!more || filled == 0) break;
    }
    sound.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = asBytes(data, size);
    if (const auto format = WaveFormat::fromBytes(bytes)) {
        FUZZ_CHECK(format->extra.size() <= bytes.size());
        if (format->extra.size() <= 0xFFFF) {
            const auto back = WaveFormat::fromBytes(format->toBytes());
            FUZZ_CHECK(back && *back == *format);
        }
    }
    checkHeader(bytes);
    checkFiles(bytes);
    return 0;
}

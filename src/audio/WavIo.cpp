/*
 * Reads and builds RIFF WAVE headers over Qt I/O. readHeader walks the chunks from the device's
 * start, skipping unknown ones, until a data chunk that follows a readable fmt chunk. readPcmFile
 * uses it, checks the format with pcmFormatProblem and returns the data bytes. writeFile writes
 * header() and then the data into one file.
 */
#include "audio/WavIo.h"

#include <QFile>
#include <QtEndian>

namespace korvel {

std::optional<WavInfo> WavIo::readHeader(QIODevice& file) {
    const QByteArray riff = file.read(12);
    // The 12-byte RIFF head is the tag, a size that is not used, then the WAVE form type.
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") return std::nullopt;
    std::optional<WaveFormat> format;
    // A bounded walk: a file of endless tiny chunks must not keep us here.
    for (int i = 0; i < 64; ++i) {
        const QByteArray head = file.read(8);
        if (head.size() < 8) return std::nullopt;
        const quint32 size = qFromLittleEndian<quint32>(head.constData() + 4);
        const QByteArray id = head.left(4);
        if (id == "fmt ") {
            // A format record larger than 1024 bytes is refused before it is read.
            if (size > 1024) return std::nullopt;
            format = WaveFormat::fromBytes(file.read(size));
            // Skips the pad byte after an odd-sized chunk so the next chunk header is read at an
            // even offset.
            if (size & 1) file.read(1);
            if (!format) return std::nullopt;
        } else if (id == "data") {
            // A data chunk met before any fmt chunk cannot be interpreted.
            if (!format) return std::nullopt;
            WavInfo info;
            info.format = *format;
            info.dataOffset = file.pos();
            // A declared size larger than what the file holds is cut to the bytes after the
            // offset; for example, 1000 declared with 600 left gives 600.
            info.dataBytes = std::min<qint64>(size, file.size() - info.dataOffset);
            if (info.dataBytes < 0) info.dataBytes = 0;
            return info;
        } else {
            // Unknown chunks are skipped by seeking past their size and pad byte; a failed seek
            // ends the walk.
            if (!file.seek(file.pos() + size + (size & 1))) return std::nullopt;
        }
    }
    return std::nullopt;
}

QByteArray WavIo::header(const WaveFormat& format, uint32_t dataBytes, uint32_t sampleFrames) {
    QByteArray fmt = format.toBytes();
    // PCM records are written in their 16-byte form, without the extra-size field.
    if (format.isPcm()) fmt.truncate(16);
    QByteArray out;
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const bool fact = !format.isPcm();
    // Chunks start on even offsets: a record of odd size (an odd extra) is followed by a pad
    // byte that its size does not count, as readers, ours included, expect.
    const quint32 pad = fmt.size() & 1;
    // Counts everything after the size field. Plain PCM gives 4 + 8 + 16 + 8 + dataBytes, so
    // riffSize is 36 + dataBytes under a 44-byte header. A 2-byte extra adds 4 for the record and
    // 12 for the fact chunk.
    const quint32 riffSize = 4 + 8 + static_cast<quint32>(fmt.size()) + pad + (fact ? 12 : 0) + 8 + dataBytes;
    out.append("RIFF");
    u32(riffSize);
    out.append("WAVE");
    out.append("fmt ");
    u32(static_cast<quint32>(fmt.size()));
    out.append(fmt);
    if (pad) out.append('\0');
    if (fact) {
        out.append("fact");
        u32(4);
        u32(sampleFrames);
    }
    out.append("data");
    u32(dataBytes);
    return out;
}

QString WavIo::pcmFormatProblem(const WaveFormat& format) {
    // The checks run in this order and only the first problem found is reported.
    if (!format.isPcm() || format.bitsPerSample != 16)
        return QStringLiteral("a format other than 16-bit PCM");
    if (format.samplesPerSec < kMinSampleRate || format.samplesPerSec > kMaxSampleRate)
        return QStringLiteral("a sample rate of %1 Hz, outside %2 to %3 Hz")
            .arg(format.samplesPerSec)
            .arg(kMinSampleRate)
            .arg(kMaxSampleRate);
    if (format.channels < 1 || format.channels > kMaxChannels)
        return QStringLiteral("%1 channels, outside 1 to %2").arg(format.channels).arg(kMaxChannels);
    return {};
}

std::optional<std::pair<WaveFormat, QByteArray>> WavIo::readPcmFile(const QString& path, qint64 maxBytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const auto info = readHeader(f);
    if (!info || !pcmFormatProblem(info->format).isEmpty()) return std::nullopt;
    if (!f.seek(info->dataOffset)) return std::nullopt;
    // Reads at most maxBytes, which is 64 MiB by default.
    QByteArray data = f.read(std::min(info->dataBytes, maxBytes));
    // Drops a trailing odd byte so only whole 16-bit samples remain.
    data.truncate(data.size() & ~1);
    return std::make_pair(info->format, data);
}

bool WavIo::writeFile(const QString& path, const WaveFormat& format, const QByteArray& data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // sampleFrames stays 0; it only shows up in the fact chunk of non-PCM formats.
    f.write(header(format, static_cast<uint32_t>(data.size())));
    return f.write(data) == data.size();
}

} // namespace korvel

/*
 * Streams the data chunk of a 16-bit PCM wave file to the event-sound output. Open checks the
 * header and positions the file at the data, and LoadBuffer hands out bytes until the chunk's
 * whole-frame length is used up.
 */
#include "audio/WaveFile.h"

#include "audio/WavIo.h"

namespace korvel {

bool WaveFile::Open() {
    Close();
    file_.setFileName(fileName_);
    if (!file_.open(QIODevice::ReadOnly)) return false;
    const auto info = WavIo::readHeader(file_);
    // Only mono or stereo at 1000 to 192000 samples per second is opened.
    if (!info || !info->format.isPcm() || info->format.bitsPerSample != 16 || info->format.channels < 1 ||
        info->format.channels > 2 || info->format.samplesPerSec < 1000 ||
        info->format.samplesPerSec > 192000 || !file_.seek(info->dataOffset)) {
        file_.close();
        return false;
    }
    format_ = info->format;
    // Rounds down to whole frames: the mask is ~1 for mono and ~3 for stereo, so 1001 stereo bytes
    // give 1000.
    remaining_ = info->dataBytes & ~qint64(2 * format_.channels - 1);
    return true;
}

void WaveFile::Close() {
    if (file_.isOpen()) file_.close();
    remaining_ = 0;
}

void WaveFile::LoadBuffer(uint8_t* data, int capacity, int& filled, bool& more) {
    filled = 0;
    more = false;
    if (!file_.isOpen() || capacity <= 0) return;
    const qint64 n = std::min<qint64>(capacity, remaining_);
    const qint64 got = n > 0 ? file_.read(reinterpret_cast<char*>(data), n) : 0;
    filled = static_cast<int>(std::max<qint64>(got, 0));
    remaining_ -= filled;
    // more turns false once the chunk is used up or a read returns nothing.
    more = filled > 0 && remaining_ > 0;
}

} // namespace korvel

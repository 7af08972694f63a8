/*
 * Opens and closes the capture stream for one device kind and forwards each recorded batch to the
 * target stage on the main thread. Setters refuse changes while a stream is open, so new settings
 * take effect at the next Start.
 */
#include "audio/AudioInput.h"

namespace korvel {

AudioInput::AudioInput(const QString& name, DeviceKind kind, AudioSystem& system, QObject* parent)
    : QObject(parent), kind_(kind), system_(system) {
    setObjectName(name);
}

AudioInput::~AudioInput() {
    Close();
}

bool AudioInput::setDevice(int device) {
    if (isOpen()) return false;
    device_ = device;
    return true;
}

bool AudioInput::setNumBuffers(int n) {
    if (isOpen() || n < 1) return false;
    numBuffers_ = n;
    return true;
}

bool AudioInput::setBitsPerSample(int bits) {
    return !isOpen() && bits == 16;
}

bool AudioInput::setSampleRate(int rate) {
    if (isOpen() || rate <= 0) return false;
    rate_ = rate;
    return true;
}

bool AudioInput::setBufferSize(int bytes) {
    if (isOpen()) return false;
    bufferSize_ = bytes;
    return true;
}

bool AudioInput::Start(QString* error) {
    if (isOpen()) return true;
    StreamParams params;
    params.name = objectName();
    params.rate = rate_;
    params.channels = 1;
    params.bufferCount = numBuffers_;
    // Buffers are at least 32 bytes and rounded down to an even count so they hold whole 16-bit
    // samples; a 1023-byte setting becomes 1022 bytes, or 511 samples.
    params.bufferBytes = std::max(bufferSize_, 32) & ~1;
    auto stream = std::make_unique<InputStream>(system_.backend(kind_).makeSource(device_), system_.tuning());
    // The connection is queued, so the ready signal raised on the device thread runs onReady on
    // this object's thread.
    connect(stream.get(), &InputStream::ready, this, &AudioInput::onReady, Qt::QueuedConnection);
    // The stream is kept only once open succeeds; on failure it is destroyed here and isOpen stays
    // false.
    if (!stream->open(params, static_cast<size_t>(params.bufferBytes) / 2, error)) return false;
    stream_ = std::move(stream);
    return true;
}

void AudioInput::Close() {
    if (!stream_) return;
    stream_->close();
    stream_.reset();
}

void AudioInput::onReady() {
    // A ready signal queued before Close can still arrive, and with no stream it is dropped.
    if (!stream_) return;
    stream_->take([this](const int16_t* s, size_t n) {
        // With no target set, the samples are taken and then discarded.
        if (target_) target_->consumePcm(s, n, rate_);
    });
}

} // namespace korvel

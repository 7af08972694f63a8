/*
 * Plays audio pulled from a BufferLoader source through a device-thread stream, decoding encoded
 * formats itself when needed. Open sizes the buffers from the source's delivered format, and Start
 * primes up to numBuffers slots. Each finished slot triggers refill for the next pull, and a Wait
 * answer is retried after RetryMs. Once the source reports no more data, beginDrain asks the
 * stream to finish and onDrained reports Stopped. epoch_ rises on every Start, Stop and Close so
 * that a drain notice from an earlier run is ignored.
 */
#include "audio/AudioOutput.h"

#include <QTimer>

namespace korvel {

AudioOutput::AudioOutput(const QString& name, DeviceKind kind, AudioSystem& system,
                         const CodecManager& codecs, QObject* parent)
    : QObject(parent), kind_(kind), system_(system), codecs_(codecs) {
    setObjectName(name);
    retry_.setSingleShot(true);
    retry_.setTimerType(Qt::PreciseTimer);
    retry_.setInterval(RetryMs);
    // The retry timer only re-runs refill; it is started when a paced source has nothing due yet.
    connect(&retry_, &QTimer::timeout, this, &AudioOutput::refill);
}

AudioOutput::~AudioOutput() {
    if (stream_) stream_->close();
}

bool AudioOutput::setBufferSize(int bytes) {
    if (isOpen()) return false;
    bufferSize_ = bytes;
    return true;
}

bool AudioOutput::setNumBuffers(int n) {
    if (isOpen() || n < 1) return false;
    numBuffers_ = n;
    return true;
}

bool AudioOutput::setDevice(int device) {
    if (isOpen()) return false;
    device_ = device;
    return true;
}

bool AudioOutput::Open(QString* error) {
    if (isOpen()) return true;
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!source_) return fail(QStringLiteral("no source"));
    const WaveFormat format = source_->deliveredFormat();
    StreamParams params;
    params.name = objectName();
    params.bufferCount = numBuffers_;
    params.latencyMs = latencyMs_;
    // A format with no block alignment is treated as having one-byte blocks.
    int block = format.blockAlign > 0 ? format.blockAlign : 1;
    size_t samplesPerBlock = 0;
    if (format.isPcm()) {
        if (format.bitsPerSample != 16 || format.channels < 1 || format.channels > 2)
            return fail(QStringLiteral("unsupported PCM format"));
        params.rate = static_cast<int>(format.samplesPerSec);
        params.channels = format.channels;
        decoder_.reset();
    } else {
        // Only a Wave output decodes, so a DirectSound output fails on any non-PCM format.
        if (kind_ == DeviceKind::DirectSound)
            return fail(QStringLiteral("format not supported by the device"));
        auto codec = codecs_.create(format);
        if (!codec) return fail(QStringLiteral("no codec for the format"));
        samplesPerBlock = static_cast<size_t>(codec->samplesPerBlock());
        decoder_ = std::make_unique<BlockDecoder>(std::move(codec));
        params.rate = 8000;
        params.channels = 1;
    }
    // Cut to whole blocks: 4096 bytes with 65-byte blocks gives 4096/65*65 = 4095. A 32-byte size
    // gives 0, which the next line raises to one 65-byte block.
    effective_ = std::max(bufferSize_, 32) / block * block;
    effective_ = std::max(effective_, block);
    // For encoded formats a slot has room for one block beyond the whole blocks in effective_. For
    // example, 4095 bytes of 65-byte blocks at 160 samples each gives (63+1)*160 = 10240 samples.
    const size_t slotSamples =
        format.isPcm() ? static_cast<size_t>(effective_) / 2
                       : (static_cast<size_t>(effective_) / static_cast<size_t>(block) + 1) * samplesPerBlock;
    params.bufferBytes = static_cast<int>(slotSamples * 2);
    buffer_.assign(static_cast<size_t>(effective_), 0);
    // Reserving here keeps decoded samples from reallocating pcm_ during playback.
    pcm_.reserve(slotSamples + samplesPerBlock);

    auto stream = std::make_unique<OutputStream>(system_.backend(kind_).makeSink(device_), system_.tuning());
    connect(stream.get(), &OutputStream::slotDone, this, &AudioOutput::onSlotDone, Qt::QueuedConnection);
    connect(stream.get(), &OutputStream::drained, this, &AudioOutput::onDrained, Qt::QueuedConnection);
    QString why;
    if (!stream->open(params, slotSamples, &why)) return fail(why);
    stream_ = std::move(stream);
    state_ = State::Stopped;
    inFlight_ = 0;
    return true;
}

AudioOutput::Fill AudioOutput::fillOne() {
    int filled = 0;
    bool more = false;
    // A 0-byte fill with more still true counts as a wait only when setWaitWhenEmpty allowed it.
    // Otherwise it ends the stream, because more_ stays true only when bytes arrived.
    source_->LoadBuffer(buffer_.data(), effective_, filled, more);
    // Clamping keeps a source that reports a negative count or more than the buffer from reading
    // out of range.
    filled = std::clamp(filled, 0, effective_);
    if (filled == 0 && more && waitWhenEmpty_) {
        more_ = true;
        return Fill::Wait;
    }
    more_ = more && filled > 0;
    if (filled == 0) return Fill::Last;
    pcm_.clear();
    const int16_t* samples = nullptr;
    size_t count = 0;
    if (decoder_) {
        // Only completed blocks produce samples, so a fill that completes no block leaves count at
        // 0.
        decoder_->push(buffer_.data(), static_cast<size_t>(filled), pcm_);
        samples = pcm_.data();
        count = pcm_.size();
    } else {
        samples = reinterpret_cast<const int16_t*>(buffer_.data());
        count = static_cast<size_t>(filled) / 2;
    }
    // inFlight_ counts slots that were submitted and not yet reported done.
    if (count > 0 && stream_->submit(samples, count)) {
        ++inFlight_;
        return more_ ? Fill::Submitted : Fill::Last;
    }
    // Nothing means the source has more, but this pull gave no samples or the submit failed.
    return more_ ? Fill::Nothing : Fill::Last;
}

bool AudioOutput::Start(QString* error) {
    if (isPlaying()) return true;
    if (!Open(error)) return false;
    // A new epoch makes a drain notice from a run before this Start be ignored.
    ++epoch_;
    inFlight_ = 0;
    more_ = true;
    bool first = true;
    // A fill can complete no block of an encoded stream; keep the number of pulls bounded.
    // After a Stop the device thread may still be writing one buffer: a pull with no free slot
    // to take it would lose what it pulled.
    for (int pulls = 0; pulls < 4 * numBuffers_ && inFlight_ < numBuffers_ && stream_->freeSlots() > 0;
         ++pulls) {
        int before = inFlight_;
        const Fill f = fillOne();
        // Only a first fill that submitted nothing and ended the stream fails the start and closes
        // the output.
        if (first && f == Fill::Last && inFlight_ == before && !more_) {
            // The first fill gave nothing at all: the start fails and the output is closed.
            if (before == 0) {
                Close();
                if (error) *error = QStringLiteral("nothing to play");
                return false;
            }
        }
        first = false;
        // On Wait the timer retries later; the priming loop ends and Start still succeeds.
        if (f == Fill::Wait) retry_.start();
        if (f == Fill::Last || f == Fill::Wait) break;
    }
    state_ = State::Playing;
    emit Started();
    // If priming already reached the end, draining starts at once. The state check covers a
    // Started handler that stopped or closed the output synchronously.
    if (state_ == State::Playing && !more_) beginDrain();
    return true;
}

void AudioOutput::beginDrain() {
    retry_.stop();
    state_ = State::Draining;
    // The finish request carries the current epoch, which onDrained compares against.
    stream_->finish(epoch_);
}

void AudioOutput::refill() {
    // At most 16 pulls per call. It returns after the first submitted slot, because that slot's
    // completion triggers the next refill.
    for (int pulls = 0; pulls < 16 && more_ && state_ == State::Playing && stream_->freeSlots() > 0;
         ++pulls) {
        const Fill f = fillOne();
        if (f == Fill::Submitted) return;
        if (f == Fill::Wait) {
            retry_.start();
            return;
        }
    }
    if (state_ == State::Playing && !more_)
        beginDrain();
    else if (state_ == State::Playing && inFlight_ == 0)
        QTimer::singleShot(0, this, &AudioOutput::refill); // every pull completed no block yet
}

void AudioOutput::onSlotDone() {
    if (!stream_) return;
    // The count never drops below zero, even when a slot completes after Stop has reset it.
    if (inFlight_ > 0) --inFlight_;
    if (state_ == State::Playing) refill();
}

void AudioOutput::onDrained(quint64 epoch) {
    // Skips stale notices, such as a drain from a run that Stop ended before a new Start.
    if (epoch != epoch_ || state_ != State::Draining) return;
    state_ = State::Stopped;
    emit Stopped();
}

void AudioOutput::Stop() {
    if (!isPlaying()) return;
    ++epoch_;
    retry_.stop();
    // Queued buffers are dropped and Stopped is emitted at once, rather than after a drain.
    stream_->discard();
    inFlight_ = 0;
    // The partial block is dropped so the next start does not join old bytes to new ones.
    if (decoder_) decoder_->reset();
    state_ = State::Stopped;
    emit Stopped();
}

void AudioOutput::Close() {
    if (!isOpen()) return;
    ++epoch_;
    retry_.stop();
    // The stream is closed before being released, and Closed is emitted synchronously.
    stream_->close();
    stream_.reset();
    decoder_.reset();
    state_ = State::Closed;
    emit Closed();
}

} // namespace korvel

/*
 * Feeds the engine's samples to one of two audio outputs, acting as their buffer loader. Engine
 * reports for the latest phrase call maybeStart(), which opens and starts the output chosen by the
 * options once enough is buffered. The output then pulls through LoadBuffer() until the phrase
 * ends, and stopped() closes it again.
 */
#include "input/SpeechPlayer.h"

#include <QLoggingCategory>
#include <cstring>

namespace korvel {

Q_LOGGING_CATEGORY(lcSpeechPlayer, "korvel.speech.player", QtWarningMsg)

SpeechPlayer::SpeechPlayer(SpeechEngine& engine, AudioSystem& system, const CodecManager& codecs,
                           const Options& options, QObject* parent)
    : QObject(parent), engine_(engine), options_(options) {
    waveOut_ =
        std::make_unique<AudioOutput>(QStringLiteral("WaveOutSpeech"), DeviceKind::Wave, system, codecs);
    dsWaveOut_ = std::make_unique<AudioOutput>(QStringLiteral("DSWaveOutSpeech"), DeviceKind::DirectSound,
                                               system, codecs);
    for (AudioOutput* out : {waveOut_.get(), dsWaveOut_.get()}) {
        out->setSource(this);
        connect(out, &AudioOutput::Stopped, this, &SpeechPlayer::stopped);
    }
    connect(&engine_, &SpeechEngine::phraseStarted, this, &SpeechPlayer::phraseStarted);
    connect(&engine_, &SpeechEngine::samplesReady, this, [this](quint64 phrase) {
        if (phrase == phrase_) maybeStart();
    });
    connect(&engine_, &SpeechEngine::phraseFinished, this, [this](quint64 phrase, bool) {
        if (phrase == phrase_) maybeStart();
    });
}

SpeechPlayer::~SpeechPlayer() {
    // The device threads end before the loader they pull from goes away.
    waveOut_->Close();
    dsWaveOut_->Close();
}

WaveFormat SpeechPlayer::deliveredFormat() const {
    return WaveFormat::pcm(SpeechEngine::SampleRate);
}

// cutting_ tells stopped() that this stop comes from a newer phrase, so the output stays open for
// it.
void SpeechPlayer::phraseStarted(quint64 phrase) {
    phrase_ = phrase;
    if (current_ && current_->isPlaying()) {
        cutting_ = true;
        current_->Stop();
        cutting_ = false;
    }
}

void SpeechPlayer::maybeStart() {
    if (playing()) return;
    const size_t ready = engine_.available(phrase_);
    if (ready == 0) return;
    // With 22050 / 20 = 1102 samples per buffer, playback waits for 8816 samples (about 0.4 s)
    // unless the engine is already done with the phrase.
    if (ready < size_t(BufferSamples) * NumBuffers && !engine_.finished(phrase_)) return;
    AudioOutput* out = output(options_.RDirectX ? DeviceKind::DirectSound : DeviceKind::Wave);
    // Switching between Wave and DirectX closes the output that is no longer used.
    if (current_ && current_ != out) current_->Close();
    current_ = out;
    if (!out->isOpen()) {
        // The buffer size is in bytes, two per 16-bit sample.
        out->setBufferSize(BufferSamples * 2);
        out->setNumBuffers(NumBuffers);
        out->setDevice(options_.gPlay);
    }
    if (!out->Start()) {
        // No device to speak on: the phrase is dropped, and the engine need not wait for us.
        out->Close();
        engine_.cancel();
    }
}

void SpeechPlayer::LoadBuffer(uint8_t* data, int capacity, int& filled, bool& more) {
    // capacity is in bytes; a negative capacity gives a room of 0 samples.
    const size_t room = static_cast<size_t>(std::max(capacity, 0)) / 2;
    const size_t n = engine_.take(phrase_, reinterpret_cast<int16_t*>(data), room);
    if (n > 0) {
        filled = static_cast<int>(n * 2);
        more = true;
        return;
    }
    // The end is reported only once the engine is done and its ring holds nothing more of this
    // phrase.
    if (engine_.finished(phrase_) && engine_.available(phrase_) == 0) {
        filled = 0;
        more = false;
        return;
    }
    // The engine fell behind the device: a moment of silence rather than the end.
    qCInfo(lcSpeechPlayer) << "underrun in phrase" << phrase_;
    // Fills the whole buffer with silence so the device keeps running until samples arrive.
    std::memset(data, 0, room * 2);
    filled = static_cast<int>(room * 2);
    more = true;
}

void SpeechPlayer::stopped() {
    if (cutting_) return; // the next phrase follows on the open output
    // Reached at the natural end of a phrase or when it is cut off with nothing after it.
    if (current_) current_->Close();
    emit idle();
}

} // namespace korvel

/*
 * Records each phrase the engine starts into a numbered WAV file. begin() opens the file with a
 * zero-length header, drain() copies samples out of the engine's ring on each report, and end()
 * rewrites the header with the true length and closes the file. Reports for any phrase but the
 * latest are ignored.
 */
#include "input/SpeechFiles.h"

#include "audio/WavIo.h"

#include <QDir>

namespace korvel {

SpeechFiles::SpeechFiles(SpeechEngine& engine, QString dir, QObject* parent)
    : QObject(parent), engine_(engine), dir_(std::move(dir)), buffer_(SpeechEngine::SampleRate / 10) {
    connect(&engine_, &SpeechEngine::phraseStarted, this, &SpeechFiles::begin);
    connect(&engine_, &SpeechEngine::samplesReady, this, &SpeechFiles::drain);
    // Drains first, so the last samples reach the file before its header is finalized.
    connect(&engine_, &SpeechEngine::phraseFinished, this, [this](quint64 phrase, bool) {
        drain(phrase);
        if (phrase == phrase_) end();
    });
}

SpeechFiles::~SpeechFiles() {
    end();
}

void SpeechFiles::begin(quint64 phrase) {
    // Closes the previous phrase's file if it is still open.
    end();
    phrase_ = phrase;
    samples_ = 0;
    file_.setFileName(QDir(dir_).filePath(QStringLiteral("speech-%1.wav").arg(++count_)));
    if (file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file_.write(WavIo::header(WaveFormat::pcm(SpeechEngine::SampleRate), 0));
}

void SpeechFiles::drain(quint64 phrase) {
    if (phrase != phrase_ || !file_.isOpen()) return;
    const qint64 cap = qint64(MaxSeconds) * SpeechEngine::SampleRate;
    while (samples_ < cap) {
        const size_t room = std::min(buffer_.size(), size_t(cap - samples_));
        const size_t n = engine_.take(phrase, buffer_.data(), room);
        if (n == 0) return;
        file_.write(reinterpret_cast<const char*>(buffer_.data()), qint64(n * sizeof(int16_t)));
        samples_ += qint64(n);
    }
    // At the cap (300 s, 6,615,000 samples), cancelling frees the engine from waiting on a full
    // ring, and the closed file makes later drains return at once.
    engine_.cancel();
    end();
}

void SpeechFiles::end() {
    if (!file_.isOpen()) return;
    file_.seek(0);
    file_.write(
        WavIo::header(WaveFormat::pcm(SpeechEngine::SampleRate), static_cast<uint32_t>(samples_ * 2)));
    file_.close();
    emit written(file_.fileName(), samples_);
}

} // namespace korvel

#pragma once
// Plays what the speech engine says on the program's playback device, through outputs of its
// own: WaveOutSpeech (Wave kind) and DSWaveOutSpeech (DirectX kind), the one the Audio page
// chooses, on the playback device chosen there, as the engine's 22050 Hz mono (the backends
// take any rate). A phrase starts playing once a few buffers of it are ready, or all of it is;
// a new phrase throws away what the device still holds of the last one. After the end of a
// phrase the output is closed again, as the event sounds' is.
//
// Main thread only: the output pulls from here, and here pulls from the engine's ring.

#include "audio/AudioOutput.h"
#include "audio/BufferLoader.h"
#include "core/Options.h"
#include "input/SpeechEngine.h"

#include <QObject>
#include <memory>

namespace korvel {

class SpeechPlayer : public QObject, public BufferLoader {
    Q_OBJECT
public:
    static constexpr int BufferSamples = SpeechEngine::SampleRate / 20; // 50 ms
    static constexpr int NumBuffers = 8;

    SpeechPlayer(SpeechEngine& engine, AudioSystem& system, const CodecManager& codecs,
                 const Options& options, QObject* parent = nullptr);
    ~SpeechPlayer() override;

    AudioOutput* output(DeviceKind kind) const {
        return kind == DeviceKind::Wave ? waveOut_.get() : dsWaveOut_.get();
    }
    bool playing() const { return current_ && current_->isPlaying(); }

    WaveFormat deliveredFormat() const override;
    void LoadBuffer(uint8_t* data, int capacity, int& filled, bool& more) override;

signals:
    // The output played a phrase to its end (or was cut off with nothing after) and closed.
    void idle();

private:
    void phraseStarted(quint64 phrase);
    void maybeStart();
    void stopped();

    SpeechEngine& engine_;
    const Options& options_;
    std::unique_ptr<AudioOutput> waveOut_;
    std::unique_ptr<AudioOutput> dsWaveOut_;
    AudioOutput* current_ = nullptr;
    quint64 phrase_ = 0;
    bool cutting_ = false;
};

} // namespace korvel

#pragma once
// Speech output of the client: the text-to-speech component (gTextToSpeech), whether it may
// speak (gSpeechReady), and the three operations the program runs on it.
//
// States: Disabled (no component: "Disable speech features" at start, or creation failed),
// Unavailable (the engine or its data did not load), Ready (active with its voice), Faulted
// (a voice the engine does not know, or the engine failed on a phrase). Every failure only
// clears gSpeechReady; nothing is shown.
//
// The engine works on its own thread, so switching voices and activating complete a moment
// later: gSpeechReady turns true when the engine confirms (settled()), and a text handed over
// before then is not spoken. Main thread only.

#include "core/ClientInterfaces.h"
#include "core/Options.h"
#include "input/SpeechEngine.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

namespace korvel {

// The engine voice behind each mode name the Speech page can ask for.
struct SpeechVoices {
    QHash<QString, QByteArray> byMode;
    // "Mary" a female variant, "Mike" and "Sam" two male ones, all American English.
    static SpeechVoices standard();
};

class Speech : public QObject, public ISpeech {
    Q_OBJECT
public:
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

    // `options` is read at every call; the factory makes the component (null: creation failed).
    explicit Speech(const Options& options, EngineFactory factory = {},
                    SpeechVoices voices = SpeechVoices::standard(), QObject* parent = nullptr);
    ~Speech() override;

    // The mode name of the voice radio buttons, tested in the order Female, Male 1, Male 2;
    // empty when none is chosen.
    static QString ModeName(const Options& options);

    void CreateSpeech();
    void ActivateSpeech();
    void ApplyVoice();
    void Speak(const QString& text) override;

    SpeechEngine* gTextToSpeech() const { return component_.get(); }
    bool gSpeechReady = false;
    // What the engine reported of its load: unknown until it has.
    enum class Load { Pending, Loaded, Failed };
    Load load() const { return load_; }
    bool componentActive() const { return active_; }
    // The engine voice last selected on the component.
    QByteArray selectedVoice() const { return voice_; }
    // No request to the engine is waiting for its answer.
    bool settledNow() const { return awaited_ == 0; }

signals:
    // The engine answered the last request; gSpeechReady holds its outcome.
    void settled();
    // A phrase was handed to the engine.
    void spoken(const QString& text);

private:
    void select();
    void activate();
    void deactivate();

    const Options& options_;
    EngineFactory factory_;
    SpeechVoices voices_;
    std::unique_ptr<SpeechEngine> component_;
    Load load_ = Load::Pending;
    QByteArray voice_;    // the voice selected on the component
    bool active_ = false; // the component's state as the engine last confirmed it
    quint64 awaited_ = 0; // the request whose answer decides gSpeechReady; 0: none
};

} // namespace korvel

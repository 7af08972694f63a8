#include "input/Speech.h"

namespace korvel {

SpeechVoices SpeechVoices::standard() {
    SpeechVoices v;
    v.byMode.insert(QStringLiteral("Mary"), QByteArrayLiteral("en-us+f3"));
    v.byMode.insert(QStringLiteral("Mike"), QByteArrayLiteral("en-us+m3"));
    v.byMode.insert(QStringLiteral("Sam"), QByteArrayLiteral("en-us+m7"));
    return v;
}

Speech::Speech(const Options& options, EngineFactory factory, SpeechVoices voices, QObject* parent)
    : QObject(parent), options_(options), factory_(std::move(factory)), voices_(std::move(voices)) {}

Speech::~Speech() = default;

QString Speech::ModeName(const Options& options) {
    if (options.CFemale) return QStringLiteral("Mary");
    if (options.CMale1) return QStringLiteral("Mike");
    if (options.CMale2) return QStringLiteral("Sam");
    return {};
}

void Speech::CreateSpeech() {
    gSpeechReady = false;
    if (options_.CSpeech) return;
    component_ = factory_ ? factory_() : std::make_unique<SpeechEngine>();
    if (!component_) return;
    SpeechEngine* engine = component_.get();
    connect(engine, &SpeechEngine::loaded, this, [this](bool ok) {
        load_ = ok ? Load::Loaded : Load::Failed;
        if (!ok) {
            active_ = false;
            gSpeechReady = false;
        }
    });
    connect(engine, &SpeechEngine::settled, this, [this](quint64 request, bool active) {
        if (request != awaited_) return; // a later request decides
        awaited_ = 0;
        active_ = active;
        gSpeechReady = active;
        emit settled();
    });
    connect(engine, &SpeechEngine::phraseFinished, this, [this](quint64, bool ok) {
        if (!ok) gSpeechReady = false;
    });
    engine->start();
    deactivate();
    select();
    activate();
}

void Speech::ActivateSpeech() {
    if (!component_ || options_.CSpeech) return;
    // Until the engine has reported its load it counts as available; the answer to the
    // activation settles it either way.
    if (load_ != Load::Failed) {
        if (!active_ || awaited_ != 0)
            activate();
        else
            gSpeechReady = true;
    } else {
        if (active_) deactivate();
        gSpeechReady = false;
    }
}

void Speech::ApplyVoice() {
    if (!component_ || options_.CSpeech || load_ == Load::Failed) return;
    deactivate();
    select();
    activate();
}

void Speech::Speak(const QString& text) {
    if (!gSpeechReady || !component_) return;
    // The engine cuts off whatever it is still saying and drops its queue before it starts.
    component_->speak(text);
    emit spoken(text);
}

void Speech::select() {
    // A mode name the engine has no voice for leaves none selected: activation then fails.
    voice_ = voices_.byMode.value(ModeName(options_));
}

void Speech::activate() {
    awaited_ = component_->request(voice_, true);
}

void Speech::deactivate() {
    active_ = false;
    gSpeechReady = false;
    awaited_ = component_->request(voice_, false);
}

} // namespace korvel

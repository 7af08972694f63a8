#include "input/SpeechEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <cstring>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

namespace korvel {

Q_LOGGING_CATEGORY(lcSpeech, "korvel.speech", QtWarningMsg)

namespace {

// The library keeps one state for the whole process and cannot be shut down safely (its
// terminate call can hang), so it is loaded once and kept; this remembers from where. Engines
// made one after another (tests, benchmarks) take turns on it through the mutex.
struct Library {
    std::mutex mutex;
    bool loaded = false;
    QString path;     // the data path the load was asked for
    QString dataDir;  // where the library found its data
    QByteArray voice; // the voice it is set to
};

Library& library() {
    static Library lib;
    return lib;
}

// The phrase the library is synthesising on this thread, for its callback.
struct Current {
    SpeechEngine* engine = nullptr;
    quint64 phrase = 0;
};
thread_local Current current;

bool hasData(const QString& dir) {
    const QDir d(dir);
    for (const char* file : {"phontab", "phonindex", "phondata", "intonations"}) {
        if (!QFileInfo(d.filePath(QLatin1String(file))).isFile()) return false;
    }
    return true;
}

} // namespace

SpeechEngine::SpeechEngine(Config config, QObject* parent) : QObject(parent), config_(std::move(config)) {
    ring_.assign(RingSamples, 0);
}

void SpeechEngine::start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

SpeechEngine::~SpeechEngine() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    space_.notify_all();
    if (thread_.joinable()) thread_.join();
}

QByteArray SpeechEngine::spokenText(const QString& text) {
    QString clean = text;
    for (QChar& c : clean) {
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    }
    return clean.toUtf8();
}

quint64 SpeechEngine::request(const QByteArray& voice, bool active) {
    quint64 seq = 0;
    {
        std::lock_guard lock(mutex_);
        seq = ++requestSeq_;
        wantVoice_ = voice;
        wantActive_ = active;
        ++phrase_;
        textPending_ = false;
        text_.clear();
    }
    wake_.notify_all();
    space_.notify_all();
    return seq;
}

quint64 SpeechEngine::speak(const QString& text) {
    const QByteArray bytes = spokenText(text);
    quint64 phrase = 0;
    {
        std::lock_guard lock(mutex_);
        phrase = ++phrase_;
        text_ = bytes;
        textPending_ = true;
    }
    wake_.notify_all();
    space_.notify_all();
    emit phraseStarted(phrase);
    return phrase;
}

void SpeechEngine::cancel() {
    {
        std::lock_guard lock(mutex_);
        ++phrase_;
        textPending_ = false;
        text_.clear();
    }
    space_.notify_all();
}

size_t SpeechEngine::take(quint64 phrase, int16_t* out, size_t max) {
    size_t n = 0;
    {
        std::lock_guard lock(mutex_);
        // What is left of a phrase that was cut off is never played.
        if (ringPhrase_ != phrase || phrase != phrase_) {
            count_ = 0;
            notified_ = false;
        } else {
            n = std::min(max, count_);
            const size_t first = std::min(n, ring_.size() - head_);
            std::memcpy(out, ring_.data() + head_, first * sizeof(int16_t));
            std::memcpy(out + first, ring_.data(), (n - first) * sizeof(int16_t));
            head_ = (head_ + n) % ring_.size();
            count_ -= n;
            notified_ = false;
        }
    }
    if (n > 0) space_.notify_all();
    return n;
}

size_t SpeechEngine::available(quint64 phrase) {
    std::lock_guard lock(mutex_);
    notified_ = false;
    return ringPhrase_ == phrase && phrase == phrase_ ? count_ : 0;
}

bool SpeechEngine::finished(quint64 phrase) const {
    std::lock_guard lock(mutex_);
    return phrase != phrase_ || phraseDone_ >= phrase;
}

void SpeechEngine::run() {
    const bool ok = load();
    emit loaded(ok);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || requestDone_ != requestSeq_ || textPending_; });
        if (stop_) return;
        if (requestDone_ != requestSeq_) {
            const quint64 seq = requestSeq_;
            const QByteArray voice = wantVoice_;
            const bool want = wantActive_;
            requestDone_ = seq;
            lock.unlock();
            active_ = ok && want && applyVoice(voice);
            emit settled(seq, active_);
            lock.lock();
            continue;
        }
        const quint64 phrase = phrase_;
        const QByteArray text = std::move(text_);
        text_.clear();
        textPending_ = false;
        lock.unlock();
        // A text that arrives while the engine is off is dropped, as the main thread only hands
        // one over while it believes the engine on.
        const bool good = !active_ || text.trimmed().isEmpty() || synthesize(phrase, text);
        lock.lock();
        phraseDone_ = std::max(phraseDone_, phrase);
        lock.unlock();
        emit phraseFinished(phrase, good);
        lock.lock();
    }
}

bool SpeechEngine::load() {
    Library& lib = library();
    std::lock_guard guard(lib.mutex);
    if (lib.loaded && lib.path == config_.dataPath) {
        dataDir_ = lib.dataDir;
        return true;
    }
    // A folder without the phoneme data is not handed to the library, which would fall back to
    // other folders or give up noisily.
    if (!config_.dataPath.isEmpty() && !hasData(config_.dataPath)) {
        qCInfo(lcSpeech) << "no speech data in" << config_.dataPath;
        return false;
    }
    const QByteArray path = QFile::encodeName(config_.dataPath);
    espeak_ng_InitializePath(config_.dataPath.isEmpty() ? nullptr : path.constData());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    if (context) espeak_ng_ClearErrorContext(&context);
    if (status == ENS_OK) status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 20, nullptr);
    if (status != ENS_OK || espeak_ng_GetSampleRate() != SampleRate) {
        qCInfo(lcSpeech) << "the speech engine did not load:" << Qt::hex << status;
        lib.loaded = false;
        return false;
    }
    // Called for every block the library makes, on this thread; returning 1 cuts the phrase off.
    espeak_SetSynthCallback([](short* samples, int count, espeak_EVENT*) -> int {
        if (!current.engine) return 1;
        if (!samples || count <= 0) return 0;
        return current.engine->deliver(current.phrase, samples, static_cast<size_t>(count)) ? 0 : 1;
    });
    const char* dataDir = nullptr;
    espeak_Info(&dataDir);
    lib.loaded = true;
    lib.voice.clear();
    lib.path = config_.dataPath;
    lib.dataDir = dataDir ? QFile::decodeName(dataDir) : QString();
    dataDir_ = lib.dataDir;
    return true;
}

bool SpeechEngine::applyVoice(const QByteArray& voice) {
    if (voice.isEmpty()) return false;
    if (voice == voice_) return true;
    voice_.clear();
    // The library quietly ignores a variant it has no file for; a voice it cannot give us as
    // named counts as unknown.
    const qsizetype plus = voice.indexOf('+');
    if (plus >= 0 && !dataDir_.isEmpty()) {
        const QString variant = QString::fromUtf8(voice.mid(plus + 1));
        if (variant.isEmpty() || variant.contains(QLatin1Char('/')) ||
            !QFileInfo(QDir(dataDir_).filePath(QStringLiteral("voices/!v/") + variant)).isFile())
            return false;
    }
    Library& lib = library();
    std::lock_guard guard(lib.mutex);
    if (espeak_ng_SetVoiceByName(voice.constData()) != ENS_OK) {
        lib.voice.clear();
        return false;
    }
    lib.voice = voice;
    voice_ = voice;
    return true;
}

bool SpeechEngine::synthesize(quint64 phrase, const QByteArray& text) {
    Library& lib = library();
    std::lock_guard guard(lib.mutex);
    // Engines made one after another share the library: the voice may be another's now.
    if (lib.voice != voice_) {
        if (espeak_ng_SetVoiceByName(voice_.constData()) != ENS_OK) return false;
        lib.voice = voice_;
    }
    current = {this, phrase};
    const espeak_ng_STATUS status =
        espeak_ng_Synthesize(text.constData(), static_cast<size_t>(text.size()) + 1, 0, POS_CHARACTER, 0,
                             espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
    current = {};
    if (status != ENS_OK && status != ENS_SPEECH_STOPPED) {
        qCInfo(lcSpeech) << "synthesis failed:" << Qt::hex << status;
        return false;
    }
    return true;
}

bool SpeechEngine::deliver(quint64 phrase, const int16_t* samples, size_t count) {
    std::unique_lock lock(mutex_);
    while (count > 0) {
        if (stop_ || phrase_ != phrase) return false;
        if (ringPhrase_ != phrase) {
            ringPhrase_ = phrase;
            head_ = 0;
            count_ = 0;
            notified_ = false;
        }
        const size_t room = ring_.size() - count_;
        if (room == 0) {
            space_.wait(lock);
            continue;
        }
        const size_t n = std::min(room, count);
        const size_t tail = (head_ + count_) % ring_.size();
        const size_t first = std::min(n, ring_.size() - tail);
        std::memcpy(ring_.data() + tail, samples, first * sizeof(int16_t));
        std::memcpy(ring_.data(), samples + first, (n - first) * sizeof(int16_t));
        count_ += n;
        samples += n;
        count -= n;
        if (!notified_) {
            notified_ = true;
            lock.unlock();
            emit samplesReady(phrase);
            lock.lock();
        }
    }
    return !stop_ && phrase_ == phrase;
}

} // namespace korvel

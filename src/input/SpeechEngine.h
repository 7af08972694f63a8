#pragma once
// The text-to-speech engine: libespeak-ng on a synthesis thread of its own, 22050 Hz mono 16-bit.
//
// Threads. Every public function runs on the main thread and returns at once: it only leaves a
// request in a one-entry mailbox (a newer request replaces an older one) and wakes the thread.
// The synthesis thread alone calls the library, whose state is the process's and not safe to
// share. It hands samples over through a bounded ring that the main thread drains with take();
// while the ring is full it waits, so a long text never runs far ahead of whoever listens. Its
// reports (loaded, settled, samplesReady, phraseFinished) reach the main thread as queued
// signals.
//
// Cutting off: every phrase and every request carries a number; a newer one makes the thread
// abandon the phrase it is on at its next block, and samples of an older phrase are dropped.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace korvel {

class SpeechEngine : public QObject {
    Q_OBJECT
public:
    static constexpr int SampleRate = 22050;
    // Two seconds of speech may wait in the ring for the listener.
    static constexpr size_t RingSamples = 2 * SampleRate;

    struct Config {
        // The folder holding phontab and the voices; empty: the library's own (ESPEAK_DATA_PATH).
        QString dataPath;
    };

    explicit SpeechEngine(Config config = {}, QObject* parent = nullptr);
    ~SpeechEngine() override;

    // Starts the thread, which loads the engine and its data; connect to loaded() first.
    void start();

    // Asks for a voice ("language+variant", as espeak-ng names them; empty: none) and whether
    // the engine is to speak at all. Any phrase under way is cut off. settled() answers.
    quint64 request(const QByteArray& voice, bool active);
    // Cuts off what is being spoken and starts on text; returns the phrase's number.
    // phraseStarted() is emitted before this returns.
    quint64 speak(const QString& text);
    // Cuts off what is being spoken.
    void cancel();

    // Moves up to max samples of phrase into out; samples of any other phrase, or of a phrase
    // that was cut off, are dropped.
    size_t take(quint64 phrase, int16_t* out, size_t max);
    // Samples of phrase waiting in the ring.
    size_t available(quint64 phrase);
    // Whether the thread is done with phrase (finished, failed or cut off).
    bool finished(quint64 phrase) const;

    // What the engine would read a text as: control characters become spaces, the rest UTF-8.
    static QByteArray spokenText(const QString& text);

signals:
    // The engine and its data loaded, or not; once, soon after construction.
    void loaded(bool ok);
    // The request of that number is in effect; active is false when it could not be (no engine,
    // a voice the engine does not know) or was not asked for.
    void settled(quint64 request, bool active);
    void phraseStarted(quint64 phrase);
    // New samples of phrase are in the ring. One report waits at a time: the next comes after
    // the main thread has looked (take() or available()).
    void samplesReady(quint64 phrase);
    // The thread is done with phrase; ok is false when the engine failed on it.
    void phraseFinished(quint64 phrase, bool ok);

private:
    void run();
    bool load();
    bool applyVoice(const QByteArray& voice);
    bool synthesize(quint64 phrase, const QByteArray& text);
    // Takes a block the library made; false cuts the phrase off.
    bool deliver(quint64 phrase, const int16_t* samples, size_t count);

    Config config_;
    QString dataDir_; // where the loaded data lives, for checking voice variants

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the thread: a request, a phrase or the end
    std::condition_variable space_; // the thread: room in the ring
    bool stop_ = false;
    // Mailbox, guarded by mutex_.
    quint64 requestSeq_ = 0;
    quint64 requestDone_ = 0;
    QByteArray wantVoice_;
    bool wantActive_ = false;
    quint64 phrase_ = 0;     // the newest phrase; older ones are cut off
    quint64 phraseDone_ = 0; // the newest phrase the thread is done with
    QByteArray text_;
    bool textPending_ = false;
    // Ring, guarded by mutex_.
    std::vector<int16_t> ring_;
    size_t head_ = 0;
    size_t count_ = 0;
    quint64 ringPhrase_ = 0;
    bool notified_ = false;

    // The synthesis thread's own.
    bool active_ = false;
    QByteArray voice_;

    std::thread thread_;
};

} // namespace korvel

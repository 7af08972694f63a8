#pragma once
// Writes every phrase the speech engine says into a file of its own, DIR/speech-N.wav (N from
// 1, 22050 Hz mono 16-bit), as fast as the engine makes it: how korvel-bot lets scripts hear
// what a program would say. A phrase cut off by the next one keeps what was made of it; one
// longer than MaxSeconds is cut off there, so a huge text cannot fill the disk. Main thread.

#include "input/SpeechEngine.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <vector>

namespace korvel {

class SpeechFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxSeconds = 300;

    SpeechFiles(SpeechEngine& engine, QString dir, QObject* parent = nullptr);
    ~SpeechFiles() override;

signals:
    // A phrase's file is complete.
    void written(const QString& path, qint64 samples);

private:
    void begin(quint64 phrase);
    void drain(quint64 phrase);
    void end();

    SpeechEngine& engine_;
    QString dir_;
    int count_ = 0;
    quint64 phrase_ = 0;
    QFile file_;
    qint64 samples_ = 0;
    std::vector<int16_t> buffer_;
};

} // namespace korvel

#pragma once
// Helpers shared by the fuzz targets: a cursor that carves typed values out of the input, a
// check that fails loudly (an abort is what the fuzzer reports as a finding), and the one Qt
// application object some targets need.

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace korvel::fuzz {

#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);                    \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

// Qt's warnings about the garbage it is fed (a seek past the end, a bad key) are expected here
// by the thousand; written out they would cost more than the input itself. Fatal ones still end
// the run.
inline void dropQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::abort();
    }
}
inline const bool kQtQuiet = (qInstallMessageHandler(dropQtMessages), true);

// Reads from the front of the input; once it runs dry every read gives 0 / empty.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    size_t left() const { return size_ - pos_; }
    bool empty() const { return pos_ >= size_; }

    uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
    bool flag() { return byte() & 1; }
    uint16_t u16() { return static_cast<uint16_t>(byte() | byte() << 8); }
    int32_t i32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    QByteArray bytes(size_t n) {
        n = n < left() ? n : left();
        QByteArray out(reinterpret_cast<const char*>(data_ + pos_), static_cast<qsizetype>(n));
        pos_ += n;
        return out;
    }
    QByteArray rest() { return bytes(left()); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

inline QByteArray asBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Sockets, timers and settings want an application object; one for the whole run.
inline void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "korvel-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

} // namespace korvel::fuzz

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace korvel::fuzz {

// A file holding exactly `bytes`, for readers that take a path; one per name and target
// process, rewritten for every input and gone when the process ends. Each write gets a time of
// its own, so a reader that caches files by name and time (the settings layer does) always sees
// the new content.
inline QString writeScratchFile(const QByteArray& bytes, const QString& name) {
    // In memory where the system offers it: the settings layer syncs every file it writes.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/korvel-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/korvel-fuzz-XXXXXX"));
    static qint64 stamp = 1000000000;
    FUZZ_CHECK(dir.isValid());
    const QString path = dir.filePath(name);
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
    FUZZ_CHECK(f.setFileTime(QDateTime::fromSecsSinceEpoch(++stamp), QFileDevice::FileModificationTime));
    return path;
}

} // namespace korvel::fuzz

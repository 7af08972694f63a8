#pragma once
// The payload archive KorvelSetup installs from: one logical stream (a header naming every file
// with its size and SHA-256, then the files' bytes in that order) cut into numbered volumes
// "payload.1", "payload.2", … Each volume starts with a small header of its own, so a volume
// from another payload or out of order is recognised instead of being read as data.
//
// Everything read from a volume is untrusted: every count, length and size is bounded before
// anything is allocated for it.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace korvel::setup {

inline constexpr int kMaxEntries = 64;
inline constexpr int kMaxNameBytes = 255;
inline constexpr qint64 kMaxEntrySize = qint64(1) << 32;
inline constexpr int kVolumeHeaderSize = 8 + 4 + 4 + 4 + 16 + 8;

struct PayloadEntry {
    QString name; // relative path below the destination, '/' separated
    bool executable = false;
    qint64 size = 0;
    QByteArray sha256; // 32 bytes
};

// A name is safe when it stays below the destination wherever it is joined: relative, no empty,
// "." or ".." component, no backslash or control character, at most four levels.
bool IsSafeEntryName(const QString& name);

QString VolumeFileName(int number);

struct PayloadSource {
    QString name;
    QString path;
    bool executable = false;
};

// Writes the payload for `sources` into `dir`; volumeSize 0 keeps it in one volume. Returns the
// number of volumes written, or an error text.
struct WriteResult {
    int volumes = 0;
    QString error;
};
WriteResult WritePayload(const QString& dir, const QList<PayloadSource>& sources, qint64 volumeSize = 0);

// Reads the logical stream across volumes. When a volume ends and the next one is not in the
// folder the previous one came from, read() reports NeedVolume; the caller finds the folder
// (the disk-change prompt) and calls useFolder().
class VolumeStream {
public:
    enum class Status { Ok, NeedVolume, End, Bad };

    explicit VolumeStream(QString firstFolder);
    // Up to `max` bytes into `out`; Ok with at least one byte, or another status and nothing.
    Status read(char* out, qint64 max, qint64* got);
    int neededVolume() const { return next_; }
    void useFolder(const QString& folder) { folder_ = folder; }
    QString error() const { return error_; }

private:
    bool openNext(); // false: not there (or not the right volume); error_ set when damaged

    QString folder_;
    QFile file_;
    int next_ = 1;
    int count_ = 0;
    QByteArray setId_;
    qint64 left_ = 0;
    bool open_ = false;
    bool damaged_ = false;
    QString error_;
};

// Parses the stream header once enough bytes have arrived.
struct HeaderParse {
    enum class Status { NeedMore, Ok, Bad } status = Status::NeedMore;
    QList<PayloadEntry> entries;
    int headerBytes = 0;
};
HeaderParse ParseHeader(const QByteArray& bytes);

} // namespace korvel::setup

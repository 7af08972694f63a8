/*
 * Builds and reads the volume format, with every integer big-endian. WritePayload assembles the
 * stream header of names, flags, sizes and SHA-256 sums. It then cuts header plus file contents
 * into volumes, each prefixed by a 44-byte volume header carrying number, count, a random set id
 * and its data length. VolumeStream walks the volumes in order, checking each header against the
 * first so a wrong disk is told apart from a damaged one. ParseHeader turns the start of the
 * stream back into entries, accepting only bounded counts and sizes and safe names that do not
 * overlap.
 */
#include "Payload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QUuid>
#include <QtEndian>

namespace korvel::setup {

namespace {
constexpr char kVolumeMagic[8] = {'K', 'V', 'P', 'A', 'Y', 'V', 'O', 'L'};
constexpr char kStreamMagic[8] = {'K', 'V', 'P', 'A', 'Y', 'L', 'D', '1'};
constexpr quint32 kFormat = 1;
constexpr int kMaxVolumes = 999;
// Source files are copied 64 KiB at a time.
constexpr qint64 kChunk = 64 * 1024;

template <class T> void put(QByteArray& out, T v) {
    char b[sizeof(T)];
    qToBigEndian(v, b);
    out.append(b, sizeof(T));
}

template <class T> T get(const char* p) {
    return qFromBigEndian<T>(p);
}

// Returns an empty hash when the file cannot be opened or read, which callers treat as failure;
// size is set only on success.
QByteArray sha256Of(const QString& path, qint64* size) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    *size = f.size();
    return h.result();
}
} // namespace

bool IsSafeEntryName(const QString& name) {
    if (name.isEmpty() || name.toUtf8().size() > kMaxNameBytes) return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    // For example, "bin/Korvel" has two parts, while a leading or doubled '/' yields an empty part
    // and is refused below.
    if (parts.size() > 4) return false;
    for (const QString& p : parts) {
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..")) return false;
        for (QChar c : p)
            if (c.unicode() < 0x20 || c == QLatin1Char('\\') || c.unicode() == 0x7f) return false;
    }
    return true;
}

QString VolumeFileName(int number) {
    return QStringLiteral("payload.%1").arg(number);
}

WriteResult WritePayload(const QString& dir, const QList<PayloadSource>& sources, qint64 volumeSize) {
    if (sources.isEmpty() || sources.size() > kMaxEntries)
        return {0, QStringLiteral("between 1 and 64 files")};
    QByteArray stream(kStreamMagic, 8);
    put<quint32>(stream, quint32(sources.size()));
    qint64 dataBytes = 0;
    for (const PayloadSource& s : sources) {
        if (!IsSafeEntryName(s.name)) return {0, QStringLiteral("unsafe name %1").arg(s.name)};
        qint64 size = 0;
        const QByteArray sum = sha256Of(s.path, &size);
        if (sum.isEmpty()) return {0, QStringLiteral("cannot read %1").arg(s.path)};
        if (size > kMaxEntrySize) return {0, QStringLiteral("too large: %1").arg(s.path)};
        const QByteArray name = s.name.toUtf8();
        // Each entry record is a 2-byte name length, the name, 1 flag byte, an 8-byte size and a
        // 32-byte hash: 49 bytes for a six-byte name.
        put<quint16>(stream, quint16(name.size()));
        stream += name;
        put<quint8>(stream, s.executable ? 1 : 0);
        put<qint64>(stream, size);
        stream += sum;
        dataBytes += size;
    }
    const qint64 total = stream.size() + dataBytes;
    const qint64 perVolume = volumeSize > 0 ? volumeSize : total;
    // Rounds up: 1000 stream bytes at 300 per volume give 4 volumes, the last holding 100.
    const qint64 count = (total + perVolume - 1) / perVolume;
    if (count > kMaxVolumes) return {0, QStringLiteral("more than %1 volumes").arg(kMaxVolumes)};
    // A fresh random id ties this run's volumes together, so the reader turns away a volume from
    // another payload.
    const QByteArray setId = QUuid::createUuid().toRfc4122();

    QDir().mkpath(dir);
    // The stream is the header followed by each file in turn; volumes cut it at fixed offsets.
    int src = -1;
    QFile in;
    qint64 headerPos = 0;
    for (int v = 1; v <= count; ++v) {
        const qint64 bytes = qMin(perVolume, total - (v - 1) * perVolume);
        QFile out(QDir(dir).filePath(VolumeFileName(v)));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {0, out.errorString()};
        QByteArray vh(kVolumeMagic, 8);
        put<quint32>(vh, kFormat);
        put<quint32>(vh, quint32(v));
        put<quint32>(vh, quint32(count));
        vh += setId;
        put<qint64>(vh, bytes);
        out.write(vh);
        qint64 left = bytes;
        // The stream header goes first and may itself span volumes; the file contents continue
        // where it ends.
        if (headerPos < stream.size()) {
            const qint64 n = qMin(left, stream.size() - headerPos);
            out.write(stream.constData() + headerPos, n);
            headerPos += n;
            left -= n;
        }
        while (left > 0) {
            // Moving to the next source happens inside this loop, so a file's bytes can run across
            // a volume boundary.
            if (!in.isOpen() || in.atEnd()) {
                in.close();
                in.setFileName(sources.at(++src).path);
                if (!in.open(QIODevice::ReadOnly)) return {0, in.errorString()};
                continue;
            }
            const QByteArray chunk = in.read(qMin(left, kChunk));
            // An empty read means the source is now shorter than the size hashed earlier.
            if (chunk.isEmpty()) return {0, QStringLiteral("%1 changed while written").arg(in.fileName())};
            out.write(chunk);
            left -= chunk.size();
        }
        if (!out.flush() || out.error() != QFileDevice::NoError) return {0, out.errorString()};
    }
    // Volumes of an earlier, longer payload would be taken for the rest of this one.
    for (qint64 v = count + 1; QFile::exists(QDir(dir).filePath(VolumeFileName(int(v)))); ++v)
        QFile::remove(QDir(dir).filePath(VolumeFileName(int(v))));
    return {int(count), {}};
}

VolumeStream::VolumeStream(QString firstFolder) : folder_(std::move(firstFolder)) {}

bool VolumeStream::openNext() {
    file_.close();
    // Cleared on every attempt, so only a damaged volume, not a missing one, turns into Bad.
    damaged_ = false;
    file_.setFileName(QDir(folder_).filePath(VolumeFileName(next_)));
    // A missing file leaves error_ as it was and is reported by read() as NeedVolume.
    if (!file_.open(QIODevice::ReadOnly)) return false;
    const QByteArray h = file_.read(kVolumeHeaderSize);
    if (h.size() != kVolumeHeaderSize || !h.startsWith(QByteArray(kVolumeMagic, 8)) ||
        get<quint32>(h.constData() + 8) != kFormat) {
        error_ = QStringLiteral("%1 is not a volume of this setup").arg(file_.fileName());
        file_.close();
        return false;
    }
    // Header fields sit at fixed offsets: format at 8, number at 12, count at 16, set id at 20 to
    // 35, data length at 36.
    const quint32 number = get<quint32>(h.constData() + 12);
    const quint32 count = get<quint32>(h.constData() + 16);
    const QByteArray setId = h.mid(20, 16);
    const qint64 bytes = get<qint64>(h.constData() + 36);
    // A volume of another payload, or another number, is the wrong disk: ask again.
    if (number != quint32(next_) || (next_ > 1 && (setId != setId_ || count != quint32(count_))) ||
        count == 0 || count > quint32(kMaxVolumes)) {
        error_ = QStringLiteral("%1 does not belong here").arg(file_.fileName());
        file_.close();
        return false;
    }
    // The right volume, but not all of it: asking for it again would not help.
    if (bytes < 0 || bytes != file_.size() - kVolumeHeaderSize) {
        error_ = QStringLiteral("%1 is damaged").arg(file_.fileName());
        damaged_ = true;
        file_.close();
        return false;
    }
    // The first volume's id and count become the reference that every later volume must match.
    setId_ = setId;
    count_ = int(count);
    left_ = bytes;
    open_ = true;
    error_.clear();
    return true;
}

VolumeStream::Status VolumeStream::read(char* out, qint64 max, qint64* got) {
    *got = 0;
    // Moves on only when the open volume is used up. A failed open leaves next_ unchanged, so
    // after useFolder() the next read retries the same number.
    while (!open_ || left_ == 0) {
        // The last volume being used up means the stream has ended.
        if (open_ && next_ >= count_) return Status::End;
        if (open_) {
            ++next_;
            open_ = false;
        }
        if (!openNext()) return damaged_ ? Status::Bad : Status::NeedVolume;
    }
    const qint64 n = file_.read(out, qMin(max, left_));
    // A volume shorter than its header claimed, or a read error, is reported as Bad rather than
    // NeedVolume.
    if (n <= 0) {
        error_ = QStringLiteral("%1: %2").arg(file_.fileName(), file_.errorString());
        return Status::Bad;
    }
    left_ -= n;
    *got = n;
    return Status::Ok;
}

// Returns NeedMore whenever the bytes stop inside a record, so the caller appends more and parses
// again from the start.
HeaderParse ParseHeader(const QByteArray& b) {
    HeaderParse r;
    const auto bad = [&r] {
        r.status = HeaderParse::Status::Bad;
        r.entries.clear();
        return r;
    };
    if (b.size() < 12) return r;
    if (!b.startsWith(QByteArray(kStreamMagic, 8))) return bad();
    const quint32 count = get<quint32>(b.constData() + 8);
    if (count == 0 || count > quint32(kMaxEntries)) return bad();
    qint64 pos = 12;
    for (quint32 i = 0; i < count; ++i) {
        if (b.size() < pos + 2) return r;
        const int len = get<quint16>(b.constData() + pos);
        if (len == 0 || len > kMaxNameBytes) return bad();
        // The whole record must be there before any of it is read: 2+6+1+8+32 = 49 bytes for a
        // six-letter name.
        if (b.size() < pos + 2 + len + 1 + 8 + 32) return r;
        PayloadEntry e;
        const QByteArray raw = b.mid(pos + 2, len);
        e.name = QString::fromUtf8(raw);
        // The round trip refuses names whose bytes are not valid UTF-8.
        if (e.name.toUtf8() != raw || !IsSafeEntryName(e.name)) return bad();
        pos += 2 + len;
        const quint8 flags = quint8(b.at(pos));
        if (flags > 1) return bad();
        e.executable = flags == 1;
        e.size = get<qint64>(b.constData() + pos + 1);
        if (e.size < 0 || e.size > kMaxEntrySize) return bad();
        e.sha256 = b.mid(pos + 9, 32);
        pos += 41;
        // Rejects duplicates, and any name that would have to be both a file and a folder, such as
        // "lib" next to "lib/a.so".
        for (const PayloadEntry& o : r.entries)
            if (o.name == e.name || o.name.startsWith(e.name + QLatin1Char('/')) ||
                e.name.startsWith(o.name + QLatin1Char('/')))
                return bad();
        r.entries.append(e);
    }
    r.status = HeaderParse::Status::Ok;
    // Bytes past this offset already belong to the first file's data.
    r.headerBytes = int(pos);
    return r;
}

} // namespace korvel::setup

/*
 * Turns an installation record into JSON and reads it back, checking size, format number, field
 * types and item counts; any mismatch yields no manifest at all. mergeEarlier joins a
 * reinstallation's record with the earlier one and trims the result to the same item limit the
 * reader applies.
 */
#include "Manifest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvel::setup {

namespace {
const QLatin1String kFormat("format"), kDestination("destination"), kFolder("programFolder"), kFiles("files"),
    kDirs("dirs"), kPath("path"), kSha("sha256");
}

QString ManifestPath(const QString& destination) {
    return destination + QStringLiteral("/Uninstall/uninstall.manifest");
}

QByteArray Manifest::toJson() const {
    QJsonArray files;
    for (const ManifestFile& f : this->files)
        files.append(QJsonObject{{kPath, f.path}, {kSha, QString::fromLatin1(f.sha256.toHex())}});
    QJsonObject o{{kFormat, 1},
                  {kDestination, destination},
                  {kFolder, programFolder},
                  {kFiles, files},
                  {kDirs, QJsonArray::fromStringList(dirs)}};
    return QJsonDocument(o).toJson();
}

std::optional<Manifest> Manifest::fromJson(const QByteArray& bytes) {
    if (bytes.size() > kMaxManifestBytes) return std::nullopt;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    // Only format 1 is accepted; a missing or non-numeric format reads as 0 and is refused as
    // well.
    if (o.value(kFormat).toInt() != 1 || !o.value(kDestination).isString()) return std::nullopt;
    Manifest m;
    m.destination = o.value(kDestination).toString();
    m.programFolder = o.value(kFolder).toString();
    const QJsonArray files = o.value(kFiles).toArray();
    const QJsonArray dirs = o.value(kDirs).toArray();
    // The lists are counted before any item is copied, so an oversized list is turned down
    // straight away.
    if (files.size() + dirs.size() > kMaxManifestItems) return std::nullopt;
    for (const QJsonValue& v : files) {
        const QJsonObject f = v.toObject();
        const QByteArray sha = QByteArray::fromHex(f.value(kSha).toString().toLatin1());
        // One bad entry refuses the whole manifest instead of dropping just that entry.
        if (!f.value(kPath).isString() || sha.size() != 32) return std::nullopt;
        m.files.append({f.value(kPath).toString(), sha});
    }
    for (const QJsonValue& v : dirs) {
        if (!v.isString()) return std::nullopt;
        m.dirs << v.toString();
    }
    return m;
}

std::optional<Manifest> Manifest::read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxManifestBytes) return std::nullopt;
    // Reading one byte past the limit lets fromJson refuse a file that grew after the size check.
    return fromJson(f.read(kMaxManifestBytes + 1));
}

void Manifest::mergeEarlier(const Manifest& earlier) {
    QList<ManifestFile> kept;
    // Earlier files a, b merged with new files b, c give a, b, c, with b carrying its new hash;
    // earlier entries stay in front.
    for (const ManifestFile& old : earlier.files) {
        bool replaced = false;
        for (const ManifestFile& f : files)
            replaced = replaced || f.path == old.path;
        if (!replaced) kept.append(old);
    }
    files = kept + files;
    // Folders keep the earlier creation order, with new ones appended after them.
    QStringList allDirs = earlier.dirs;
    for (const QString& d : dirs)
        if (!allDirs.contains(d)) allDirs << d;
    dirs = allDirs;
    // Bounded like anything read back: a long chain of reinstallations must not grow past it.
    while (files.size() + dirs.size() > kMaxManifestItems && !files.isEmpty())
        files.removeFirst();
}

} // namespace korvel::setup

#pragma once
// The record of one installation, kept beside the uninstaller: the destination, every file the
// setup wrote with its SHA-256, and every folder it had to create. The uninstaller reads it as
// untrusted input.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace korvel::setup {

inline constexpr qint64 kMaxManifestBytes = 1 << 20;
inline constexpr int kMaxManifestItems = 1000;

struct ManifestFile {
    QString path;
    QByteArray sha256;
};

struct Manifest {
    QString destination;
    QString programFolder;
    QList<ManifestFile> files;
    QStringList dirs; // in the order they were made; removed the other way round

    QByteArray toJson() const;
    static std::optional<Manifest> fromJson(const QByteArray& bytes);
    static std::optional<Manifest> read(const QString& path);

    // A later installation into the same folder keeps what the earlier one recorded, so its
    // uninstaller still knows about the shortcuts of both.
    void mergeEarlier(const Manifest& earlier);
};

QString ManifestPath(const QString& destination);

} // namespace korvel::setup

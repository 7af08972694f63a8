#include "Uninstaller.h"

#include "Manifest.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace korvel::setup {

namespace {

bool isClean(const QString& path) {
    return QDir::isAbsolutePath(path) && QDir::cleanPath(path) == path &&
           !path.contains(QLatin1String("/../")) && !path.endsWith(QLatin1String("/..")) &&
           path != QLatin1String("/");
}

bool below(const QString& path, const QString& root) {
    return path.startsWith(root + QLatin1Char('/'));
}

// No component from `root` (not included) down to `path` is a link.
bool noLinksBelow(const QString& root, const QString& path) {
    for (QString p = path; below(p, root); p = QFileInfo(p).path())
        if (QFileInfo(p).isSymLink()) return false;
    return true;
}

bool sameContents(const QString& path, const QByteArray& sha256) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QCryptographicHash h(QCryptographicHash::Sha256);
    return h.addData(&f) && h.result() == sha256;
}
} // namespace

UninstallReport Uninstall(const QString& manifestPath, const XdgPlaces& places) {
    UninstallReport r;
    const auto manifest = Manifest::read(manifestPath);
    if (!manifest) {
        r.error = QCoreApplication::translate("korvel::setup::Uninstaller",
                                              "The record of the installation is missing or damaged.");
        return r;
    }
    // The manifest speaks only for the folder it lies in.
    const QString dest = manifest->destination;
    const QString home = QDir(QFileInfo(manifestPath).absolutePath() + QStringLiteral("/..")).canonicalPath();
    if (!isClean(dest) || QFileInfo(dest).canonicalFilePath() != home || home.isEmpty()) {
        r.error = QCoreApplication::translate("korvel::setup::Uninstaller",
                                              "The record of the installation belongs to another folder.");
        return r;
    }
    const QStringList shortcutDirs{places.desktopDir, places.applicationsDir(), places.directoriesDir(),
                                   places.mergedMenusDir()};
    const auto allowedFile = [&](const QString& p) {
        if (!isClean(p)) return false;
        if (below(p, dest)) return noLinksBelow(dest, p) && p != manifestPath;
        const QFileInfo fi(p);
        return shortcutDirs.contains(fi.path()) && !fi.isSymLink() &&
               (p.endsWith(QLatin1String(".desktop")) || p.endsWith(QLatin1String(".directory")) ||
                p.endsWith(QLatin1String(".menu")));
    };
    for (const ManifestFile& f : manifest->files) {
        const QFileInfo fi(f.path);
        if (!fi.exists() && !fi.isSymLink()) continue;
        if (allowedFile(f.path) && fi.isFile() && !fi.isSymLink() && sameContents(f.path, f.sha256) &&
            QFile::remove(f.path))
            r.removed << f.path;
        else
            r.kept << f.path;
    }
    if (QFile::remove(QFileInfo(manifestPath).absoluteFilePath())) r.removed << manifestPath;

    // A folder the setup made: the destination, one below it or, inside the home folder, one
    // above it; or a shortcut folder or one of its parents inside the home folder. Deepest first; rmdir
    // leaves any that is not empty.
    const auto allowedDir = [&](const QString& d) {
        if (!isClean(d) || QFileInfo(d).isSymLink()) return false;
        if (d == dest || below(d, dest)) return noLinksBelow(dest, d);
        // The folders made on the way to a destination inside the home folder.
        if (below(dest, d) && below(d, places.home)) return true;
        for (const QString& s : shortcutDirs)
            if ((d == s || below(s, d)) && below(d, places.home)) return true;
        return false;
    };
    QStringList dirs = manifest->dirs;
    std::sort(dirs.begin(), dirs.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& d : dirs)
        if (allowedDir(d) && QFileInfo(d).isDir() && QDir().rmdir(d)) r.removed << d;
    r.ok = true;
    return r;
}

} // namespace korvel::setup

/*
 * Works out the per-user and system XDG places from the environment and reads the start-menu
 * folder names already defined in menu files. FromEnvironment fills the home, data and config
 * homes, the desktop folder and the config search list. ExistingMenuFolders then searches those
 * places for menu files and collects their top-level menu names. Reading is bounded in file size,
 * file count, name count and nesting depth.
 */
#include "XdgPlaces.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <unistd.h>

namespace korvel::setup {

namespace {
QString envPath(const char* name, const QString& fallback) {
    // An unset variable reads as empty, which is not absolute, so it also yields the fallback.
    const QString v = qEnvironmentVariable(name);
    // XDG base directories must be absolute; a relative value is ignored, as other programs do.
    return QDir::isAbsolutePath(v) ? QDir::cleanPath(v) : fallback;
}

QString userDesktop(const QString& home) {
    QProcess p;
    // If the tool cannot start, waitForFinished returns false and the process is not running, so
    // the fallback applies.
    p.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")});
    // The answer is used only after a normal exit with code 0 within 5 seconds.
    if (p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
        const QString dir = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        // xdg-user-dir answers the home folder itself when the desktop is switched off; a
        // shortcut there would only clutter it.
        if (QDir::isAbsolutePath(dir) && QDir::cleanPath(dir) != home) return QDir::cleanPath(dir);
    } else if (p.state() != QProcess::NotRunning) {
        // A process still running after the wait is killed, with a short wait so it does not
        // linger.
        p.kill();
        p.waitForFinished(1000);
    }
    // The fallback is Desktop directly under home.
    return home + QStringLiteral("/Desktop");
}

// Limits: 1 MiB per menu file, 200 menu files, and 500 folder names in all.
constexpr qint64 kMaxMenuFile = 1 << 20;
constexpr int kMaxMenuFiles = 200;
constexpr int kMaxFolders = 500;

// Names of the <Menu> elements directly inside the root <Menu>.
void readTopMenus(const QString& path, QStringList* out) {
    QFile f(path);
    // Files over the limit or unreadable add nothing.
    if (f.size() > kMaxMenuFile || !f.open(QIODevice::ReadOnly)) return;
    QXmlStreamReader xml(&f);
    QStringList stack;
    // Malformed XML also stops the loop, since an error makes atEnd true; the depth cap of 64
    // keeps the stack bounded.
    while (!xml.atEnd() && out->size() < kMaxFolders && stack.size() < 64) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            stack << xml.name().toString();
            // Matches only a Name whose parent is a Menu directly under a root Menu. For example,
            // <Menu><Menu><Name>Games</Name></Menu></Menu> yields "Games", while deeper Names or
            // another root never match.
            if (stack ==
                QStringList{QStringLiteral("Menu"), QStringLiteral("Menu"), QStringLiteral("Name")}) {
                const QString n = xml.readElementText().trimmed();
                // readElementText consumes the closing Name tag, so the Name pushed above is
                // popped here rather than by the EndElement branch.
                stack.removeLast();
                if (!n.isEmpty()) out->append(n);
            }
        } else if (t == QXmlStreamReader::EndElement && !stack.isEmpty()) {
            stack.removeLast();
        }
    }
}
} // namespace

XdgPlaces XdgPlaces::FromEnvironment() {
    XdgPlaces p;
    p.home = QDir::cleanPath(QDir::homePath());
    p.dataHome = envPath("XDG_DATA_HOME", p.home + QStringLiteral("/.local/share"));
    p.configHome = envPath("XDG_CONFIG_HOME", p.home + QStringLiteral("/.config"));
    p.desktopDir = userDesktop(p.home);
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    // Empty entries and relative paths in XDG_CONFIG_DIRS are skipped.
    for (const QString& d : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d)) p.configDirs << QDir::cleanPath(d);
    // When none remain, the standard default applies.
    if (p.configDirs.isEmpty()) p.configDirs << QStringLiteral("/etc/xdg");
    return p;
}

QString DefaultDestination(const XdgPlaces& places) {
    // An effective user ID of 0 installs system-wide; anyone else installs under their home
    // folder.
    if (::geteuid() == 0) return QStringLiteral("/opt/Korvel");
    return places.home + QStringLiteral("/.local/opt/Korvel");
}

QStringList ExistingMenuFolders(const XdgPlaces& places) {
    QStringList files;
    const auto add = [&files](const QString& dir, const QString& pattern) {
        const QStringList names = QDir(dir).entryList({pattern}, QDir::Files | QDir::Readable, QDir::Name);
        // Once 200 paths are collected, further files are skipped, so the user's merged menus,
        // added first, are read before any system ones.
        for (const QString& n : names)
            if (files.size() < kMaxMenuFiles) files << dir + QLatin1Char('/') + n;
    };
    add(places.mergedMenusDir(), QStringLiteral("*.menu"));
    for (const QString& d : places.configDirs) {
        // The pattern matches applications.menu itself and any name ending in it.
        add(d + QStringLiteral("/menus"), QStringLiteral("*applications.menu"));
        add(d + QStringLiteral("/menus/applications-merged"), QStringLiteral("*.menu"));
    }
    QStringList names;
    for (const QString& f : files)
        readTopMenus(f, &names);
    // The same folder can appear in several files, so duplicates are dropped and the rest sorted
    // case-insensitively.
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace korvel::setup

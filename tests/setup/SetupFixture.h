#pragma once
// A home folder, a payload and the means to compare a folder tree before and after, for the
// setup's tests.

#include "setup/Installer.h"
#include "setup/Payload.h"
#include "setup/XdgPlaces.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

namespace korvel::setup::test {

// Every entry below `root`, links not followed: files by contents and mode, folders and links
// by what they are.
inline QMap<QString, QString> Snapshot(const QString& root) {
    QMap<QString, QString> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi(path);
        QString what;
        if (fi.isSymLink())
            what = QStringLiteral("link ") + fi.symLinkTarget();
        else if (fi.isDir())
            what = QStringLiteral("dir");
        else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            QCryptographicHash h(QCryptographicHash::Sha256);
            h.addData(&f);
            what = QString::fromLatin1(h.result().toHex()) + QString::number(int(fi.permissions()), 16);
        }
        out.insert(QDir(root).relativeFilePath(path), what);
    }
    return out;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The five files of a Korvel installation, small stand-ins with recognisable contents.
inline QList<PayloadSource> FixtureSources(const QString& dir, const QByteArray& tag = "1") {
    const QList<QPair<QString, QByteArray>> files{
        {QStringLiteral("Korvel"), "#!/bin/sh\necho Korvel " + tag + "\n"},
        {QStringLiteral("libKorvelC.so"), QByteArray(300000, 'L') + tag},
        {QStringLiteral("connect.wav"), "RIFF connect " + tag},
        {QStringLiteral("disconnect.wav"), QByteArray()},
        {QStringLiteral("Uninstall/uninstall"), "#!/bin/sh\necho uninstall " + tag + "\n"},
    };
    QList<PayloadSource> out;
    for (const auto& [name, bytes] : files) {
        const QString path = dir + QLatin1Char('/') + name;
        WriteFile(path, bytes);
        const bool exec = !name.endsWith(QLatin1String(".wav")) && !name.endsWith(QLatin1String(".so"));
        if (exec) QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        out.append({name, path, exec});
    }
    return out;
}

// The shortcut folders of a home folder laid out as a fresh account has them.
inline XdgPlaces PlacesIn(const QString& home, const QString& systemConfig = {}) {
    XdgPlaces p;
    p.home = home;
    p.dataHome = home + QStringLiteral("/.local/share");
    p.configHome = home + QStringLiteral("/.config");
    p.desktopDir = home + QStringLiteral("/Desktop");
    if (!systemConfig.isEmpty()) p.configDirs << systemConfig;
    return p;
}

// Runs the installer until it finishes or fails; `onVolume` answers each disk-change request.
template <class F> Installer::State RunToEnd(Installer& installer, F onVolume) {
    for (int i = 0; i < 1000000; ++i) {
        const Installer::State s = installer.step();
        if (s == Installer::State::Finished || s == Installer::State::Failed) return s;
        if (s == Installer::State::NeedVolume && !onVolume(installer)) return s;
    }
    return installer.state();
}

inline Installer::State RunToEnd(Installer& installer) {
    return RunToEnd(installer, [](Installer&) { return false; });
}

} // namespace korvel::setup::test

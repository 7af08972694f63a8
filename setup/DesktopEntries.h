#pragma once
// The texts of the shortcuts: the desktop entry that starts the installed program, the directory
// entry that names the submenu, and the menu file that puts the one inside the other.

#include <QByteArray>
#include <QString>

namespace korvel::setup {

// A submenu name the user may choose: not empty, one level, no control characters.
bool IsValidMenuFolder(const QString& folder);

// The file name stem shared by the three files of one submenu, e.g. "korvel-games-3fa1c2d0".
QString MenuFileStem(const QString& folder);

QByteArray DesktopEntry(const QString& program);
QByteArray DirectoryEntry(const QString& folder);
QByteArray MergedMenu(const QString& folder, const QString& directoryFile, const QString& desktopFile);

} // namespace korvel::setup

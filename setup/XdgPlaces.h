#pragma once
// Where the shortcuts go, the freedesktop.org way: the applications menu is made of desktop
// entries in $XDG_DATA_HOME/applications, directory entries in
// $XDG_DATA_HOME/desktop-directories and menu files merged from
// $XDG_CONFIG_HOME/menus/applications-merged; the desktop folder is whatever xdg-user-dir says.

#include <QString>
#include <QStringList>

namespace korvel::setup {

struct XdgPlaces {
    QString home;
    QString dataHome;
    QString configHome;
    QString desktopDir;
    QStringList configDirs; // the system's menu files, read for the existing submenus

    QString applicationsDir() const { return dataHome + QStringLiteral("/applications"); }
    QString directoriesDir() const { return dataHome + QStringLiteral("/desktop-directories"); }
    QString mergedMenusDir() const { return configHome + QStringLiteral("/menus/applications-merged"); }

    static XdgPlaces FromEnvironment();
};

// ~/.local/opt/Korvel for a user, /opt/Korvel for root: a user's own copy needs no privileges.
QString DefaultDestination(const XdgPlaces& places);

// The names of the submenus directly below the applications menu, from the user's merged menu
// files and the system's menu files; sorted, without repeats.
QStringList ExistingMenuFolders(const XdgPlaces& places);

} // namespace korvel::setup

#pragma once
// Takes an installation away again, from the manifest beside the uninstaller. The manifest is
// untrusted: a file is removed only when it lies below the destination the manifest sits in, or
// is one of the shortcuts in the shortcut folders, is reached without a symbolic link, and still
// has the contents the setup gave it. Folders go only when they are empty.

#include "XdgPlaces.h"

#include <QString>
#include <QStringList>

namespace korvel::setup {

struct UninstallReport {
    bool ok = false;
    QString error;
    QStringList removed;
    QStringList kept; // listed, but not ours (any more) or not where ours may be
};

UninstallReport Uninstall(const QString& manifestPath, const XdgPlaces& places);

} // namespace korvel::setup

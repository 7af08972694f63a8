#pragma once
// The three ways KorvelSetup runs besides the setup itself, each the body of main() for it.

#include <QLocale>
#include <QStringList>

class QCoreApplication;

namespace korvel::setup {

// Loads the setup's texts for `locale` (built in as Qt translation files); false when the
// language is English or has none.
bool InstallTranslation(QCoreApplication& app, const QLocale& locale);

// --make-payload FOLDER [--volume-size BYTES] NAME=PATH…: the build's step that packs the files.
int MakePayloadMain(const QStringList& args);

// The uninstaller: the copy of KorvelSetup in the "Uninstall" folder, started as "uninstall".
// --yes removes without asking and reports on standard error instead of in dialogs.
int UninstallMain(const QString& manifestPath, bool ask);

} // namespace korvel::setup

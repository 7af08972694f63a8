/*
 * Holds the entry points KorvelSetup uses besides the setup wizard: loading a translation, packing
 * payload files from the command line, and uninstalling from a manifest. The two main bodies
 * return a process exit code. It is 0 on success, 1 when the work failed or the user declined it,
 * and 2 for bad arguments.
 */
#include "SetupPrograms.h"

#include "Payload.h"
#include "Uninstaller.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>

namespace korvel::setup {

namespace {

void print(const QString& s) {
    // Messages go to standard error with a trailing newline, converted to local 8-bit text by
    // qPrintable.
    std::fputs(qPrintable(s + QLatin1Char('\n')), stderr);
}
} // namespace

// Each translation says which way its language runs; Qt lays the dialogs out from it.
[[maybe_unused]] const char* const kLayoutDirection =
    QT_TRANSLATE_NOOP("QGuiApplication", "QT_LAYOUT_DIRECTION");

bool InstallTranslation(QCoreApplication& app, const QLocale& locale) {
    auto* t = new QTranslator(&app);
    // The translator tries the locale's names in turn, for example KorvelSetup_de_DE and then
    // KorvelSetup_de, with the .qm suffix, inside the built-in resource folder.
    if (!t->load(locale, QStringLiteral("KorvelSetup"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        // Nothing was loaded, so the translator is dropped rather than left owned by app.
        delete t;
        return false;
    }
    return QCoreApplication::installTranslator(t);
}

int MakePayloadMain(const QStringList& args) {
    if (args.isEmpty()) {
        print(QStringLiteral("usage: KorvelSetup --make-payload FOLDER [--volume-size BYTES] NAME=PATH..."));
        return 2;
    }
    const QString folder = args.first();
    qint64 volumeSize = 0;
    QList<PayloadSource> sources;
    for (int i = 1; i < args.size(); ++i) {
        // --volume-size takes the next argument, and toLongLong yields 0 for text that is not a
        // number. A trailing --volume-size with no value falls through and fails as not NAME=PATH.
        if (args[i] == QLatin1String("--volume-size") && i + 1 < args.size()) {
            volumeSize = args[++i].toLongLong();
            continue;
        }
        const qsizetype eq = args[i].indexOf(QLatin1Char('='));
        // indexOf gives -1 when there is no '=' and 0 for an empty name, and both are rejected.
        // Example: "bin=out/korvel" gives name "bin" and path "out/korvel".
        if (eq <= 0) {
            print(QStringLiteral("not NAME=PATH: %1").arg(args[i]));
            return 2;
        }
        const QString path = args[i].mid(eq + 1);
        // The executable flag comes from the file's permissions.
        sources.append({args[i].left(eq), path, QFileInfo(path).isExecutable()});
    }
    const WriteResult r = WritePayload(folder, sources, volumeSize);
    if (!r.error.isEmpty()) {
        print(r.error);
        return 1;
    }
    return 0;
}

int UninstallMain(const QString& manifestPath, bool ask) {
    const QString title = QCoreApplication::translate("korvel::setup::Uninstaller", "Korvel Setup");
    // Any answer but Yes, including closing the box, leaves everything in place.
    if (ask && QMessageBox::question(
                   nullptr, title,
                   QCoreApplication::translate("korvel::setup::Uninstaller",
                                               "Remove Korvel and everything its setup installed?")) !=
                   QMessageBox::Yes)
        return 1;
    const UninstallReport r = Uninstall(manifestPath, XdgPlaces::FromEnvironment());
    QString text = r.ok
                       ? QCoreApplication::translate("korvel::setup::Uninstaller", "Korvel has been removed.")
                       : r.error;
    // Files kept because they changed or lie outside the allowed places are listed after the main
    // message.
    if (!r.kept.isEmpty())
        text += QLatin1Char('\n') +
                QCoreApplication::translate(
                    "korvel::setup::Uninstaller",
                    "These files were changed since the installation and were left in place:") +
                QLatin1Char('\n') + r.kept.join(QLatin1Char('\n'));
    // With --yes the text goes to standard error; otherwise a dialog shows it, as a warning on
    // failure.
    if (!ask)
        print(text);
    else if (r.ok)
        QMessageBox::information(nullptr, title, text);
    else
        QMessageBox::warning(nullptr, title, text);
    return r.ok ? 0 : 1;
}

} // namespace korvel::setup

// KorvelSetup: installs Korvel from the payload beside it; as "Uninstall/uninstall" it removes
// that installation again.

#include "SetupFlow.h"
#include "SetupPrograms.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>

using namespace korvel::setup;

int main(int argc, char** argv) {
    // Building a payload needs no windows, so a plain QCoreApplication is enough; mid(2) drops the
    // program name and the switch.
    if (argc > 1 && qstrcmp(argv[1], "--make-payload") == 0) {
        QCoreApplication app(argc, argv);
        return MakePayloadMain(app.arguments().mid(2));
    }
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KorvelSetup"));
    app.setApplicationDisplayName(QStringLiteral("Korvel Setup"));
    InstallTranslation(app, QLocale::system());
    const QStringList args = app.arguments();
    // Removal runs when the executable is named "uninstall" or when --uninstall is passed; the
    // manifest is read from beside the executable, and confirmation is asked unless --yes is
    // given.
    if (QFileInfo(QCoreApplication::applicationFilePath()).fileName() == QLatin1String("uninstall") ||
        args.contains(QStringLiteral("--uninstall")))
        return UninstallMain(QCoreApplication::applicationDirPath() + QStringLiteral("/uninstall.manifest"),
                             !args.contains(QStringLiteral("--yes")));

    // The payload is looked for in the executable's own directory; the reboot is started detached,
    // so it does not depend on the setup process.
    SetupConfig config{QCoreApplication::applicationDirPath(), XdgPlaces::FromEnvironment(), [] {
                           QProcess::startDetached(QStringLiteral("systemctl"), {QStringLiteral("reboot")});
                       }};
    SetupFlow flow(std::move(config));
    // When the flow finishes, exit ends the loop run by app.exec().
    QObject::connect(&flow, &SetupFlow::finished, &app, &QCoreApplication::exit);
    flow.start();
    return app.exec();
}

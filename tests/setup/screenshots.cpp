// Pictures of KorvelSetup for a person to look at: the backdrop with the first dialog over it,
// then each dialog as a run through them meets it, into a home folder of its own. Writes PNG
// files into the folder given.

#include "SetupFixture.h"
#include "setup/SetupDialogs.h"
#include "setup/SetupFlow.h"
#include "setup/TForm1.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace korvel::setup;
using namespace korvel::setup::test;

namespace {
// Output folder for the PNG files.
QString g_out;
// Cleared by any failed grab, wait or click; it decides the exit code.
bool g_ok = true;

// Waits 200 ms so the widget can paint, then grabs it; a null widget from an earlier failed step
// counts as a failure.
void save(QWidget* w, const char* name) {
    QTest::qWait(200);
    g_ok =
        w && w->grab().save(g_out + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")) && g_ok;
}

// Waits up to 20 seconds for the flow's current dialog to be a visible D, then returns it, or null
// if it never appears.
template <class D> D* next(SetupFlow& flow) {
    D* d = nullptr;
    const bool seen = QTest::qWaitFor(
        [&] { return (d = qobject_cast<D*>(flow.currentDialog())) && d->isVisible(); }, 20000);
    g_ok = seen && g_ok;
    return seen ? d : nullptr;
}

// Clicks the first push button whose text matches exactly; no match, or a null widget, marks
// failure.
void click(QWidget* w, const QString& text) {
    for (QPushButton* b : w ? w->findChildren<QPushButton*>() : QList<QPushButton*>())
        if (b->text() == text) return b->click();
    g_ok = false;
}
} // namespace

int main(int argc, char** argv) {
    QTemporaryDir tmp;
    // HOME points into the temporary folder and the XDG variables are cleared before anything
    // reads the environment, so the places derive from the temporary home.
    qputenv("HOME", tmp.filePath(QStringLiteral("home")).toUtf8());
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(g_out);
    XdgPlaces places = XdgPlaces::FromEnvironment();
    WriteFile(
        places.mergedMenusDir() + QStringLiteral("/games.menu"),
        "<Menu><Name>Applications</Name><Menu><Name>Games</Name></Menu><Menu><Name>Audio Tools</Name></Menu>"
        "</Menu>");
    // Two disks, the second elsewhere, so the disk-change prompt has its turn.
    const QString disk1 = tmp.filePath(QStringLiteral("disk1")),
                  disk2 = tmp.filePath(QStringLiteral("disk2"));
    WritePayload(disk1, FixtureSources(tmp.filePath(QStringLiteral("src"))), 200000);
    QDir().mkpath(disk2);
    // Moving payload.2 off the first disk makes the installer ask for the second one.
    QFile::rename(disk1 + QStringLiteral("/payload.2"), disk2 + QStringLiteral("/payload.2"));

    SetupFlow flow({disk1, places, [] {}});
    flow.start();
    auto* welcome = next<WelcomeDialog>(flow);
    QTest::qWait(300);
    // The whole screen is grabbed and cropped to the backdrop's frame, so the image includes the
    // welcome dialog over it.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    g_ok =
        screen.copy(flow.backdrop()->frameGeometry()).save(g_out + QStringLiteral("/setup-backdrop.png")) &&
        g_ok;
    save(welcome, "setup-welcome");
    click(welcome, QStringLiteral("Next >"));
    auto* where = next<DestinationDialog>(flow);
    if (where) where->EDestination->setText(places.home + QStringLiteral("/.local/opt/Korvel"));
    save(where, "setup-destination");
    click(where, QStringLiteral("Next >"));
    auto* folder = next<FolderDialog>(flow);
    save(folder, "setup-folder");
    click(folder, QStringLiteral("Next >"));
    auto* disk = next<DiskChangeDialog>(flow);
    // The disk-change dialog's parent is saved as the copying view.
    save(qobject_cast<QWidget*>(disk ? disk->parent() : nullptr), "setup-copying");
    if (disk) disk->EPath->setText(disk2);
    save(disk, "setup-disk-change");
    click(disk, QStringLiteral("Proceed"));
    auto* done = next<FinishDialog>(flow);
    save(done, "setup-complete");
    click(done, QStringLiteral("Finish"));

    // Dialogs that the run does not reach are built directly and shown on their own.
    FinishDialog incomplete(false, QStringLiteral("The setup file Uninstall/uninstall is damaged."), nullptr);
    incomplete.show();
    save(&incomplete, "setup-incomplete");
    RebootDialog reboot(nullptr);
    reboot.show();
    save(&reboot, "setup-reboot");
    // Exits with 1 if any step failed.
    return g_ok ? 0 : 1;
}

// KorvelSetup through its dialogs, as a user clicks it, into a home folder of the test's own:
// the build's real payload, the shortcuts checked with desktop-file-validate, and the installed
// uninstaller run as its own process afterwards.

#include "SetupFixture.h"
#include "setup/DesktopEntries.h"
#include "setup/SetupDialogs.h"
#include "setup/SetupFlow.h"
#include "setup/SetupPrograms.h"
#include "setup/TForm1.h"
#include "setup/Uninstaller.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTranslator>

using namespace korvel::setup;
using namespace korvel::setup::test;

namespace {
// Returns the first push button whose text matches exactly, including any & mnemonic, or nullptr
// when there is none.
QPushButton* button(QWidget* w, const QString& text) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Collects the non-empty texts of all labels under w, so tests can check what a dialog says
// without knowing its layout.
QStringList texts(QWidget* w) {
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty()) out << l->text();
    return out;
}

// Answers the next message box with OK and hands back its text.
std::shared_ptr<QString> answerNextMessage() {
    auto text = std::make_shared<QString>();
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        *text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    timer->start();
    return text;
}

// desktop-file-validate's verdict: empty when the file passes.
QString validate(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("desktop-file-validate"), {path});
    if (!p.waitForFinished(30000)) return QStringLiteral("desktop-file-validate did not finish");
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    // Hints are suggestions; errors and warnings are faults of the file.
    QStringList faults;
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("error:")) || line.contains(QLatin1String("warning:")))
            faults << line;
    if (p.exitCode() != 0 && faults.isEmpty()) faults << out;
    return faults.join(QLatin1Char('\n'));
}
} // namespace

// Drives SetupFlow through its dialogs inside the test's own home folder and checks the files,
// shortcuts and rollbacks that result.
class tst_setup_flow : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString home_;
    XdgPlaces places_;
    // Each call to the reboot callback adds one entry here in place of a real reboot. init()
    // clears the list before each test.
    QStringList reboots_;

    // The payload folder, the places and the reboot callback, in that order.
    SetupConfig config(const QString& payload) {
        return {payload, places_, [this] { reboots_ << QStringLiteral("reboot"); }};
    }

    // Polls for up to 60 seconds until the flow's current dialog is a visible D, and returns it,
    // or nullptr if none appears in time.
    template <class D> D* waitFor(SetupFlow& flow) {
        D* d = nullptr;
        const bool seen = QTest::qWaitFor(
            [&] {
                d = qobject_cast<D*>(flow.currentDialog());
                return d && d->isVisible();
            },
            60000);
        return seen ? d : nullptr;
    }

    // Through the main sequence into `dest` and `folder`, up to the copy.
    void throughMainSequence(SetupFlow& flow, const QString& dest, const QString& folder) {
        auto* welcome = waitFor<WelcomeDialog>(flow);
        QVERIFY(welcome);
        button(welcome, QStringLiteral("Next >"))->click();
        auto* where = waitFor<DestinationDialog>(flow);
        QVERIFY(where);
        where->EDestination->setText(dest);
        button(where, QStringLiteral("Next >"))->click();
        auto* menu = waitFor<FolderDialog>(flow);
        QVERIFY(menu);
        menu->EFolder->setText(folder);
        button(menu, QStringLiteral("Next >"))->click();
    }

    // A payload of small stand-ins; `korvel` replaces the program when given.
    QString fixturePayload(const QString& name, qint64 volumeSize = 0, const QString& korvel = {}) {
        auto sources = FixtureSources(tmp_.filePath(name + QStringLiteral("-src")));
        if (!korvel.isEmpty()) sources[0] = {QStringLiteral("Korvel"), korvel, true};
        const QString dir = tmp_.filePath(name);
        WritePayload(dir, sources, volumeSize);
        return dir;
    }

private slots:
    // Runs once for the whole class. Pointing HOME at home_ and clearing the XDG data and config
    // variables makes every default XDG place resolve inside the test's home, so all tests share
    // home_. The cache goes outside home_ so it never appears in a snapshot.
    void initTestCase() {
        home_ = tmp_.filePath(QStringLiteral("home"));
        QDir().mkpath(home_);
        qputenv("HOME", home_.toUtf8());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        // Caches are not ours to leave behind or to compare.
        qputenv("XDG_CACHE_HOME", tmp_.filePath(QStringLiteral("cache")).toUtf8());
        const QString system = tmp_.filePath(QStringLiteral("etc-xdg"));
        // Menus under XDG_CONFIG_DIRS stand for the system menu, and the user's
        // applications-merged file adds one more submenu. The folder dialog later lists Audio
        // Tools, Games and Office: only top-level submenus from both sources, in sorted order,
        // without Nested.
        qputenv("XDG_CONFIG_DIRS", system.toUtf8());
        WriteFile(system + QStringLiteral("/menus/applications.menu"),
                  "<Menu><Name>Applications</Name><Menu><Name>Office</Name></Menu>"
                  "<Menu><Name>Games</Name><Menu><Name>Nested</Name></Menu></Menu></Menu>");
        WriteFile(home_ + QStringLiteral("/.config/menus/applications-merged/tools.menu"),
                  "<Menu><Name>Applications</Name><Menu><Name>Audio Tools</Name></Menu></Menu>");
        // A desktop folder with a space in its name, as xdg-user-dir reports it.
        WriteFile(home_ + QStringLiteral("/.config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Work Desk\"\n");
        places_ = XdgPlaces::FromEnvironment();
        // The desktop folder must follow user-dirs.dirs, with $HOME expanded and the space kept.
        QCOMPARE(places_.desktopDir, home_ + QStringLiteral("/Work Desk"));
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty(),
                 "desktop-file-validate (desktop-file-utils) is needed");
    }

    // Only the reboot record is cleared between tests. home_ and its configuration persist, so
    // each test restores whatever it adds to home_.
    void init() { reboots_.clear(); }

    // Grabs the backdrop window and checks the gradient along its rightmost pixel column: kBands
    // distinct colours, blue at the top and black at the bottom. It then checks that both white
    // and black pixels appear in the top-left 300 by 80 area where the labels are.
    void backdrop() {
        TForm1 w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Setup"));
        QCOMPARE(w.size(), QSize(712, 523));
        const QImage img = w.grab().toImage();
        // The right edge is clear of the labels: 256 bands, blue at the top, black at the bottom.
        QSet<QRgb> bands;
        for (int y = 0; y < img.height(); ++y)
            bands.insert(img.pixel(img.width() - 1, y));
        QCOMPARE(bands.size(), TForm1::kBands);
        QCOMPARE(QColor(img.pixel(700, 0)), QColor(0, 0, 255));
        QCOMPARE(QColor(img.pixel(700, img.height() - 1)), QColor(0, 0, 0));
        // White label text with its black shadow somewhere in the top left.
        bool white = false, black = false;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 300; ++x) {
                white = white || img.pixel(x, y) == qRgb(255, 255, 255);
                black = black || img.pixel(x, y) == qRgb(0, 0, 0);
            }
        QVERIFY(white && black);
    }

    // Walks the real payload of the build through every dialog, checks each page and the installed
    // result, and then runs the installed uninstaller as its own process. That run must restore
    // the home folder exactly.
    void installsThroughTheDialogsAndUninstallsCleanly() {
        const auto before = Snapshot(home_);
        const QString dest = home_ + QStringLiteral("/Apps/Korvel Voice");
        SetupFlow flow(config(QStringLiteral(KORVEL_SETUP_PAYLOAD_DIR)));
        QSignalSpy finished(&flow, &SetupFlow::finished);
        flow.start();
        // start() shows the backdrop before the first dialog appears.
        QVERIFY(flow.backdrop()->isVisible());

        auto* welcome = waitFor<WelcomeDialog>(flow);
        QVERIFY(welcome);
        QCOMPARE(welcome->windowTitle(), QStringLiteral("Welcome"));
        QVERIFY(texts(welcome).contains(QStringLiteral("Click Next to continue with the installation.")));
        // The welcome page is the first one, so Previous is disabled.
        QVERIFY(!button(welcome, QStringLiteral("< Previous"))->isEnabled());
        QVERIFY(button(welcome, QStringLiteral("Cancel")));
        button(welcome, QStringLiteral("Next >"))->click();

        auto* where = waitFor<DestinationDialog>(flow);
        QVERIFY(where);
        QCOMPARE(where->windowTitle(), QStringLiteral("Choose Destination Location"));
        QCOMPARE(where->EDestination->text(), DefaultDestination(places_));
        QVERIFY(button(where, QStringLiteral("&Browse")));
        // Back and forth keeps what was typed.
        where->EDestination->setText(dest);
        button(where, QStringLiteral("< Previous"))->click();
        button(waitFor<WelcomeDialog>(flow), QStringLiteral("Next >"))->click();
        where = waitFor<DestinationDialog>(flow);
        QCOMPARE(where->EDestination->text(), dest);
        button(where, QStringLiteral("Next >"))->click();

        auto* menu = waitFor<FolderDialog>(flow);
        QVERIFY(menu);
        QCOMPARE(menu->windowTitle(), QStringLiteral("Select folder in start menu"));
        QCOMPARE(menu->EFolder->text(), QStringLiteral("Korvel"));
        QStringList existing;
        for (int i = 0; i < menu->LExisting->count(); ++i)
            existing << menu->LExisting->item(i)->text();
        QCOMPARE(existing, (QStringList{QStringLiteral("Audio Tools"), QStringLiteral("Games"),
                                        QStringLiteral("Office")}));
        // An empty folder name disables Next. Choosing row 1 of the sorted list then fills the
        // field with "Games".
        menu->EFolder->setText(QString());
        QVERIFY(!button(menu, QStringLiteral("Next >"))->isEnabled());
        menu->LExisting->setCurrentRow(1);
        QCOMPARE(menu->EFolder->text(), QStringLiteral("Games"));
        menu->EFolder->setText(QStringLiteral("Team Voice"));
        button(menu, QStringLiteral("Next >"))->click();

        // The copying page advances to the finish page by itself, so the test only waits.
        auto* copying = waitFor<CopyingDialog>(flow);
        QVERIFY(copying);
        QCOMPARE(copying->windowTitle(), QStringLiteral("Copying installation files"));
        for (const char* t : {"Processing", "File progress", "Total progress"})
            QVERIFY(texts(copying).contains(QLatin1String(t)));

        auto* done = waitFor<FinishDialog>(flow);
        QVERIFY(done);
        QCOMPARE(done->windowTitle(), QStringLiteral("Setup complete"));
        QVERIFY(texts(done).contains(QStringLiteral("The software has been properly installed. You may start "
                                                    "the software by clicking on the icon.")));
        button(done, QStringLiteral("Finish"))->click();
        // finished is emitted once with 0 for a completed installation, and the backdrop is hidden
        // afterwards.
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), 0);
        QVERIFY(!flow.backdrop()->isVisible());

        // The files, byte for byte as built.
        const QString bin = QStringLiteral(KORVEL_BIN_DIR);
        for (const char* f : {"Korvel", "libKorvelC.so", "connect.wav", "disconnect.wav"})
            QCOMPARE(ReadFile(dest + QLatin1Char('/') + QLatin1String(f)),
                     ReadFile(bin + QLatin1Char('/') + QLatin1String(f)));
        QCOMPARE(ReadFile(dest + QStringLiteral("/Uninstall/uninstall")),
                 ReadFile(bin + QStringLiteral("/KorvelSetup")));
        QVERIFY(QFileInfo(dest + QStringLiteral("/Korvel")).isExecutable());

        // The shortcuts, valid, named Korvel, starting the installed program.
        const QString stem = MenuFileStem(QStringLiteral("Team Voice"));
        const QString onDesktop = places_.desktopDir + QStringLiteral("/Korvel.desktop");
        const QString inMenu =
            places_.applicationsDir() + QLatin1Char('/') + stem + QStringLiteral(".desktop");
        const QString directory =
            places_.directoriesDir() + QLatin1Char('/') + stem + QStringLiteral(".directory");
        for (const QString& f : {onDesktop, inMenu, directory})
            QCOMPARE(validate(f), QString());
        for (const QString& f : {onDesktop, inMenu}) {
            const QByteArray e = ReadFile(f);
            QVERIFY(e.contains("\nName=Korvel\n"));
            // dest contains a space, so Exec must quote the program path.
            QVERIFY2(e.contains("\nExec=\"" + dest.toUtf8() + "/Korvel\"\n"), e.constData());
        }
        QVERIFY(ReadFile(directory).contains("\nName=Team Voice\n"));
        const QByteArray merged =
            ReadFile(places_.mergedMenusDir() + QLatin1Char('/') + stem + QStringLiteral(".menu"));
        QVERIFY(merged.contains("<Name>Applications</Name>"));
        QVERIFY(merged.contains("<Name>Team Voice</Name>"));
        QVERIFY(merged.contains("<Directory>" + stem.toUtf8() + ".directory</Directory>"));
        QVERIFY(merged.contains("<Filename>" + stem.toUtf8() + ".desktop</Filename>"));
        // The next setup lists the new submenu among the existing ones.
        QVERIFY(ExistingMenuFolders(places_).contains(QStringLiteral("Team Voice")));

        // The installed uninstaller, on its own, leaves the home folder as it found it.
        QProcess uninstall;
        uninstall.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        uninstall.setProcessEnvironment(env);
        uninstall.start(dest + QStringLiteral("/Uninstall/uninstall"), {QStringLiteral("--yes")});
        QVERIFY(uninstall.waitForFinished(120000));
        QCOMPARE(uninstall.exitCode(), 0);
        QCOMPARE(Snapshot(home_), before);
    }

    // Cancelling on the destination page must emit finished with 1 and write nothing.
    void cancelEndsWithoutATrace() {
        const auto before = Snapshot(home_);
        SetupFlow flow(config(QStringLiteral(KORVEL_SETUP_PAYLOAD_DIR)));
        QSignalSpy finished(&flow, &SetupFlow::finished);
        flow.start();
        button(waitFor<WelcomeDialog>(flow), QStringLiteral("Next >"))->click();
        button(waitFor<DestinationDialog>(flow), QStringLiteral("Cancel"))->click();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), 1);
        QCOMPARE(Snapshot(home_), before);
    }

    // A destination below a plain file must be refused with a message. The flow must stay on the
    // same destination dialog, and nothing may be written.
    void refusesADestinationItCannotWrite() {
        WriteFile(home_ + QStringLiteral("/a-file"), "x");
        const auto before = Snapshot(home_);
        const QString blocked = home_ + QStringLiteral("/a-file/Korvel");
        SetupFlow flow(config(QStringLiteral(KORVEL_SETUP_PAYLOAD_DIR)));
        flow.start();
        button(waitFor<WelcomeDialog>(flow), QStringLiteral("Next >"))->click();
        auto* where = waitFor<DestinationDialog>(flow);
        where->EDestination->setText(blocked);
        // Starts answering before the click, because the click does not return while the message
        // box is open.
        const auto message = answerNextMessage();
        button(where, QStringLiteral("Next >"))->click();
        QTRY_VERIFY(!message->isEmpty());
        QCOMPARE(*message,
                 QStringLiteral("Setup cannot write to the folder %1. Choose another folder.").arg(blocked));
        QCOMPARE(flow.currentDialog(), where);
        QCOMPARE(Snapshot(home_), before);
        // home_ is shared by all tests, so the file is removed again to keep later snapshots free
        // of it.
        QFile::remove(home_ + QStringLiteral("/a-file"));
    }

    // Overwrites a byte five bytes before the end of the only volume. The copy must fail, roll
    // back completely, and say which file was damaged on the "Setup incomplete" page, and finished
    // must report 1.
    void aFailedCopyRollsBackAndSaysSo() {
        const QString payload = fixturePayload(QStringLiteral("damaged"));
        {
            QFile f(payload + QStringLiteral("/payload.1"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(f.size() - 5);
            f.putChar('!');
        }
        const auto before = Snapshot(home_);
        SetupFlow flow(config(payload));
        QSignalSpy finished(&flow, &SetupFlow::finished);
        flow.start();
        throughMainSequence(flow, home_ + QStringLiteral("/Korvel"), QStringLiteral("Korvel"));
        auto* end = waitFor<FinishDialog>(flow);
        QVERIFY(end);
        QCOMPARE(end->windowTitle(), QStringLiteral("Setup incomplete"));
        QVERIFY(texts(end).contains(QStringLiteral("This software has not been properly installed and will "
                                                   "not work correctly if you try to use it.")));
        QVERIFY(texts(end).contains(QStringLiteral("The setup file Uninstall/uninstall is damaged.")));
        QCOMPARE(Snapshot(home_), before);
        button(end, QStringLiteral("Finish"))->click();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), 1);
    }

    // Splits the fixture into 150000-byte volumes and moves volume 2 to its own folder while
    // volume 3 stays in the first one. The disk prompt must ask for 2, ask again after a Proceed
    // without a change, and then ask for 3, because that volume is not in disk2.
    void asksForTheNextDisk() {
        const QString first = fixturePayload(QStringLiteral("disks"), 150000);
        const QString second = tmp_.filePath(QStringLiteral("disk2"));
        QDir().mkpath(second);
        QVERIFY(QFile::rename(first + QStringLiteral("/payload.2"), second + QStringLiteral("/payload.2")));
        QVERIFY(QFile::exists(first + QStringLiteral("/payload.3")));
        const QString dest = home_ + QStringLiteral("/Disks");
        SetupFlow flow(config(first));
        flow.start();
        throughMainSequence(flow, dest, QStringLiteral("Korvel"));

        auto* disk = waitFor<DiskChangeDialog>(flow);
        QVERIFY(disk);
        QCOMPARE(disk->windowTitle(), QStringLiteral("Setup needs the next disk"));
        QVERIFY(texts(disk).contains(QStringLiteral("Please insert disk number 2")));
        QVERIFY(texts(disk).contains(QStringLiteral("Path:")));
        QVERIFY(button(disk, QStringLiteral("&Browse...")) && button(disk, QStringLiteral("Cancel")));
        // The path field starts at the folder the payload was read from.
        QCOMPARE(disk->EPath->text(), first);
        // Proceeding without the disk asks again.
        button(disk, QStringLiteral("Proceed"))->click();
        // Asking again shows a new dialog object, so the test waits for a DiskChangeDialog that
        // differs from the one it clicked.
        QTRY_VERIFY(qobject_cast<DiskChangeDialog*>(flow.currentDialog()) && flow.currentDialog() != disk);
        disk = waitFor<DiskChangeDialog>(flow);
        QVERIFY(texts(disk).contains(QStringLiteral("Please insert disk number 2")));
        disk->EPath->setText(second);
        button(disk, QStringLiteral("Proceed"))->click();
        // Volume 3 is back in the first folder: not where the last disk came from, so asked for.
        disk = waitFor<DiskChangeDialog>(flow);
        QVERIFY(texts(disk).contains(QStringLiteral("Please insert disk number 3")));
        // The path field is filled with the folder that supplied the previous disk.
        QCOMPARE(disk->EPath->text(), second);
        disk->EPath->setText(first);
        button(disk, QStringLiteral("Proceed"))->click();
        auto* end = waitFor<FinishDialog>(flow);
        QVERIFY(end);
        QCOMPARE(end->windowTitle(), QStringLiteral("Setup complete"));
        QCOMPARE(ReadFile(dest + QStringLiteral("/libKorvelC.so")), QByteArray(300000, 'L') + "1");
        button(end, QStringLiteral("Finish"))->click();
        QVERIFY(Uninstall(ManifestPath(dest), places_).ok);
    }

    void cancellingTheDiskPromptRollsBack_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    // Deletes volume 2 so that the prompt appears. Both Escape and the Cancel button must end on
    // "Setup incomplete" with the cancellation message and a fully rolled-back home folder.
    void cancellingTheDiskPromptRollsBack() {
        QFETCH(bool, escape);
        const QString first = fixturePayload(QStringLiteral("one-disk"), 150000);
        QFile::remove(first + QStringLiteral("/payload.2"));
        const auto before = Snapshot(home_);
        SetupFlow flow(config(first));
        flow.start();
        throughMainSequence(flow, home_ + QStringLiteral("/Korvel"), QStringLiteral("Korvel"));
        auto* disk = waitFor<DiskChangeDialog>(flow);
        QVERIFY(disk);
        if (escape)
            QTest::keyClick(disk, Qt::Key_Escape);
        else
            button(disk, QStringLiteral("Cancel"))->click();
        auto* end = waitFor<FinishDialog>(flow);
        QVERIFY(end);
        QCOMPARE(end->windowTitle(), QStringLiteral("Setup incomplete"));
        QVERIFY(texts(end).contains(QStringLiteral("The installation was cancelled.")));
        QCOMPARE(Snapshot(home_), before);
    }

    // A running Korvel keeps its old program file: the one case where a restart is offered.
    void offersARestartWhenKorvelWasRunning_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // Installs a payload whose program is the sleep binary, runs it with 60, and installs the same
    // payload again through the dialogs. A running program must lead to the reboot page, where Yes
    // is preselected. Finish must call the reboot callback only when Yes is left checked.
    void offersARestartWhenKorvelWasRunning() {
        QFETCH(bool, yes);
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        QVERIFY(!sleep.isEmpty());
        const QString payload = fixturePayload(QStringLiteral("running"), 0, sleep);
        const QString dest = home_ + QStringLiteral("/Running");
        {
            Installer first({payload, dest, QStringLiteral("Korvel"), places_});
            QCOMPARE(RunToEnd(first), Installer::State::Finished);
        }
        QProcess korvel;
        korvel.start(dest + QStringLiteral("/Korvel"), {QStringLiteral("60")});
        QVERIFY(korvel.waitForStarted());

        SetupFlow flow(config(payload));
        flow.start();
        throughMainSequence(flow, dest, QStringLiteral("Korvel"));
        auto* reboot = waitFor<RebootDialog>(flow);
        QVERIFY(reboot);
        QCOMPARE(reboot->windowTitle(), QStringLiteral("Reboot windows"));
        QVERIFY(reboot->RYes->isChecked());
        QCOMPARE(reboot->RYes->text(), QStringLiteral("Yes, I would like to reboot windows"));
        QCOMPARE(reboot->RNo->text(), QStringLiteral("No, I would not like to reboot windows"));
        if (!yes) reboot->RNo->setChecked(true);
        button(reboot, QStringLiteral("Finish"))->click();
        QCOMPARE(reboots_.size(), yes ? 1 : 0);
        // The process is killed before uninstalling, so the program file is no longer in use.
        korvel.kill();
        korvel.waitForFinished();
        QVERIFY(Uninstall(ManifestPath(dest), places_).ok);
    }

    // Each of the nineteen languages besides English has its texts, chosen by locale.
    void translations_data() {
        QTest::addColumn<QString>("locale");
        for (const char* l : {"cs", "da", "de", "el", "es", "fr", "he", "it", "ja", "ko", "nb", "nl", "nn",
                              "pl", "pt", "ru", "vi", "zh_CN", "zh_TW"})
            QTest::newRow(l) << QString::fromLatin1(l);
    }
    // Installs the translation for the locale, then requires that the welcome and incomplete
    // titles and the Next button are no longer in English. Hebrew must switch the layout to
    // right-to-left. Removing only the translators added here must bring the English texts back,
    // so later rows and tests start untranslated.
    void translations() {
        QFETCH(QString, locale);
        const auto before = qApp->findChildren<QTranslator*>();
        QVERIFY(InstallTranslation(*qApp, QLocale(locale)));
        WizardPage page(nullptr);
        WelcomeDialog welcome(nullptr);
        // This is the incomplete variant of the finish dialog, whose English title is "Setup
        // incomplete", as the check below relies on.
        FinishDialog incomplete(false, {}, nullptr);
        QVERIFY(welcome.windowTitle() != QLatin1String("Welcome"));
        // Qt lays the dialogs out in the direction the translation names.
        QCOMPARE(QCoreApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION"),
                 locale == QLatin1String("he") ? QStringLiteral("RTL") : QStringLiteral("LTR"));
        QVERIFY(incomplete.windowTitle() != QLatin1String("Setup incomplete"));
        QVERIFY(button(&page, QStringLiteral("Next >")) == nullptr);
        for (QTranslator* t : qApp->findChildren<QTranslator*>())
            if (!before.contains(t)) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        QCOMPARE(WelcomeDialog(nullptr).windowTitle(), QStringLiteral("Welcome"));
    }
};

QTEST_MAIN(tst_setup_flow)
#include "tst_setup_flow.moc"

// Installing from a payload into a home folder and taking it away again, with real files.

#include "SetupFixture.h"
#include "setup/DesktopEntries.h"
#include "setup/Manifest.h"
#include "setup/Uninstaller.h"

#include <QProcess>
#include <QTest>

using namespace korvel::setup;
using namespace korvel::setup::test;

// Runs the Installer and Uninstall against real files in a temporary folder, and compares whole
// snapshots of the home folder to prove that a failed run leaves nothing behind and a full round
// trip leaves nothing changed.
class tst_installer : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // init() sets these again before every test, and dest_ lies inside home_. Because of that,
    // Snapshot(home_) sees the installed files, the shortcuts and the manifest together, and one
    // comparison covers all of them.
    QString home_, payload_, dest_;
    // Comes from PlacesIn(home_), so the desktop, menu and directory folders are inside home_ too
    // and count in every snapshot.
    XdgPlaces places_;

    // Builds the plan from the payload folder, the destination, the menu folder name and the
    // places, in that order. The menu folder is "Korvel" unless a test names another one.
    InstallPlan plan(const QString& folder = QStringLiteral("Korvel")) const {
        return {payload_, dest_, folder, places_};
    }
    // Removes the old payload folder first so that no volume of an earlier payload stays beside
    // the new one. The tag becomes part of the fixture contents, so "1" installs a program that
    // prints "Korvel 1". A volumeSize of 0 writes a single volume. A failed QVERIFY2 returns only
    // from this helper, but it still marks the test as failed.
    void makePayload(const QByteArray& tag = "1", qint64 volumeSize = 0) {
        QDir(payload_).removeRecursively();
        const WriteResult r =
            WritePayload(payload_, FixtureSources(tmp_.filePath(QStringLiteral("src")), tag), volumeSize);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    }
    // Runs the installer with no disk-change answers and requires that it reaches Finished.
    void install(const QString& folder = QStringLiteral("Korvel")) {
        Installer i(plan(folder));
        QCOMPARE(RunToEnd(i), Installer::State::Finished);
    }
    // Flips one byte of the payload's data, `fromEnd` bytes before the end of its last volume.
    void damagePayload(qint64 fromEnd) {
        // Without a volume size, payload.1 is the only volume and so also the last one. With
        // fromEnd 10 on a 1000-byte file, the byte at offset 990 is flipped.
        QFile f(payload_ + QStringLiteral("/payload.1"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The second seek is needed because getChar moves the position one byte forward. Without
        // it, putChar would overwrite the next byte and leave the one that was read unchanged.
        f.seek(f.size() - fromEnd);
        char c = 0;
        f.getChar(&c);
        f.seek(f.size() - fromEnd);
        // XOR with 0x55 changes every bit pattern, so the written byte always differs from the one
        // that was read.
        f.putChar(char(c ^ 0x55));
    }

private slots:
    // Runs before each test function and before each data row. It removes the whole temporary tree
    // and creates it again, so no test sees files left by another.
    void init() {
        QDir(tmp_.path()).removeRecursively();
        QDir().mkpath(tmp_.path());
        home_ = tmp_.filePath(QStringLiteral("home"));
        payload_ = tmp_.filePath(QStringLiteral("disk"));
        dest_ = home_ + QStringLiteral("/.local/opt/Korvel");
        places_ = PlacesIn(home_);
        // Someone else's shortcut, which must outlive everything below.
        WriteFile(places_.applicationsDir() + QStringLiteral("/other.desktop"), "[Desktop Entry]\n");
        // The foreign shortcut is written before any test takes its snapshot, so each later
        // comparison also proves that it was left untouched.
        makePayload();
    }

    void installsAndUninstallsToTheOriginalState() {
        // This snapshot already holds other.desktop. The final comparison therefore requires that
        // the foreign shortcut survives while everything the setup added goes away.
        const auto before = Snapshot(home_);
        // The menu folder name differs from the program name. This shows that the submenu files
        // follow the folder name, while the desktop shortcut stays Korvel.desktop.
        install(QStringLiteral("Team Voice"));
        QCOMPARE(ReadFile(dest_ + QStringLiteral("/Korvel")), QByteArray("#!/bin/sh\necho Korvel 1\n"));
        QVERIFY(QFileInfo(dest_ + QStringLiteral("/Korvel")).isExecutable());
        // The executable bit is set per entry. The program gets it and the sound file does not.
        QVERIFY(!QFileInfo(dest_ + QStringLiteral("/connect.wav")).isExecutable());
        QVERIFY(QFileInfo::exists(dest_ + QStringLiteral("/disconnect.wav")));
        // The uninstaller is placed inside the destination, so it is part of what the manifest
        // records and later removes.
        QVERIFY(QFileInfo(dest_ + QStringLiteral("/Uninstall/uninstall")).isExecutable());
        QVERIFY(QFileInfo(places_.desktopDir + QStringLiteral("/Korvel.desktop")).isExecutable());
        const QString stem = MenuFileStem(QStringLiteral("Team Voice"));
        QVERIFY(QFileInfo::exists(places_.applicationsDir() + QLatin1Char('/') + stem +
                                  QStringLiteral(".desktop")));
        QVERIFY(QFileInfo::exists(places_.directoriesDir() + QLatin1Char('/') + stem +
                                  QStringLiteral(".directory")));
        // The merged menu names the submenu by its display name and points at the menu entry
        // through the stem, so both forms must appear in it.
        const QByteArray menu =
            ReadFile(places_.mergedMenusDir() + QLatin1Char('/') + stem + QStringLiteral(".menu"));
        QVERIFY(menu.contains("<Name>Team Voice</Name>"));
        QVERIFY(menu.contains("<Filename>" + stem.toUtf8() + ".desktop</Filename>"));
        // No temporary or set-aside file stays behind.
        for (const QString& p : Snapshot(home_).keys())
            QVERIFY2(!p.contains(QLatin1String(".korvel-")), qPrintable(p));

        // The manifest must read back, record this exact destination, and list the nine files that
        // this fixture and these shortcuts produce.
        const auto manifest = Manifest::read(ManifestPath(dest_));
        QVERIFY(manifest);
        QCOMPARE(manifest->destination, dest_);
        QCOMPARE(manifest->files.size(), 9);

        // Uninstall works only from the manifest and the places. An empty kept list means that no
        // listed path was refused or left behind.
        const UninstallReport r = Uninstall(ManifestPath(dest_), places_);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.kept.isEmpty());
        // A snapshot equal to the one taken before installing means that every file, folder,
        // shortcut and the manifest itself is gone.
        QCOMPARE(Snapshot(home_), before);
    }

    // Installs over an earlier installation with a different menu folder. A single uninstall
    // afterwards must still remove the first folder's menu files, so the second manifest has to
    // carry the earlier shortcuts forward.
    void reinstallKeepsTheEarlierShortcutsInTheRecord() {
        const auto before = Snapshot(home_);
        install(QStringLiteral("Korvel"));
        // The new tag changes the program's contents, so the comparison below proves that the
        // second install replaced the file.
        makePayload("2");
        install(QStringLiteral("Games"));
        QCOMPARE(ReadFile(dest_ + QStringLiteral("/Korvel")), QByteArray("#!/bin/sh\necho Korvel 2\n"));
        QVERIFY(Uninstall(ManifestPath(dest_), places_).ok);
        QCOMPARE(Snapshot(home_), before);
    }

    // Whatever goes wrong, the home folder is left as it was: with or without an earlier
    // installation in the destination.
    void failureLeavesEverythingAsItWas_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("earlier");
        // Each fault runs twice: once into an empty destination and once over a finished
        // installation that must come through unchanged.
        for (bool earlier : {false, true}) {
            const char* e = earlier ? " over an earlier installation" : "";
            QTest::addRow("damaged last file%s", e) << "damaged" << earlier;
            QTest::addRow("payload cut short%s", e) << "truncated" << earlier;
            QTest::addRow("cancelled half-way%s", e) << "cancel" << earlier;
            QTest::addRow("last volume missing, then cancelled%s", e) << "missing" << earlier;
            QTest::addRow("shortcut folder blocked%s", e) << "blocked" << earlier;
        }
    }
    // Prepares one fault, takes a snapshot, then drives the Installer until it fails. It requires
    // a Failed state, a non-empty error and an unchanged home folder.
    void failureLeavesEverythingAsItWas() {
        QFETCH(QString, fault);
        QFETCH(bool, earlier);
        // The earlier installation uses the tag-"1" payload from init(). The payload for the
        // failing run is written afterwards with a different tag, so a partial overwrite would
        // show up as a change.
        if (earlier) install();
        // Only the "missing" row splits the payload into 100000-byte volumes, which gives it at
        // least a fourth volume to delete. Every other row uses a single volume.
        if (fault == QLatin1String("missing"))
            makePayload("1", 100000);
        else
            makePayload("3");
        if (fault == QLatin1String("damaged")) damagePayload(10);
        // Cutting 20 bytes off the only volume makes the stream end before the data that the
        // header announces.
        if (fault == QLatin1String("truncated")) {
            QFile f(payload_ + QStringLiteral("/payload.1"));
            QVERIFY(f.resize(f.size() - 20));
        }
        if (fault == QLatin1String("missing"))
            QVERIFY(QFile::remove(payload_ + QStringLiteral("/payload.4")));
        // Puts a plain file where the merged-menu folder should be, so the merged menu cannot be
        // written inside it.
        if (fault == QLatin1String("blocked")) {
            QDir(places_.mergedMenusDir()).removeRecursively();
            WriteFile(places_.mergedMenusDir(), "not a folder");
        }
        // The snapshot is taken after the fault is prepared. It therefore compares only what the
        // Installer did, and in the "earlier" rows it includes the earlier installation, which
        // must still be there afterwards.
        const auto before = Snapshot(home_);

        Installer i(plan());
        if (fault == QLatin1String("cancel")) {
            // Steps the installer by hand until it stops working or reaches half of the total
            // progress. The next check requires that this point falls inside libKorvelC.so.
            while (i.step() == Installer::State::Working && i.totalPercent() < 50) {
            }
            QVERIFY(i.currentFile() == QLatin1String("libKorvelC.so"));
            // Cancels in the middle of a file. RunToEnd then carries the installer on to its end,
            // and that end must be Failed.
            i.cancel();
        }
        const Installer::State s = RunToEnd(i);
        // With no disk answers given, RunToEnd stops at NeedVolume for the deleted volume 4.
        // Cancelling there must then leave the installer in Failed.
        if (fault == QLatin1String("missing")) {
            QCOMPARE(s, Installer::State::NeedVolume);
            QCOMPARE(i.neededVolume(), 4);
            i.cancel();
        }
        QCOMPARE(i.state(), Installer::State::Failed);
        QVERIFY(!i.error().isEmpty());
        QCOMPARE(Snapshot(home_), before);
    }

    void damagedFileIsNamed() {
        // The init() payload is damaged ten bytes before its end. The error must name
        // Uninstall/uninstall, the entry whose data holds that byte.
        damagePayload(10);
        Installer i(plan());
        QCOMPARE(RunToEnd(i), Installer::State::Failed);
        QVERIFY2(i.error().contains(QLatin1String("Uninstall/uninstall")), qPrintable(i.error()));
    }

    // Volumes on several "disks": a wrong disk is asked for again, the right one goes on.
    void spannedVolumesAskForTheNextDisk() {
        // With 120000-byte volumes the payload spans several volumes. The loop moves volume 2 and
        // every later one into disk2, leaving only volume 1 in the payload folder.
        makePayload("1", 120000);
        const QString second = tmp_.filePath(QStringLiteral("disk2"));
        const QString other = tmp_.filePath(QStringLiteral("other"));
        QDir().mkpath(second);
        // Stops at the first volume number that has no file, so it moves however many volumes the
        // writer produced.
        for (int v = 2; QFile::exists(payload_ + QLatin1Char('/') + VolumeFileName(v)); ++v)
            QVERIFY(QFile::rename(payload_ + QLatin1Char('/') + VolumeFileName(v),
                                  second + QLatin1Char('/') + VolumeFileName(v)));
        // A second volume of another payload: the same name, not the same set.
        QVERIFY(WritePayload(other, FixtureSources(tmp_.filePath(QStringLiteral("src2")), "x"), 120000)
                    .error.isEmpty());

        // Records the volume number of each disk request, in order.
        QList<int> asked;
        Installer i(plan());
        // The first answer points at the foreign payload's folder, and the second at disk2. The
        // callback keeps going only while fewer than five requests have been made, so a setup that
        // keeps asking ends the run instead of looping forever.
        const auto s = RunToEnd(i, [&](Installer& in) {
            asked << in.neededVolume();
            in.useFolder(asked.size() == 1 ? other : second);
            return asked.size() < 5;
        });
        QCOMPARE(s, Installer::State::Finished);
        // Volume 2 is asked for twice, once per answer. No other volume is asked for, because
        // volumes 3 and up sit in the same folder as the accepted volume 2.
        QCOMPARE(asked, (QList<int>{2, 2}));
        // The fixture's library is 300000 'L' bytes followed by the tag. The whole file must
        // arrive intact across the changes of folder.
        QCOMPARE(ReadFile(dest_ + QStringLiteral("/libKorvelC.so")), QByteArray(300000, 'L') + "1");
    }

    void destinationCheck_data() {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("new nested folder") << "home/a/b/Korvel" << true;
        QTest::newRow("existing folder") << "home" << true;
        QTest::newRow("below a file") << "home/file/Korvel" << false;
        QTest::newRow("a file") << "home/file" << false;
        QTest::newRow("not a full path") << "" << false;
    }
    // Creates home/file first so that the "below a file" and "a file" rows have something to hit.
    // The unchanged snapshot of the whole temporary tree proves that checking never creates a
    // folder, even for an accepted nested path.
    void destinationCheck() {
        QFETCH(QString, relative);
        QFETCH(bool, accepted);
        WriteFile(home_ + QStringLiteral("/file"), "x");
        const auto before = Snapshot(tmp_.path());
        // An empty relative value is mapped to a path that is not absolute, which the check must
        // refuse.
        const QString dest = relative.isEmpty() ? QStringLiteral("relative/Korvel") : tmp_.filePath(relative);
        const auto problem = Installer::CheckDestination(dest);
        QCOMPARE(!problem.has_value(), accepted);
        QCOMPARE(Snapshot(tmp_.path()), before);
    }

    // Whatever the folder names hold, the shortcuts stay valid and name them exactly.
    void shortcutsSurviveOddNames_data() {
        QTest::addColumn<QString>("dest");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "/opt/Korvel"
                               << "Korvel";
        QTest::newRow("spaces") << "/home/a b/My Apps/Korvel"
                                << "Team Voice";
        QTest::newRow("shell and field characters") << "/tmp/$HOME `x` \"q\" 100%/K\\v"
                                                    << "Games & Co <beta>";
        QTest::newRow("not ASCII") << "/home/jürgen/Программы/Korvel"
                                   << "Spiele für Ränge";
    }
    // Writes the entry and the directory file that the setup would generate for each odd name, and
    // requires desktop-file-validate to exit with 0 and print no error or warning. It then
    // requires that a merged menu written with those files yields the folder name back unchanged.
    void shortcutsSurviveOddNames() {
        QFETCH(QString, dest);
        QFETCH(QString, folder);
        QVERIFY(IsValidMenuFolder(folder));
        const QString stem = MenuFileStem(folder);
        const QString entry = tmp_.filePath(stem + QStringLiteral(".desktop"));
        const QString directory = tmp_.filePath(stem + QStringLiteral(".directory"));
        WriteFile(entry, DesktopEntry(dest + QStringLiteral("/Korvel")));
        WriteFile(directory, DirectoryEntry(folder));
        for (const QString& f : {entry, directory}) {
            QProcess validate;
            validate.start(QStringLiteral("desktop-file-validate"), {f});
            // Allows the validator 30 seconds. A tool that hangs fails the row instead of blocking
            // the run.
            QVERIFY(validate.waitForFinished(30000));
            const QByteArray out = validate.readAll();
            QVERIFY2(validate.exitCode() == 0 && !out.contains("error:") && !out.contains("warning:"),
                     out.constData());
        }
        WriteFile(places_.mergedMenusDir() + QLatin1Char('/') + stem + QStringLiteral(".menu"),
                  MergedMenu(folder, stem + QStringLiteral(".directory"), stem + QStringLiteral(".desktop")));
        // ExistingMenuFolders must read the name back exactly as written, so the escaping in the
        // generated menu must round-trip.
        QVERIFY(ExistingMenuFolders(places_).contains(folder));
    }

    void menuFolderNames_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "Korvel" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("leading space") << " Korvel" << false;
        QTest::newRow("two levels") << "Games/Korvel" << false;
        QTest::newRow("backslash") << "Games\\Korvel" << false;
        QTest::newRow("newline") << "Kor\nvel" << false;
        // A name of 101 characters must be refused.
        QTest::newRow("too long") << QString(101, QLatin1Char('k')) << false;
    }
    void menuFolderNames() {
        QFETCH(QString, folder);
        QFETCH(bool, valid);
        QCOMPARE(IsValidMenuFolder(folder), valid);
    }

    // A manifest is untrusted: whatever it lists, only what the setup put in its places, still
    // as the setup left it, goes.
    void uninstallTouchesOnlyWhatItInstalled_data() {
        QTest::addColumn<QString>("tamper");
        QTest::newRow("a file outside every place of ours") << "outside";
        QTest::newRow("a path climbing out with ..") << "dotdot";
        QTest::newRow("a folder inside the destination that is a link") << "link";
        QTest::newRow("a file changed since") << "changed";
        QTest::newRow("an empty folder of someone else among the folders") << "folder";
    }
    // Installs, plants precious.txt in home_, changes the manifest in one way per row, and
    // uninstalls. Uninstall must still succeed, keep everything that the setup did not put in its
    // places, report what it kept, and still remove the real program.
    void uninstallTouchesOnlyWhatItInstalled() {
        QFETCH(QString, tamper);
        install();
        const QString precious = home_ + QStringLiteral("/precious.txt");
        WriteFile(precious, "mine");
        // The planted entries carry the file's true SHA-256, so a hash check alone would let them
        // through. Only the place check can keep them.
        const QByteArray sha = QCryptographicHash::hash("mine", QCryptographicHash::Sha256);
        auto m = *Manifest::read(ManifestPath(dest_));
        QString expectKept;
        if (tamper == QLatin1String("outside")) {
            m.files.append({precious, sha});
            expectKept = precious;
        } else if (tamper == QLatin1String("dotdot")) {
            // dest_ is home/.local/opt/Korvel, so climbing three levels reaches home_. This entry
            // therefore names precious.txt as home/.local/opt/Korvel/../../../precious.txt.
            expectKept = dest_ + QStringLiteral("/../../../precious.txt");
            m.files.append({expectKept, sha});
        } else if (tamper == QLatin1String("link")) {
            // A folder inside the destination that leads to the home folder.
            QVERIFY(QFile::link(home_, dest_ + QStringLiteral("/sounds")));
            expectKept = dest_ + QStringLiteral("/sounds/precious.txt");
            m.files.append({expectKept, sha});
        } else if (tamper == QLatin1String("changed")) {
            // The manifest is left as it is, so the recorded hash no longer matches the changed
            // sound file.
            WriteFile(dest_ + QStringLiteral("/connect.wav"), "my own recording");
            expectKept = dest_ + QStringLiteral("/connect.wav");
        } else {
            // An empty folder outside home_ is added to the folder list. Emptiness alone must not
            // get it removed.
            QDir().mkpath(tmp_.filePath(QStringLiteral("empty")));
            m.dirs.append(tmp_.filePath(QStringLiteral("empty")));
        }
        WriteFile(ManifestPath(dest_), m.toJson());
        const UninstallReport r = Uninstall(ManifestPath(dest_), places_);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(ReadFile(precious), QByteArray("mine"));
        QVERIFY(QFileInfo(tmp_.filePath(QStringLiteral("empty"))).isDir() ||
                tamper != QLatin1String("folder"));
        // kept reports the path exactly as the manifest listed it, without resolving "..", so the
        // comparison uses the same spelling.
        if (!expectKept.isEmpty())
            QVERIFY2(r.kept.contains(expectKept), qPrintable(r.kept.join(QLatin1Char(' '))));
        QVERIFY(!QFileInfo::exists(dest_ + QStringLiteral("/Korvel")));
    }

    void uninstallRefusesAForeignOrDamagedManifest_data() {
        QTest::addColumn<QByteArray>("manifest");
        // The explicit length keeps the leading zero bytes, which the const char* constructor
        // would treat as the end of the string.
        QTest::newRow("not JSON") << QByteArray("\x00\x01garbage", 9);
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("another destination")
            << QByteArray(R"({"format":1,"destination":"/tmp","files":[],"dirs":[]})");
        // After the replacement in the test, this entry names the real program with a matching
        // destination, so the only fault is a hash far shorter than SHA-256.
        QTest::newRow("short hash") << QByteArray(
            R"({"format":1,"destination":"D","files":[{"path":"D/Korvel","sha256":"00"}],"dirs":[]})");
        // Ten bytes more than the manifest size limit.
        QTest::newRow("too large") << QByteArray(kMaxManifestBytes + 10, ' ');
    }
    void uninstallRefusesAForeignOrDamagedManifest() {
        QFETCH(QByteArray, manifest);
        install();
        // Only a quote directly followed by a capital D is replaced, so JSON keys such as
        // "destination" stay as they are.
        manifest.replace("\"D", "\"" + dest_.toUtf8());
        WriteFile(ManifestPath(dest_), manifest);
        const auto before = Snapshot(home_);
        const UninstallReport r = Uninstall(ManifestPath(dest_), places_);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        // A refused manifest removes nothing, so the home folder still matches the snapshot taken
        // just before.
        QCOMPARE(Snapshot(home_), before);
    }
};

QTEST_GUILESS_MAIN(tst_installer)
#include "tst_installer.moc"

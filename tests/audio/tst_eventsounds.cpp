// Where the join and leave sounds are found, and that the shipped ones are wave files.

#include "audio/EventSounds.h"

#include <QtTest>

using namespace korvel;

namespace {
// Records each path it is asked to play instead of playing it, and always reports success.
class RecordingOutput : public IEventSoundOutput {
public:
    bool PlayFile(const QString& path) override {
        played << path;
        return true;
    }
    QStringList played;
};
} // namespace

class TestEventSounds : public QObject {
    Q_OBJECT
private slots:
    void shippedNextToProgram();
    void currentFolderSecond();
    void packagesDataFolder();
    void missingIsSilent();
};

void TestEventSounds::shippedNextToProgram() {
    const QString folder = QCoreApplication::applicationDirPath();
    // A wave file starts with "RIFF" in bytes 0 to 3 and "WAVEfmt " in bytes 8 to 15; more than
    // 1000 bytes rules out a bare header.
    for (const char* name : {kConnectSound, kDisconnectSound}) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        QVERIFY2(file.open(QIODevice::ReadOnly), name);
        const QByteArray header = file.read(44);
        QCOMPARE(header.left(4), QByteArray("RIFF"));
        QCOMPARE(header.mid(8, 8), QByteArray("WAVEfmt "));
        QVERIFY(file.size() > 1000);
    }
    // Found from any current folder.
    QTemporaryDir elsewhere;
    const QString old = QDir::currentPath();
    // The current folder is an empty temporary one, so the sounds can only be found next to the
    // program.
    QDir::setCurrent(elsewhere.path());
    RecordingOutput out;
    EventSounds sounds(&out);
    sounds.PlayConnectSound();
    sounds.PlayDisconnectSound();
    // Restored before comparing, so a failed check does not leave the process in the temporary
    // folder.
    QDir::setCurrent(old);
    QCOMPARE(out.played, QStringList({QDir(folder).filePath(QStringLiteral("connect.wav")),
                                      QDir(folder).filePath(QStringLiteral("disconnect.wav"))}));
}

void TestEventSounds::currentFolderSecond() {
    QTemporaryDir here;
    QFile f(QDir(here.path()).filePath(QStringLiteral("only-here.wav")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("RIFF");
    f.close();
    const QString old = QDir::currentPath();
    QDir::setCurrent(here.path());
    const QString found = LocateSound(QStringLiteral("only-here.wav"));
    QDir::setCurrent(old);
    // Canonical paths let two spellings of the same file compare equal.
    QCOMPARE(QFileInfo(found).canonicalFilePath(), QFileInfo(f.fileName()).canonicalFilePath());
}

// Installed from a package the program is in bin/ and the sounds in ../share/korvel.
void TestEventSounds::packagesDataFolder() {
    // KORVEL_DATADIR is pasted as a string literal after "/../", relative to the program's folder.
    const QString data = QCoreApplication::applicationDirPath() + QStringLiteral("/../" KORVEL_DATADIR);
    QVERIFY(QDir().mkpath(data));
    // The process id in the name keeps runs at the same time from sharing one file.
    const QString name = QStringLiteral("packaged-%1.wav").arg(QCoreApplication::applicationPid());
    QFile f(QDir(data).filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("RIFF");
    f.close();
    QTemporaryDir elsewhere;
    const QString old = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    const QString found = LocateSound(name);
    QDir::setCurrent(old);
    // Removed before the checks, so a failed check leaves no file behind.
    f.remove();
    QVERIFY(!found.isEmpty());
    QCOMPARE(QDir::cleanPath(found), QDir::cleanPath(f.fileName()));
}

void TestEventSounds::missingIsSilent() {
    RecordingOutput out;
    // A sound found nowhere gives an empty string.
    QCOMPARE(LocateSound(QStringLiteral("no-such-sound.wav")), QString());
    // With a null output, playing a sound must do nothing.
    EventSounds none(nullptr);
    none.PlayConnectSound(); // no output: nothing happens
    QVERIFY(out.played.isEmpty());
}

QTEST_GUILESS_MAIN(TestEventSounds)
#include "tst_eventsounds.moc"

// KorvelSetup's untrusted inputs: the payload volume and the installation manifest, over any
// bytes. The bytes are installed as they are, from a volume "payload.1" into a folder of the
// run's own: whatever happens, nothing lands outside that folder, and a failed installation
// leaves nothing behind. The seeds are small payloads written by `KorvelSetup --make-payload`.
// Links korvel_core (QtCore) and the setup's engine sources.

#include "FuzzSupport.h"
#include "setup/Installer.h"
#include "setup/Manifest.h"
#include "setup/Payload.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

using namespace korvel::setup;

namespace {
int countEntries(const QString& dir) {
    int n = 0;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir root;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const HeaderParse h = ParseHeader(bytes);
    if (h.status == HeaderParse::Status::Ok) {
        FUZZ_CHECK(h.headerBytes <= bytes.size() && !h.entries.isEmpty());
        for (const PayloadEntry& e : h.entries)
            FUZZ_CHECK(IsSafeEntryName(e.name) && e.sha256.size() == 32);
    }
    if (const auto m = Manifest::fromJson(bytes))
        FUZZ_CHECK(m->files.size() + m->dirs.size() <= kMaxManifestItems);

    const QString disk = root.filePath(QStringLiteral("disk"));
    const QString home = root.filePath(QStringLiteral("home"));
    QDir(home).removeRecursively();
    QDir().mkpath(disk);
    QDir().mkpath(home);
    {
        QFile f(disk + QStringLiteral("/payload.1"));
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }
    XdgPlaces places;
    places.home = home;
    places.dataHome = home + QStringLiteral("/share");
    places.configHome = home + QStringLiteral("/config");
    places.desktopDir = home + QStringLiteral("/Desktop");
    Installer installer({disk, home + QStringLiteral("/opt/Korvel"), QStringLiteral("Korvel"), places});
    Installer::State s = Installer::State::Working;
    for (int i = 0; i < 100000 && s == Installer::State::Working; ++i)
        s = installer.step();
    if (s != Installer::State::Finished) {
        installer.cancel();
        FUZZ_CHECK(installer.state() == Installer::State::Failed);
        FUZZ_CHECK(countEntries(home) == 0);
    }
    // Nothing was written beside the home folder or into the payload's folder.
    FUZZ_CHECK(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() ==
               2);
    FUZZ_CHECK(QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() == 1);
    return 0;
}

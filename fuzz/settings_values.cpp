// The settings file as a user, another version or a damaged disk may leave it: the options of
// "FOptions" and the server list and calibration values of "FMain", read through the same
// store the program uses. A file read once and saved reads back the same, and the protected
// password record takes any bytes without harm.

#include "FuzzSupport.h"

#include "settings/FormSettings.h"
#include "settings/MainStore.h"
#include "settings/OptionsStore.h"
#include "settings/ServerListText.h"

#include <QDir>
#include <QStringList>

using namespace korvel;
using korvel::fuzz::Cursor;

namespace {

// Every option as text, to compare two loads.
QStringList describe(const Options& o) {
    QStringList d{o.EIdentity, o.EDIHotKey, o.EPassword, o.EAdminPassword,
                  o.DLastMsg.toString(Qt::ISODateWithMs)};
    for (bool b :
         {o.RPTT,     o.RVOX,   o.CServer,   o.CMinimized,  o.CSound,  o.CShowVersion, o.CShowPacketLoss,
          o.RDirectX, o.RWave,  o.CDSWaveIn, o.CPCMConvert, o.CTweak1, o.CSpeech,      o.CSpeakConnect,
          o.CFemale,  o.CMale1, o.CMale2,    o.RCodec1,     o.RCodec2, o.RCodec3})
        d << QString::number(b);
    for (int32_t i :
         {o.TVoxLevel, o.gRecord, o.gPlay, o.WVolume1, o.gKey1, o.gKey2, o.gKey, o.gShiftState, o.gMouse})
        d << QString::number(i);
    return d;
}

// An empty file to save into.
QString freshPath(const QString& tag) {
    return korvel::fuzz::writeScratchFile(QByteArray(), tag + QStringLiteral(".conf"));
}

void checkOptions(const QString& path) {
    Options loaded;
    OptionsStore::load(FormSettings(QLatin1String(FormSettings::kFOptions), path), loaded);
    FUZZ_CHECK(loaded.TVoxLevel >= 0 && loaded.TVoxLevel <= 100);
    FUZZ_CHECK(loaded.WVolume1 >= 1 && loaded.WVolume1 <= 8);
    FUZZ_CHECK(loaded.RPTT != loaded.RVOX);
    FUZZ_CHECK(int(loaded.RCodec1) + int(loaded.RCodec2) + int(loaded.RCodec3) == 1);

    const QString savedPath = freshPath(QStringLiteral("saved"));
    {
        FormSettings saved(QLatin1String(FormSettings::kFOptions), savedPath);
        OptionsStore::save(saved, loaded);
    }
    Options again;
    OptionsStore::load(FormSettings(QLatin1String(FormSettings::kFOptions), savedPath), again);
    FUZZ_CHECK(describe(again) == describe(loaded));
}

void checkMain(const QString& path) {
    const MainValues loaded = MainStore::load(FormSettings(QLatin1String(FormSettings::kFMain), path));
    FUZZ_CHECK(loaded.TItems.size() <= kMaxServerLines);
    FUZZ_CHECK(loaded.gVoxMin != 0 && loaded.gVoxMax != 0);
    const QString savedPath = freshPath(QStringLiteral("main"));
    {
        FormSettings saved(QLatin1String(FormSettings::kFMain), savedPath);
        MainStore::save(saved, loaded);
    }
    const MainValues again = MainStore::load(FormSettings(QLatin1String(FormSettings::kFMain), savedPath));
    FUZZ_CHECK(again.gVoxMin == loaded.gVoxMin && again.gVoxMax == loaded.gVoxMax);
    FUZZ_CHECK(again.TItems.size() == loaded.TItems.size());
    for (qsizetype i = 0; i < loaded.TItems.size(); ++i)
        FUZZ_CHECK(again.TItems[i].address == loaded.TItems[i].address &&
                   again.TItems[i].password == loaded.TItems[i].password);
}

} // namespace

// The settings layer allocates deep inside a library built without frame pointers, where the
// sanitizer's fast unwinder picks up a different stale frame for the same allocation every
// time: each input stored new stacks, some kilobytes, until a long run passed its memory limit.
// Two frames (the allocation and its caller) are still exact and stay bounded; faults and leaks
// are reported as before, with shorter allocation stacks.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=2";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvel::fuzz::ensureApplication();
    Cursor in(data, size);
    // The first byte picks the path that is fuzzed hardest; the rest is the file.
    const uint8_t mode = in.byte();
    const QByteArray file = in.rest();

    if (mode & 1) {
        // A protected record as stored: it opens only when whole, and never to more than it holds.
        if (const std::optional<QString> text = FormSettings::unprotect(file))
            FUZZ_CHECK(text->toUtf8().size() <= file.size());
        const QString plain = QString::fromUtf8(file);
        const std::optional<QString> back = FormSettings::unprotect(FormSettings::protect(plain));
        FUZZ_CHECK(back.has_value());
        FUZZ_CHECK(plain.toUtf8().size() > 4096 || *back == plain);
        return 0;
    }
    const QString path = korvel::fuzz::writeScratchFile(file, QStringLiteral("input.conf"));
    checkOptions(path);
    checkMain(path);
    return 0;
}

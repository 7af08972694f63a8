// Settings persistence: the stored-list codec, the store's value rules, the options and main
// window values read back from the file itself, and window placement.
#include "forms/FormPlacement.h"
#include "settings/FormSettings.h"
#include "settings/MainStore.h"
#include "settings/OptionsStore.h"
#include "settings/ServerListText.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <memory>

using namespace korvel;

namespace {

// Separator between the address and the password inside one stored server line; the codec rows
// check that encoding never quotes it.
const QChar ff(0xFF);

// Builds one stored server line in the form the decoder splits: address, separator, password.
QString line(const QString& address, const QString& password) {
    return address + ff + password;
}

} // namespace

// Each test runs against a new store file under its own temporary config home and checks results
// by reading that file apart from the code under test.
class TestSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;

    // Path the store is expected to use under the redirected config home; storeFollowsConfigHome
    // checks that FormSettings agrees.
    QString storeFile() const { return home_->filePath(QStringLiteral("Nimbrel/Korvel.conf")); }
    // Raw file bytes, empty when the file does not exist yet, used to prove that a name or secret
    // leaves no trace anywhere in the text.
    QByteArray storeBytes() const {
        QFile f(storeFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // An independent reader of the file, so the tests see what really landed there.
    QVariant stored(const QString& group, const QString& key) const {
        QSettings s(storeFile(), QSettings::IniFormat);
        return s.value(group + u'/' + key);
    }
    // Keys below one group, with nested names joined by a slash, so bound values show as
    // Name/Property and named values as bare names.
    QStringList storedKeys(const QString& group) const {
        QSettings s(storeFile(), QSettings::IniFormat);
        s.beginGroup(group);
        return s.allKeys();
    }

private slots:
    // Runs before every test: a new temporary folder becomes XDG_CONFIG_HOME, so no test sees
    // another's file or the user's real settings.
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("XDG_CONFIG_HOME", home_->path().toLocal8Bit());
    }
    // Deleting the folder removes the store file with it.
    void cleanup() { home_.reset(); }

    void storeFollowsConfigHome() {
        QCOMPARE(FormSettings::defaultFilePath(), storeFile());
        {
            // The inner block ends the life of s before the file is inspected; the test relies on
            // the value being on disk by then.
            FormSettings s(QLatin1String(FormSettings::kFMain));
            s.writeInt(QStringLiteral("gVoxMin"), -5);
        }
        QVERIFY(QFile::exists(storeFile()));
        QCOMPARE(stored("FMain", "gVoxMin").toInt(), -5);
    }

    // Rows that must survive both encoding and decoding unchanged.
    void commaText_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty list") << QStringList{} << QString();
        // A list of one empty line must encode as a quoted empty string, or it would read back as
        // the empty list of the row above.
        QTest::newRow("one empty line") << QStringList{QString()} << QStringLiteral("\"\"");
        QTest::newRow("plain") << QStringList{"a", "b"} << QStringLiteral("a,b");
        QTest::newRow("blank quoted") << QStringList{"a b", "c"} << QStringLiteral("\"a b\",c");
        QTest::newRow("comma quoted") << QStringList{"a,b"} << QStringLiteral("\"a,b\"");
        // Inner quotes are doubled inside a quoted field.
        QTest::newRow("quote doubled") << QStringList{"say \"hi\""} << QStringLiteral("\"say \"\"hi\"\"\"");
        QTest::newRow("control char") << QStringList{QStringLiteral("a\tb")} << QStringLiteral("\"a\tb\"");
        QTest::newRow("255 not quoted") << QStringList{line("host", "pw")} << line("host", "pw");
        QTest::newRow("empty middle") << QStringList{"a", "", "b"} << QStringLiteral("a,,b");
        // A trailing comma keeps a final empty line.
        QTest::newRow("empty last") << QStringList{"a", ""} << QStringLiteral("a,");
    }
    // Each row is checked in both directions, so encoding and decoding stay inverse.
    void commaText() {
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        QCOMPARE(encodeCommaText(lines), text);
        QCOMPARE(decodeCommaText(text), lines);
    }

    // Text the decoder must accept but encoding never produces, so these rows are checked one way
    // only.
    void commaTextReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Outside quotes, a blank or control character ends a line like a comma does, and blanks
        // around commas are dropped.
        QTest::newRow("blank separates") << QStringLiteral("a b") << QStringList{"a", "b"};
        QTest::newRow("blanks around commas") << QStringLiteral("  a ,  b  ") << QStringList{"a", "b"};
        QTest::newRow("control separates") << QStringLiteral("a\nb") << QStringList{"a", "b"};
        // An unclosed quote runs to the end of the text; text after a closing quote starts a new
        // line.
        QTest::newRow("unclosed quote") << QStringLiteral("\"a,b") << QStringList{"a,b"};
        QTest::newRow("quote then text") << QStringLiteral("\"a\"b") << QStringList{"a", "b"};
        // A comma followed only by blanks adds no empty line, unlike the plain trailing comma in
        // the round-trip rows.
        QTest::newRow("trailing comma after blank") << QStringLiteral("a, ") << QStringList{"a"};
        QTest::newRow("only blanks") << QStringLiteral("   ") << QStringList{};
    }
    void commaTextReading() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(decodeCommaText(text), lines);
    }

    // Each line is split at its first separator: the address comes before it and the password
    // after it.
    void serverList_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QStringList>("passwords");
        QTest::newRow("two entries") << encodeCommaText({line("a.example", "x"), line("10.0.0.1", "")})
                                     << QStringList{"a.example", "10.0.0.1"} << QStringList{"x", ""};
        QTest::newRow("password with comma and blanks")
            << encodeCommaText({line("host", " p, w ")}) << QStringList{"host"} << QStringList{" p, w "};
        // A line with no separator is taken whole as the password, with an empty address.
        QTest::newRow("no 255: all password")
            << QStringLiteral("secret") << QStringList{""} << QStringList{"secret"};
        // Only the first separator splits, so a password may itself hold the separator.
        QTest::newRow("address holding 255")
            << encodeCommaText({QStringLiteral("ho") + ff + "st" + ff + "pw"}) << QStringList{"ho"}
            << QStringList{QStringLiteral("st") + ff + "pw"};
        // Lines that are empty or hold only blanks or control characters yield no entry.
        QTest::newRow("blank lines skipped")
            << QStringLiteral("\"  \",a%1b,\"\t\",,").arg(ff) << QStringList{"a"} << QStringList{"b"};
        QTest::newRow("empty") << QString() << QStringList{} << QStringList{};
    }
    // Every decoded entry must also carry node 0.
    void serverList() {
        QFETCH(QString, text);
        QFETCH(QStringList, addresses);
        QFETCH(QStringList, passwords);
        const QList<ServerEntry> entries = decodeServerList(text);
        QCOMPARE(entries.size(), addresses.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries[i].address, addresses[i]);
            QCOMPARE(entries[i].password, passwords[i]);
            QCOMPARE(entries[i].node, 0);
        }
    }

    // Feeds kMaxServerLines + 100 one-letter lines; the decoder must stop at exactly
    // kMaxServerLines entries.
    void serverListBounded() {
        const QString huge = QString(QStringLiteral("a,")).repeated(kMaxServerLines + 100);
        QCOMPARE(decodeServerList(huge).size(), kMaxServerLines);
    }

    // TItems is stored as one string, the server-list encoding of the entries, and gVoxMin and
    // gVoxMax as plain integers under FMain.
    void mainValuesRoundTrip() {
        MainValues v;
        v.TItems = {{0, QStringLiteral("game.example:40000"), QStringLiteral("a b,\"c\"")},
                    {0, QString(), QStringLiteral("lonely")}};
        v.gVoxMin = -1234;
        v.gVoxMax = 4321;
        MainStore::save(v);
        QCOMPARE(stored("FMain", "gVoxMin").toInt(), -1234);
        QCOMPARE(stored("FMain", "gVoxMax").toInt(), 4321);
        QCOMPARE(stored("FMain", "TItems").toString(), encodeServerList(v.TItems));

        const MainValues back = MainStore::load();
        QCOMPARE(back.TItems.size(), 2);
        QCOMPARE(back.TItems[0].address, v.TItems[0].address);
        QCOMPARE(back.TItems[0].password, v.TItems[0].password);
        // An entry with an empty address and a password survives the trip.
        QCOMPARE(back.TItems[1].address, QString());
        QCOMPARE(back.TItems[1].password, QStringLiteral("lonely"));
        QCOMPARE(back.gVoxMin, -1234);
        QCOMPARE(back.gVoxMax, 4321);
    }

    void mainValuesStart() {
        // No "FMain" at all, and a stored 0: both start at the sentinels.
        MainValues fresh = MainStore::load();
        QVERIFY(fresh.TItems.isEmpty());
        // 32767 and -32767 are the starting values of gVoxMin and gVoxMax when nothing is stored.
        QCOMPARE(fresh.gVoxMin, 32767);
        QCOMPARE(fresh.gVoxMax, -32767);

        MainValues zero;
        zero.gVoxMin = 0;
        zero.gVoxMax = 0;
        // A saved 0 is written to the file as 0 but loads back as the sentinels, so 0 cannot be
        // kept across a load.
        MainStore::save(zero);
        QCOMPARE(stored("FMain", "gVoxMin").toInt(), 0);
        const MainValues back = MainStore::load();
        QCOMPARE(back.gVoxMin, 32767);
        QCOMPARE(back.gVoxMax, -32767);
    }

    // Writes values of the wrong type or out of range straight into the file, then expects each
    // load to fall back to the initial value instead of keeping a partial or clamped reading.
    void badValuesAreSkipped() {
        {
            // The inner block closes this QSettings, so the writes are in the file before the
            // stores read it.
            QSettings s(storeFile(), QSettings::IniFormat);
            s.setValue("FMain/gVoxMin", "not a number");
            s.setValue("FMain/TItems", QStringList{"a", "b"}); // wrong type
            s.setValue("FOptions/CSound/Checked", "maybe");
            // 1000 is out of range for TVoxLevel and -3 for WVolume1; the loads must give the
            // initial 100 and 1.
            s.setValue("FOptions/TVoxLevel/Position", 1000);
            s.setValue("FOptions/WVolume1/Value", -3);
            // A plain string where a protected record belongs is rejected, which leaves the
            // password empty.
            s.setValue("FOptions/EPassword/Text", "plain text is not a protected record");
            s.setValue("FOptions/DLastMsg/Date", "yesterday");
            s.setValue("FOptions/gKey1", 0x1234);
            s.setValue("FOptions/gKey2", -5);
        }
        const MainValues m = MainStore::load();
        QCOMPARE(m.gVoxMin, 32767);
        QVERIFY(m.TItems.isEmpty());
        Options o;
        OptionsStore::load(o);
        QCOMPARE(o.CSound, true);
        QCOMPARE(o.TVoxLevel, 100);
        QCOMPARE(o.WVolume1, 1);
        QCOMPARE(o.EPassword, QString());
        QCOMPARE(o.DLastMsg, Options{}.DLastMsg);
        // Scan codes beyond a byte name no key (not the key of their low bits).
        QCOMPARE(o.gKey1, 0);
        QCOMPARE(o.gKey2, 0);
    }

    // Values bound to a control property are stored only while they differ from their initial
    // value; saving them back at that value removes the key.
    void boundValueRemovedAtInitial() {
        Options o;
        o.CSound = false; // initial: on
        o.CServer = true; // initial: off
        o.EIdentity = QStringLiteral("Ghost");
        OptionsStore::save(o);
        QCOMPARE(stored("FOptions", "CSound/Checked").toBool(), false);
        QCOMPARE(stored("FOptions", "CServer/Checked").toBool(), true);
        QCOMPARE(stored("FOptions", "EIdentity/Text").toString(), QStringLiteral("Ghost"));
        // CShowVersion was left at its initial value, so its key never appears.
        QVERIFY(!storedKeys("FOptions").contains("CShowVersion/Checked"));

        o.CSound = true;
        o.EIdentity = QStringLiteral("Player");
        OptionsStore::save(o);
        const QStringList keys = storedKeys("FOptions");
        QVERIFY(!keys.contains("CSound/Checked"));
        QVERIFY(!keys.contains("EIdentity/Text"));
        QVERIFY(keys.contains("CServer/Checked"));
        // Checking the raw bytes as well shows that no trace of the removed names is left anywhere
        // in the file.
        QVERIFY(!storeBytes().contains("CSound"));
        QVERIFY(!storeBytes().contains("EIdentity"));
    }

    // Named values, the ones stored under a bare name, are written on every save, even at their
    // initial values.
    void namedValuesAlwaysWritten() {
        Options o;
        OptionsStore::save(o);
        const QStringList keys = storedKeys("FOptions");
        // gShiftState has no key of its own; it is stored as the three gShift booleans.
        for (const char* name : {"gRecord", "gPlay", "gKey1", "gKey2", "gKey", "gShiftShift", "gShiftAlt",
                                 "gShiftCtrl", "gMouse"})
            QVERIFY2(keys.contains(QLatin1String(name)), name);
        // Nothing bound differs from its initial value, so nothing bound is stored.
        for (const QString& k : keys)
            QVERIFY2(!k.contains(u'/'), qPrintable(k));
    }

    // Every option is set away from its initial value, so a swapped or dropped field shows up on
    // reload.
    void optionsRoundTrip() {
        Options o;
        // A non-ASCII letter, a comma and quotes in one string exercise escaping in the file.
        o.EIdentity = QStringLiteral("Élan, the \"quiet\" one");
        o.RPTT = false;
        o.RVOX = true;
        o.EDIHotKey = QStringLiteral("LCONTROL F ");
        o.CServer = o.CMinimized = true;
        o.CSound = o.CShowVersion = false;
        o.CShowPacketLoss = true;
        o.TVoxLevel = 55;
        o.RDirectX = false;
        o.RWave = true;
        o.CDSWaveIn = o.CPCMConvert = true;
        o.CTweak1 = false;
        o.CLowLatency = o.CSuppressNoise = true;
        o.gRecord = 2;
        o.gPlay = 1;
        o.WVolume1 = 7;
        o.CSpeech = true;
        o.CSpeakConnect = false;
        o.CFemale = false;
        o.CMale2 = true;
        o.EPassword = QStringLiteral("hunter2");
        o.EAdminPassword = QStringLiteral("root pw");
        o.RCodec1 = false;
        o.RCodec3 = true;
        o.DLastMsg = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 8));
        o.gKey1 = 0x1D;
        o.gKey2 = 0x21;
        o.gKey = 0x70;
        // Two bits of the shift mask; after the trip the file holds gShiftAlt true and gShiftShift
        // false.
        o.gShiftState = OptionsStore::kAltBit | OptionsStore::kCtrlBit;
        o.gMouse = 3;
        OptionsStore::save(o);

        Options back;
        OptionsStore::load(back);
        QCOMPARE(back.EIdentity, o.EIdentity);
        QCOMPARE(back.RPTT, false);
        QCOMPARE(back.RVOX, true);
        QCOMPARE(back.EDIHotKey, o.EDIHotKey);
        QCOMPARE(back.CServer, true);
        QCOMPARE(back.CMinimized, true);
        QCOMPARE(back.CSound, false);
        QCOMPARE(back.CShowVersion, false);
        QCOMPARE(back.CShowPacketLoss, true);
        QCOMPARE(back.TVoxLevel, 55);
        QCOMPARE(back.RDirectX, false);
        QCOMPARE(back.RWave, true);
        QCOMPARE(back.CDSWaveIn, true);
        QCOMPARE(back.CPCMConvert, true);
        QCOMPARE(back.CTweak1, false);
        QCOMPARE(back.CLowLatency, true);
        QCOMPARE(back.CSuppressNoise, true);
        QCOMPARE(back.gRecord, 2);
        QCOMPARE(back.gPlay, 1);
        QCOMPARE(back.WVolume1, 7);
        QCOMPARE(back.CSpeech, true);
        QCOMPARE(back.CSpeakConnect, false);
        QCOMPARE(back.CFemale, false);
        QCOMPARE(back.CMale1, false);
        QCOMPARE(back.CMale2, true);
        QCOMPARE(back.EPassword, o.EPassword);
        QCOMPARE(back.EAdminPassword, o.EAdminPassword);
        // With RCodec3 chosen, codecLevel() is expected to give 3.
        QCOMPARE(back.codecLevel(), 3);
        QCOMPARE(back.RCodec1, false);
        QCOMPARE(back.DLastMsg, o.DLastMsg);
        QCOMPARE(back.gKey1, 0x1D);
        QCOMPARE(back.gKey2, 0x21);
        QCOMPARE(back.gKey, 0x70);
        QCOMPARE(back.gShiftState, OptionsStore::kAltBit | OptionsStore::kCtrlBit);
        QCOMPARE(back.gMouse, 3);
        QCOMPARE(stored("FOptions", "gShiftAlt").toBool(), true);
        QCOMPARE(stored("FOptions", "gShiftShift").toBool(), false);
    }

    // Load overwrites every field: anything missing from the file returns to its initial value
    // rather than keeping what the object held.
    void loadResetsUnstoredToInitial() {
        Options o;
        o.CServer = true;
        o.EDIHotKey = QStringLiteral("F");
        o.gKey1 = 0x21;
        OptionsStore::load(o); // nothing stored
        QCOMPARE(o.CServer, false);
        QCOMPARE(o.EDIHotKey, QString());
        QCOMPARE(o.gKey1, 0);
        QCOMPARE(o.gRecord, 0); // a named value never stored reads as 0
        QCOMPARE(o.RPTT, true);
        QCOMPARE(o.RCodec1, true);
    }

    // A radio group stored with its checked choice turned off and no other choice on loads with
    // its first choice selected.
    void radioGroupWithoutChoice() {
        {
            QSettings s(storeFile(), QSettings::IniFormat);
            s.setValue("FOptions/RPTT/Checked", false);
            s.setValue("FOptions/RCodec1/Checked", false);
        }
        Options o;
        OptionsStore::load(o);
        QCOMPARE(o.RPTT, true);
        QCOMPARE(o.RVOX, false);
        QCOMPARE(o.codecLevel(), 1);
        QCOMPARE(o.RCodec1, true);
    }

    // Passwords are written as protected byte records; neither the plain text nor its Base64 or
    // hex form may appear in the file.
    void passwordsNeverReadable() {
        Options o;
        o.EPassword = QStringLiteral("Sw0rdfish");
        o.EAdminPassword = QStringLiteral("AdminSecret");
        OptionsStore::save(o);
        const QByteArray file = storeBytes();
        QVERIFY(file.contains("EPassword"));
        for (const QByteArray& pw : {QByteArray("Sw0rdfish"), QByteArray("AdminSecret")}) {
            QVERIFY(!file.contains(pw));
            QVERIFY(!file.contains(pw.toBase64()));
            QVERIFY(!file.contains(pw.toHex()));
        }
        // The stored value reads back as a byte array, not a string.
        QCOMPARE(stored("FOptions", "EPassword/Text").typeId(), QMetaType::QByteArray);
        // A changed or cut record is refused, never half-read.
        QByteArray record = FormSettings::protect(QStringLiteral("Sw0rdfish"));
        QCOMPARE(FormSettings::unprotect(record), QStringLiteral("Sw0rdfish"));
        // Two protections of the same text differ, so equal passwords do not show up as equal
        // records.
        QVERIFY(FormSettings::protect(QStringLiteral("Sw0rdfish")) != record); // salted
        // Flipping one bit inside the record, or keeping only its first 10 bytes, must make
        // unprotect fail outright.
        record[12] = char(record[12] ^ 1);
        QVERIFY(!FormSettings::unprotect(record));
        QVERIFY(!FormSettings::unprotect(record.left(10)));
        // The empty string must round-trip as well.
        QCOMPARE(FormSettings::unprotect(FormSettings::protect(QString())), QString());
    }

    // Stored rectangles are checked against a 1024x768 screen, together with the resolution string
    // recorded at save time.
    void fitToScreen_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QString>("res");
        QTest::addColumn<QRect>("expected");
        const QString same = QStringLiteral("1024x768");
        QTest::newRow("inside") << QRect(100, 100, 300, 200) << same << QRect(100, 100, 300, 200);
        // Negative coordinates are pulled up to 0.
        QTest::newRow("negative") << QRect(-50, -10, 300, 200) << same << QRect(0, 0, 300, 200);
        // At the same resolution, 1020,760 becomes 1004,748, each 20 short of the 1024 and 768
        // edges.
        QTest::newRow("same res, past right edge")
            << QRect(1020, 760, 300, 200) << same << QRect(1004, 748, 300, 200);
        // At a different resolution the whole window is pulled inside: 1024 - 300 = 724 and 768 -
        // 200 = 568.
        QTest::newRow("other res, moved inside")
            << QRect(1500, 900, 300, 200) << QStringLiteral("1920x1080") << QRect(724, 568, 300, 200);
        // A window wider than the screen goes to x 0, while its in-range y of 10 is kept.
        QTest::newRow("other res, larger than screen")
            << QRect(10, 10, 2000, 200) << QStringLiteral("x") << QRect(0, 10, 2000, 200);
    }
    void fitToScreen() {
        QFETCH(QRect, stored);
        QFETCH(QString, res);
        QFETCH(QRect, expected);
        QCOMPARE(korvel::fitToScreen(stored, res, QRect(0, 0, 1024, 768)), expected);
    }

    void placementPerWindow() {
        // A fixed screen source keeps placement independent of the machine running the test.
        const ScreenSource screen = [] { return ScreenInfo{QRect(0, 0, 1024, 768)}; };
        QWidget w;
        w.resize(320, 240);
        w.move(40, 50);
        {
            FormSettings s(QLatin1String(FormSettings::kFOptions));
            // Three groups are saved with three different placement sets; the key lists below pin
            // what each combination writes.
            savePlacement(s, w, PlacementSet::Position, false, screen);
            FormSettings m(QLatin1String(FormSettings::kFMain));
            savePlacement(m, w, PlacementSet::Sizable, true, screen);
            FormSettings c(QLatin1String(FormSettings::kFCommand));
            savePlacement(c, w, PlacementSet::Full, false, screen);
        }
        auto sorted = [](QStringList l) {
            l.sort();
            return l;
        };
        QCOMPARE(sorted(storedKeys("FOptions")), sorted({"Left", "Top", "ScreenRes"}));
        QCOMPARE(sorted(storedKeys("FMain")),
                 sorted({"Left", "Top", "Width", "Height", "ScreenRes", "MRUList"}));
        QCOMPARE(sorted(storedKeys("FCommand")),
                 sorted({"Left", "Top", "Width", "Height", "MainForm", "State", "ScreenRes", "MRUList"}));
        QCOMPARE(stored("FMain", "ScreenRes").toString(), QStringLiteral("1024x768"));
        QCOMPARE(stored("FOptions", "Left").toInt(), 40);

        QWidget back;
        back.resize(100, 100);
        const FormSettings m(QLatin1String(FormSettings::kFMain));
        // Restoring FMain returns true and gives back both position and size.
        QVERIFY(restorePlacement(m, back, PlacementSet::Sizable, screen));
        QCOMPARE(back.pos(), QPoint(40, 50));
        QCOMPARE(back.size(), QSize(320, 240));
        QWidget dialog;
        dialog.resize(100, 100);
        const FormSettings o(QLatin1String(FormSettings::kFOptions));
        QVERIFY(restorePlacement(o, dialog, PlacementSet::Position, screen));
        QCOMPARE(dialog.size(), QSize(100, 100)); // a fixed dialog keeps its size
        // FEdit was never saved, so restore reports false.
        const FormSettings none(QLatin1String(FormSettings::kFEdit));
        QVERIFY(!restorePlacement(none, dialog, PlacementSet::Position, screen));
    }

    // The keeper writes placement, and runs the extra-save callback, once for each showing that
    // ends in a close or hide, and it restores on construction when a placement is stored.
    void keeperSavesOncePerShowing() {
        const ScreenSource screen = [] { return ScreenInfo{QRect(0, 0, 1024, 768)}; };
        int extraSaves = 0;
        {
            QWidget w;
            w.resize(300, 200);
            PlacementKeeper keeper(w, QLatin1String(FormSettings::kFMain), PlacementSet::Sizable, true,
                                   screen);
            // Nothing is stored yet, so the keeper restored nothing.
            QVERIFY(!keeper.restored());
            // The callback receives the FormSettings the keeper saves with, so main values are
            // written in the same pass as placement.
            keeper.setExtraSave([&](FormSettings& s) {
                ++extraSaves;
                MainStore::save(s, MainValues{{{0, QStringLiteral("h"), QStringLiteral("p")}}, -1, 1});
            });
            w.show();
            w.move(30, 40);
            w.close(); // close, then hide: one save
            QCOMPARE(extraSaves, 1);
            QCOMPARE(stored("FMain", "Left").toInt(), 30);
            QCOMPARE(MainStore::load().TItems.size(), 1);
            // A second showing saves again.
            w.show();
            w.hide();
            QCOMPARE(extraSaves, 2);
        }
        // A new keeper on a new widget restores the saved position and size.
        QWidget again;
        again.resize(10, 10);
        PlacementKeeper keeper(again, QLatin1String(FormSettings::kFMain), PlacementSet::Sizable, true,
                               screen);
        QVERIFY(keeper.restored());
        QCOMPARE(again.pos(), QPoint(30, 40));
        QCOMPARE(again.size(), QSize(300, 200));
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"

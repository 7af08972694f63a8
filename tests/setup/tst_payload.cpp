// The payload archive: names that could leave the destination, headers that lie, volumes that
// do not belong together.

#include "SetupFixture.h"

#include <QTest>
#include <QtEndian>

using namespace korvel::setup;
using namespace korvel::setup::test;

namespace {
// Each helper writes its value in big-endian byte order, as the payload's header fields are built
// in these tests.
QByteArray be16(quint16 v) {
    char b[2];
    qToBigEndian(v, b);
    return QByteArray(b, 2);
}
QByteArray be32(quint32 v) {
    char b[4];
    qToBigEndian(v, b);
    return QByteArray(b, 4);
}
QByteArray be64(qint64 v) {
    char b[8];
    qToBigEndian(v, b);
    return QByteArray(b, 8);
}
// Builds one header entry: a 2-byte name length, the name, one flag byte, an 8-byte size and 32
// filler bytes in place of a digest. entry("a") is 2+1+1+8+32 = 44 bytes. Flag 1 marks the entry
// executable.
QByteArray entry(const QByteArray& name, qint64 size = 1, char flags = 0) {
    return be16(quint16(name.size())) + name + QByteArray(1, flags) + be64(size) + QByteArray(32, 'h');
}
// Builds a header as the 8-byte magic, a 4-byte entry count and the entries. The count is given
// separately so that tests can make it disagree with the entries.
QByteArray header(quint32 count, const QByteArray& entries) {
    return QByteArray("KVPAYLD1") + be32(count) + entries;
}

// Reads the whole stream of the payload in `folder`, answering disk requests with `more`.
QByteArray readAll(const QString& folder, const QStringList& more, QString* error) {
    VolumeStream s(folder);
    QByteArray out;
    QStringList left = more;
    char buf[777];
    for (;;) {
        qint64 got = 0;
        switch (s.read(buf, sizeof buf, &got)) {
        case VolumeStream::Status::Ok:
            out.append(buf, got);
            break;
        case VolumeStream::Status::End:
            return out;
        case VolumeStream::Status::NeedVolume:
            if (left.isEmpty()) {
                *error = QStringLiteral("need %1").arg(s.neededVolume());
                return out;
            }
            s.useFolder(left.takeFirst());
            break;
        case VolumeStream::Status::Bad:
            *error = s.error();
            return out;
        }
    }
}
} // namespace

class tst_payload : public QObject {
    Q_OBJECT

private slots:
    // Covers names that are accepted and names that must be refused. Among the refused are five
    // path levels and a name of 256 characters.
    void entryNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "Korvel" << true;
        QTest::newRow("one level down") << "Uninstall/uninstall" << true;
        QTest::newRow("dot file") << ".hidden" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("parent") << "../Korvel" << false;
        QTest::newRow("parent inside") << "a/../../b" << false;
        QTest::newRow("dot") << "./Korvel" << false;
        QTest::newRow("empty component") << "a//b" << false;
        QTest::newRow("trailing slash") << "a/" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("newline") << "a\nb" << false;
        QTest::newRow("five levels") << "a/b/c/d/e" << false;
        QTest::newRow("too long") << QString(256, QLatin1Char('x')) << false;
    }
    void entryNames() {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(IsSafeEntryName(name), safe);
    }

    // Each row expects one outcome. NeedMore means the bytes so far are a valid beginning, while
    // Bad means no further bytes could make the header valid.
    void headers_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status"); // HeaderParse::Status
        const int more = int(HeaderParse::Status::NeedMore), ok = int(HeaderParse::Status::Ok),
                  bad = int(HeaderParse::Status::Bad);
        QTest::newRow("two entries") << header(2, entry("a") + entry("b/c", 5, 1)) << ok;
        // The first 20 bytes of the second entry give a valid beginning, so the parser must wait
        // for more data rather than refuse.
        QTest::newRow("cut in the second entry") << header(2, entry("a") + entry("b/c").left(20)) << more;
        // The magic plus one byte of the count is not yet enough to decide.
        QTest::newRow("cut before the count") << QByteArray("KVPAYLD1\0", 9) << more;
        QTest::newRow("other magic") << QByteArray("KVPAYLD2") + be32(1) + entry("a") << bad;
        QTest::newRow("no entries") << header(0, {}) << bad;
        // A count of 65 is refused at once, even though its single entry is well formed.
        QTest::newRow("too many entries") << header(65, entry("a")) << bad;
        // A huge count with no entries must be Bad instead of NeedMore, so the parser does not
        // wait for data that will never fit.
        QTest::newRow("count far beyond the bytes") << header(0xffffffffu, {}) << bad;
        QTest::newRow("empty name") << header(1, entry("")) << bad;
        QTest::newRow("name climbing out") << header(1, entry("../../.bashrc")) << bad;
        QTest::newRow("absolute name") << header(1, entry("/usr/bin/x")) << bad;
        QTest::newRow("name not UTF-8") << header(1, entry("\xff\xfe")) << bad;
        QTest::newRow("unknown flag") << header(1, entry("a", 1, 2)) << bad;
        QTest::newRow("negative size") << header(1, entry("a", -1)) << bad;
        QTest::newRow("size beyond the bound") << header(1, entry("a", kMaxEntrySize + 1)) << bad;
        QTest::newRow("same name twice") << header(2, entry("a") + entry("a")) << bad;
        // "a" cannot be both a file and the parent folder of "a/b".
        QTest::newRow("a file and a folder of one name") << header(2, entry("a") + entry("a/b")) << bad;
    }
    // Only the "two entries" row parses Ok, so the checks in the if-block fit that row alone.
    void headers() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        const HeaderParse h = ParseHeader(bytes);
        QCOMPARE(int(h.status), status);
        if (h.status == HeaderParse::Status::Ok) {
            // Nothing follows the entries, so the header length is the whole input: 12 + 44 for
            // "a" + 46 for "b/c" = 102 bytes.
            QCOMPARE(h.headerBytes, bytes.size());
            QCOMPARE(h.entries.size(), 2);
            QCOMPARE(h.entries[1].name, QStringLiteral("b/c"));
            QCOMPARE(h.entries[1].size, 5);
            // Flag 1 on "b/c" must come back as executable.
            QVERIFY(h.entries[1].executable);
        }
    }

    // The same stream comes back whatever the volume size, even when the header itself spans
    // volumes.
    void volumesJoinUp_data() {
        QTest::addColumn<qint64>("volumeSize");
        QTest::newRow("one volume") << qint64(0);
        QTest::newRow("header across volumes") << qint64(50);
        QTest::newRow("files across volumes") << qint64(70000);
    }
    // Writes the fixture with the given volume size and reads it back from a single folder. The
    // bytes after the header must equal the source files joined in order, and the folder must hold
    // exactly as many files as the writer reported as volumes.
    void volumesJoinUp() {
        QFETCH(qint64, volumeSize);
        QTemporaryDir tmp;
        auto sources = FixtureSources(tmp.filePath(QStringLiteral("src")));
        // Tiny volumes only for the tiny files, or they would be thousands.
        if (volumeSize > 0 && volumeSize < 1000) sources.removeAt(1);
        const QString disk = tmp.filePath(QStringLiteral("disk"));
        const WriteResult w = WritePayload(disk, sources, volumeSize);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QString error;
        // With all volumes in one folder, the reader must never need another disk, so no extra
        // folders are passed.
        const QByteArray stream = readAll(disk, {}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const HeaderParse h = ParseHeader(stream);
        QCOMPARE(h.status, HeaderParse::Status::Ok);
        QByteArray expected;
        for (const auto& s : sources)
            expected += ReadFile(s.path);
        QCOMPARE(stream.mid(h.headerBytes), expected);
        QCOMPARE(QDir(disk).entryList(QDir::Files).size(), w.volumes);
    }

    void strayVolumesAreNotRead_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("outcome");
        // Another disk is asked for again; the right disk, damaged, ends the reading.
        QTest::newRow("a volume of another payload") << "other"
                                                     << "need 2";
        QTest::newRow("a volume under the wrong number") << "renumbered"
                                                         << "need 2";
        QTest::newRow("not a volume at all") << "junk"
                                             << "need 2";
        QTest::newRow("a volume cut short") << "short"
                                            << "/payload.2 is damaged";
    }
    // Writes two different payloads with 100000-byte volumes, at least three volumes each, then
    // swaps or damages volume 2 of the first payload. A foreign, renumbered or unreadable volume 2
    // must make the reader ask for disk 2 again. A shortened genuine volume must stop the reading
    // as damaged.
    void strayVolumesAreNotRead() {
        QFETCH(QString, fault);
        QFETCH(QString, outcome);
        QTemporaryDir tmp;
        const QString disk = tmp.filePath(QStringLiteral("disk")),
                      stray = tmp.filePath(QStringLiteral("stray"));
        QVERIFY(WritePayload(disk, FixtureSources(tmp.filePath(QStringLiteral("a"))), 100000).volumes >= 3);
        QVERIFY(WritePayload(stray, FixtureSources(tmp.filePath(QStringLiteral("b")), "b"), 100000).volumes >=
                3);
        const QString v2 = disk + QStringLiteral("/payload.2");
        if (fault == QLatin1String("other")) {
            QFile::remove(v2);
            QFile::copy(stray + QStringLiteral("/payload.2"), v2);
        } else if (fault == QLatin1String("renumbered")) {
            QFile::remove(v2);
            // The copy comes from the right set but carries the wrong number, and it must still be
            // refused.
            QFile::copy(disk + QStringLiteral("/payload.3"), v2);
        } else if (fault == QLatin1String("short")) {
            QFile f(v2);
            QVERIFY(f.resize(f.size() - 1));
        } else {
            WriteFile(v2, "junk");
        }
        QString error;
        readAll(disk, {}, &error);
        // Only the end of the error is compared, since the text that comes before "/payload.2 is
        // damaged" is not fixed by this test.
        QVERIFY2(error.endsWith(outcome), qPrintable(error));
    }

    // Writing a one-volume payload into a folder that held several volumes must leave payload.1
    // alone, with the stale later volumes deleted.
    void staleVolumesOfAnEarlierPayloadGo() {
        QTemporaryDir tmp;
        const auto sources = FixtureSources(tmp.filePath(QStringLiteral("src")));
        const QString disk = tmp.filePath(QStringLiteral("disk"));
        QVERIFY(WritePayload(disk, sources, 100000).volumes > 1);
        QCOMPARE(WritePayload(disk, sources).volumes, 1);
        QCOMPARE(QDir(disk).entryList(QDir::Files), QStringList{QStringLiteral("payload.1")});
    }
};

QTEST_GUILESS_MAIN(tst_payload)
#include "tst_payload.moc"

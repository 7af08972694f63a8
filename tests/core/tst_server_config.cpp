// korvel-server's configuration file and command line: what a file may say, what it may not,
// and which of file and switch wins.

#include "core/ServerConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace korvel;

// Registers the outcome enum with Qt's meta-type system so that commandLine_data can make it a
// column type and commandLine can read it back with QFETCH.
Q_DECLARE_METATYPE(korvel::ServerCommandLine::Outcome)

namespace {

// Writes text to a new or truncated file in the temporary directory and returns its path, stopping
// the whole test program through qFatal if it cannot open the file or writes fewer bytes than
// given. The default mode lets only the owner read and write, so a file holding a password raises
// no warning unless a test asks for a wider mode.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& text,
              QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        qFatal("cannot write");
    f.close();
    // Permissions are set only after the file is written and closed, so a mode that leaves out
    // owner write cannot block the write.
    f.setPermissions(mode);
    return path;
}

} // namespace

class TestServerConfig : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the bytes of a file and the start of the expected error, where an empty error
    // means success. The port, password and codec are the values expected once the text is
    // applied, and they are checked only on success. A row that leaves them out expects port
    // 40000, an empty password and codec 1.
    void text_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error"); // empty: read without an error
        QTest::addColumn<int>("tcp");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("codec");
        const auto row = [](const char* name, const QByteArray& text, const char* error, int tcp = 40000,
                            const char* password = "", int codec = 1) {
            QTest::newRow(name) << text << QString::fromUtf8(error) << tcp << QString::fromUtf8(password)
                                << codec;
        };
        row("empty", "", "");
        row("every key",
            "# korvel-server\n[korvel-server]\nCTCP = 41000\nCUDP=41002\nSUDP=41010\npassword = s3cret\n"
            "admin-password=boss\ncodec=3\n",
            "", 41000, "s3cret", 3);
        // One row covers the byte order mark, blanks and brackets around the section name, its
        // letter case, CRLF line ends, and tabs around the key and the equals sign.
        row("letter case, blanks, CRLF, BOM, section case",
            "\xEF\xBB\xBF  [ Korvel-Server ]\r\n\tctcp\t=  41000 \r\n", "", 41000);
        row("quotes keep blanks", "password=\"  two words \"\n", "", 40000, "  two words ");
        row("comment marks and = inside a value", "; note\npassword=a#b=c;d\n", "", 40000, "a#b=c;d");
        row("later key wins", "CTCP=41000\nCTCP=42000\n", "", 42000);
        row("UTF-8 password", "password=p\xC3\xA4ss\n", "", 40000, "p\xC3\xA4ss");
        row("last line without newline", "codec=2", "", 40000, "", 2);
        row("unknown key", "CTCP=41000\n\ncolour=blue\n", "f.conf:3: unknown key \"colour\"");
        row("misspelt key", "pasword=x\n", "f.conf:1: unknown key \"pasword\"");
        row("not a number", "CTCP=abc\n", "f.conf:1: CTCP takes a port number from 1 to 65535, not \"abc\"");
        row("signed number", "CTCP=+41000\n", "f.conf:1: CTCP takes a port number");
        // Each key has its own upper bound: SUDP stops at 65534 while CUDP stops at 65533. The
        // next row shows this, where 65534 is refused for CUDP.
        row("blank inside a number", "SUDP=41 010\n", "f.conf:1: SUDP takes a port number from 1 to 65534");
        row("port zero", "CTCP=0\n", "f.conf:1: CTCP takes a port number");
        row("port past 16 bits", "CTCP=65536\n", "f.conf:1: CTCP takes a port number");
        row("client ports past the last", "CUDP=65534\n",
            "f.conf:1: CUDP takes a port number from 1 to 65533");
        row("empty port", "CTCP=\n", "f.conf:1: CTCP takes a port number");
        row("codec out of range", "codec=4\n", "f.conf:1: codec takes 1, 2 or 3, not \"4\"");
        row("line without =", "CTCP 41000\n", "f.conf:1: \"CTCP 41000\" is not a key = value line");
        row("other section", "[server]\n", "f.conf:1: unknown section \"[server]\"");
        row("unclosed section", "[korvel-server\n", "f.conf:1: unknown section");
        row("not UTF-8", "password=ok\npassword=\xFF\xFE\n", "f.conf:2: not UTF-8 text");
        // The escape byte is shown as the four characters \x1b, so an error message printed to a
        // terminal carries no raw control character.
        row("control characters shown escaped", "\x1b[2Jkey=1\n", "f.conf:1: unknown key \"\\x1b[2Jkey\"");
    }
    // Applies the row's text to fresh settings, with f.conf as the name, so every expected error
    // begins with "f.conf:" and the line number. Errors are matched only by their start. Every
    // error must also be a single line.
    void text() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        ServerSettings s;
        const QString got = ApplyServerConfigText(text, QStringLiteral("f.conf"), s);
        if (error.isEmpty()) {
            QVERIFY2(got.isEmpty(), qPrintable(got));
            QFETCH(int, tcp);
            QFETCH(QString, password);
            QFETCH(int, codec);
            QCOMPARE(s.ports.TcpPort, tcp);
            QCOMPARE(s.password, password);
            QCOMPARE(s.codec, codec);
        } else {
            QVERIFY2(got.startsWith(error), qPrintable(got));
            QVERIFY(!got.contains(QLatin1Char('\n')));
        }
    }

    // Checks that every one of the six keys lands in its own field, including the UDP bases and
    // the admin password, which the text rows never fetch. An empty file name is passed here.
    void everyKeyLands() {
        ServerSettings s;
        QVERIFY(
            ApplyServerConfigText("CTCP=1\nCUDP=2\nSUDP=3\npassword=p\nadmin-password=a\ncodec=2\n", {}, s)
                .isEmpty());
        QCOMPARE(s.ports.TcpPort, 1);
        QCOMPARE(s.ports.ClientUdpBase, 2);
        QCOMPARE(s.ports.ServerUdpBase, 3);
        QCOMPARE(s.password, QStringLiteral("p"));
        QCOMPARE(s.adminPassword, QStringLiteral("a"));
        QCOMPARE(s.codec, 2);
    }

    void files() {
        QTemporaryDir dir;
        ServerSettings s;
        // The default file may be absent: the server runs with its defaults.
        ServerConfigResult r = ReadServerConfig(dir.filePath(QStringLiteral("absent.conf")), false, s);
        QVERIFY(r.ok());
        QCOMPARE(s.ports.TcpPort, PortConfig::kDefaultTcpPort);
        // A file the user named must be there.
        r = ReadServerConfig(dir.filePath(QStringLiteral("absent.conf")), true, s);
        QVERIFY(r.error.startsWith(
            QStringLiteral("cannot read %1: ").arg(dir.filePath(QStringLiteral("absent.conf")))));
        QVERIFY2(r.error.contains(QLatin1String("No such file")), qPrintable(r.error));
        // An empty path and a directory both fail when a file is required. A directory fails even
        // as the optional default file, so only a missing file is let through.
        QVERIFY(!ReadServerConfig(QString(), true, s).ok());
        QVERIFY(!ReadServerConfig(dir.path(), true, s).ok());
        QVERIFY(!ReadServerConfig(dir.path(), false, s).ok());

        // Bounded: a file past 64 KiB is refused, one at the bound is read.
        QByteArray big(kMaxServerConfigBytes, '#');
        QVERIFY(ReadServerConfig(write(dir, QStringLiteral("limit.conf"), big), true, s).ok());
        big += '\n';
        r = ReadServerConfig(write(dir, QStringLiteral("big.conf"), big), true, s);
        QVERIFY2(r.error.endsWith(QLatin1String("big.conf is larger than 64 KiB")), qPrintable(r.error));
        // A character device is read no further than the bound either.
        QVERIFY(ReadServerConfig(QStringLiteral("/dev/zero"), true, s)
                    .error.contains(QLatin1String("larger than")));
        // An empty device reads as an empty file and succeeds.
        QVERIFY(ReadServerConfig(QStringLiteral("/dev/null"), true, s).ok());
    }

    // The shared mode adds group and other read, while the group mode adds only group read. A
    // warning is expected only when others can read the file and it sets a password or admin
    // password to a non-empty value. An empty "password=" raises none.
    void passwordFileReadableByOthers_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("warned");
        const int shared = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                               QFileDevice::ReadOther);
        const int group = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        QTest::newRow("password, readable by all") << QByteArray("password=x\n") << shared << true;
        QTest::newRow("admin password, readable by all")
            << QByteArray("admin-password=x\n") << shared << true;
        QTest::newRow("password, owner and group") << QByteArray("password=x\n") << group << false;
        QTest::newRow("no password, readable by all")
            << QByteArray("CTCP=41000\npassword=\n") << shared << false;
    }
    void passwordFileReadableByOthers() {
        QFETCH(QByteArray, text);
        QFETCH(int, mode);
        QFETCH(bool, warned);
        QTemporaryDir dir;
        const QString path = write(dir, QStringLiteral("k.conf"), text, QFileDevice::Permissions(mode));
        ServerSettings s;
        const ServerConfigResult r = ReadServerConfig(path, true, s);
        QVERIFY(r.ok());
        // Exactly one warning, and none at all for the rows that expect no warning.
        QCOMPARE(r.warnings.size(), warned ? 1 : 0);
        if (warned)
            QVERIFY2(r.warnings[0].contains(path + QLatin1String(" holds a password")),
                     qPrintable(r.warnings[0]));
    }

    // An '@' in a file name or an expected error stands for the temporary directory and is
    // replaced before parsing. The port, password and codec columns are checked only for Run
    // outcomes, so the zeros in the other rows are never read.
    void commandLine_data() {
        QTest::addColumn<QByteArray>("file"); // written as the default file unless a switch names one
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<ServerCommandLine::Outcome>("outcome");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("tcp");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("codec");
        using O = ServerCommandLine::Outcome;
        const QByteArray good = "CTCP=41000\npassword=fromfile\ncodec=2\n";
        QTest::newRow("file alone") << good << QStringList{} << O::Run << QString() << 41000 << "fromfile"
                                    << 2;
        // Switches may start with '/' or '--' and their letter case is ignored. An empty
        // --password= overrides the password from the file with an empty one.
        QTest::newRow("switches win over the file")
            << good << QStringList{"/ctcp=42000", "--password=", "--codec=3"} << O::Run << QString() << 42000
            << "" << 3;
        // A port switch that is not a number still overrides the file, giving 40000 and not the
        // file's 41000.
        QTest::newRow("a port switch that is no number still means its default")
            << good << QStringList{"/CTCP=abc"} << O::Run << QString() << 40000 << "fromfile" << 2;
        QTest::newRow("no default file")
            << QByteArray() << QStringList{} << O::Run << QString() << 40000 << "" << 1;
        QTest::newRow("named file") << QByteArray() << QStringList{"--config=@/named.conf"} << O::Run
                                    << QString() << 43000 << "named" << 1;
        // Only the last --config is read. If the first one were opened, its missing file would
        // give BadConfig.
        QTest::newRow("named twice, the later one")
            << QByteArray() << QStringList{"--config=@/absent.conf", "--config=@/named.conf"} << O::Run
            << QString() << 43000 << "named" << 1;
        QTest::newRow("named file missing") << good << QStringList{"--config=@/absent.conf"} << O::BadConfig
                                            << "cannot read @/absent.conf" << 0 << "" << 0;
        // An empty --config= name is a config error, while a bare --config with no '=' is reported
        // as a bad switch.
        QTest::newRow("empty name") << good << QStringList{"--config="} << O::BadConfig << "cannot read" << 0
                                    << "" << 0;
        QTest::newRow("bad default file") << QByteArray("CTCP=x\n") << QStringList{} << O::BadConfig
                                          << "@/default.conf:1: CTCP takes" << 0 << "" << 0;
        // Both --help and a bad switch are answered before the default file is read, so its bad
        // line is never reported.
        QTest::newRow("help before a bad file")
            << QByteArray("CTCP=x\n") << QStringList{"--help"} << O::Help << QString() << 0 << "" << 0;
        QTest::newRow("bad switch before the file")
            << QByteArray("CTCP=x\n") << QStringList{"--codec=9"} << O::BadSwitch
            << "--codec takes 1, 2 or 3, not 9" << 0 << "" << 0;
        QTest::newRow("unknown option") << good << QStringList{"--colour=red"} << O::BadSwitch
                                        << "unknown option --colour=red" << 0 << "" << 0;
        QTest::newRow("config without a file")
            << good << QStringList{"--config"} << O::BadSwitch << "--config takes a file" << 0 << "" << 0;
    }
    void commandLine() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, arguments);
        QFETCH(ServerCommandLine::Outcome, outcome);
        QFETCH(QString, error);
        QTemporaryDir dir;
        // The default file exists only when the row supplies text. The "no default file" row
        // therefore runs with built-in defaults, while named.conf is always there to be pointed
        // at.
        if (!file.isEmpty()) write(dir, QStringLiteral("default.conf"), file);
        write(dir, QStringLiteral("named.conf"), "CTCP=43000\npassword=named\n");
        for (QString& a : arguments)
            a.replace(QLatin1Char('@'), dir.path());
        error.replace(QLatin1Char('@'), dir.path());

        // The default path is passed even when no file was written there.
        const ServerCommandLine got =
            ParseServerCommandLine(arguments, dir.filePath(QStringLiteral("default.conf")));
        QCOMPARE(got.outcome, outcome);
        // For rows with an empty expected error, startsWith always holds, so their error is not
        // checked.
        QVERIFY2(got.error.startsWith(error), qPrintable(got.error));
        if (outcome != ServerCommandLine::Outcome::Run) return;
        QFETCH(int, tcp);
        QFETCH(QString, password);
        QFETCH(int, codec);
        QCOMPARE(got.settings.ports.TcpPort, tcp);
        QCOMPARE(got.settings.password, password);
        QCOMPARE(got.settings.codec, codec);
    }
};

QTEST_GUILESS_MAIN(TestServerConfig)
#include "tst_server_config.moc"

/*
 * Checks that ParseBotArguments turns each option into its BotSettings field, accepts IPv6
 * addresses with or without brackets, returns a non-empty error for unusable argument lists, and
 * reports --help alone. A result counts as usable only when its error text is empty, so each check
 * of the settings first verifies that.
 */
#include "bot/BotArguments.h"

#include <QTest>

using namespace korvel;

class TestBotArguments : public QObject {
    Q_OBJECT
private slots:
    void everyOption() {
        // Options come as --name=value, plus slash switches for the three ports. The slash
        // switches are written here in mixed letter case (/ctcp, /CUDP, /SUDP), and each of them
        // still lands in ports.
        const BotArgumentsResult r = ParseBotArguments(
            {QStringLiteral("--server=10.0.0.1"), QStringLiteral("--name=Ann"), QStringLiteral("--password=p=q"),
             QStringLiteral("--admin-password=Boss"), QStringLiteral("--channel=Den"), QStringLiteral("--create"),
             QStringLiteral("--bind=127.0.0.3"), QStringLiteral("--for=2.5"), QStringLiteral("/ctcp=41000"),
             QStringLiteral("/CUDP=41002"), QStringLiteral("/SUDP=41010"), QStringLiteral("--mute=Bob"),
             QStringLiteral("--kick=Cy"), QStringLiteral("--program-version=0.9")});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        const BotSettings& s = r.settings;
        QCOMPARE(s.server, QStringLiteral("10.0.0.1"));
        QCOMPARE(s.name, QStringLiteral("Ann"));
        QCOMPARE(s.password, QStringLiteral("p=q")); // split at the first "=" only
        QCOMPARE(s.adminPassword, QStringLiteral("Boss"));
        QCOMPARE(s.channel, QStringLiteral("Den"));
        QVERIFY(s.create);
        QCOMPARE(s.bind, QStringLiteral("127.0.0.3"));
        // --for is held as an optional double, so 2.5 comes through unrounded.
        QCOMPARE(s.stayFor, std::optional<double>(2.5));
        QCOMPARE(s.ports.TcpPort, 41000);
        QCOMPARE(s.ports.ClientUdpBase, 41002);
        QCOMPARE(s.ports.ServerUdpBase, 41010);
        QCOMPARE(s.muteNames, QStringList{QStringLiteral("Bob")});
        QCOMPARE(s.kickNames, QStringList{QStringLiteral("Cy")});
        // --program-version=0.9 splits at the dot into major 0 and minor 9.
        QCOMPARE(s.versionMajor, std::optional<int>(0));
        QCOMPARE(s.versionMinor, std::optional<int>(9));
    }

    void ipv6Addresses_data() {
        QTest::addColumn<QString>("written");
        QTest::newRow("in brackets") << "[::1]";
        QTest::newRow("bare") << "::1";
    }
    // The server is kept exactly as written, but the bind address comes out without brackets, so
    // both "[::1]" and "::1" give "::1".
    void ipv6Addresses() {
        QFETCH(QString, written);
        const BotArgumentsResult r =
            ParseBotArguments({QStringLiteral("--server=") + written, QStringLiteral("--bind=") + written});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.settings.server, written);
        QCOMPARE(r.settings.bind, QStringLiteral("::1"));
    }

    // Apart from "no server", each row pairs one fault with a valid --server, so the error can
    // only come from that row's case.
    void unusable_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no server") << QStringList{QStringLiteral("--name=Ann")};
        QTest::newRow("unknown") << QStringList{QStringLiteral("--server=h"), QStringLiteral("--talk-loud")};
        QTest::newRow("bind not an address") << QStringList{QStringLiteral("--server=h"), QStringLiteral("--bind=host")};
        QTest::newRow("for not a number") << QStringList{QStringLiteral("--server=h"), QStringLiteral("--for=soon")};
        QTest::newRow("for negative") << QStringList{QStringLiteral("--server=h"), QStringLiteral("--for=-1")};
        QTest::newRow("create without channel") << QStringList{QStringLiteral("--server=h"), QStringLiteral("--create")};
        QTest::newRow("name without value") << QStringList{QStringLiteral("--server=h"), QStringLiteral("--name")};
        QTest::newRow("bad version") << QStringList{QStringLiteral("--server=h"), QStringLiteral("--program-version=a.b")};
    }
    void unusable() {
        QFETCH(QStringList, arguments);
        QVERIFY(!ParseBotArguments(arguments).error.isEmpty());
    }

    // --help alone parses without error, although the "no server" row shows that a missing
    // --server is otherwise refused.
    void helpNeedsNothingElse() {
        const BotArgumentsResult r = ParseBotArguments({QStringLiteral("--help")});
        QVERIFY(r.help);
        QVERIFY(r.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBotArguments)
#include "tst_bot_arguments.moc"

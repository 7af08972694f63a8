// The news check against news mirrors served over loopback: probe, stamp file, news file, the
// last-news stamp, and the news viewers the desktop program opens from the timer and the menu.

#include "MirrorServer.h"
#include "app/DesktopApp.h"
#include "audio/Probe.h"
#include "common/NewsFixtures.h"
#include "common/TestPorts.h"
#include "core/NewsFiles.h"
#include "forms/NewsCheck.h"
#include "forms/UMain.h"
#include "forms/UMsg.h"
#include "forms/UOptions.h"
#include "settings/FormSettings.h"
#include "settings/OptionsStore.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <limits>

using namespace korvel;
using namespace korvel::test;

namespace {

// The date each mirror's stamp carries by default; cases compare the last-news value with it.
const QDateTime kStamp(QDate(2026, 12, 1), QTime(9, 30));
// The check asks for this path first and the news path only when the stamp is newer.
const QByteArray kStampPath = "/korvel/msgstamp.bin";
const QByteArray kNewsPath = "/korvel/msg.bin";
// Rich text served as the news; the viewer shows it as plain text in timerAndMenuOpenViewers.
const QByteArray kText = "{\\rtf1\\ansi Korvel 1.7 is out.}";

// A stamp file carrying kStamp converted to news days.
QByteArray currentStamp() {
    return stampFile(NewsDaysFromDateTime(kStamp));
}

// A news check whose findings the test sees: the texts it would show and each save.
struct Check {
    // Declared before news, so it is constructed before the NewsCheck that is given it.
    Options options;
    QList<QByteArray> shown;
    int saves = 0;
    // The first callback counts saves, the second collects each news text the check would show.
    NewsCheck news{options, [this] { ++saves; }, [this](const QByteArray& t) { shown << t; }};

    // Runs one check to its end.
    bool run() {
        // The spy exists before the check starts, so a finished signal sent during StartNewsCheck
        // itself is not missed; true when it came already or comes within 15 seconds.
        QSignalSpy done(&news, &NewsCheck::finished);
        news.StartNewsCheck();
        return !done.isEmpty() || done.wait(15000);
    }
};

// Visible top-level viewers only, so closed ones no longer count.
QList<TFMsg*> viewers() {
    QList<TFMsg*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<TFMsg*>(w); v && v->isVisible()) out << v;
    return out;
}

} // namespace

class TestNews : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newerStampShowsNews_data();
    void newerStampShowsNews();
    void stampNotNewerFetchesNothing_data();
    void stampNotNewerFetchesNothing();
    void silentMirrorIsPassedOver();
    void failingMirrorIsNotFollowed();
    void noMirrorAnswers();
    void unsoundStampFetchesNothing_data();
    void unsoundStampFetchesNothing();
    void newsFiles_data();
    void newsFiles();
    void oversizedOrSlowIsDropped_data();
    void oversizedOrSlowIsDropped();
    void stampInPlaceOfNewsIsNotFollowed();
    void showAgainResetsTheStamp();
    void mirrorEntries_data();
    void mirrorEntries();
    void configuration();
    void timerAndMenuOpenViewers();
    void newsWhileOptionsOpenStoresOnlyTheStamp();
    void linkInNewsOpensThroughShell();

public slots:
    // Registered as the http handler, which QDesktopServices calls by slot name, so it must stay a
    // slot.
    void openUrl(const QUrl& url) { opened_ << url; }

private:
    // Each mirror is a child of mirrors_, so cleanup deletes them all; one that cannot listen ends
    // the whole run. By default it serves the current stamp and the news.
    MirrorServer* mirror(const QString& address) {
        auto* m = new MirrorServer;
        m->setParent(&mirrors_);
        if (!m->listen(address)) qFatal("cannot listen on %s", qPrintable(address));
        m->files[kStampPath] = currentStamp();
        m->files[kNewsPath] = newsFile(kText);
        return m;
    }

    QObject mirrors_;
    // Recreated in init so each case starts with empty settings.
    std::unique_ptr<QTemporaryDir> config_;
    QList<QUrl> opened_;
};

void TestNews::init() {
    // Settings of our own for every case; the environment names no mirror unless a case does.
    config_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", config_->path().toUtf8());
    // Set to empty, not unset: configuration() shows an empty value means no mirrors, while unset
    // falls back to the defaults.
    qputenv(NewsCheck::kMirrorsVariable, "");
}

void TestNews::cleanup() {
    // Deletes every mirror and closes every viewer a case left open.
    qDeleteAll(mirrors_.children());
    for (TFMsg* v : viewers())
        v->close();
}

void TestNews::newerStampShowsNews_data() {
    QTest::addColumn<QByteArray>("stamp");
    QTest::newRow("stamp alone") << currentStamp();
    // The date tag must be found among other tags, before or after it.
    QTest::newRow("other tags before the date") << stampFile(
        NewsDaysFromDateTime(kStamp), intField(100) + blockField("0123456789") + intField(999) + intField(7));
    QTest::newRow("other tags after the date") << currentStamp() + intField(113) + blockField("unused");
}

void TestNews::newerStampShowsNews() {
    // A newer stamp fetches stamp then news, shows the text once, moves last-news to the stamp and
    // saves once; every request carries the fixed user agent and the identity encoding.
    QFETCH(QByteArray, stamp);
    MirrorServer* m = mirror(QStringLiteral("127.0.0.2"));
    m->files[kStampPath] = stamp;
    Check c;
    c.news.setMirrors({m->entry()});
    QVERIFY(c.run());
    QCOMPARE(c.shown, QList<QByteArray>{kText});
    QCOMPARE(m->paths(), (QList<QByteArray>{kStampPath, kNewsPath}));
    for (const auto& r : m->requests) {
        QCOMPARE(r.userAgent, QByteArray("devSoft's HTTP Control"));
        QCOMPARE(r.encodings, QByteArray("identity"));
    }
    QCOMPARE(c.options.DLastMsg, kStamp);
    QCOMPARE(c.saves, 1);
}

void TestNews::stampNotNewerFetchesNothing_data() {
    QTest::addColumn<QDateTime>("last");
    // Equal and 1 ms later both count as not newer: only the stamp is fetched and nothing is
    // saved.
    QTest::newRow("equal") << kStamp;
    QTest::newRow("later") << kStamp.addMSecs(1);
}

void TestNews::stampNotNewerFetchesNothing() {
    QFETCH(QDateTime, last);
    MirrorServer* m = mirror(QStringLiteral("127.0.0.2"));
    Check c;
    c.options.DLastMsg = last;
    c.news.setMirrors({m->entry()});
    QVERIFY(c.run());
    QCOMPARE(m->paths(), QList<QByteArray>{kStampPath});
    QVERIFY(c.shown.isEmpty());
    QCOMPARE(c.options.DLastMsg, last);
    QCOMPARE(c.saves, 0);
}

void TestNews::silentMirrorIsPassedOver() {
    // The first mirror serves news too but stays silent to the probe: only the second is asked,
    // for both files.
    MirrorServer* first = mirror(QStringLiteral("127.0.0.2"));
    MirrorServer* second = mirror(QStringLiteral("127.0.0.3"));
    MirrorServer* third = mirror(QStringLiteral("127.0.0.4"));
    Check c;
    c.news.setMirrors({first->entry(), second->entry(), third->entry()});
    QStringList probed;
    HostProbe real;
    c.news.setProbe([&](const QString& host, std::function<void(bool)> answer) {
        probed << host;
        if (host == u"127.0.0.2") {
            QTimer::singleShot(0, [answer] { answer(false); });
            return;
        }
        QObject::connect(
            &real, &HostProbe::finished, &real, [answer](bool r) { answer(r); }, Qt::SingleShotConnection);
        real.start(host);
    });
    QVERIFY(c.run());
    QCOMPARE(probed, (QStringList{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")}));
    QVERIFY(first->requests.isEmpty());
    QCOMPARE(second->paths(), (QList<QByteArray>{kStampPath, kNewsPath}));
    QVERIFY(third->requests.isEmpty());
    QCOMPARE(c.shown, QList<QByteArray>{kText});
}

// The first mirror answers its probe but has no files: the check stops after its failed stamp
// request and never tries the second.
void TestNews::failingMirrorIsNotFollowed() {
    MirrorServer* first = mirror(QStringLiteral("127.0.0.2"));
    first->files.clear();
    MirrorServer* second = mirror(QStringLiteral("127.0.0.3"));
    Check c;
    c.news.setMirrors({first->entry(), second->entry()});
    QVERIFY(c.run());
    QCOMPARE(first->paths(), QList<QByteArray>{kStampPath});
    QVERIFY(second->requests.isEmpty());
    QVERIFY(c.shown.isEmpty());
    QCOMPARE(c.saves, 0);
}

void TestNews::noMirrorAnswers() {
    MirrorServer* m = mirror(QStringLiteral("127.0.0.2"));
    Check c;
    // Entries that are no address at all are passed over like silent ones.
    c.news.setMirrors({m->entry(), QStringLiteral("no host/here"), m->entry()});
    int probes = 0;
    c.news.setProbe([&](const QString&, std::function<void(bool)> answer) {
        ++probes;
        answer(false);
    });
    QVERIFY(c.run());
    QCOMPARE(probes, 2);
    QVERIFY(m->requests.isEmpty());
    QVERIFY(c.shown.isEmpty());
}

void TestNews::unsoundStampFetchesNothing_data() {
    QTest::addColumn<QByteArray>("stamp");
    const QByteArray good = currentStamp();
    QTest::newRow("no date tag") << intField(116) + intField(100) + blockField("name");
    QTest::newRow("NaN") << stampFile(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("infinite") << stampFile(std::numeric_limits<double>::infinity());
    // The first 24 bytes of a good stamp.
    QTest::newRow("date cut short") << good.left(24);
    QTest::newRow("length past the end")
        << stampFile(NewsDaysFromDateTime(kStamp), intField(100) + le32(0x7fffffff));
    QTest::newRow("negative length") << stampFile(NewsDaysFromDateTime(kStamp), intField(100) + le32(-8));
    QTest::newRow("news in place of the stamp, not a stamp") << QByteArray("<html>404</html>");
    QByteArray tags;
    // Many zero-length tags and no date, so a long file without a date is still refused.
    for (int k = 0; k < 80000; ++k)
        tags += intField(100) + le32(0);
    QTest::newRow("many tags, no date") << intField(116) + tags;
}

void TestNews::unsoundStampFetchesNothing() {
    QFETCH(QByteArray, stamp);
    MirrorServer* m = mirror(QStringLiteral("127.0.0.2"));
    m->files[kStampPath] = stamp;
    Check c;
    const QDateTime before = c.options.DLastMsg;
    c.news.setMirrors({m->entry()});
    QVERIFY(c.run());
    // Only the stamp is asked for; last-news stays as it was and nothing is saved or shown.
    QCOMPARE(m->paths(), QList<QByteArray>{kStampPath});
    QCOMPARE(c.options.DLastMsg, before);
    QCOMPARE(c.saves, 0);
    QVERIFY(c.shown.isEmpty());
}

void TestNews::newsFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QByteArray>("text");
    // shown says whether a viewer text is passed on at all and text what it holds: a declared
    // length past the end gives the bytes that came, while a negative length, a short tag, another
    // first code or an empty file give nothing.
    QTest::newRow("text after other tags")
        << intField(117) + intField(104) + intField(2) + intField(113) + blockField("news") << true
        << QByteArray("news");
    QTest::newRow("no text: an empty viewer") << intField(117) << true << QByteArray();
    QTest::newRow("text cut short: the bytes that came")
        << intField(117) + intField(113) + le32(1000) + "news" << true << QByteArray("news");
    QTest::newRow("negative text length")
        << intField(117) + intField(113) + le32(-5) + "news" << false << QByteArray();
    QTest::newRow("tag cut short") << intField(117) + le32(4) << false << QByteArray();
    QTest::newRow("other code") << intField(118) + intField(113) + blockField("news") << false
                                << QByteArray();
    QTest::newRow("empty") << QByteArray() << false << QByteArray();
}

void TestNews::newsFiles() {
    QFETCH(QByteArray, file);
    QFETCH(bool, shown);
    QFETCH(QByteArray, text);
    MirrorServer* m = mirror(QStringLiteral("127.0.0.2"));
    m->files[kNewsPath] = file;
    Check c;
    c.news.setMirrors({m->entry()});
    QVERIFY(c.run());
    QCOMPARE(m->paths(), (QList<QByteArray>{kStampPath, kNewsPath}));
    QCOMPARE(c.shown, shown ? QList<QByteArray>{text} : QList<QByteArray>{});
    // The stamp was taken when the news was asked for, whatever came of it.
    QCOMPARE(c.options.DLastMsg, kStamp);
}

void TestNews::oversizedOrSlowIsDropped_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("size");
    // The limit in bytes: a file of exactly this size is shown, one byte more is dropped, whether
    // or not its size was announced.
    const int limit = int(NewsCheck::kMaxFileSize);
    QTest::newRow("news at the limit") << kNewsPath << int(MirrorServer::Mode::Normal) << limit;
    QTest::newRow("news past the limit, announced")
        << kNewsPath << int(MirrorServer::Mode::Normal) << limit + 1;
    QTest::newRow("news past the limit, unannounced")
        << kNewsPath << int(MirrorServer::Mode::Unsized) << limit + 1;
    QTest::newRow("stamp never answered") << kStampPath << int(MirrorServer::Mode::Stall) << 0;
}

void TestNews::oversizedOrSlowIsDropped() {
    QFETCH(QByteArray, path);
    QFETCH(int, mode);
    QFETCH(int, size);
    MirrorServer* m = mirror(QStringLiteral("127.0.0.2"));
    m->mode = MirrorServer::Mode(mode);
    const QByteArray head = intField(117) + intField(113);
    // big is a news file of exactly size bytes: the head, a length field for the rest, then
    // filler; the text shown at the limit is size minus the head minus the 4-byte length.
    QByteArray big = head + le32(size - int(head.size()) - 4);
    big.resize(size, 'x');
    // For the stall row size is 0, so the default stamp stays and the mode alone decides.
    if (size) m->files[path] = big;
    Check c;
    c.news.setMirrors({m->entry()});
    // 500 ms lets the stalled stamp request end quickly.
    c.news.setRequestTimeout(500);
    QVERIFY(c.run());
    // The last requested path shows where the check stopped.
    QCOMPARE(m->requests.last().path, path);
    if (size == NewsCheck::kMaxFileSize) {
        QCOMPARE(c.shown.size(), 1);
        QCOMPARE(c.shown.first().size(), size - head.size() - 4);
    } else {
        QVERIFY(c.shown.isEmpty());
    }
}

void TestNews::stampInPlaceOfNewsIsNotFollowed() {
    // A mirror that answers the news request with a still newer stamp gets no third request.
    MirrorServer* m = mirror(QStringLiteral("127.0.0.2"));
    // A stamp one day newer served as the news: nothing shown, no third request, last-news stays
    // at kStamp.
    m->files[kNewsPath] = stampFile(NewsDaysFromDateTime(kStamp) + 1.0);
    Check c;
    c.news.setMirrors({m->entry()});
    QVERIFY(c.run());
    QCOMPARE(m->paths(), (QList<QByteArray>{kStampPath, kNewsPath}));
    QVERIFY(c.shown.isEmpty());
    QCOMPARE(c.options.DLastMsg, kStamp);
}

void TestNews::showAgainResetsTheStamp() {
    MirrorServer* m = mirror(QStringLiteral("127.0.0.2"));
    Check c;
    c.options.DLastMsg = kStamp;
    c.news.setMirrors({m->entry()});
    QSignalSpy done(&c.news, &NewsCheck::finished);
    // Shows the news although last-news already equals the stamp, and leaves last-news at the
    // stamp.
    c.news.ShowNewsAgain();
    QVERIFY(done.wait(15000));
    QCOMPARE(c.shown, QList<QByteArray>{kText});
    QCOMPARE(c.options.DLastMsg, kStamp);

    // No mirror at all: the stamp stays at day 0, so the next save stores it and the next run
    // shows the news again.
    c.news.setMirrors({});
    c.news.ShowNewsAgain();
    QCOMPARE(c.options.DLastMsg, NewsEpoch());
    QVERIFY(!c.news.running());
}

void TestNews::mirrorEntries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("url");
    const auto row = [](const char* name, const char* entry, const char* url) {
        QTest::newRow(name) << QString::fromLatin1(entry) << QString::fromLatin1(url);
    };
    // An entry that parses gives the stamp URL over http, spaces around it trimmed; a path, a
    // user, a non-number port or an inner space gives an empty URL.
    row("address and port", "127.0.0.2:8080", "http://127.0.0.2:8080/korvel/msgstamp.bin");
    row("name alone", "news.example", "http://news.example/korvel/msgstamp.bin");
    row("IPv6 with port", "[::1]:81", "http://[::1]:81/korvel/msgstamp.bin");
    row("spaces around", "  127.0.0.2 ", "http://127.0.0.2/korvel/msgstamp.bin");
    row("empty", "", "");
    row("with a path", "host/path", "");
    row("with a user", "user@host", "");
    row("bad port", "host:port", "");
    row("space inside", "a host", "");
}

void TestNews::mirrorEntries() {
    QFETCH(QString, entry);
    QFETCH(QString, url);
    QCOMPARE(NewsCheck::StampUrl(entry).toString(), url);
}

void TestNews::configuration() {
    // Nothing stored, nothing in the environment: the project's own three mirrors.
    qunsetenv(NewsCheck::kMirrorsVariable);
    // Unset variable and empty store give the three defaults, with the check enabled.
    QCOMPARE(NewsCheck::ConfiguredMirrors(), (QStringList{QLatin1String(NewsCheck::kDefaultMirrors[0]),
                                                          QLatin1String(NewsCheck::kDefaultMirrors[1]),
                                                          QLatin1String(NewsCheck::kDefaultMirrors[2])}));
    QVERIFY(NewsCheck::ConfiguredEnabled());
    {
        // Scoped so the store is synced and gone before anything reads it.
        FormSettings store(QStringLiteral("News"));
        store.writeString(QStringLiteral("Mirror1"), QStringLiteral("127.0.0.5:81"));
        store.writeString(QStringLiteral("Mirror2"), QString());
        store.writeBool(QStringLiteral("Enabled"), false);
        store.sync();
    }
    // Mirror1 replaces the first default, the empty Mirror2 drops the second, and the third
    // default stays.
    QCOMPARE(NewsCheck::ConfiguredMirrors(),
             (QStringList{QStringLiteral("127.0.0.5:81"), QLatin1String(NewsCheck::kDefaultMirrors[2])}));
    QVERIFY(!NewsCheck::ConfiguredEnabled());
    // The value sits in the settings file under News/Mirror1.
    QSettings file(FormSettings::defaultFilePath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("News/Mirror1")).toString(), QStringLiteral("127.0.0.5:81"));

    // The environment wins over the store; the program has three mirrors.
    qputenv(NewsCheck::kMirrorsVariable, "127.0.0.2:1, 127.0.0.3:2,,127.0.0.4:3,127.0.0.5:4");
    // Five entries with an empty one between: the empty is skipped and only the first three are
    // kept.
    QCOMPARE(NewsCheck::ConfiguredMirrors(),
             (QStringList{QStringLiteral("127.0.0.2:1"), QStringLiteral("127.0.0.3:2"),
                          QStringLiteral("127.0.0.4:3")}));
    qputenv(NewsCheck::kMirrorsVariable, "");
    QVERIFY(NewsCheck::ConfiguredMirrors().isEmpty());

    // Switched off, neither the timer nor the menu asks anyone.
    MirrorServer* m = mirror(QStringLiteral("127.0.0.2"));
    Check c;
    c.news.setMirrors({m->entry()});
    // The store still holds Enabled false, so neither call starts anything and last-news keeps its
    // default.
    QVERIFY(!c.news.enabled());
    c.news.ShowNewsAgain();
    c.news.StartNewsCheck();
    QVERIFY(!c.news.running());
    QCOMPARE(c.options.DLastMsg, Options{}.DLastMsg);
}

void TestNews::timerAndMenuOpenViewers() {
    MirrorServer* m = mirror(QStringLiteral("127.0.0.2"));
    // The environment names the local mirror for the program's own check.
    qputenv(NewsCheck::kMirrorsVariable, m->entry().toUtf8());
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    {
        // Scoped so the program is destroyed before the stored stamp is checked again below.
        DesktopApp app({QStringLiteral("Korvel")}, nullptr);
        const PortConfig plan = freePortPlan();
        app.ports() = plan;
        app.CreateForms();
        QVERIFY(app.StartUp());

        // The timer's check, about a second after start-up.
        QTRY_COMPARE_WITH_TIMEOUT(viewers().size(), 1, 15000);
        TFMsg* first = viewers().first();
        QCOMPARE(first->windowTitle(), QStringLiteral("Korvel News"));
        QCOMPARE(first->RMessage->toPlainText(), QStringLiteral("Korvel 1.7 is out."));
        QCOMPARE(m->paths(), (QList<QByteArray>{kStampPath, kNewsPath}));
        Options stored;
        OptionsStore::load(stored);
        // The stamp from the timer's check is already stored.
        QCOMPARE(stored.DLastMsg, kStamp);

        // "&News && Updates" shows the news seen already, once per use.
        auto* menu = app.mainWindow()->findChild<QAction*>(QStringLiteral("MMNews"));
        QVERIFY(menu);
        menu->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(viewers().size(), 2, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!app.news()->running(), 15000);
        menu->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(viewers().size(), 3, 15000);
        // Three checks, each asking for stamp and news: six requests.
        QCOMPARE(m->requests.size(), 6);
        QTRY_VERIFY_WITH_TIMEOUT(!app.news()->running(), 15000);
        app.mainWindow()->close();
    }
    Options stored;
    OptionsStore::load(stored);
    QCOMPARE(stored.DLastMsg, kStamp);
}

// News that comes while the Options dialog is open stores its stamp, and nothing the user has
// not confirmed yet: Cancel still brings back what was stored.
void TestNews::newsWhileOptionsOpenStoresOnlyTheStamp() {
    MirrorServer* m = mirror(QStringLiteral("127.0.0.2"));
    qputenv(NewsCheck::kMirrorsVariable, m->entry().toUtf8());
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    {
        Options before;
        before.EIdentity = QStringLiteral("Stored");
        OptionsStore::save(before);
    }
    DesktopApp app({QStringLiteral("Korvel")}, nullptr);
    app.ports() = freePortPlan();
    app.CreateForms();
    // The Options dialog is a child of the main window; typing into it changes the program's
    // options at once.
    auto* dialog = app.mainWindow()->findChild<TFOptions*>();
    QVERIFY(dialog);
    dialog->show();
    auto* identity = dialog->findChild<QLineEdit*>(QStringLiteral("EIdentity"));
    QVERIFY(identity);
    identity->setText(QStringLiteral("Unconfirmed"));
    QCOMPARE(app.options().EIdentity, QStringLiteral("Unconfirmed"));

    app.checkNewsNow();
    QTRY_COMPARE_WITH_TIMEOUT(viewers().size(), 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!app.news()->running(), 15000);
    Options stored;
    OptionsStore::load(stored);
    // Storing the stamp left the unconfirmed identity out of the settings.
    QCOMPARE(stored.DLastMsg, kStamp);
    QCOMPARE(stored.EIdentity, QStringLiteral("Stored"));

    // Cancel brings back the stored identity but keeps the stamp in memory.
    dialog->reject();
    QCOMPARE(app.options().EIdentity, QStringLiteral("Stored"));
    QCOMPARE(app.options().DLastMsg, kStamp);
}

void TestNews::linkInNewsOpensThroughShell() {
    // The desktop's handler for the scheme stands in for the browser; the address is on this
    // machine in case anything else were to open it.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
    // The switch is saved and cleared so the click reaches QDesktopServices.
    const QByteArray shellSwitch = qgetenv("KORVEL_NO_SHELL");
    qunsetenv("KORVEL_NO_SHELL");
    TFMsg* viewer = TFMsg::showNews("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"http://127.0.0.9/news\"}"
                                    "{\\fldrslt{\\ul here}}} now}");
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QTextCursor at(viewer->RMessage->document());
    // Position 6 falls inside the linked word; the point is moved 2 pixels right so the click
    // lands on it.
    at.setPosition(6);
    const QPoint point = viewer->RMessage->cursorRect(at).center() + QPoint(2, 0);
    QTest::mouseClick(viewer->RMessage->viewport(), Qt::LeftButton, {}, point);
    // Both are restored before the comparison, so a failing QCOMPARE does not leave the
    // environment or handler changed.
    qputenv("KORVEL_NO_SHELL", shellSwitch);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(opened_, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.9/news"))});
}

QTEST_MAIN(TestNews)
#include "tst_news.moc"

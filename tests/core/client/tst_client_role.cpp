// Real client roles against a real server role, over loopback in one process. Each client
// binds its own loopback address, as copies on different machines would have their own.
#include "ClientFakes.h"
#include "common/TestPorts.h"
#include "core/ServerRole.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace korvel;
using namespace korvel::test;

namespace {
// Prompt hints that tell apart which password a prompt asks for.
const QString kAdminHint = QStringLiteral("Specify the administrative password to access this feature.");
const QString kConnectHint = QStringLiteral("Specify the password to connect to this server.");
// Address every client dials; each client binds its own 127.0.0.x address as its source instead.
const QString kLocal = QStringLiteral("127.0.0.1");
} // namespace

class TestClientRole : public QObject {
    Q_OBJECT

    Options serverOptions;
    // Port plan shared by the server and every client of one test, drawn afresh in init so that
    // each test gets free ports.
    PortConfig plan;
    // The server reads this through the lambda given in init, so a test can change the server's
    // loopback state after it has started; loopbackMode flips it through SetLocalServer.
    bool serverLoopback = false;
    std::unique_ptr<ServerRole> server;
    // Cleared before the server in cleanup, so the clients drop their links while the server still
    // runs.
    std::vector<std::unique_ptr<ClientFixture>> clients;

    ClientFixture& client(const QString& name) {
        const QString address = QStringLiteral("127.0.0.%1").arg(clients.size() + 2);
        clients.push_back(std::make_unique<ClientFixture>(plan, name, address));
        // The returned reference stays valid while the vector grows, because the vector holds
        // unique_ptrs and the fixtures themselves never move.
        return *clients.back();
    }

    // Joins and waits until the client holds `present` users with entries.
    void join(ClientFixture& c, int present, const QString& password = QString()) {
        c.select(kLocal, password);
        c.role.Connect();
        // Counting only users with list entries waits until the announcements are shown, not
        // merely received.
        QTRY_COMPARE_WITH_TIMEOUT(PresentUserCount(c.role.state().TcUser, c.view.listed()), present, 5000);
    }

    static bool sawMuted(const ClientFixture& c, int32_t user) {
        // A missing record counts as not muted.
        const auto* rec = c.role.state().TcUser.at(user);
        return rec && rec->Muted;
    }

private slots:
    void init() {
        // Every test starts with default options, fresh ports and loopback off. StartServer
        // returns an empty string on success, which the comparison requires.
        serverOptions = Options();
        plan = freePortPlan();
        serverLoopback = false;
        server = std::make_unique<ServerRole>(serverOptions, plan, [this] { return serverLoopback; });
        QCOMPARE(server->StartServer(), QString());
    }
    void cleanup() {
        clients.clear();
        server.reset();
    }

    // The newcomer learns itself, the channels, then the others; each user is greeted.
    void joinWithTwoUsersPresent() {
        ClientFixture& bob = client(QStringLiteral("Bob"));
        // Bob alone makes 1 present user and creates channel 1. Cy then joins as user 2 and moves
        // into it, and Bob sees that move before Ann arrives.
        join(bob, 1);
        bob.role.AddChannelNamed(QStringLiteral("Lobby"));
        QTRY_VERIFY_WITH_TIMEOUT(bob.role.state().TcChannel.at(1), 5000);
        ClientFixture& cy = client(QStringLiteral("Cy"));
        join(cy, 2);
        cy.role.JoinChannel(1);
        QTRY_COMPARE_WITH_TIMEOUT(bob.role.state().TcUser.at(2)->Channel, 1, 5000);

        ClientFixture& ann = client(QStringLiteral("Ann"));
        ann.options.CSound = true;
        ann.options.CSpeakConnect = true;
        join(ann, 3);
        QCOMPARE(ann.role.state().OwnIndex, 3);
        // Ann takes index 3 after Bob (1) and Cy (2). The others come after the channel, in index
        // order.
        QCOMPARE(ann.view.log, (QStringList{QStringLiteral("welcome"), QStringLiteral("addUser 3"),
                                            QStringLiteral("addChannel 1"), QStringLiteral("addUser 1"),
                                            QStringLiteral("addUser 2")}));
        // With sound and connect speech on, each of the three users, Ann included, gets one
        // connect sound and one spoken line.
        QCOMPARE(ann.sounds.connects, 3);
        QCOMPARE(ann.speech.spoken,
                 (QStringList{QStringLiteral("Ann has connected"), QStringLiteral("Bob has connected"),
                              QStringLiteral("Cy has connected")}));
        QCOMPARE(ann.audio.started, QList<int32_t>{1});
        // The server caption is the dialled address plus the count of listed users, three here.
        QCOMPARE(ann.view.serverCaption, QStringLiteral("127.0.0.1 (3 Users)"));
        QCOMPARE(ann.view.channelCaptions.value(1), QStringLiteral("Lobby (1 User)"));
        QCOMPARE(ann.view.userCaptions.value(2), QStringLiteral("Cy (1.6 V)"));
        // The others hear of the newcomer once.
        QTRY_COMPARE_WITH_TIMEOUT(PresentUserCount(bob.role.state().TcUser, bob.view.listed()), 3, 5000);
        // Exactly one "addUser 3" appears in Bob's log, so the newcomer is not announced to him
        // twice.
        QCOMPARE(bob.view.entries(QStringLiteral("addUser 3")).size(), 1);

        // Leaving: the others see the entry go, with the disconnect sound.
        ann.role.Disconnect();
        QTRY_COMPARE_WITH_TIMEOUT(PresentUserCount(bob.role.state().TcUser, bob.view.listed()), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!ann.role.IsConnected(), 5000);
        // The leaver's own user table is emptied and her disconnect control hidden.
        QCOMPARE(ann.role.state().TcUser.count(), 0);
        QVERIFY(!ann.view.disconnectVisible);
        // Bob's server caption has already followed the drop from three users to two.
        QCOMPARE(bob.view.serverCaption, QStringLiteral("127.0.0.1 (2 Users)"));
    }

    void wrongOrMissingPassword_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("wrong, then OK") << QStringLiteral("secret") << true;
        QTest::newRow("missing, then OK") << QString() << true;
        QTest::newRow("wrong, then cancel") << QStringLiteral("secret") << false;
    }
    void wrongOrMissingPassword() {
        QFETCH(QString, stored);
        QFETCH(bool, confirm);
        // The server password differs from both stored values, by letter case or by being absent,
        // so every row is refused first.
        serverOptions.EPassword = QStringLiteral("Secret");
        ClientFixture& ann = client(QStringLiteral("Ann"));
        // An answer is queued only when confirming; with none scripted, the prompt acts as
        // cancelled.
        if (confirm) ann.prompt.answers.push_back(QStringLiteral("Secret"));
        QSignalSpy asked(&ann.role, &ClientRole::passwordRequired);
        QSignalSpy welcomed(&ann.role, &ClientRole::loggedIn);
        ann.select(kLocal, stored);
        ann.role.Connect();
        QVERIFY(asked.wait(5000));
        QCOMPARE(ann.prompt.calls.size(), 1);
        QCOMPARE(ann.prompt.calls[0].caption, QStringLiteral("Password"));
        QCOMPARE(ann.prompt.calls[0].hint, kConnectHint);
        QCOMPARE(ann.prompt.calls[0].mask, QChar('*'));
        // The refused link closes whether or not the prompt was answered.
        QTRY_VERIFY_WITH_TIMEOUT(!ann.role.IsConnected(), 5000);
        if (!confirm) {
            // Cancel leaves no reconnect pending or scheduled and keeps the stored password
            // unchanged.
            QVERIFY(!ann.role.state().ReconnectPending);
            QVERIFY(!ann.role.ReconnectScheduled());
            QCOMPARE(ann.view.selected->password, stored);
            QCOMPARE(welcomed.size(), 0);
            return;
        }
        QElapsedTimer sinceOk;
        sinceOk.start();
        // Confirming stores the typed password in the selection and schedules a reconnect. The
        // login arrives no sooner than about 900 ms later, so the retry is delayed rather than
        // immediate.
        QVERIFY(ann.role.state().ReconnectPending);
        QVERIFY(ann.role.ReconnectScheduled());
        QCOMPARE(ann.view.selected->password, QStringLiteral("Secret"));
        QVERIFY(welcomed.wait(5000));
        QVERIFY(sinceOk.elapsed() >= 900);
        QCOMPARE(ann.role.state().ServerPassword, QStringLiteral("Secret"));
        // Once logged in, the pending flag is cleared again.
        QVERIFY(!ann.role.state().ReconnectPending);
    }

    // No prompts without an administrative password: every feature just runs.
    void openAdministration() {
        ClientFixture& ann = client(QStringLiteral("Ann"));
        join(ann, 1);
        ClientFixture& bob = client(QStringLiteral("Bob"));
        join(bob, 2);
        // Only the channel name is asked for. Mute, delete and kick run without a prompt, as the
        // final count of one call shows.
        ann.prompt.answers.push_back(QStringLiteral("Den"));
        ann.role.AddChannel();
        QTRY_VERIFY_WITH_TIMEOUT(bob.role.state().TcChannel.at(1) && bob.view.HasChannelEntry(1), 5000);
        QCOMPARE(bob.role.state().TcChannel.at(1)->Name, QStringLiteral("Den"));
        ann.role.Mute({2});
        // Bob learns of the mute through his own SelfMuted flag.
        QTRY_VERIFY_WITH_TIMEOUT(bob.role.state().SelfMuted, 5000);
        ann.role.DeleteChannels({1});
        QTRY_VERIFY_WITH_TIMEOUT(!bob.view.HasChannelEntry(1), 5000);
        ann.role.Kick({2});
        QTRY_VERIFY_WITH_TIMEOUT(!bob.role.IsConnected(), 5000);
        QCOMPARE(ann.prompt.calls.size(), 1);
        QCOMPARE(ann.prompt.calls[0].caption, QStringLiteral("Add Channel"));
        QCOMPARE(ann.prompt.calls[0].label, QStringLiteral("Channel"));
        QCOMPARE(ann.prompt.calls[0].hint, QStringLiteral("Specify the name of the channel."));
        QCOMPARE(ann.prompt.calls[0].mask, QChar());
    }

    // One prompt, then remembered until the next connection; a wrong entry sends nothing.
    void protectedAdministration() {
        serverOptions.EAdminPassword = QStringLiteral("Boss");
        ClientFixture& ann = client(QStringLiteral("Ann"));
        join(ann, 1);
        ClientFixture& bob = client(QStringLiteral("Bob"));
        join(bob, 2);
        // The welcome brought the administrative password to the client, which the prompts are
        // checked against.
        QCOMPARE(ann.role.state().AdminPassword, QStringLiteral("Boss"));

        ann.prompt.answers.push_back(QStringLiteral("boss")); // letter case counts
        ann.role.Mute({2});
        // The refusal is already shown when Mute returns, with no waiting, so the wrong entry is
        // turned down in the client before anything is sent.
        QCOMPARE(ann.messages.shown, QStringList{QStringLiteral("The password is not accepted.")});
        QCOMPARE(ann.prompt.calls.size(), 1);
        QCOMPARE(ann.prompt.calls[0].hint, kAdminHint);
        QCOMPARE(ann.prompt.calls[0].mask, QChar('*'));
        // Requests keep their order on the link: once the move arrives, a mute would have too.
        ann.role.JoinChannel(0);
        QTRY_COMPARE_WITH_TIMEOUT(bob.view.entries(QStringLiteral("moveUser 1")).size(), 1, 5000);
        QVERIFY(!sawMuted(bob, 2));

        ann.prompt.answers.push_back(QStringLiteral("Boss"));
        ann.role.Mute({2});
        QTRY_VERIFY_WITH_TIMEOUT(bob.role.state().SelfMuted, 5000);
        ann.role.Mute({2}); // remembered: no prompt; the user is muted, so this unmutes
        QTRY_VERIFY_WITH_TIMEOUT(!bob.role.state().SelfMuted, 5000);
        // Two prompts in all, one for the wrong entry and one for the right one; the second mute
        // used the remembered entry.
        QCOMPARE(ann.prompt.calls.size(), 2);

        // Cancel refuses without a message.
        bob.role.Kick({1});
        // Bob has no scripted answers, so his single prompt counts as cancelled.
        QCOMPARE(bob.prompt.calls.size(), 1);
        QVERIFY(bob.messages.shown.isEmpty());

        // A new connection forgets the entry.
        ann.role.Connect();
        // Wait until the new welcome has brought the administrative password back, so the check
        // below sees the state of the fresh connection.
        QTRY_VERIFY_WITH_TIMEOUT(ann.role.IsConnected() && ann.role.state().OwnIndex > 0 &&
                                     !ann.role.state().AdminPassword.isEmpty(),
                                 5000);
        QVERIFY(ann.role.state().AdminEntered.isEmpty());
        ann.role.Kick({2}); // script used up: cancelled
        // A third prompt shows that the forgotten entry had to be asked for again.
        QCOMPARE(ann.prompt.calls.size(), 3);
    }

    // A prompt lets events run. When the link drops while one is shown, or another link takes
    // its place (the reconnect timer), the request chosen on the old link is not sent on the
    // new one, and what was typed is not kept for it.
    void promptOutlivesItsLink_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("promptWhileLinkGoes"); // of the request's prompts, from 0
        QTest::addColumn<bool>("replaced");
        QTest::newRow("kick, link dropped") << QStringLiteral("kick") << 0 << false;
        QTest::newRow("kick, link replaced") << QStringLiteral("kick") << 0 << true;
        QTest::newRow("mute, link replaced") << QStringLiteral("mute") << 0 << true;
        QTest::newRow("delete channel, link replaced") << QStringLiteral("delete") << 0 << true;
        // Adding a channel prompts twice, first for the administrative password and then for the
        // name; this row replaces the link during the name prompt, index 1.
        QTest::newRow("add channel, replaced during the name") << QStringLiteral("add") << 1 << true;
    }
    void promptOutlivesItsLink() {
        QFETCH(QString, request);
        QFETCH(int, promptWhileLinkGoes);
        QFETCH(bool, replaced);
        ClientFixture& ann = client(QStringLiteral("Ann"));
        join(ann, 1);
        ann.role.AddChannelNamed(QStringLiteral("Den"));
        QTRY_VERIFY_WITH_TIMEOUT(ann.role.state().TcChannel.at(1) && ann.view.HasChannelEntry(1), 5000);
        serverOptions.EAdminPassword = QStringLiteral("Boss");
        ClientFixture& bob = client(QStringLiteral("Bob"));
        join(bob, 2);
        QCOMPARE(bob.role.state().AdminPassword, QStringLiteral("Boss"));

        // Answers in prompt order: the administrative password, then the channel name that only
        // the add request asks for.
        bob.prompt.answers = {QStringLiteral("Boss"), QStringLiteral("Attic")};
        bool went = false;
        // Runs inside the shown prompt, standing in for events the real dialog lets through, and
        // acts only on the chosen prompt index.
        bob.prompt.whileShown = [&](int call) {
            if (call != promptWhileLinkGoes) return;
            if (replaced) {
                // Replacing means a full new login, with both users listed again, before the
                // prompt returns.
                QSignalSpy welcomed(&bob.role, &ClientRole::loggedIn);
                bob.role.Connect();
                QVERIFY(welcomed.wait(5000));
                QTRY_COMPARE_WITH_TIMEOUT(PresentUserCount(bob.role.state().TcUser, bob.view.listed()), 2,
                                          5000);
            } else {
                bob.role.Disconnect();
                QTRY_VERIFY_WITH_TIMEOUT(!bob.role.IsConnected(), 5000);
            }
            went = true;
        };
        if (request == QStringLiteral("kick"))
            bob.role.Kick({1});
        else if (request == QStringLiteral("mute"))
            bob.role.Mute({1});
        else if (request == QStringLiteral("delete"))
            bob.role.DeleteChannels({1});
        else
            bob.role.AddChannel();
        QVERIFY(went);
        // No prompt follows the one during which the link went, so the request stops at that
        // point.
        QCOMPARE(bob.prompt.calls.size(), promptWhileLinkGoes + 1);
        // Nothing typed on the old link survives.
        QVERIFY(bob.role.state().AdminEntered.isEmpty());

        // Requests keep their order on the link: once this move arrives, the request would have.
        bob.prompt.whileShown = nullptr;
        // After a plain drop Bob must join again; a replaced link is already live.
        if (!replaced) join(bob, 2);
        bob.role.JoinChannel(0);
        // The trailing space makes the prefix match only this user's index, not another index that
        // starts with the same digits.
        const QString moved = QStringLiteral("moveUser %1 ").arg(bob.role.state().OwnIndex);
        QTRY_COMPARE_WITH_TIMEOUT(ann.view.entries(moved).size(), 1, 5000);
        // Each request would have reached Ann or channel 1: she is still connected and unmuted,
        // channel 1 still has its entry, and no channel 2 ("Attic") was made.
        QVERIFY(ann.role.IsConnected());
        QVERIFY(!ann.role.state().SelfMuted);
        QVERIFY(ann.view.HasChannelEntry(1));
        QVERIFY(!ann.role.state().TcChannel.at(2));
    }

    // Kick and mute go out for the whole selection, last selected first.
    void selectionsGoLastSelectedFirst() {
        ClientFixture& ann = client(QStringLiteral("Ann"));
        join(ann, 1);
        ClientFixture& bob = client(QStringLiteral("Bob"));
        join(bob, 2);
        ClientFixture& cy = client(QStringLiteral("Cy"));
        join(cy, 3);
        QSignalSpy muted(&ann.role, &ClientRole::muteChanged);
        // Signals come back in the order of the list passed in: {3, 2} mutes 3 and then 2, and {2,
        // 3} removes 2 and then 3.
        ann.role.Mute({3, 2});
        QTRY_COMPARE_WITH_TIMEOUT(muted.size(), 2, 5000);
        QCOMPARE(muted[0][0].value<int32_t>(), 3);
        QCOMPARE(muted[1][0].value<int32_t>(), 2);
        QSignalSpy removed(&ann.role, &ClientRole::userRemoved);
        ann.role.Kick({2, 3});
        QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 2, 5000);
        QCOMPARE(removed[0][0].value<int32_t>(), 2);
        QCOMPARE(removed[1][0].value<int32_t>(), 3);
    }

    void mutedByAnotherUser() {
        ClientFixture& ann = client(QStringLiteral("Ann"));
        join(ann, 1);
        ClientFixture& bob = client(QStringLiteral("Bob"));
        join(bob, 2);
        bob.role.Mute({1});
        QTRY_VERIFY_WITH_TIMEOUT(ann.role.state().SelfMuted, 5000);
        // The muted user's own caption gains " (Muted)" ahead of the version marker.
        QCOMPARE(ann.view.userCaptions.value(1), QStringLiteral("Ann (Muted) (1.6 V)"));
        // Bob must see the flag before muting again, because Mute on a user already muted unmutes.
        QTRY_VERIFY_WITH_TIMEOUT(sawMuted(bob, 1), 5000);
        bob.role.Mute({1});
        QTRY_VERIFY_WITH_TIMEOUT(!ann.role.state().SelfMuted, 5000);
        QCOMPARE(ann.view.userCaptions.value(1), QStringLiteral("Ann (1.6 V)"));
    }

    void backToRootOnlyOutsideTheRoot() {
        ClientFixture& ann = client(QStringLiteral("Ann"));
        join(ann, 1);
        // Already in the root, BackToRoot does nothing and returns false.
        QVERIFY(!ann.role.BackToRoot());
        ann.role.AddChannelNamed(QStringLiteral("Den"));
        QTRY_VERIFY_WITH_TIMEOUT(ann.role.state().TcChannel.at(1), 5000);
        ann.role.JoinChannel(1);
        QTRY_COMPARE_WITH_TIMEOUT(ann.role.state().CurrentChannel, 1, 5000);
        QCOMPARE(ann.view.channelCaptions.value(1), QStringLiteral("Den (1 User)"));
        ann.role.ServerEntryActivated(); // connected: the double-click on the server entry
        QTRY_COMPARE_WITH_TIMEOUT(ann.role.state().CurrentChannel, 0, 5000);
        QCOMPARE(ann.view.channelCaptions.value(1), QStringLiteral("Den"));
        // Each move reads user, from, to: user 1 goes from root 0 into channel 1 and then back.
        QCOMPARE(ann.view.entries(QStringLiteral("moveUser")),
                 (QStringList{QStringLiteral("moveUser 1 0 1"), QStringLiteral("moveUser 1 1 0")}));
        QVERIFY(!ann.role.BackToRoot());
    }

    // Loopback: starts this copy's server, joins it without list entries, and leaving keeps
    // the server running.
    void loopbackMode() {
        // Stopped first, so only SetLoopbackMode, through the start callback, can bring it up
        // again.
        server->StopServer();
        QVERIFY(!server->isRunning());
        ClientFixture& ann = client(QStringLiteral("Ann"));
        // One process holds both roles: the client's options are the server's.
        ann.options.EPassword = QStringLiteral("Own");
        serverOptions.EPassword = QStringLiteral("Own");
        ann.options.CSound = true;
        ann.options.CSpeakConnect = true;
        // The callbacks let the client ask whether the server runs, start it (an empty StartServer
        // error becomes true), and set the loopback flag the server reads.
        ann.role.SetLocalServer({[this] { return server->isRunning(); },
                                 [this] { return server->StartServer().isEmpty(); },
                                 [this](bool on) { serverLoopback = on; }});
        ann.select(QStringLiteral("127.0.0.9")); // the selection plays no part
        QSignalSpy welcomed(&ann.role, &ClientRole::loggedIn);
        ann.role.SetLoopbackMode(true);
        QVERIFY(server->isRunning());
        QVERIFY(serverLoopback);
        QVERIFY(welcomed.wait(5000));
        QTRY_VERIFY_WITH_TIMEOUT(ann.role.state().TcUser.at(1), 5000);
        QCOMPARE(ann.role.state().ServerAddress, kLocal);
        QCOMPARE(ann.role.state().ServerNode, 0);
        QCOMPARE(ann.role.state().TcUser.at(1)->Name, QStringLiteral("Ann"));
        // The own user is in the table but gets no list entry, and no connect sound or speech is
        // made.
        QVERIFY(!ann.view.HasUserEntry(1));
        QCOMPARE(ann.sounds.connects, 0);
        QVERIFY(ann.speech.spoken.isEmpty());

        QSignalSpy dropped(&ann.role, &ClientRole::linkDropped);
        ann.role.SetLoopbackMode(false);
        // Leaving loopback drops the link, clears the server's loopback flag and unchecks the
        // view, while the server keeps running.
        QVERIFY(dropped.wait(5000));
        QVERIFY(!serverLoopback);
        QVERIFY(!ann.view.loopbackChecked);
        QVERIFY(server->isRunning());
    }
};

QTEST_GUILESS_MAIN(TestClientRole)
#include "tst_client_role.moc"

// The main window as a user drives it, joined to the program's own server role over loopback,
// with bare protocol clients on their own loopback addresses as the other users.

#include "app/DesktopApp.h"
#include "common/GuiHelpers.h"
#include "common/TestPorts.h"
#include "core/ClientRole.h"
#include "core/Message.h"
#include "core/ServerRole.h"
#include "core/ServerTestClient.h"
#include "forms/TreeEntry.h"
#include "forms/UConnection.h"
#include "forms/UEdit.h"
#include "forms/UMain.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace korvel;
using namespace korvel::test;

class TestMainWindow : public QObject {
    Q_OBJECT

    QTemporaryDir config_, runtime_;
    // Free TCP and UDP ports, passed to the program as /CTCP, /CUDP and /SUDP switches and to
    // every test client.
    PortConfig plan_;
    // One program for the whole run, created in initTestCase; cases share its server and the
    // channels made on it, so each case must leave the client disconnected, which cleanup checks.
    std::unique_ptr<DesktopApp> app_;
    // Owned by app_, never deleted here.
    TFMain* w_ = nullptr;
    // Bare clients acting as the other users; resetting one makes that user leave, and cleanup
    // drops them all after each case.
    std::vector<std::unique_ptr<ServerTestClient>> others_;

    // Linear search of the window's server entries by stored address; the first match wins, so
    // when two entries share an address the earlier one is found, and nullptr comes back when none
    // matches.
    QTreeWidgetItem* serverEntry(const QString& address) {
        for (TreeEntry* e : w_->serverEntries())
            if (e->node.address == address) return e;
        return nullptr;
    }
    // The entry the client is connected through, as the window tracks it.
    QTreeWidgetItem* live() { return w_->serverNode(); }

    // The client is kept in others_ even when connecting or logging in fails, so it is dropped
    // with the rest; a login that yields index 0 counts as failure and gives nullptr.
    ServerTestClient* other(const QString& address, const QString& name) {
        others_.push_back(std::make_unique<ServerTestClient>(address, plan_));
        ServerTestClient* c = others_.back().get();
        if (!c->connectToServer() || c->loginAndWait(name) == 0) return nullptr;
        return c;
    }

    // Double-clicks the entry of 127.0.0.1 and waits for the welcome.
    bool joinGui() {
        QTreeWidgetItem* entry = serverEntry(QStringLiteral("127.0.0.1"));
        if (!entry) return false;
        // The double-click handler acts on the selection, so the entry is made the only selected
        // item first.
        selectOnly(w_->TItems, {entry});
        // Emitting the tree's signal goes through the same handler as a real double-click without
        // needing the item's position on screen.
        emit w_->TItems->itemDoubleClicked(entry, 0);
        return QTest::qWaitFor(
            [&] {
                // Joined means all three at once within 5 seconds: the server gave an own index,
                // at least one user is known, and Disconnect is shown.
                return app_->client()->state().OwnIndex > 0 && app_->client()->state().TcUser.count() > 0 &&
                       w_->findChild<QAction*>(QStringLiteral("BDisconnect"))->isVisible();
            },
            5000);
    }

    bool leaveGui() {
        // Disconnects only when connected; when already disconnected the wait succeeds at once.
        if (app_->client()->IsConnected()) w_->cmdDisconnect();
        return QTest::qWaitFor([&] { return !app_->client()->IsConnected(); }, 5000);
    }

    QAction* act(const char* name) { return w_->findChild<QAction*>(QString::fromLatin1(name)); }

    // `by` adds a channel; the index the server gave it, 0 when none came.
    static int32_t addChannelAs(ServerTestClient* by, const QString& name) {
        // Only messages after mark are searched, so an earlier announcement of a channel with the
        // same name is not taken for this one.
        const qsizetype mark = by->messages.size();
        by->send(MessageWriter(msgAddChannel).Text(tagChannel, name));
        int32_t index = 0;
        // The index says whether it came; a wait that ran out leaves it 0.
        (void)QTest::qWaitFor(
            [&] {
                // Each poll rescans from mark and stops at the first matching announcement; index
                // stays 0 until one comes.
                for (qsizetype i = mark; i < by->messages.size() && !index; ++i)
                    if (by->messages[i].code == msgAddChannel && by->messages[i].text(tagChannel) == name)
                        index = by->messages[i].i(tagChannelIndex);
                return index > 0;
            },
            5000);
        return index;
    }
    // `who` moves into `channel`; true once the server announced a move.
    static bool moveAs(ServerTestClient* who, int32_t channel) {
        const qsizetype mark = who->messages.size();
        who->send(MessageWriter(msgMoveUser).Int(tagUser, who->index).Int(tagChannelIndex, channel));
        // Passing mark makes the wait look only at what arrived after the move was sent.
        return who->waitFor(msgUserMoved, 5000, mark);
    }

private slots:
    void initTestCase() {
        QVERIFY(config_.isValid() && runtime_.isValid());
        // Settings and runtime files go to temporary directories that live as long as the test
        // object.
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        plan_ = freePortPlan();
        const QStringList args{QStringLiteral("Korvel"), QStringLiteral("/CTCP=%1").arg(plan_.TcpPort),
                               QStringLiteral("/CUDP=%1").arg(plan_.ClientUdpBase),
                               QStringLiteral("/SUDP=%1").arg(plan_.ServerUdpBase)};
        app_ = std::make_unique<DesktopApp>(args);
        app_->CreateForms();
        // Must be set before StartUp, which must succeed and leave the window visible with the
        // requested TCP port taken up.
        app_->options().EDIHotKey = QStringLiteral("F12"); // no hotkey reminder on double-click
        QVERIFY(app_->StartUp());
        w_ = app_->mainWindow();
        QVERIFY(w_->isVisible());
        QCOMPARE(w_->windowTitle(), QStringLiteral("Korvel"));
        QCOMPARE(app_->ports().TcpPort, plan_.TcpPort);
        QCOMPARE(w_->BHost->text(), QStringLiteral("Server: OFF"));

        w_->BHost->click();
        QVERIFY(app_->serverListening());
        QCOMPARE(w_->BHost->text(), QStringLiteral("Server: ON"));
        w_->appendServerEntry(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QString());
    }

    void cleanupTestCase() {
        // The other users go first, then the window is closed before the program is destroyed.
        others_.clear();
        if (w_) w_->close();
        app_.reset();
    }

    void cleanup() {
        // After every case: leaves the server, drops the other users, gives the event loop 50 ms
        // for their departures, and clears both passwords so the next case joins without a prompt.
        QVERIFY(leaveGui());
        others_.clear();
        QTest::qWait(50);
        app_->options().EAdminPassword.clear();
        app_->options().EPassword.clear();
    }

    void treeAfterJoining() {
        // Alice makes Red and then Blue and Bob moves into Blue before the window joins, so the
        // tree is built entirely from what the server sends on joining.
        ServerTestClient* alice = other(QStringLiteral("127.0.0.2"), QStringLiteral("Alice"));
        ServerTestClient* bob = other(QStringLiteral("127.0.0.3"), QStringLiteral("Bob"));
        QVERIFY(alice && bob);
        QVERIFY(addChannelAs(alice, QStringLiteral("Red")) > 0);
        const int32_t blue = addChannelAs(alice, QStringLiteral("Blue"));
        QVERIFY(blue > 0);
        QVERIFY(moveAs(bob, blue));

        QVERIFY(joinGui());
        QTreeWidgetItem* server = live();
        QVERIFY(server);
        // Bob is announced inside Blue and counts at once, there and on the server.
        QTRY_COMPARE_WITH_TIMEOUT(server->text(0), QStringLiteral("127.0.0.1 (3 Users)"), 5000);
        // Channels first, the later one on top; users of the root after them.
        QCOMPARE(childCaptions(server),
                 (QStringList{QStringLiteral("Blue (1 User)"), QStringLiteral("Red"),
                              QStringLiteral("Player (1.6 V)"), QStringLiteral("Alice (1.6 V)")}));
        // Bob's entry is the only child of Blue.
        QCOMPARE(childCaptions(server->child(0)), QStringList{QStringLiteral("Bob (1.6 V)")});
        // Both the server entry and the first channel are shown expanded.
        QVERIFY(server->isExpanded() && server->child(0)->isExpanded());

        // A mute from another user and a loss figure show on the caption.
        app_->options().CShowPacketLoss = true;
        // Bob mutes Alice through the server; the caption gains (Muted) before the version.
        bob->send(MessageWriter(msgMute).Int(tagUser, alice->index));
        QTreeWidgetItem* aliceEntry = findByCaptionPrefix(server, QStringLiteral("Alice"));
        QTRY_COMPARE_WITH_TIMEOUT(aliceEntry->text(0), QStringLiteral("Alice (Muted) (1.6 V)"), 5000);
        // The loss report is fed straight into the client's dispatch, so it takes effect at once
        // and is checked without a wait; the count 3 shows as (3 PL) only because CShowPacketLoss
        // is on, and the option is turned off again right after.
        app_->client()->DispatchFromServer(
            MessageWriter(msgPacketLoss).Int(tagUser, alice->index).Int(tagLostCount, 3).bytes());
        QCOMPARE(aliceEntry->text(0), QStringLiteral("Alice (Muted) (3 PL) (1.6 V)"));
        app_->options().CShowPacketLoss = false;

        // The talking image follows the talk marks.
        alice->send(MessageWriter(msgTalkStart).Int(tagUser, alice->index));
        // Icons are compared by cache key: Alice's must differ from the window user's own once her
        // talk start arrives.
        QTRY_VERIFY_WITH_TIMEOUT(
            aliceEntry->icon(0).cacheKey() !=
                findByCaptionPrefix(server, QStringLiteral("Player"))->icon(0).cacheKey(),
            5000);

        // Leaving: the entry goes and the count follows.
        others_[1].reset();
        // Bob was the second client made; his leaving drops the count from 3 to 2, and Blue, now
        // empty, loses its count suffix.
        QTRY_COMPARE_WITH_TIMEOUT(server->text(0), QStringLiteral("127.0.0.1 (2 Users)"), 5000);
        QCOMPARE(server->child(0)->text(0), QStringLiteral("Blue"));
        QVERIFY(leaveGui());
        // After leaving, the entry loses all its children and its caption goes back to the bare
        // address.
        QTRY_COMPARE_WITH_TIMEOUT(server->childCount(), 0, 5000);
        QCOMPARE(server->text(0), QStringLiteral("127.0.0.1"));
    }

    void doubleClickRules() {
        // Relies on channel Red made by treeAfterJoining, since the server keeps its channels from
        // case to case; the cases depend on their order.
        QVERIFY(other(QStringLiteral("127.0.0.2"), QStringLiteral("Alice")));
        QVERIFY(joinGui());
        QTreeWidgetItem* server = live();
        ClientRole* c = app_->client();
        QTRY_VERIFY_WITH_TIMEOUT(findByCaptionPrefix(server, QStringLiteral("Red")), 5000);
        QTreeWidgetItem* red = findByCaptionPrefix(server, QStringLiteral("Red"));
        // Red's channel index from its tree entry, used below to check where the client went.
        const int32_t redIndex = TreeEntry::of(red)->node.channel;

        // A user entry does nothing.
        QTreeWidgetItem* alice = findByCaptionPrefix(server, QStringLiteral("Alice"));
        selectOnly(w_->TItems, {alice});
        w_->cmdDoubleClick();
        // A fixed 100 ms wait, since nothing should change that could be waited for;
        // CurrentChannel 0 means the client stayed at the root.
        QTest::qWait(100);
        QCOMPARE(c->state().CurrentChannel, 0);

        // A channel: join it.
        selectOnly(w_->TItems, {red});
        w_->cmdDoubleClick();
        QTRY_COMPARE_WITH_TIMEOUT(c->state().CurrentChannel, redIndex, 5000);
        // The window user's own entry must also move under Red and be counted in its caption.
        QTRY_VERIFY_WITH_TIMEOUT(findByCaptionPrefix(red, QStringLiteral("Player")), 5000);
        QCOMPARE(red->text(0), QStringLiteral("Red (1 User)"));

        // Any server entry, while connected, takes the client back to the root.
        QTreeWidgetItem* otherEntry =
            w_->appendServerEntry(QStringLiteral("127.0.9.9"), QStringLiteral("127.0.9.9"), {});
        // Another server entry while connected does not reconnect: the client goes back to the
        // root, stays connected and keeps the same live entry.
        selectOnly(w_->TItems, {otherEntry});
        w_->cmdDoubleClick();
        QTRY_COMPARE_WITH_TIMEOUT(c->state().CurrentChannel, 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(red->text(0), QStringLiteral("Red"), 5000);
        QVERIFY(c->IsConnected());
        QCOMPARE(live(), server);
        // Deleting the item removes it from the tree, so later cases see only the original
        // entries.
        delete otherEntry;
    }

    void kickAndMuteAskForAdmin() {
        // With an admin password set, kick and mute ask for it.
        app_->options().EAdminPassword = QStringLiteral("Boss");
        ServerTestClient* bob = other(QStringLiteral("127.0.0.3"), QStringLiteral("Bob"));
        QVERIFY(bob);
        QVERIFY(joinGui());
        QTreeWidgetItem* server = live();
        QTRY_VERIFY_WITH_TIMEOUT(findByCaptionPrefix(server, QStringLiteral("Bob")), 5000);
        QTreeWidgetItem* bobEntry = findByCaptionPrefix(server, QStringLiteral("Bob"));

        // Nothing selected: the password is still asked for; Cancel refuses silently.
        w_->TItems->clearSelection();
        // asked is set once the dialog appears: the prompt comes even with nothing selected, and
        // Cancel shows no message.
        auto asked = onModal<TFEdit>([](TFEdit* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Password"));
            QCOMPARE(d->EItem->echoMode(), QLineEdit::Password);
            d->findChild<QPushButton*>(QStringLiteral("BCancel"))->click();
        });
        w_->cmdKick();
        QVERIFY(*asked);

        // A wrong password is refused with a message and nothing is sent.
        selectOnly(w_->TItems, {bobEntry});
        onModal<TFEdit>([](TFEdit* d) {
            // Lower-case boss against the stored Boss: the comparison is case-sensitive.
            d->EItem->setText(QStringLiteral("boss"));
            QTest::keyClick(d->EItem, Qt::Key_Return);
        });
        auto refused = answerMessage();
        act("MMMute")->trigger();
        QCOMPARE(*refused, QStringLiteral("The password is not accepted."));
        // 200 ms gives a wrongly sent mute time to show before the caption is checked unchanged.
        QTest::qWait(200);
        QCOMPARE(bobEntry->text(0), QStringLiteral("Bob (1.6 V)"));

        // The right one: mute goes out, and the entry is remembered for the kick.
        onModal<TFEdit>([](TFEdit* d) {
            // The correct password, confirmed with OK this time.
            d->EItem->setText(QStringLiteral("Boss"));
            d->findChild<QPushButton*>(QStringLiteral("BOK"))->click();
        });
        act("MMMute")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(bobEntry->text(0), QStringLiteral("Bob (Muted) (1.6 V)"), 5000);
        act("MMMute")->trigger(); // muted: unmute, without a prompt
        QTRY_COMPARE_WITH_TIMEOUT(bobEntry->text(0), QStringLiteral("Bob (1.6 V)"), 5000);
        // No callback is set up before the kick, so it is expected to go out without a prompt;
        // Bob's client then loses its connection and his entry goes.
        act("MMKick")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!bob->connected(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!findByCaptionPrefix(server, QStringLiteral("Bob")), 5000);
    }

    void deleteMixedSelection() {
        // Relies on Blue from treeAfterJoining still being on the server.
        QVERIFY(joinGui());
        QTreeWidgetItem* server = live();
        QTRY_VERIFY_WITH_TIMEOUT(findByCaptionPrefix(server, QStringLiteral("Blue")), 5000);
        QTreeWidgetItem* blue = findByCaptionPrefix(server, QStringLiteral("Blue"));
        QTreeWidgetItem* spare = w_->appendServerEntry(QStringLiteral("spare"), QStringLiteral("spare"), {});
        const int entries = w_->TItems->topLevelItemCount();

        // The selection mixes the connected entry, an unconnected entry and a channel: Delete
        // removes only the unconnected entry from the tree, keeps the connected one, and removes
        // the channel on the server while Red stays.
        selectOnly(w_->TItems, {server, spare, blue});
        QTest::keyClick(w_->TItems, Qt::Key_Delete);
        QCOMPARE(w_->TItems->topLevelItemCount(), entries - 1);
        QVERIFY(!serverEntry(QStringLiteral("spare")));
        QCOMPARE(live(), server);
        QTRY_VERIFY_WITH_TIMEOUT(!findByCaptionPrefix(server, QStringLiteral("Blue")), 5000);
        QVERIFY(findByCaptionPrefix(server, QStringLiteral("Red")));

        // Once disconnected the entry in use may go too.
        QVERIFY(leaveGui());
        auto* extra = w_->appendServerEntry(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), {});
        selectOnly(w_->TItems, {server});
        act("MMDelete")->trigger();
        QVERIFY(!app_->client()->state().ServerNode);
        QCOMPARE(serverEntry(QStringLiteral("127.0.0.1")), extra);
    }

    void addConnection_data() {
        // kept says whether a new top-level entry is expected; OK with an empty address still
        // keeps one.
        QTest::addColumn<QString>("button"); // "" = close box
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("kept");
        QTest::newRow("cancel") << "BCancel"
                                << "10.1.1.1" << false;
        QTest::newRow("close box") << ""
                                   << "10.1.1.1" << false;
        QTest::newRow("ok") << "BOK"
                            << "10.1.1.1" << true;
        QTest::newRow("ok, empty address") << "BOK"
                                           << "" << true;
    }
    void addConnection() {
        QFETCH(QString, button);
        QFETCH(QString, address);
        QFETCH(bool, kept);
        const int before = w_->TItems->topLevelItemCount();
        // button and address are captured by value because the callback runs later, while the
        // dialog is modal.
        auto seen = onModal<TFConnection>([button, address](TFConnection* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Connection"));
            QCOMPARE(d->EHost->text(), QString());
            // The dialog's activation may come a little after it shows on a busy machine.
            QTRY_VERIFY_WITH_TIMEOUT(d->EHost->hasFocus(), 5000);
            d->EHost->setText(address);
            // A password with a comma, a space and a quote, checked below to come back unchanged
            // on the entry.
            d->EPassword->setText(QStringLiteral("p, w\"d"));
            if (button.isEmpty())
                d->close();
            else
                d->findChild<QPushButton*>(button)->click();
        });
        act("BAddConnection")->trigger();
        QVERIFY(*seen);
        // A kept entry is appended at index before, with the typed address as its caption.
        QCOMPARE(w_->TItems->topLevelItemCount(), before + (kept ? 1 : 0));
        if (kept) {
            auto* e = TreeEntry::of(w_->TItems->topLevelItem(before));
            QCOMPARE(e->text(0), address);
            QCOMPARE(e->node.password, QStringLiteral("p, w\"d"));
            // The added entry is deleted so the next row starts from the same count.
            delete e;
        }
    }

    void propertiesResetsCaption() {
        QVERIFY(joinGui());
        QTreeWidgetItem* server = live();
        QTRY_COMPARE_WITH_TIMEOUT(server->text(0), QStringLiteral("127.0.0.1 (1 User)"), 5000);
        selectOnly(w_->TItems, {server});
        onModal<TFConnection>([](TFConnection* d) {
            QCOMPARE(d->EHost->text(), QStringLiteral("127.0.0.1"));
            d->BOK->click();
        });
        // Confirming Properties on the connected entry resets its caption to the bare address at
        // once; the count comes back with the next change, Alice's login taking it from 1 to 2
        // users.
        act("MMProperties")->trigger();
        QCOMPARE(server->text(0), QStringLiteral("127.0.0.1"));
        QVERIFY(other(QStringLiteral("127.0.0.2"), QStringLiteral("Alice")));
        QTRY_COMPARE_WITH_TIMEOUT(server->text(0), QStringLiteral("127.0.0.1 (2 Users)"), 5000);
    }

    void addChannelAsksForName() {
        QVERIFY(joinGui());
        QTreeWidgetItem* server = live();
        const int before = server->childCount();
        onModal<TFEdit>([](TFEdit* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Add Channel"));
            QCOMPARE(d->EItem->echoMode(), QLineEdit::Normal);
            d->EItem->setText(QStringLiteral("Green"));
            QTest::keyClick(d->EItem, Qt::Key_Return);
        });
        act("BAddChannel")->trigger();
        // The new channel appears as the first child, the later-on-top order seen in
        // treeAfterJoining.
        QTRY_COMPARE_WITH_TIMEOUT(server->child(0)->text(0), QStringLiteral("Green"), 5000);
        QCOMPARE(server->childCount(), before + 1);
    }

    void passwordPromptAndReconnect() {
        // A server password makes joining ask for it; what is typed is stored on the entry and
        // cleared at the end so later joins send nothing.
        app_->options().EPassword = QStringLiteral("secret");
        auto asked = onModal<TFEdit>([](TFEdit* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Password"));
            d->EItem->setText(QStringLiteral("secret"));
            d->findChild<QPushButton*>(QStringLiteral("BOK"))->click();
        });
        QTreeWidgetItem* entry = serverEntry(QStringLiteral("127.0.0.1"));
        selectOnly(w_->TItems, {entry});
        w_->cmdDoubleClick();
        QTRY_VERIFY_WITH_TIMEOUT(*asked, 5000);
        QCOMPARE(TreeEntry::of(entry)->node.password, QStringLiteral("secret"));
        QTRY_VERIFY_WITH_TIMEOUT(w_->findChild<QAction*>(QStringLiteral("BDisconnect"))->isVisible(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(live()->text(0), QStringLiteral("127.0.0.1 (1 User)"), 5000);
        TreeEntry::of(entry)->node.password.clear();
    }

    // A channel removed with a user still in it (a server may announce it so) takes the user's
    // entry along: the user no longer counts, and what the server says of him later finds no
    // entry to touch.
    void removedChannelTakesItsUsers() {
        ServerTestClient* alice = other(QStringLiteral("127.0.0.2"), QStringLiteral("Alice"));
        ServerTestClient* bob = other(QStringLiteral("127.0.0.3"), QStringLiteral("Bob"));
        QVERIFY(alice && bob);
        const int32_t den = addChannelAs(alice, QStringLiteral("Den"));
        QVERIFY(den > 0);
        QVERIFY(moveAs(bob, den));

        QVERIFY(joinGui());
        QTreeWidgetItem* server = live();
        QTRY_COMPARE_WITH_TIMEOUT(server->text(0), QStringLiteral("127.0.0.1 (3 Users)"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(findByCaptionPrefix(server, QStringLiteral("Den (1 User)")), 5000);

        ClientRole* c = app_->client();
        const int32_t bobIndex = bob->index;
        // The removal is dispatched only to the window's client, so Bob is still on the server
        // while the window no longer lists him: the count goes from 3 to 2 at once.
        c->DispatchFromServer(MessageWriter(msgRemoveChannel).Int(tagChannelIndex, den).bytes());
        QVERIFY(!findByCaptionPrefix(server, QStringLiteral("Den")));
        QVERIFY(!w_->HasChannelEntry(den));
        QVERIFY(!w_->HasUserEntry(bobIndex));
        QCOMPARE(server->text(0), QStringLiteral("127.0.0.1 (2 Users)"));

        const int children = server->childCount();
        c->DispatchFromServer(
            MessageWriter(msgUserMoved).Int(tagUser, bobIndex).Int(tagChannelIndex, 0).bytes());
        c->DispatchFromServer(MessageWriter(msgTalkStart).Int(tagUser, bobIndex).bytes());
        c->DispatchFromServer(MessageWriter(msgMute).Int(tagUser, bobIndex).bytes());
        // Move to root, talk start and mute naming Bob find no entry: no child is added and no Bob
        // entry comes back.
        QCOMPARE(server->childCount(), children);
        QVERIFY(!findByCaptionPrefix(server, QStringLiteral("Bob")));
        // The spy catches the client's userRemoved on Bob's real departure; the caption must still
        // read 2 users, so he is not counted off a second time.
        QSignalSpy gone(c, &ClientRole::userRemoved);
        others_[1].reset();
        QVERIFY(gone.wait(5000));
        QCOMPARE(server->text(0), QStringLiteral("127.0.0.1 (2 Users)"));
    }

    void loopbackShowsNothing() {
        QVERIFY(other(QStringLiteral("127.0.0.2"), QStringLiteral("Alice")));
        // Loopback mode connects the client and lets it see at least two users, but no entry is
        // marked in use and no entry gains children.
        act("MMLoopback")->trigger();
        QVERIFY(act("MMLoopback")->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(
            app_->client()->state().OwnIndex > 0 && app_->client()->state().TcUser.count() >= 2, 5000);
        // 200 ms lets any wrongly added children appear before the tree is checked.
        QTest::qWait(200);
        QVERIFY(!app_->client()->state().ServerNode);
        for (int i = 0; i < w_->TItems->topLevelItemCount(); ++i)
            QCOMPARE(w_->TItems->topLevelItem(i)->childCount(), 0);
        // The second trigger ends loopback and unchecks the command while the program's server
        // keeps listening.
        act("MMLoopback")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!app_->client()->IsConnected(), 5000);
        QVERIFY(!act("MMLoopback")->isChecked());
        QVERIFY(app_->serverListening());
    }

    void hotkeyReminderBeforeConnecting() {
        // A hotkey of only spaces counts as none: joining first shows the reminder and then still
        // connects; F12 is restored for the cases after.
        app_->options().EDIHotKey = QStringLiteral("  ");
        auto text = answerMessage();
        selectOnly(w_->TItems, {serverEntry(QStringLiteral("127.0.0.1"))});
        w_->cmdDoubleClick();
        QCOMPARE(*text, QStringLiteral("The push to talk feature requires you specify a hotkey."));
        QTRY_VERIFY_WITH_TIMEOUT(w_->findChild<QAction*>(QStringLiteral("BDisconnect"))->isVisible(), 5000);
        app_->options().EDIHotKey = QStringLiteral("F12");
    }

    void serverButtonUp() {
        QVERIFY(joinGui());
        // Switching the server off while joined also drops the client and hides Disconnect; the
        // server is turned back on so later cases can join.
        w_->BHost->click();
        QCOMPARE(w_->BHost->text(), QStringLiteral("Server: OFF"));
        QVERIFY(!app_->serverListening());
        QTRY_VERIFY_WITH_TIMEOUT(!app_->client()->IsConnected(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!w_->findChild<QAction*>(QStringLiteral("BDisconnect"))->isVisible(), 5000);
        w_->BHost->click();
        QVERIFY(app_->serverListening());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

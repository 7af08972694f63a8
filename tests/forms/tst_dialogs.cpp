// The small windows on their own: layout rules of the input dialog, the About box, the news
// viewer, the image list and the names and texts of the main window's commands.

#include "common/GuiHelpers.h"
#include "forms/ImageList.h"
#include "forms/MainActions.h"
#include "forms/UEdit.h"
#include "forms/UMain.h"
#include "forms/UMsg.h"
#include "forms/USplash.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

using namespace korvel;
using namespace korvel::test;

namespace {
// A main window with nothing behind it.
struct NoActions : IClientQueries, IClientRequests, IHostedServer, IOtherWindows {
    // Empty user and channel tables handed back by clientUsers() and clientChannels(), so the
    // window is built with nothing live beneath its stored entries.
    TcUserTable users;
    TcChannelTable channels;
    // Passed as the options part of MainActions in mainWindowLayout, where this one object also
    // fills all four interface slots.
    Options opts;
    const TcUserTable& clientUsers() const override { return users; }
    const TcChannelTable& clientChannels() const override { return channels; }
    int32_t serverNode() const override { return 0; }
    void clearServerNode() override {}
    bool clientConnected() const override { return false; }
    int32_t currentChannel() const override { return 0; }
    void connectSelected() override {}
    void kickUsers(const QList<int32_t>&) override {}
    void muteUsers(const QList<int32_t>&) override {}
    void addChannel() override {}
    void deleteChannel(int32_t) override {}
    void sendJoinChannel(int32_t) override {}
    void disconnectClient() override {}
    void startLoopback() override {}
    void stopLoopback() override {}
    bool serverListening() const override { return false; }
    QString startServer() override { return {}; }
    void stopServer() override {}
    void showOptions() override {}
    // Reporting no command window is what makes triggering MMCommand in mainWindowLayout show a
    // message instead of opening anything.
    bool commandWindowAvailable() const override { return false; }
    void showCommand() override {}
    void checkNewsNow() override {}
};
} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private slots:
    // Points the settings location at a temporary directory for the whole run, so whatever the
    // dialogs and the main window store lands there and not in the user's own configuration.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }

    // Two dialogs differ only in message length: eight repetitions must add more than 20 pixels of
    // height while the width stays equal, so a long message grows the dialog downward only.
    void inputDialogGrowsWithMessage() {
        TFEdit shortOne, longOne;
        shortOne.setup(QStringLiteral("Add Channel"), QStringLiteral("Channel"),
                       QStringLiteral("Specify the name of the channel."));
        longOne.setup(QStringLiteral("Add Channel"), QStringLiteral("Channel"),
                      QStringLiteral("Specify the name of the channel. ").repeated(8));
        QVERIFY(longOne.height() > shortOne.height() + 20);
        QCOMPARE(longOne.width(), shortOne.width());

        // A long title must widen the PTitle frame by more than 100 pixels over the short one, and
        // the edit field must still end inside the dialog's width.
        TFEdit wide;
        wide.setup(QStringLiteral("Password"), QStringLiteral("A very long title for the panel on the left"),
                   QStringLiteral("x"));
        QVERIFY(wide.findChild<QFrame*>(QStringLiteral("PTitle"))->width() >
                shortOne.findChild<QFrame*>(QStringLiteral("PTitle"))->width() + 100);
        QVERIFY(wide.EItem->geometry().right() < wide.width());
    }

    // Return in an empty field accepts the dialog, so run() is true and text() is empty; closing
    // the window instead makes run() false.
    void inputDialogEnterConfirmsEmpty() {
        TFEdit d;
        d.setup(QStringLiteral("Add Channel"), QStringLiteral("Channel"),
                QStringLiteral("Specify the name of the channel."));
        // The callback is set up before run(), which does not return until the dialog ends, and
        // the callback is what ends it.
        onModal<TFEdit>([](TFEdit* e) {
            // Focus may come only after the window is activated, hence the wait of up to 5
            // seconds.
            QTRY_VERIFY_WITH_TIMEOUT(e->EItem->hasFocus(), 5000);
            QTest::keyClick(e->EItem, Qt::Key_Return);
        });
        QVERIFY(d.run());
        QCOMPARE(d.text(), QString());

        TFEdit closed;
        closed.setup(QStringLiteral("Password"), QStringLiteral("Password"), QStringLiteral("x"));
        onModal<TFEdit>([](TFEdit* e) { e->close(); });
        QVERIFY(!closed.run());
    }

    // showAbout does not return while the box is up, so every check runs inside the callback,
    // which ends it by clicking Close.
    void aboutBox() {
        const QFont font(QStringLiteral("MS Sans Serif"), 8);
        onModal<TFSplash>([](TFSplash* s) {
            QCOMPARE(s->windowTitle(), QStringLiteral("Korvel"));
            QCOMPARE(s->LVersion->text(), QStringLiteral("1.6"));
            QCOMPARE(s->size(), QSize(270, 214));
            QCOMPARE(s->LLink->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(s->BClose->text(), QStringLiteral("Close"));
            QTest::mouseClick(s->LLink, Qt::LeftButton); // opens nothing under KORVEL_NO_SHELL
            s->BClose->click();
        });
        TFSplash::showAbout(QStringLiteral("1.6"), font, nullptr);
    }

    void newsViewers() {
        // Each call gives a separate top-level viewer with no parent; both stay visible together.
        TFMsg* a = TFMsg::showMessage(QStringLiteral("<p>One</p>"));
        TFMsg* b = TFMsg::showMessage(QStringLiteral("<p>Two <a href=\"https://example.org/\">link</a></p>"));
        QVERIFY(a != b && a->isVisible() && b->isVisible());
        QCOMPARE(a->windowTitle(), QStringLiteral("Korvel News"));
        QVERIFY(a->isWindow() && !a->parentWidget());
        QVERIFY(b->RMessage->isReadOnly());
        QVERIFY(b->RMessage->toPlainText().contains(QStringLiteral("Two")));
        // The guard turns null once the viewer is deleted; the wait shows that closing a viewer
        // deletes it, possibly after close() has returned.
        QPointer<TFMsg> gone(a);
        a->close();
        QTRY_VERIFY(gone.isNull());
        b->close();
    }

    void imageList() {
        // Each listed index must give a non-empty 16x16 pixmap, and a failure names the index;
        // index 3 must give a null icon.
        for (int i : {2, 26, 27, 28, 39, 73, 81, 82, 83, 84, 85, 86, 87, 88}) {
            QVERIFY2(!ImageList::icon(i).pixmap(16, 16).isNull(), qPrintable(QString::number(i)));
        }
        QVERIFY(ImageList::icon(3).isNull());
    }

    void mainWindowLayout() {
        NoActions actions;
        MemoryMainStore store;
        // The second entry has an empty address but a password, to show that it still gets a row
        // with an empty caption and that its password survives the save on close.
        store.stored.TItems = {{.address = QStringLiteral("host.one"), .password = QStringLiteral("pw")},
                               {.address = QString(), .password = QStringLiteral("lonely")}};
        TFMain w(MainActions{actions.opts, actions, actions, actions, actions}, store);
        QCOMPARE(w.size(), QSize(222, 400));
        QCOMPARE(w.objectName(), QStringLiteral("FMain"));
        QVERIFY(w.findChild<QTreeWidget*>(QStringLiteral("TItems")));
        QVERIFY(w.TItems->isHeaderHidden());
        QCOMPARE(w.TItems->headerItem()->text(0), QStringLiteral("Server"));
        QCOMPARE(w.TItems->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(w.TItems->topLevelItemCount(), 2);
        QCOMPARE(w.TItems->topLevelItem(0)->text(0), QStringLiteral("host.one"));
        QCOMPARE(w.TItems->topLevelItem(1)->text(0), QString());
        QVERIFY(w.findChild<QProgressBar*>(QStringLiteral("MMLevel1")));
        QCOMPARE(w.MMLevel1->value(), 0);
        QCOMPARE(w.BHost->text(), QStringLiteral("Server: OFF"));
        QVERIFY(w.BHost->isCheckable());

        // Object name and expected text of each command; a doubled ampersand is a literal
        // ampersand, a single one marks the mnemonic letter.
        const QList<QPair<QString, QString>> texts{{"MMCommand", "Command && Control"},
                                                   {"MMMute", "&Mute"},
                                                   {"MMKick", "&Kick"},
                                                   {"MMDelete", "&Delete"},
                                                   {"MMProperties", "&Properties"},
                                                   {"MMLoopback", "&Loopback Mode"},
                                                   {"MMExit", "&Exit"},
                                                   {"MMNews", "&News && Updates"},
                                                   {"MMAbout", "About"},
                                                   {"BOptions", "Options"},
                                                   {"BAddConnection", "Add Connection"},
                                                   {"BDisconnect", "&Disconnect"},
                                                   {"BAddChannel", "Add Channel"},
                                                   {"PMMute", "Mute"},
                                                   {"PMKick", "Kick"},
                                                   {"PMDelete", "Delete"},
                                                   {"PMProperties", "&Properties"}};
        for (const auto& [name, text] : texts) {
            auto* a = w.findChild<QAction*>(name);
            // Stops the case with the missing name before text() would be called on a null action.
            QVERIFY2(a, qPrintable(name));
            QCOMPARE(a->text(), text);
        }
        // NoActions reports no connection, so Disconnect starts hidden.
        QVERIFY(!w.findChild<QAction*>(QStringLiteral("BDisconnect"))->isVisible());
        QVERIFY(w.findChild<QAction*>(QStringLiteral("MMLoopback"))->isCheckable());
        QStringList menus;
        // The menu bar holds exactly File and Help, in that order.
        for (QAction* a : w.menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("&Help")}));

        // Without the command window's input, the command says so.
        auto text = answerMessage();
        // The message text is read through the handle answerMessage gave before the trigger, once
        // the trigger has returned.
        w.findChild<QAction*>(QStringLiteral("MMCommand"))->trigger();
        QCOMPARE(*text, QStringLiteral("The command & control features require at least DirectX 5."));

        // Closing saves the entries back.
        w.show();
        // Closing the shown window writes the tree's entries back into store.stored: both come
        // back, the addressless one with its password.
        w.close();
        QCOMPARE(store.stored.TItems.size(), 2);
        QCOMPARE(store.stored.TItems[1].password, QStringLiteral("lonely"));
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"

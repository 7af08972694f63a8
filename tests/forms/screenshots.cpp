// Pictures of the windows for a person to look at: the main window joined to its own server
// with two channels and three users, and each dialog. Writes PNG files into the folder given.

#include "app/DesktopApp.h"
#include "common/TestPorts.h"
#include "core/ClientRole.h"
#include "core/ServerTestClient.h"
#include "core/client/ClientFakes.h"
#include "forms/UCommand.h"
#include "forms/UConnection.h"
#include "forms/UEdit.h"
#include "forms/UMain.h"
#include "forms/UMsg.h"
#include "forms/USplash.h"
#include "voice/ClientVoice.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace korvel;

namespace {
// Waits 100 ms so pending layout and paint events are handled before the grab; returns whether the
// PNG could be written as <dir>/<name>.png.
bool save(QWidget* w, const QString& dir, const char* name) {
    QTest::qWait(100);
    return w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Grabs the next modal window, then closes it.
void grabModal(const QString& dir, const char* name) {
    // The timer must be armed before the call that opens the dialog, because that call blocks in
    // the dialog's own event loop, and that loop is what runs this timer. It then grabs the active
    // modal widget and closes it so the blocking call returns. If no modal window is open after
    // 300 ms, nothing is saved or closed. These grabs do not count toward the result returned by
    // main.
    QTimer::singleShot(300, [dir, name] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            save(w, dir, name);
            w->close();
        }
    });
}
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The output folder comes from the first argument, or defaults to "screenshots" under the
    // current directory; mkpath creates any missing parents.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);
    // Settings and runtime files go to temporary folders, so a run leaves the user's own
    // configuration untouched; both are removed when main returns.
    QTemporaryDir config, runtime;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("KORVEL_NO_SHELL", "1");
    qputenv("KORVEL_AUDIO", ("file:" + config.path()).toUtf8()); // no sound card needed
    // The free ports are handed to the program as its /CTCP, /CUDP and /SUDP switches, and the
    // same plan lets the test clients find the server.
    const PortConfig plan = test::freePortPlan();
    DesktopApp app({QStringLiteral("Korvel"), QStringLiteral("/CTCP=%1").arg(plan.TcpPort),
                    QStringLiteral("/CUDP=%1").arg(plan.ClientUdpBase),
                    QStringLiteral("/SUDP=%1").arg(plan.ServerUdpBase)});
    app.CreateForms();
    // Options are set between CreateForms and StartUp, so that StartUp sees them; CShowPacketLoss
    // makes the loss injected below visible.
    app.options().EDIHotKey = QStringLiteral("F12");
    app.options().CShowPacketLoss = true;
    // Exit codes: 1 start-up failed, 2 a test client could not log in, 3 no channel arrived, 5 the
    // window never listed three users, 4 a picture could not be written.
    if (!app.StartUp()) return 1;
    TFMain* w = app.mainWindow();
    w->resize(260, 400);
    // The window hosts the server that the two test clients and the window itself then join.
    w->BHost->click();
    w->appendServerEntry(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QString());
    w->appendServerEntry(QStringLiteral("voice.example.org"), QStringLiteral("voice.example.org"), QString());

    // Distinct loopback addresses keep the two clients apart as separate users on the server.
    test::ServerTestClient alice(QStringLiteral("127.0.0.2"), plan), bob(QStringLiteral("127.0.0.3"), plan);
    if (!alice.connectToServer() || !alice.loginAndWait(QStringLiteral("Alice"))) return 2;
    if (!bob.connectToServer() || !bob.loginAndWait(QStringLiteral("Bob"))) return 2;
    alice.send(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("Raid")));
    alice.send(MessageWriter(msgAddChannel).Text(tagChannel, QStringLiteral("Lobby")));
    // The second client moves into the channel of the first msgAddChannel it receives, so the tree
    // shows a user outside the root; the mute that follows marks the same user.
    const auto* added = bob.waitFor(msgAddChannel);
    if (!added) return 3;
    bob.send(
        MessageWriter(msgMoveUser).Int(tagUser, bob.index).Int(tagChannelIndex, added->i(tagChannelIndex)));
    bob.waitFor(msgUserMoved);
    alice.send(MessageWriter(msgMute).Int(tagUser, bob.index));

    w->TItems->clearSelection();
    w->TItems->topLevelItem(0)->setSelected(true);
    w->cmdDoubleClick();
    // Waits up to 5 s until the window's own client lists at least three users, itself and the two
    // test clients, then gives the tree 300 ms to draw.
    if (!QTest::qWaitFor([&] { return app.client()->state().TcUser.count() >= 3; }, 5000)) return 5;
    QTest::qWait(300);
    // The loss report is dispatched straight into the client as if it came from the server, giving
    // the first test client 3 lost packets.
    app.client()->DispatchFromServer(
        MessageWriter(msgPacketLoss).Int(tagUser, alice.index).Int(tagLostCount, 3).bytes());
    alice.send(MessageWriter(msgTalkStart).Int(tagUser, alice.index));
    QTest::qWait(300);
    w->TItems->clearSelection();
    // Each later save runs before the && with ok, so every picture is still attempted after an
    // earlier one fails.
    bool ok = save(w, out, "main-window");

    grabModal(out, "connection-dialog");
    w->TItems->topLevelItem(1)->setSelected(true);
    w->cmdProperties();
    grabModal(out, "input-dialog-add-channel");
    w->cmdAddChannel();
    grabModal(out, "input-dialog-password");
    // With an admin password set and none entered, cmdKick asks for the password, which is the
    // dialog grabbed.
    test::ClientRoleAccess::state(*app.client()).AdminPassword = QStringLiteral("x");
    test::ClientRoleAccess::state(*app.client()).AdminEntered.clear();
    w->cmdKick();
    grabModal(out, "about-box");
    w->cmdAbout();
    TFMsg* news =
        TFMsg::showMessage(QStringLiteral("<h3>Korvel News</h3><p>Version 1.6 is out. See "
                                          "<a href=\"https://korvel.nimbrel.example/\">the site</a>.</p>"));
    ok = save(news, out, "news-viewer") && ok;
    news->close();

    // The command window with a table of three rows, stored first: showing it loads the store.
    CommandTable& table = app.voice()->commands();
    // Each entry maps one to one onto the key1, key2, action and value fields of a
    // TCommandItemNode.
    const struct {
        uint8_t key1, key2;
        int32_t action;
        const char* value;
    } rows[] = {{0x1D, 0x3B, 1, "Alpha, Bravo"}, {0x3C, 0, 4, "Alpha=Attack now"}, {0x3D, 0, 3, "DEFAULT"}};
    for (const auto& r : rows) {
        TCommandItemNode n;
        n.key1 = r.key1;
        n.key2 = r.key2;
        n.action = r.action;
        n.value = QString::fromLatin1(r.value);
        table.AppendLoadedRow(n);
    }
    TFCommand* command = app.commandWindow();
    // Written to the store first; otherwise show would refill the window from whatever the store
    // held before.
    command->SaveCommands();
    command->show();
    ok = save(command, out, "command-window") && ok;
    command->close();
    w->close();
    return ok ? 0 : 4;
}

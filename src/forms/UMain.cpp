/*
 * The main window: a list of entries of three kinds (server, user, channel), a level meter beside
 * it, top and bottom toolbars, menus, a status label and an optional tray icon. Menu items, the
 * context menu, toolbar buttons and the Delete key go to handlers that read the list's selection
 * and call into MainActions. Server entries and the vox range are loaded through IMainStore at
 * construction and saved at most once per showing, on a hide from code, on close or on
 * destruction, with savedSinceShown_ stopping repeats. The server button starts and stops the
 * server, guarded against re-entry by inServerButton_.
 */
#include "UMain.h"

#include "ImageList.h"
#include "TreeEntry.h"
#include "UConnection.h"
#include "USplash.h"
#include "core/Ports.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {
constexpr auto kServerOff = "Server: OFF";
constexpr auto kServerOn = "Server: ON";

// An image of -1 gives an action with no icon.
QAction* action(QObject* parent, const char* name, const QString& text, int image) {
    auto* a = new QAction(text, parent);
    a->setObjectName(QString::fromLatin1(name));
    if (image >= 0) a->setIcon(ImageList::icon(image));
    a->setIconVisibleInMenu(true);
    return a;
}

// The bars show no tool tips and offer no way to rearrange them.
QToolBar* fixedBar(QMainWindow* window, const char* name) {
    auto* bar = new QToolBar(window);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    // With the toggle action disabled the bars cannot be hidden through it.
    bar->toggleViewAction()->setEnabled(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    return bar;
}
} // namespace

TFMain::TFMain(MainActions actions, IMainStore& store, QWidget* parent)
    : QMainWindow(parent), actions_(actions), store_(store) {
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Korvel"));
    setWindowIcon(ImageList::icon(ImageList::kServer));
    setContextMenuPolicy(Qt::PreventContextMenu);
    resize(222, 400);

    buildMenus();
    buildBars();
    buildList();
    restoreSettings();
}

TFMain::~TFMain() {
    saveOnce();
}

void TFMain::buildMenus() {
    MMCommand = action(this, "MMCommand", tr("Command && Control"), ImageList::kCommand);
    MMMute = action(this, "MMMute", tr("&Mute"), ImageList::kMute);
    MMKick = action(this, "MMKick", tr("&Kick"), ImageList::kKick);
    MMDelete = action(this, "MMDelete", tr("&Delete"), ImageList::kDelete);
    MMProperties = action(this, "MMProperties", tr("&Properties"), ImageList::kProperties);
    MMLoopback = action(this, "MMLoopback", tr("&Loopback Mode"), -1);
    MMLoopback->setCheckable(true);
    MMExit = action(this, "MMExit", tr("&Exit"), -1);
    MMNews = action(this, "MMNews", tr("&News && Updates"), ImageList::kNews);
    MMAbout = action(this, "MMAbout", tr("About"), ImageList::kAbout);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("MMFile"));
    file->addAction(MMCommand);
    file->addSeparator();
    file->addAction(MMMute);
    file->addAction(MMKick);
    file->addSeparator();
    file->addAction(MMDelete);
    file->addAction(MMProperties);
    file->addAction(MMLoopback);
    file->addSeparator();
    file->addAction(MMExit);
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("MMHelp"));
    help->addAction(MMNews);
    help->addSeparator();
    help->addAction(MMAbout);

    connect(MMCommand, &QAction::triggered, this, &TFMain::cmdCommand);
    connect(MMMute, &QAction::triggered, this, &TFMain::cmdMute);
    connect(MMKick, &QAction::triggered, this, &TFMain::cmdKick);
    connect(MMDelete, &QAction::triggered, this, &TFMain::cmdDelete);
    connect(MMProperties, &QAction::triggered, this, &TFMain::cmdProperties);
    connect(MMLoopback, &QAction::triggered, this, &TFMain::cmdLoopback);
    // Exit goes through close, so closeEvent saves the settings and emits closing.
    connect(MMExit, &QAction::triggered, this, &TFMain::close);
    connect(MMNews, &QAction::triggered, this, &TFMain::cmdNews);
    connect(MMAbout, &QAction::triggered, this, &TFMain::cmdAbout);

    // The context menu has its own actions, wired to the same handlers as the File menu's.
    PMItems = new QMenu(this);
    PMItems->setObjectName(QStringLiteral("PMItems"));
    QAction* pmMute = action(PMItems, "PMMute", tr("Mute"), ImageList::kMute);
    QAction* pmKick = action(PMItems, "PMKick", tr("Kick"), ImageList::kKick);
    QAction* pmDelete = action(PMItems, "PMDelete", tr("Delete"), ImageList::kDelete);
    QAction* pmProperties = action(PMItems, "PMProperties", tr("&Properties"), ImageList::kProperties);
    PMItems->addAction(pmMute);
    PMItems->addAction(pmKick);
    PMItems->addSeparator();
    PMItems->addAction(pmDelete);
    PMItems->addAction(pmProperties);
    connect(pmMute, &QAction::triggered, this, &TFMain::cmdMute);
    connect(pmKick, &QAction::triggered, this, &TFMain::cmdKick);
    connect(pmDelete, &QAction::triggered, this, &TFMain::cmdDelete);
    connect(pmProperties, &QAction::triggered, this, &TFMain::cmdProperties);
}

void TFMain::buildBars() {
    QToolBar* top = fixedBar(this, "BarTop");
    BOptions = action(this, "BOptions", tr("Options"), ImageList::kOptions);
    BAddConnection = action(this, "BAddConnection", tr("Add Connection"), ImageList::kAddConnection);
    BDisconnect = action(this, "BDisconnect", tr("&Disconnect"), ImageList::kDisconnect);
    top->addAction(BOptions);
    top->addSeparator();
    top->addAction(BAddConnection);
    top->addAction(BDisconnect);
    // Only the Disconnect button is icon only; it starts hidden and SetDisconnectVisible shows it.
    if (auto* b = qobject_cast<QToolButton*>(top->widgetForAction(BDisconnect)))
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    BDisconnect->setVisible(false);
    addToolBar(Qt::TopToolBarArea, top);
    connect(BOptions, &QAction::triggered, this, &TFMain::cmdOptions);
    connect(BAddConnection, &QAction::triggered, this, &TFMain::cmdAddConnection);
    connect(BDisconnect, &QAction::triggered, this, &TFMain::cmdDisconnect);

    QToolBar* bottom = fixedBar(this, "BarBottom");
    BAddChannel = action(this, "BAddChannel", tr("Add Channel"), ImageList::kChannel);
    bottom->addAction(BAddChannel);
    bottom->addSeparator();
    BHost = new QToolButton(bottom);
    BHost->setObjectName(QStringLiteral("BHost"));
    BHost->setCheckable(true);
    BHost->setIcon(ImageList::icon(ImageList::kServer));
    BHost->setText(QString::fromLatin1(kServerOff));
    BHost->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BHost->setAutoRaise(true);
    bottom->addWidget(BHost);
    addToolBar(Qt::BottomToolBarArea, bottom);
    connect(BAddChannel, &QAction::triggered, this, &TFMain::cmdAddChannel);
    // clicked passes the new checked state; setServerButton resets the button when the server
    // cannot start.
    connect(BHost, &QToolButton::clicked, this, [this](bool down) { setServerButton(down); });

    // Every widget of both bars gets the filter, so eventFilter can drop their tool tips; widgets
    // added to the bars later do not get it.
    for (QToolBar* bar : {top, bottom})
        for (QWidget* w : bar->findChildren<QWidget*>())
            w->installEventFilter(this);

    SBStatus = new QLabel(this);
    SBStatus->setObjectName(QStringLiteral("SBStatus"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(SBStatus, 1);
}

void TFMain::buildList() {
    auto* middle = new QWidget(this);
    auto* row = new QHBoxLayout(middle);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(3);

    TItems = new QTreeWidget(middle);
    TItems->setObjectName(QStringLiteral("TItems"));
    TItems->setColumnCount(1);
    TItems->setHeaderLabels({tr("Server")});
    TItems->setHeaderHidden(true);
    TItems->header()->setStretchLastSection(true);
    TItems->setRootIsDecorated(false);
    TItems->setItemsExpandable(false);
    TItems->setExpandsOnDoubleClick(false);
    TItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TItems->setFrameShape(QFrame::Box);
    TItems->setIndentation(12);
    TItems->setIconSize(QSize(16, 16));
    TItems->setContextMenuPolicy(Qt::CustomContextMenu);
    // No expand buttons: entries never collapse, so the style must not draw branch arrows.
    TItems->setStyleSheet(QStringLiteral("QTreeView::branch { image: none; border-image: none; }"));
    // The selection stays visible when the list has no focus.
    QPalette pal = TItems->palette();
    // Inactive colours copy the active ones, so the highlight does not fade when the window loses
    // focus.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    TItems->setPalette(pal);
    TItems->installEventFilter(this);
    connect(TItems, &QTreeWidget::itemDoubleClicked, this, [this] { cmdDoubleClick(); });
    // A collapse is undone at once, so every entry stays expanded.
    connect(TItems, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem* item) { item->setExpanded(true); });
    connect(TItems, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PMItems->popup(TItems->viewport()->mapToGlobal(at)); });
    row->addWidget(TItems, 1);

    auto* strip = new QWidget(middle);
    strip->setObjectName(QStringLiteral("PLevel"));
    strip->setFixedWidth(14);
    auto* column = new QVBoxLayout(strip);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(6);
    MMLevel1 = new QProgressBar(strip);
    MMLevel1->setObjectName(QStringLiteral("MMLevel1"));
    MMLevel1->setOrientation(Qt::Vertical);
    MMLevel1->setRange(0, 32768); // the magnitude of a 16-bit sample
    MMLevel1->setValue(0);
    MMLevel1->setTextVisible(false);
    column->addWidget(MMLevel1, 1);
    row->addWidget(strip);

    setCentralWidget(middle);
}

// Tool tips of every watched object except the list are swallowed; the Delete key in the list runs
// cmdDelete instead of reaching the list.
bool TFMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && watched != TItems) return true;
    if (watched == TItems && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            cmdDelete();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Settings ---------------------------------------------------------------------------

void TFMain::restoreSettings() {
    // Reads the stored values and restores the vox range first.
    const MainValues stored = store_.load();
    *voxRange_ = VoxRange{stored.gVoxMin, stored.gVoxMax};
    const QList<TreeEntry*> old = serverEntries();
    // Existing server entries are deleted last to first before the stored ones are appended, so
    // loading again never duplicates them. Each stored address also becomes the entry's text.
    for (qsizetype i = old.size() - 1; i >= 0; --i)
        deleteEntry(old[i]);
    for (const ServerEntry& e : stored.TItems)
        appendServerEntry(e.address, e.address, e.password);
    store_.restorePlacement(this);
}

// Only address and password are stored for each server entry, with 0 in place of its id.
void TFMain::saveSettings() {
    MainValues values;
    for (TreeEntry* e : serverEntries())
        values.TItems.append(ServerEntry{0, e->node.address, e->node.password});
    values.gVoxMin = voxRange_->gVoxMin;
    values.gVoxMax = voxRange_->gVoxMax;
    store_.save(values);
    store_.savePlacement(this);
    // Marks the settings as saved until the next showing, which saveOnce checks.
    savedSinceShown_ = true;
}

void TFMain::saveOnce() {
    if (!savedSinceShown_) saveSettings();
}

// Clearing the flag lets the next hide, close or destruction save again.
void TFMain::showEvent(QShowEvent* event) {
    savedSinceShown_ = false;
    QMainWindow::showEvent(event);
}

void TFMain::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // A hide from the system, such as minimising, does not save; a hide from code does, once.
    if (!event->spontaneous()) saveOnce();
}

// The close is always accepted; closing is emitted after the settings are saved.
void TFMain::closeEvent(QCloseEvent* event) {
    saveOnce();
    event->accept();
    emit closing();
}

// --- Tray -------------------------------------------------------------------------------

void TFMain::enableTray() {
    // The icon is created once and shown on each call; a double click on it brings the window
    // back.
    if (!tray_) {
        tray_ = new QSystemTrayIcon(windowIcon(), this);
        tray_->setObjectName(QStringLiteral("TrayIcon"));
        tray_->setToolTip(QStringLiteral("Korvel"));
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
            if (why == QSystemTrayIcon::DoubleClick) restoreFromTray();
        });
    }
    tray_->show();
}

// Minimising hides the window only when the icon is visible and the system has a tray, so a hidden
// window can always be reopened.
bool TFMain::minimizeToTray() const {
    return tray_ && tray_->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void TFMain::restoreFromTray() {
    // Only the minimised bit is cleared, so a maximised window comes back maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TFMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Without a tray to come back from, a hidden window could never be reached again.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && minimizeToTray())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized()) hide();
        });
}

// --- Server button ----------------------------------------------------------------------

bool TFMain::serverButtonDown() const {
    return BHost->isChecked();
}

bool TFMain::setServerButton(bool down) {
    // A nested call does nothing and reports the button's current state.
    if (inServerButton_) return BHost->isChecked();
    inServerButton_ = true;
    if (down) {
        // A server already listening counts as a success with an empty error; a non-empty error
        // puts the button back to OFF and is shown to the user.
        const QString error = actions_.server.serverListening() ? QString() : actions_.server.startServer();
        if (error.isEmpty()) {
            BHost->setChecked(true);
            BHost->setText(QString::fromLatin1(kServerOn));
        } else {
            BHost->setChecked(false);
            BHost->setText(QString::fromLatin1(kServerOff));
            // The guard is lifted before the message is shown.
            inServerButton_ = false;
            messages_.Inform(error);
            return false;
        }
    } else {
        actions_.server.stopServer();
        BHost->setChecked(false);
        BHost->setText(QString::fromLatin1(kServerOff));
    }
    inServerButton_ = false;
    return BHost->isChecked();
}

// Updates the button only; nothing is asked of the server.
void TFMain::serverStopped() {
    BHost->setChecked(false);
    BHost->setText(QString::fromLatin1(kServerOff));
}

// --- Commands ---------------------------------------------------------------------------

void TFMain::cmdDoubleClick() {
    // Acts on the first selected entry. A server entry while connected moves to channel 0 unless
    // already there; while not connected it connects, after a warning if push to talk is on
    // without a hotkey. A channel entry asks to join that channel.
    const QList<QTreeWidgetItem*> selected = selectedEntries();
    TreeEntry* entry = selected.isEmpty() ? nullptr : TreeEntry::of(selected.first());
    if (!entry) return;
    switch (entry->kind()) {
    case TTreeItemNode::kServer:
        if (actions_.client.clientConnected()) {
            if (actions_.client.currentChannel() != 0) actions_.requests.sendJoinChannel(0);
        } else {
            const Options& o = actions_.options;
            if (o.RPTT && trimBlanksAndControls(o.EDIHotKey).isEmpty())
                messages_.Inform(tr("The push to talk feature requires you specify a hotkey."));
            actions_.requests.connectSelected();
        }
        break;
    case TTreeItemNode::kChannel:
        actions_.requests.sendJoinChannel(entry->node.channel);
        break;
    default:
        break;
    }
}

// Walks the selection last to first. The server entry in use is kept while the client is
// connected; when not connected its use is cleared before it is deleted. Channel entries are not
// removed here: deleteChannel is only asked to delete the channel.
void TFMain::cmdDelete() {
    QList<QTreeWidgetItem*> selected = selectedEntries();
    for (qsizetype i = selected.size() - 1; i >= 0; --i) {
        // An administrative prompt lets the connection run; the entry may be gone by now.
        if (!alive(selected[i])) continue;
        TreeEntry* entry = TreeEntry::of(selected[i]);
        if (!entry) continue;
        if (entry->kind() == TTreeItemNode::kServer) {
            const bool inUse = selected[i] == serverNode();
            if (inUse && actions_.client.clientConnected()) continue;
            if (inUse) actions_.requests.clearServerNode();
            deleteEntry(selected[i]);
        } else if (entry->kind() == TTreeItemNode::kChannel) {
            actions_.requests.deleteChannel(entry->node.channel);
        }
    }
}

// Users come in the reverse order of the selection list; entries of other kinds are skipped.
QList<int32_t> TFMain::selectedUsers() const {
    QList<int32_t> users;
    const QList<QTreeWidgetItem*> selected = selectedEntries();
    for (qsizetype i = selected.size() - 1; i >= 0; --i) {
        TreeEntry* entry = TreeEntry::of(selected[i]);
        if (entry && entry->kind() == TTreeItemNode::kUser) users.append(entry->node.user);
    }
    return users;
}

void TFMain::cmdKick() {
    actions_.requests.kickUsers(selectedUsers());
}

void TFMain::cmdMute() {
    actions_.requests.muteUsers(selectedUsers());
}

// Only a server entry, the first selected, has properties to edit.
void TFMain::cmdProperties() {
    const QList<QTreeWidgetItem*> selected = selectedEntries();
    TreeEntry* entry = selected.isEmpty() ? nullptr : TreeEntry::of(selected.first());
    if (entry && entry->kind() == TTreeItemNode::kServer) TFConnection::edit(entry, this);
}

void TFMain::cmdAddConnection() {
    // The new entry starts as "My Connection" with empty fields; a cancelled edit removes it, if
    // it still exists after the dialog.
    TreeEntry* entry = appendServerEntry(tr("My Connection"), QString(), QString());
    if (!TFConnection::edit(entry, this) && alive(entry)) deleteEntry(entry);
}

void TFMain::cmdAddChannel() {
    actions_.requests.addChannel();
}

void TFMain::cmdDisconnect() {
    actions_.requests.disconnectClient();
}

// on is the Loopback item's new checked state.
void TFMain::cmdLoopback(bool on) {
    if (on)
        actions_.requests.startLoopback();
    else
        actions_.requests.stopLoopback();
}

void TFMain::cmdOptions() {
    actions_.windows.showOptions();
}

// Without the command window's input support only a message is shown.
void TFMain::cmdCommand() {
    if (actions_.windows.commandWindowAvailable())
        actions_.windows.showCommand();
    else
        messages_.Inform(tr("The command & control features require at least DirectX 5."));
}

void TFMain::cmdNews() {
    actions_.windows.checkNewsNow();
}

void TFMain::cmdAbout() {
    TFSplash::showAbout(versionText, font(), this);
}

// --- Controls the client role drives ----------------------------------------------------

void TFMain::SetDisconnectVisible(bool visible) {
    BDisconnect->setVisible(visible);
}

void TFMain::SetLoopbackChecked(bool checked) {
    MMLoopback->setChecked(checked);
}

void TFMain::ShowStatus(const QString& text) {
    SBStatus->setText(text);
}

} // namespace korvel

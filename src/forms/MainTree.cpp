// The list operations of the main window: what the client role calls as the server announces
// channels and users, and the captions they compute.

#include "ImageList.h"
#include "TreeEntry.h"
#include "UMain.h"
#include "core/Captions.h"

#include <QTreeWidget>

namespace korvel {

TreeEntry* TFMain::serverNode() const {
    const int32_t id = actions_.client.serverNode();
    // 0 means the client's link names no entry.
    if (id == 0) return nullptr;
    // Returns null when the named entry was deleted or never made, and every list operation below
    // then does nothing.
    for (TreeEntry* e : serverEntries())
        if (e->node.server == id) return e;
    return nullptr;
}

QTreeWidgetItem* TFMain::channelItem(int32_t channel) const {
    // Channel 0 is the server itself, so its users sit directly under the server entry.
    if (channel == 0) return serverNode();
    return channelNodes_.value(channel);
}

bool TFMain::HasUserEntry(int32_t user) const {
    return userNodes_.contains(user);
}

bool TFMain::HasChannelEntry(int32_t channel) const {
    return channelNodes_.contains(channel);
}

QList<TreeEntry*> TFMain::serverEntries() const {
    QList<TreeEntry*> out;
    for (int i = 0; i < TItems->topLevelItemCount(); ++i)
        if (TreeEntry* e = TreeEntry::of(TItems->topLevelItem(i)); e && e->kind() == TTreeItemNode::kServer)
            out.append(e);
    return out;
}

TreeEntry* TFMain::appendServerEntry(const QString& caption, const QString& address,
                                     const QString& password) {
    auto* e = new TreeEntry();
    e->node.kind = TTreeItemNode::kServer;
    // Each call takes the next counter value, so two entries made here never share an id.
    e->node.server = ++lastServerId_;
    e->node.address = address;
    e->node.password = password;
    e->setText(0, caption);
    e->setIcon(0, ImageList::icon(ImageList::kServer));
    TItems->addTopLevelItem(e);
    return e;
}

QList<QTreeWidgetItem*> TFMain::selectedEntries() const {
    return TItems->selectedItems();
}

// Walks the whole tree, so a pointer kept from earlier can be checked before use; the cost grows
// with the number of entries.
bool TFMain::alive(QTreeWidgetItem* item) const {
    if (!item) return false;
    QList<QTreeWidgetItem*> stack;
    for (int i = 0; i < TItems->topLevelItemCount(); ++i)
        stack.append(TItems->topLevelItem(i));
    while (!stack.isEmpty()) {
        QTreeWidgetItem* it = stack.takeLast();
        if (it == item) return true;
        for (int i = 0; i < it->childCount(); ++i)
            stack.append(it->child(i));
    }
    return false;
}

void TFMain::deleteEntry(QTreeWidgetItem* item) {
    if (!item) return;
    // A server may remove a channel that still holds users; their entries go with it, and so
    // must every reference the window keeps to them.
    QList<QTreeWidgetItem*> stack{item};
    while (!stack.isEmpty()) {
        QTreeWidgetItem* it = stack.takeLast();
        for (int i = 0; i < it->childCount(); ++i)
            stack.append(it->child(i));
        TreeEntry* e = TreeEntry::of(it);
        if (!e) continue;
        if (e->kind() == TTreeItemNode::kUser) {
            // A map entry is removed only when it points to this item, so a newer entry made for
            // the same id stays mapped.
            if (userNodes_.value(e->node.user) == it) userNodes_.remove(e->node.user);
        } else if (e->kind() == TTreeItemNode::kChannel) {
            if (channelNodes_.value(e->node.channel) == it) channelNodes_.remove(e->node.channel);
        }
    }
    // Deleting the item also deletes its children, which the loop above has already dropped from
    // the maps.
    delete item;
}

// Opens every ancestor first so the branch is visible, then every entry below it.
void TFMain::expandBranch(QTreeWidgetItem* item) {
    for (QTreeWidgetItem* up = item; up; up = up->parent())
        up->setExpanded(true);
    QList<QTreeWidgetItem*> stack{item};
    while (!stack.isEmpty()) {
        QTreeWidgetItem* it = stack.takeLast();
        it->setExpanded(true);
        for (int i = 0; i < it->childCount(); ++i)
            stack.append(it->child(i));
    }
}

// --- Captions ---------------------------------------------------------------------------

void TFMain::serverCaption() {
    TreeEntry* server = serverNode();
    if (!server) return;
    server->setText(0, ServerCaption(server->node.address, actions_.client.clientUsers(),
                                     [this](int32_t u) { return HasUserEntry(u); }));
}

void TFMain::channelCaption(int32_t channel) {
    // Channel 0 and below are never captioned; the server entry stands for channel 0.
    if (channel <= 0) return;
    QTreeWidgetItem* item = channelNodes_.value(channel);
    // Nothing happens when the list has no entry for the channel or the client no longer knows it.
    if (!item || !actions_.client.clientChannels().at(channel)) return;
    item->setText(0, ChannelCaption(
                         actions_.client.clientChannels(), actions_.client.clientUsers(),
                         [this](int32_t u) { return HasUserEntry(u); }, channel));
}

void TFMain::userCaption(int32_t user) {
    const TcUser* u = actions_.client.clientUsers().at(user);
    QTreeWidgetItem* item = userNodes_.value(user);
    if (!u || !item) return;
    const Options& o = actions_.options;
    item->setText(0, UserCaption(*u, o.CShowPacketLoss, o.CShowVersion));
}

// --- List operations --------------------------------------------------------------------

void TFMain::AddChannelEntry(int32_t channel) {
    QTreeWidgetItem* server = serverNode();
    if (!server || !actions_.client.clientChannels().at(channel)) return;
    // A repeated announcement only refreshes the caption. New channels go in at index 0, so each
    // one appears above the entries already under the server.
    if (!channelNodes_.contains(channel)) {
        auto* e = new TreeEntry();
        e->node.kind = TTreeItemNode::kChannel;
        e->node.channel = channel;
        e->setIcon(0, ImageList::icon(ImageList::kChannel));
        server->insertChild(0, e);
        channelNodes_.insert(channel, e);
    }
    channelCaption(channel);
}

void TFMain::RemoveChannelEntry(int32_t channel) {
    QTreeWidgetItem* item = channelNodes_.value(channel);
    // The client must still know the channel; once it is gone from the client's table, the entry
    // stays in the list.
    if (!serverNode() || !actions_.client.clientChannels().at(channel) || !item) return;
    deleteEntry(item);
    // Users whose entries went with the channel no longer count.
    serverCaption();
}

void TFMain::AddUserEntry(int32_t user) {
    QTreeWidgetItem* server = serverNode();
    const TcUser* u = actions_.client.clientUsers().at(user);
    if (!server || !u) return;
    // A user announced again gets a fresh entry; the old one goes first so the map holds a single
    // entry.
    if (QTreeWidgetItem* old = userNodes_.value(user)) deleteEntry(old);
    // A user in a channel the list does not show is kept under the server, where it is seen.
    QTreeWidgetItem* parent = channelItem(u->Channel);
    if (!parent) parent = server;
    auto* e = new TreeEntry();
    e->node.kind = TTreeItemNode::kUser;
    e->node.user = user;
    e->setIcon(0, ImageList::icon(ImageList::kUser));
    parent->addChild(e);
    userNodes_.insert(user, e);
    expandBranch(parent);
    // Captions are computed after the entry is mapped, so the counts HasUserEntry feeds them
    // include the new user.
    serverCaption();
    channelCaption(u->Channel);
    userCaption(user);
}

void TFMain::RemoveUserEntry(int32_t user) {
    const TcUser* u = actions_.client.clientUsers().at(user);
    QTreeWidgetItem* item = userNodes_.value(user);
    // The client's user record must still be there, since its Channel tells which caption to
    // recompute.
    if (!serverNode() || !u || !item) return;
    deleteEntry(item);
    serverCaption();
    channelCaption(u->Channel);
}

void TFMain::MoveUserEntry(int32_t user, int32_t /*oldChannel*/, int32_t newChannel) {
    QTreeWidgetItem* server = serverNode();
    QTreeWidgetItem* item = userNodes_.value(user);
    if (!server || !actions_.client.clientUsers().at(user) || !item) return;
    QTreeWidgetItem* parent = channelItem(newChannel);
    if (!parent) parent = server;
    // The same item is moved rather than remade, so userNodes_ stays valid; captions are left for
    // MovedUserCaptions.
    if (QTreeWidgetItem* from = item->parent()) from->takeChild(from->indexOfChild(item));
    parent->addChild(item);
    expandBranch(parent);
}

void TFMain::MovedUserCaptions(int32_t oldChannel, int32_t newChannel) {
    if (!serverNode()) return;
    channelCaption(oldChannel);
    channelCaption(newChannel);
}

void TFMain::SetTalking(int32_t user, bool on) {
    QTreeWidgetItem* item = userNodes_.value(user);
    if (!serverNode() || !actions_.client.clientUsers().at(user) || !item) return;
    item->setIcon(0, ImageList::icon(on ? ImageList::kUserTalking : ImageList::kUser));
}

void TFMain::RefreshUserCaption(int32_t user) {
    if (!serverNode()) return;
    userCaption(user);
}

void TFMain::ClearLiveEntries() {
    if (TreeEntry* server = serverNode()) {
        // Runs backwards because each deletion shifts the later children's indexes.
        for (int i = server->childCount() - 1; i >= 0; --i)
            deleteEntry(server->child(i));
        // With no users or channels shown, the caption goes back to the bare address.
        server->setText(0, server->node.address);
    }
    // Cleared even when there is no server entry, so no stale pointer survives.
    userNodes_.clear();
    channelNodes_.clear();
}

std::optional<ServerEntry> TFMain::FirstSelectedServerEntry() {
    const QList<QTreeWidgetItem*> selected = selectedEntries();
    // Only the first of the selected items counts; when it is not a server entry the result is
    // empty.
    TreeEntry* e = selected.isEmpty() ? nullptr : TreeEntry::of(selected.first());
    if (!e || e->kind() != TTreeItemNode::kServer) return std::nullopt;
    return ServerEntry{e->node.server, e->node.address, e->node.password};
}

void TFMain::SetSelectedServerPassword(const QString& password) {
    const QList<QTreeWidgetItem*> selected = selectedEntries();
    TreeEntry* e = selected.isEmpty() ? nullptr : TreeEntry::of(selected.first());
    // Does nothing unless the first selected item is a server entry.
    if (e && e->kind() == TTreeItemNode::kServer) e->node.password = password;
}

} // namespace korvel

/*
 * Runs the command grid's rows from the raw keyboard state. ParseRow turns a row's Action and
 * Value cells into its record. CheckCommands acts once on each hotkey's press edge and starts a
 * transmit row's tail on release. TickCommands counts those tails down and marks a row whose tail
 * ends. FinishCommands then sends the talk-target removals that ended tails and deleted rows left
 * behind. The shared gCommandTalking flag stays set while any transmit row is held or still in its
 * tail. Channel and player names are looked up in the client's tables only at the moment of
 * sending.
 */
#include "input/CommandTable.h"

#include "core/ClientRole.h"
#include "core/Ports.h"
#include "input/KeyNames.h"

#include <algorithm>

namespace korvel {

const QStringList& CommandActionTexts() {
    static const QStringList texts = {
        QStringLiteral("while pressed, transmit to channels"),
        QStringLiteral("when pressed, toggle listening on channels"),
        QStringLiteral("when pressed, switch to channel"),
        QStringLiteral("when pressed, say speech to channels"),
        QStringLiteral("when pressed, say speech to players"),
    };
    return texts;
}

int32_t ActionOfText(const QString& text) {
    const qsizetype i = CommandActionTexts().indexOf(text);
    // indexOf gives -1 for an unknown text, which becomes kActionNone. Otherwise the 0-based index
    // is shifted by one: the third text (index 2) gives 3, kActionSwitchChannel.
    return i < 0 ? kActionNone : static_cast<int32_t>(i + 1);
}

QString TextOfAction(int32_t action) {
    if (action < 1 || action > CommandActionTexts().size()) return {};
    return CommandActionTexts().at(action - 1);
}

// Example: the value "Lobby, Games = hi" gives the phrase "hi" and the names "Lobby" and " Games".
// The last name keeps its leading blank, which the lookups trim. "a,,b" yields an empty middle
// name. "=hi" yields a phrase but no names.
void ParseRow(const QString& actionCell, const QString& valueCell, TCommandItemNode& node) {
    node.action = ActionOfText(actionCell);
    node.value = valueCell;
    node.names.clear();
    QString list;
    // Only the first "=" splits the cell; any later "=" stays part of the phrase.
    const qsizetype eq = valueCell.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        node.phrase = trimBlanksAndControls(valueCell.mid(eq + 1));
        list = trimBlanksAndControls(valueCell.left(eq));
    } else {
        node.phrase.clear();
        list = trimBlanksAndControls(valueCell);
    }
    // An empty list leaves no names, so transmit, toggle and phrase actions then send nothing.
    if (list.isEmpty()) return;
    // The last name is not trimmed again: both lookups trim what they are given.
    node.names.append(QString());
    for (const QChar ch : std::as_const(list)) {
        if (ch == QLatin1Char(',')) {
            node.names.last() = trimBlanksAndControls(node.names.last());
            node.names.append(QString());
        } else {
            node.names.last().append(ch);
        }
    }
}

QString HotkeyCellOf(const TCommandItemNode& node) {
    return ScanCodeName(node.key1) + QLatin1Char(' ') + ScanCodeName(node.key2);
}

QString NameKey(const QString& name) {
    return upperAscii(trimBlanksAndControls(name));
}

int32_t FindChannelIn(const TcChannelTable& channels, int32_t currentChannel, const QString& name) {
    const QString wanted = NameKey(name);
    // Matching is trimmed and case-blind, so " root " also gives 0. An unknown name also gives 0,
    // the same as ROOT.
    if (wanted == QLatin1String("ROOT")) return 0;
    if (wanted == QLatin1String("DEFAULT")) return currentChannel;
    // Channels are indexed 1 to count. The first match is returned, so the lowest index wins among
    // duplicate names.
    for (int32_t c = 1; c <= channels.count(); ++c)
        if (NameKey(channels.at(c)->Name) == wanted) return c;
    return 0;
}

int32_t FindUserIn(const TcUserTable& users, const QString& name, int32_t fallback) {
    const QString wanted = NameKey(name);
    // Players are likewise indexed 1 to count. The first trimmed, case-blind match wins.
    for (int32_t u = 1; u <= users.count(); ++u)
        if (NameKey(users.at(u)->Name) == wanted) return u;
    return fallback;
}

CommandTable::CommandTable(TransmitState& state, ITransmitLink& link) : state_(state), link_(link) {}

int32_t CommandTable::ownIndex() const {
    return client_ ? client_->state().OwnIndex : 0;
}
int32_t CommandTable::currentChannel() const {
    return client_ ? client_->state().CurrentChannel : 0;
}

int32_t CommandTable::FindChannelByName(const QString& name) const {
    // Without a client the table is empty and the current channel is 0, so every name resolves to
    // 0.
    if (!client_) return FindChannelIn(TcChannelTable{}, 0, name);
    return FindChannelIn(client_->state().TcChannel, client_->state().CurrentChannel, name);
}

int32_t CommandTable::FindUserByName(const QString& name) const {
    if (!client_) return 0;
    return FindUserIn(client_->state().TcUser, name, client_->state().OwnIndex);
}

void CommandTable::CheckCommands(const KeyboardState& keyboard) {
    for (CommandRow& row : rows_) {
        TCommandItemNode& n = row.node;
        // Bit 0x80 marks a pressed key. A row with key1 unset never fires. With key2 set, both
        // keys must be down together.
        const bool now =
            n.key1 != 0 && (keyboard[n.key1] & 0x80) && (n.key2 == 0 || (keyboard[n.key2] & 0x80));
        // On the release edge only transmit rows start a tail of kReleaseTail blocks; other
        // actions just re-arm for the next press.
        if (n.down && !now) {
            n.down = false;
            if (n.action == kActionTransmit) n.tail = kReleaseTail;
            continue;
        }
        // Actions run once per press. Holding the key repeats nothing.
        if (!now || n.down) continue;
        n.down = true;
        switch (n.action) {
        case kActionTransmit:
            // Pressing again during the tail cancels the countdown, so no stop is scheduled for
            // this press.
            n.tail = 0;
            state_.gCommandTalking = true;
            for (const QString& name : std::as_const(n.names)) {
                // Each name is switched on through the link even without a client; the own index
                // and an unknown channel are then 0.
                const int32_t c = FindChannelByName(name);
                link_.SendTalkTargetOn(ownIndex(), c);
                link_.SendTalkTargetMessage(true, ownIndex(), c);
            }
            break;
        case kActionToggleListen:
            for (const QString& name : std::as_const(n.names))
                if (client_) client_->SendListenToggle(FindChannelByName(name));
            break;
        case kActionSwitchChannel:
            // The switch target is the whole Value cell, not the parsed names; the lookup trims
            // it.
            if (client_) client_->SendMoveUser(ownIndex(), FindChannelByName(n.value));
            break;
        case kActionSayToChannels:
            if (!client_) break;
            // "Lobby=hi" says "hi" in Lobby. A value without "=" such as "hi" says all of it in
            // the current channel.
            if (!n.phrase.isEmpty()) {
                for (const QString& name : std::as_const(n.names))
                    client_->SendSayToChannel(FindChannelByName(name), n.phrase);
            } else {
                client_->SendSayToChannel(currentChannel(), n.value);
            }
            break;
        case kActionSayToPlayers:
            if (!client_) break;
            if (!n.phrase.isEmpty()) {
                for (const QString& name : std::as_const(n.names))
                    client_->SendSay(FindUserByName(name), n.phrase);
            } else {
                // The sender's own program speaks it.
                client_->SendSay(ownIndex(), n.value);
            }
            break;
        default:
            break;
        }
    }
}

bool CommandTable::anyTransmitHeld() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const CommandRow& r) {
        return r.node.action == kActionTransmit && (r.node.down || r.node.tail > 0);
    });
}

void CommandTable::TickCommands() {
    for (CommandRow& row : rows_) {
        TCommandItemNode& n = row.node;
        // Example: a release sets the tail to 20. The 20th tick brings it to 0, marks stopPending
        // once, and re-evaluates the shared flag.
        if (n.tail <= 0) continue;
        n.tail -= 1;
        if (n.tail != 0) continue;
        n.stopPending = true;
        // The flag is shared by every transmit row: one row's tail running out must not cut off
        // another row whose key is still held or whose own tail still runs.
        state_.gCommandTalking = anyTransmitHeld();
    }
}

void CommandTable::sendTalkTargetsOff(const QStringList& names) {
    for (const QString& name : names) {
        const int32_t c = FindChannelByName(name);
        // The user's own channel stays a talk target.
        if (c == currentChannel()) continue;
        link_.SendTalkTargetOff(ownIndex(), c);
        link_.SendTalkTargetMessage(false, ownIndex(), c);
    }
}

void CommandTable::FinishCommands() {
    // A send may let other handlers run (the window among them); the rows are re-read by index.
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].node.stopPending) continue;
        rows_[i].node.stopPending = false;
        // The names are copied before sending, so the loop does not keep a reference into rows_
        // while the sends run.
        const QStringList names = rows_[i].node.names;
        sendTalkTargetsOff(names);
    }
    std::vector<QStringList> retired;
    // The swap empties retiredTargets_ before sending. A row retired during these sends is kept
    // for the next call and does not disturb this loop.
    retired.swap(retiredTargets_);
    for (const QStringList& names : retired)
        sendTalkTargetsOff(names);
}

CommandRow& CommandTable::AddRow() {
    rows_.emplace_back();
    // The returned reference is valid only until rows_ next grows or shrinks.
    return rows_.back();
}

CommandRow& CommandTable::AppendLoadedRow(const TCommandItemNode& stored) {
    CommandRow& row = AddRow();
    // Only the keys are copied. down, tail and stopPending keep their defaults, so a loaded row
    // starts released.
    row.node.key1 = stored.key1;
    row.node.key2 = stored.key2;
    row.node.virtualKey = stored.virtualKey;
    row.node.shift = stored.shift;
    row.hotkeyCell = HotkeyCellOf(row.node);
    // The action goes through its text and back. A stored action outside 1 to 5 becomes an empty
    // cell and parses to 0.
    row.actionCell = TextOfAction(stored.action);
    row.valueCell = stored.value;
    ParseRow(row.actionCell, row.valueCell, row.node);
    return row;
}

void CommandTable::retire(const TCommandItemNode& node) {
    const bool holds = node.action == kActionTransmit && (node.down || node.tail > 0);
    // Queued names are taken back by the next FinishCommands.
    if (holds || node.stopPending) retiredTargets_.push_back(node.names);
}

void CommandTable::DeleteRows(std::vector<size_t> indexes) {
    // Example: [2, 0, 2] becomes [0, 2]. Erasing from the highest index down keeps the lower
    // indexes pointing at the rows meant. Indexes past the end are skipped.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    const bool wasTalking = state_.gCommandTalking;
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        if (*it >= rows_.size()) continue;
        retire(rows_[*it].node);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    // With the last row holding it gone, the transmission closes and takes its targets back.
    if (wasTalking && !anyTransmitHeld()) state_.gCommandTalking = false;
}

void CommandTable::Clear() {
    // Goes through DeleteRows so every row is retired and the shared flag is settled as for any
    // deletion.
    std::vector<size_t> all(rows_.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    DeleteRows(std::move(all));
}

void CommandTable::ParseAll() {
    // ParseRow leaves down, tail and stopPending alone, so reparsing does not interrupt a held or
    // tailing row.
    for (CommandRow& row : rows_)
        ParseRow(row.actionCell, row.valueCell, row.node);
}

} // namespace korvel

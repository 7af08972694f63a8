/*
 * Lets ClientRole run without a GUI or real devices. RecordingView logs every list call but
 * updates its entry sets and captions only while the role's state has a server node, computing
 * captions from that state with the same caption functions the list would use. ClientFixture
 * declares the fakes before the role, so they already exist when the role's constructor receives
 * them. It then points the view back at the role and options.
 */
#pragma once
// Fakes for the client role's collaborators: a view that records every list operation and
// keeps the captions it would show, and scripted prompts and messages.

#include "core/Captions.h"
#include "core/ClientInterfaces.h"
#include "core/ClientRole.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>

namespace korvel::test {

// Sets a scene without a server: the role's state as a server would have left it.
struct ClientRoleAccess {
    // A mutable reference to the role's private state, so a test can place users and channels
    // directly.
    static ClientState& state(ClientRole& role) { return role.state_; }
};

class RecordingView : public IClientView {
public:
    ClientRole* role = nullptr;
    Options* options = nullptr;
    // Empty means nothing is selected; FirstSelectedServerEntry hands it back unchanged.
    std::optional<ServerEntry> selected;
    QStringList log;
    QStringList statuses;
    bool disconnectVisible = false;
    bool loopbackChecked = false;
    QString serverCaption;
    QMap<int32_t, QString> channelCaptions;
    QMap<int32_t, QString> userCaptions;
    // Only the last state of each user, and only while live; the log keeps every change.
    QMap<int32_t, bool> talking;
    // The users and channels with an entry, as the list keeps them.
    QSet<int32_t> userEntries;
    QSet<int32_t> channelEntries;

    // The id of the one server entry a fixture selects.
    static constexpr int32_t kEntryId = 0xbeef;
    // Log lines are always written; without a server node the sets and captions are left as they
    // are.
    bool live() const { return role && role->state().ServerNode; }
    // The lambda reads userEntries when called, not when made, and must not outlive the view.
    UserListed listed() const {
        return [this](int32_t u) { return userEntries.contains(u); };
    }

    bool HasUserEntry(int32_t u) const override { return userEntries.contains(u); }
    bool HasChannelEntry(int32_t c) const override { return channelEntries.contains(c); }
    void AddChannelEntry(int32_t c) override {
        log << QStringLiteral("addChannel %1").arg(c);
        if (!live()) return;
        channelEntries.insert(c);
        channelCaption(c);
    }
    void RemoveChannelEntry(int32_t c) override {
        log << QStringLiteral("removeChannel %1").arg(c);
        if (!live()) return;
        channelEntries.remove(c);
        channelCaptions.remove(c);
    }
    // The role's TcUser must hold u. The user is inserted before captions are rebuilt, so the
    // server caption and, when Channel > 0, the channel caption count it.
    void AddUserEntry(int32_t u) override {
        log << QStringLiteral("addUser %1").arg(u);
        if (!live()) return;
        auto* rec = role->state().TcUser.at(u);
        userEntries.insert(u);
        serverCaption = ServerCaption(role->state().ServerAddress, role->state().TcUser, listed());
        if (rec->Channel > 0) channelCaption(rec->Channel);
        userCaption(u);
    }
    void RemoveUserEntry(int32_t u) override {
        log << QStringLiteral("removeUser %1").arg(u);
        if (!live()) return;
        auto* rec = role->state().TcUser.at(u);
        // A user without an entry changes nothing else; otherwise the entry goes before the
        // captions are rebuilt, so they no longer count the user.
        if (!userEntries.remove(u)) return;
        userCaptions.remove(u);
        serverCaption = ServerCaption(role->state().ServerAddress, role->state().TcUser, listed());
        if (rec->Channel > 0) channelCaption(rec->Channel);
    }
    // Only logged; captions for a move change only through MovedUserCaptions.
    void MoveUserEntry(int32_t u, int32_t from, int32_t to) override {
        log << QStringLiteral("moveUser %1 %2 %3").arg(u).arg(from).arg(to);
    }
    void MovedUserCaptions(int32_t from, int32_t to) override {
        if (!live()) return;
        if (from > 0) channelCaption(from);
        if (to > 0) channelCaption(to);
    }
    void SetTalking(int32_t u, bool on) override {
        log << QStringLiteral("talking %1 %2").arg(u).arg(on ? 1 : 0);
        if (live()) talking[u] = on;
    }
    void RefreshUserCaption(int32_t u) override {
        log << QStringLiteral("refreshUser %1").arg(u);
        if (live()) userCaption(u);
    }
    void ClearLiveEntries() override {
        log << QStringLiteral("clear");
        // The role forgot every entry here, whatever the list showed.
        userEntries.clear();
        channelEntries.clear();
        // While live, the server caption falls back to the bare address, since no user is listed
        // any more.
        if (!live()) return;
        userCaptions.clear();
        channelCaptions.clear();
        serverCaption = role->state().ServerAddress;
    }
    void SetDisconnectVisible(bool v) override {
        // Only showing the control logs, so each "welcome" line marks one time it was shown.
        if (v) log << QStringLiteral("welcome");
        disconnectVisible = v;
    }
    void SetLoopbackChecked(bool c) override { loopbackChecked = c; }
    void ShowStatus(const QString& text) override { statuses << text; }
    std::optional<ServerEntry> FirstSelectedServerEntry() override { return selected; }
    void SetSelectedServerPassword(const QString& password) override {
        log << QStringLiteral("storePassword %1").arg(password);
        // The password is logged even when nothing is selected, but stored only in a selected
        // entry.
        if (selected) selected->password = password;
    }

    // Log lines that start with the prefix.
    QStringList entries(const QString& prefix) const {
        QStringList out;
        // A plain prefix match: "addUser 1" also picks up "addUser 12".
        for (const QString& l : log)
            if (l.startsWith(prefix)) out << l;
        return out;
    }

private:
    void channelCaption(int32_t c) {
        channelCaptions[c] = ChannelCaption(role->state().TcChannel, role->state().TcUser, listed(), c);
    }
    void userCaption(int32_t u) {
        // Without options the version is shown but packet loss is not; with options both follow
        // their settings.
        const bool pl = options && options->CShowPacketLoss;
        const bool v = !options || options->CShowVersion;
        userCaptions[u] = UserCaption(*role->state().TcUser.at(u), pl, v);
    }
};

// The arguments of one Ask call.
struct PromptCall {
    QString caption, label, hint, text;
    QChar mask;
};

// Answers prompts from a script; cancels once the script is used up. A real prompt is modal
// and lets events run while it is shown: whileShown(call) runs them, numbered from 0.
class ScriptedPrompt : public IPrompt {
public:
    std::deque<std::optional<QString>> answers;
    QList<PromptCall> calls;
    std::function<void(int)> whileShown;
    std::optional<QString> Ask(const QString& caption, const QString& label, const QString& hint,
                               const QString& text, QChar mask) override {
        // The call is recorded and whileShown runs before an answer is taken, so events during the
        // prompt can change the role's state. An empty optional in the script cancels, as does a
        // used-up script.
        calls.append({caption, label, hint, text, mask});
        if (whileShown) whileShown(static_cast<int>(calls.size()) - 1);
        if (answers.empty()) return std::nullopt;
        std::optional<QString> a = answers.front();
        answers.pop_front();
        return a;
    }
};

class RecordingMessages : public IMessages {
public:
    QStringList shown;
    void Inform(const QString& text) override { shown << text; }
};

class RecordingAudio : public IClientAudio {
public:
    // Codecs in the order StartAudio received them; stopped counts StopAudio calls.
    QList<int32_t> started;
    int stopped = 0;
    void StartAudio(int32_t codec) override { started << codec; }
    void StopAudio() override { ++stopped; }
};

class RecordingSounds : public IEventSounds {
public:
    int connects = 0, disconnects = 0;
    void PlayConnectSound() override { ++connects; }
    void PlayDisconnectSound() override { ++disconnects; }
};

class RecordingSpeech : public ISpeech {
public:
    QStringList spoken;
    void Speak(const QString& text) override { spoken << text; }
};

// One client with every collaborator it needs, bound to its own loopback address.
struct ClientFixture {
    Options options;
    PortConfig ports;
    RecordingView view;
    ScriptedPrompt prompt;
    RecordingMessages messages;
    RecordingAudio audio;
    RecordingSounds sounds;
    RecordingSpeech speech;
    ClientRole role;

    // Members are initialised in declaration order, so the fakes, options and ports exist before
    // the role is built from them. The identity, the view's back-pointers and the bind address are
    // set only after the role's constructor has run.
    ClientFixture(const PortConfig& plan, const QString& name, const QString& bindAddress)
        : ports(plan), role(options, ports, view, prompt, messages, audio, sounds, speech) {
        options.EIdentity = name;
        view.role = &role;
        view.options = &options;
        role.SetBindAddress(QHostAddress(bindAddress));
    }
    void select(const QString& address, const QString& password = QString()) {
        // Replaces any earlier selection with one entry under the fixed kEntryId; the password is
        // empty unless given.
        view.selected = ServerEntry{RecordingView::kEntryId, address, password};
    }
};

} // namespace korvel::test

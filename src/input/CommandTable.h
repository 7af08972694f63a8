#pragma once
// The command & control table: further hotkeys bound to channel actions (talk into other
// channels while held, toggle listening, switch channel, have players' programs speak a
// phrase). Each row keeps the three cells the window shows and the record the checks run on;
// the cells are parsed into the record only when the table is saved or loaded, while a captured
// hotkey goes into the record at once. The capture handler checks the rows once per block.
// Main thread only.

#include "audio/TransmitInterfaces.h"
#include "core/Tables.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace korvel {

class ClientRole;

struct TCommandItemNode {
    uint8_t key1 = 0;         // first scan code; 0 = none
    uint8_t key2 = 0;         // second scan code; 0 = none
    int32_t virtualKey = 0;   // captured only without the raw keyboard state
    uint8_t shift = 0;        // modifiers captured with the virtual key (kShiftBit, kAltBit, kCtrlBit)
    int32_t action = 0;       // 0 = none, 1..5 = position among CommandActionTexts()
    QString value;            // the Value cell as typed
    QStringList names;        // channel or player names taken from the value
    QString phrase;           // the text after the first "=", trimmed
    bool down = false;        // the hotkey was down at the last check
    int32_t tail = 0;         // blocks left after a release (transmit rows)
    bool stopPending = false; // the tail ran out; the talk targets are still to be taken back
};

// One row of the grid.
struct CommandRow {
    QString hotkeyCell;
    QString actionCell;
    QString valueCell;
    TCommandItemNode node;
};

enum CommandAction : int32_t {
    kActionNone = 0,
    kActionTransmit = 1,
    kActionToggleListen = 2,
    kActionSwitchChannel = 3,
    kActionSayToChannels = 4,
    kActionSayToPlayers = 5,
};

// The Action cell's five texts, in action order (action n is entry n - 1).
const QStringList& CommandActionTexts();
// The action of an Action cell's text, compared exactly; 0 for any other text.
int32_t ActionOfText(const QString& text);
// The text of an action; empty for 0 and any number outside 1..5.
QString TextOfAction(int32_t action);

// Takes the action, the value, its names and its phrase from the two cells into the record.
void ParseRow(const QString& actionCell, const QString& valueCell, TCommandItemNode& node);
// The Hotkey cell of a record: the two keys' names with a blank between them.
QString HotkeyCellOf(const TCommandItemNode& node);

// Name lookups over the client's tables. A channel name, trimmed and upper-cased, is "ROOT"
// (0), "DEFAULT" (the current channel) or the lowest known channel of that name, else 0. A
// player name matches trimmed and regardless of letter case; without a match the answer is
// `fallback`.
// The form in which two channel or player names compare equal: trimmed, ASCII upper case.
QString NameKey(const QString& name);
int32_t FindChannelIn(const TcChannelTable& channels, int32_t currentChannel, const QString& name);
int32_t FindUserIn(const TcUserTable& users, const QString& name, int32_t fallback);

class CommandTable : public ICommandTable {
public:
    // One block's tail after a transmit row's key is let go, as for push to talk.
    static constexpr int32_t kReleaseTail = 20;

    // Talk-target datagrams and messages go through `link`, like push to talk's.
    CommandTable(TransmitState& state, ITransmitLink& link);

    // The client whose tables the names are looked up in and whose link carries the requests;
    // without one nothing is sent and every name is unknown.
    void setClient(ClientRole* client) { client_ = client; }

    // ICommandTable
    bool HasRows() const override { return !rows_.empty(); }
    void CheckCommands(const KeyboardState& keyboard) override;
    void TickCommands() override;
    void FinishCommands() override;

    int32_t FindChannelByName(const QString& name) const;
    int32_t FindUserByName(const QString& name) const;

    // --- The rows, as the window edits them ---
    const std::vector<CommandRow>& rows() const { return rows_; }
    CommandRow& row(size_t i) { return rows_.at(i); }
    // A new row with an empty record.
    CommandRow& AddRow();
    // Appends a stored row: shown and parsed, its run-time state reset.
    CommandRow& AppendLoadedRow(const TCommandItemNode& stored);
    // Deletes the rows of the given indexes (any order, repeats allowed).
    void DeleteRows(std::vector<size_t> indexes);
    void Clear();
    // Parses every row's cells into its record.
    void ParseAll();

private:
    // A row leaving the table while it holds talk targets: its channels are taken back when the
    // transmission ends, and it no longer holds the transmission open.
    void retire(const TCommandItemNode& node);
    void sendTalkTargetsOff(const QStringList& names);
    // Whether any transmit row still holds the transmission (held, or in its tail).
    bool anyTransmitHeld() const;
    int32_t ownIndex() const;
    int32_t currentChannel() const;

    TransmitState& state_;
    ITransmitLink& link_;
    ClientRole* client_ = nullptr;
    std::vector<CommandRow> rows_;
    // Names of retired rows whose talk targets are still to be taken back.
    std::vector<QStringList> retiredTargets_;
};

} // namespace korvel

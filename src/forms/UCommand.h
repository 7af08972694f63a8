#pragma once
// TFCommand: the command & control window, a view over the command table. Its grid shows one
// row per table row: "Hotkey" (captured, never typed), "Action" (one of the five action texts)
// and "Value" (free text). Cell edits are kept in the table's cells and parsed only by
// SaveCommands and LoadCommands; a captured hotkey is live at once. The window is modeless and
// a top-level window of its own, so it has its own taskbar entry.
//
// Showing it reloads the stored table (edits not saved are dropped); OK saves and closes,
// Cancel reloads and closes, the close box only hides it (the grid keeps its edits).

#include "input/CommandTable.h"

#include <QWidget>

class QAction;
class QKeyEvent;
class QPushButton;
class QTableWidget;
class QToolBar;

namespace korvel {

// The Hotkey column's capture. With the raw keyboard state the row takes the keys held now (at
// most two, lowest scan codes first); without it, the event's virtual key and modifiers. Returns
// the cell's new text.
class ICommandHotkeyCapture {
public:
    virtual ~ICommandHotkeyCapture() = default;
    virtual bool DirectInputInUse() = 0;
    virtual QString CaptureRowHotkey(const QKeyEvent& event, TCommandItemNode& node) = 0;
};

class TFCommand : public QWidget {
    Q_OBJECT
public:
    enum Column { kHotkey = 0, kAction = 1, kValue = 2 };

    TFCommand(CommandTable& table, ICommandHotkeyCapture& capture, QWidget* parent = nullptr);

    // Write and read the key "FCommand": the table and the window's placement.
    void SaveCommands();
    void LoadCommands();

    // Rebuilds the grid from the table.
    void ShowRows();

    QToolBar* toolBar = nullptr;
    QAction* BAdd = nullptr;
    QAction* BDelete = nullptr;
    QTableWidget* TCommands = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdAdd();
    void cmdDelete();
    void cmdOK();
    void cmdCancel();
    void cellChanged(int row, int column);
    void setRow(int row, const CommandRow& data);
    // A key in the Hotkey column with rows selected: the first selected row takes it.
    bool captureHotkey(QKeyEvent& event);

    CommandTable& table_;
    ICommandHotkeyCapture& capture_;
    bool filling_ = false;
};

} // namespace korvel

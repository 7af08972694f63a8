/*
 * The command & control window's grid, kept in step with a CommandTable. ShowRows rebuilds every
 * grid row from the table, and edits in the Action and Value cells flow back through cellChanged
 * into that row's cell texts. The filling_ flag is raised around every fill done from code, so
 * cellChanged ignores the window's own setItem and setText calls. Hotkeys never use an editor: an
 * event filter on the grid sends each key press to captureHotkey, which asks the
 * ICommandHotkeyCapture for the row's text and node.
 */
#include "UCommand.h"

#include "FormPlacement.h"
#include "ImageList.h"
#include "settings/CommandStore.h"
#include "settings/FormSettings.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace korvel {

namespace {

// The Action cell's editor: a drop-down limited to the five action texts.
class ActionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A new combo box for each edit, filled with CommandActionTexts and parented to the editor's
    // parent widget.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->addItems(CommandActionTexts());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // A cell whose text is not one of the action texts gives indexOf -1, so the box opens with
        // no current item.
        box->setCurrentIndex(CommandActionTexts().indexOf(index.data().toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // Nothing is written while no item is chosen (index -1), so such a cell keeps its old
        // text.
        if (box->currentIndex() >= 0) model->setData(index, box->currentText());
    }
};

} // namespace

TFCommand::TFCommand(CommandTable& table, ICommandHotkeyCapture& capture, QWidget* parent)
    : QWidget(parent, Qt::Window), table_(table), capture_(capture) {
    setObjectName(QStringLiteral("FCommand"));
    setWindowTitle(tr("Command & Control"));
    setWindowIcon(ImageList::icon(ImageList::kCommand));
    resize(520, 280);

    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BAdd = toolBar->addAction(tr("Add"));
    BAdd->setObjectName(QStringLiteral("BAdd"));
    BDelete = toolBar->addAction(tr("Delete"));
    BDelete->setObjectName(QStringLiteral("BDelete"));

    TCommands = new QTableWidget(0, 3, this);
    TCommands->setObjectName(QStringLiteral("TCommands"));
    TCommands->setHorizontalHeaderLabels({tr("Hotkey"), tr("Action"), tr("Value")});
    TCommands->setSelectionBehavior(QAbstractItemView::SelectRows);
    TCommands->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Any key or click may start an editor, but the event filter installed below sees key presses
    // first, so in the Hotkey column a key is captured rather than typed.
    TCommands->setEditTriggers(QAbstractItemView::AllEditTriggers);
    TCommands->setTabKeyNavigation(true);
    TCommands->setItemDelegateForColumn(kAction, new ActionDelegate(TCommands));
    TCommands->verticalHeader()->hide();
    QHeaderView* header = TCommands->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    TCommands->setColumnWidth(kHotkey, 130);
    TCommands->setColumnWidth(kAction, 240);
    // The filter is on the table widget itself, where key presses for the grid arrive; eventFilter
    // passes them to captureHotkey.
    TCommands->installEventFilter(this);

    BOK = new QPushButton(tr("&OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BCancel = new QPushButton(tr("&Cancel"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BOK);
    buttons->addWidget(BCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(toolBar);
    layout->addWidget(TCommands, 1);
    layout->addLayout(buttons);

    connect(BAdd, &QAction::triggered, this, &TFCommand::cmdAdd);
    connect(BDelete, &QAction::triggered, this, &TFCommand::cmdDelete);
    connect(BOK, &QPushButton::clicked, this, &TFCommand::cmdOK);
    connect(BCancel, &QPushButton::clicked, this, &TFCommand::cmdCancel);
    // cellChanged also fires for items set from code, which is why every fill raises filling_.
    connect(TCommands, &QTableWidget::cellChanged, this, &TFCommand::cellChanged);
}

// Writes the table first, then the full placement (size as well as position), under the kFCommand
// key; sync writes it out at once.
void TFCommand::SaveCommands() {
    FormSettings store(QLatin1String(FormSettings::kFCommand));
    CommandStore::save(store, table_);
    korvel::savePlacement(store, *this, PlacementSet::Full);
    store.sync();
}

// Placement is restored before the table is loaded, and the grid is rebuilt last so it shows what
// was just read.
void TFCommand::LoadCommands() {
    const FormSettings store(QLatin1String(FormSettings::kFCommand));
    korvel::restorePlacement(store, *this, PlacementSet::Full);
    CommandStore::load(store, table_);
    ShowRows();
}

// Each call makes new items; QTableWidget::setItem deletes any item already in that cell.
void TFCommand::setRow(int row, const CommandRow& data) {
    auto* hotkey = new QTableWidgetItem(ImageList::icon(ImageList::kCommandRow), data.hotkeyCell);
    // Captured only: the cell has no editor.
    hotkey->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    TCommands->setItem(row, kHotkey, hotkey);
    TCommands->setItem(row, kAction, new QTableWidgetItem(data.actionCell));
    TCommands->setItem(row, kValue, new QTableWidgetItem(data.valueCell));
}

// clearContents deletes the items but keeps the headers, and the row count is set to the table's
// size, so a table of 3 rows gives grid rows 0 to 2, each filled by setRow.
void TFCommand::ShowRows() {
    filling_ = true;
    TCommands->clearContents();
    TCommands->setRowCount(static_cast<int>(table_.rows().size()));
    for (size_t i = 0; i < table_.rows().size(); ++i)
        setRow(static_cast<int>(i), table_.rows()[i]);
    filling_ = false;
}

void TFCommand::showEvent(QShowEvent* event) {
    // Each showing starts from the stored table; a window the system merely restores keeps it.
    if (!event->spontaneous()) LoadCommands();
    QWidget::showEvent(event);
}

// The new grid row takes index rowCount() and shows table_.rows().back(), so grid and table stay
// aligned only while they have the same length, as ShowRows leaves them.
void TFCommand::cmdAdd() {
    table_.AddRow();
    const int row = TCommands->rowCount();
    filling_ = true;
    TCommands->setRowCount(row + 1);
    setRow(row, table_.rows().back());
    filling_ = false;
}

// Deleting shifts the indices of the rows after it, so the whole grid is rebuilt from the table
// afterwards instead of removing grid rows one by one.
void TFCommand::cmdDelete() {
    std::vector<size_t> rows;
    for (const QModelIndex& index : TCommands->selectionModel()->selectedRows())
        rows.push_back(static_cast<size_t>(index.row()));
    // With nothing selected the table is not touched.
    if (rows.empty()) return;
    table_.DeleteRows(std::move(rows));
    ShowRows();
}

void TFCommand::cmdOK() {
    SaveCommands();
    close();
}

// Reloading drops every edit made in the table since the last save, before the window closes.
void TFCommand::cmdCancel() {
    LoadCommands();
    close();
}

void TFCommand::cellChanged(int row, int column) {
    // A row beyond the table's end is ignored, so the grid can never write past the table.
    if (filling_ || row < 0 || static_cast<size_t>(row) >= table_.rows().size()) return;
    const QTableWidgetItem* item = TCommands->item(row, column);
    const QString text = item ? item->text() : QString();
    // The Hotkey column is not copied here: captureHotkey writes hotkeyCell itself.
    if (column == kAction) table_.row(static_cast<size_t>(row)).actionCell = text;
    if (column == kValue) table_.row(static_cast<size_t>(row)).valueCell = text;
}

// Returning false lets the key reach the grid for navigation or editing. With rows 4 and 1
// selected, min_element picks row 1, whatever the order of the selection list.
bool TFCommand::captureHotkey(QKeyEvent& event) {
    if (TCommands->currentColumn() != kHotkey) return false;
    const QModelIndexList selected = TCommands->selectionModel()->selectedRows();
    if (selected.isEmpty()) return false;
    const auto first =
        std::min_element(selected.begin(), selected.end(),
                         [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    const int row = first->row();
    if (static_cast<size_t>(row) >= table_.rows().size()) return false;
    CommandRow& data = table_.row(static_cast<size_t>(row));
    // The capture may change the row's node, so the hotkey takes effect before any save.
    QString text = capture_.CaptureRowHotkey(event, data.node);
    // A key without a name shows the character it types.
    if (!capture_.DirectInputInUse() && text.isEmpty() && !event.text().isEmpty())
        text = event.text().left(1);
    data.hotkeyCell = text;
    filling_ = true;
    if (QTableWidgetItem* item = TCommands->item(row, kHotkey)) item->setText(text);
    filling_ = false;
    // Returning true consumes the key, so the grid neither moves its cursor nor opens an editor.
    return true;
}

bool TFCommand::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TCommands && event->type() == QEvent::KeyPress &&
        captureHotkey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace korvel

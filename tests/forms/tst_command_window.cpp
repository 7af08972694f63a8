// The command & control window and its stored table: the key "FCommand" read back from the
// settings file (25 rows across a restart, value texts of any content, a damaged store), the
// window under the offscreen platform with the real hotkey capture over a scripted keyboard, and
// the desktop program with its own input devices (FIFOs standing in for /dev/input).

#include "app/DesktopApp.h"
#include "app/HotkeyCapture.h"
#include "audio/RecordingLink.h"
#include "common/DesktopCopies.h"
#include "common/GuiHelpers.h"
#include "common/ProgramFixtures.h"
#include "common/TestPorts.h"
#include "forms/ImageList.h"
#include "forms/UCommand.h"
#include "forms/UMain.h"
#include "input/KeyNames.h"
#include "settings/CommandStore.h"
#include "settings/FormSettings.h"
#include "voice/ClientVoice.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// Action-cell texts; the asserts below show kSayPlayers parses to action 5, and kTransmit with
// value ROOT sends two messages through the link.
const QString kTransmit = QStringLiteral("while pressed, transmit to channels");
const QString kSayPlayers = QStringLiteral("when pressed, say speech to players");

// A table with nobody connected: what it would send is written down.
struct TableRig {
    // state and link are declared before table, so both exist before the table is constructed over
    // them.
    TransmitState state;
    RecordingLink link;
    CommandTable table{state, link};
};

// Opens the same INI file that FormSettings uses, to read the raw keys the store wrote.
QSettings rawStore() {
    return QSettings(FormSettings::defaultFilePath(), QSettings::IniFormat);
}

QVariant storedCommand(const QString& name) {
    QSettings s(FormSettings::defaultFilePath(), QSettings::IniFormat);
    return s.value(QStringLiteral("FCommand/") + name);
}

// Clears every key in the file, not just the FCommand group; init calls it so each test starts
// from an empty store.
void clearStore() {
    QSettings s(FormSettings::defaultFilePath(), QSettings::IniFormat);
    s.clear();
}

// Sets only the two scan keys and the two cell texts; action, value and names are filled only when
// the cells are parsed or a store is loaded.
CommandRow& addRow(CommandTable& t, uint8_t key1, uint8_t key2, const QString& action, const QString& value) {
    CommandRow& r = t.AddRow();
    r.node.key1 = key1;
    r.node.key2 = key2;
    r.actionCell = action;
    r.valueCell = value;
    return r;
}

void saveTable(CommandTable& t) {
    FormSettings s(QLatin1String(FormSettings::kFCommand));
    CommandStore::save(s, t);
}

// Loading replaces the table's rows rather than adding to them; the stale row at 301 and the
// "before" row in damagedStore are both gone afterwards.
void loadTable(CommandTable& t) {
    const FormSettings s(QLatin1String(FormSettings::kFCommand));
    CommandStore::load(s, t);
}

// The window over a table, capturing from a scripted keyboard.
struct WindowRig {
    TableRig rig;
    ScriptedInputState input;
    // The capture reads this flag through the lambda on every key, so a test can switch it
    // mid-way, as hotkeyCapture does.
    bool directInput = true;
    HotkeyCapture capture{input, [this] { return directInput; }};
    // Members are declared in dependency order: table, then input and flag, then capture, then the
    // window over table and capture.
    TFCommand window{rig.table, capture};
    QTableWidget* grid() { return window.TCommands; }
    QString cell(int row, int column) { return grid()->item(row, column)->text(); }
    // A key in the grid, with the focus on the given cell of the given (only) selected row.
    void keyInCell(int row, int column, Qt::Key key, const QString& text = QString()) {
        // As a click does: the row is selected and the cell becomes the current one.
        grid()->clearSelection();
        grid()->setCurrentCell(row, column);
        // Sends only a press, with no release; the capture acts on the press.
        QTest::sendKeyEvent(QTest::KeyAction::Press, grid(), key, text, Qt::NoModifier);
    }
};

} // namespace

class TestCommandWindow : public QObject {
    Q_OBJECT
    QTemporaryDir config_, runtime_;

private slots:
    // Settings and runtime paths stay in temporary folders for the whole run.
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }
    void init() { clearStore(); }
    // Undoes the input environment that the desktop tests set, so later tests get the default
    // input again.
    void cleanup() {
        qunsetenv("KORVEL_INPUT");
        qunsetenv("KORVEL_INPUT_DIR");
        // A desktop copy points these at folders of its own.
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }

    // A row number of 10 or more is joined with '_', and a single digit is appended directly. The
    // underscore keeps names distinct: without it "gKey" for row 10 and "gKey1" for row 0 would
    // both read gKey10.
    void rowNames_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::newRow("row 0 key 1") << "gKey1" << 0 << "gKey10";
        QTest::newRow("row 9 virtual key") << "gKey" << 9 << "gKey9";
        QTest::newRow("row 10 virtual key") << "gKey" << 10 << "gKey_10";
        QTest::newRow("row 10 key 1") << "gKey1" << 10 << "gKey1_10";
        QTest::newRow("row 21 key 2") << "gKey2" << 21 << "gKey2_21";
        QTest::newRow("row 123 action") << "gAction" << 123 << "gAction_123";
    }
    void rowNames() {
        QFETCH(QString, base);
        QFETCH(int, row);
        QFETCH(QString, name);
        QCOMPARE(CommandStore::rowName(base.toLatin1().constData(), row), name);
    }

    // No two rows of a long table share a value name, and 25 rows come back whole.
    void twentyFiveRowsSurviveRestart() {
        TableRig before;
        for (int i = 0; i < 25; ++i) {
            // Every third row, i % 3 == 0, has key2 0. For i % 6 == 0 the index is -1, so
            // QStringList::value gives an empty text, which stores as action 0. Text index k
            // otherwise stores as action k + 1; row 24 gives 0, matching 24 % 6.
            CommandRow& r =
                addRow(before.table, uint8_t(0x10 + i), uint8_t(i % 3 ? 0x2A + i : 0),
                       CommandActionTexts().value(i % 6 - 1), QStringLiteral("Row %1, x=y").arg(i));
            r.node.virtualKey = 0x41 + i;
            // i % 8 covers every combination of the three shift flags; row 13 has shift 5 and
            // Shift set, row 3 has shift 3 and Ctrl clear.
            r.node.shift = uint8_t(i % 8);
        }
        saveTable(before.table);

        QSettings raw = rawStore();
        raw.beginGroup(QStringLiteral("FCommand"));
        const QStringList keys = raw.allKeys();
        // One gValue list, plus seven keys per row: gKey1, gKey2, gKey_, gAction, gShiftShift,
        // gShiftCtrl and gShiftAlt.
        QCOMPARE(keys.size(), 1 + 25 * 7);
        QCOMPARE(raw.value(QStringLiteral("gKey10")).toInt(), 0x10); // row 0, key 1
        // Row 10 stores virtual key 0x41 + 10 under gKey_10 and key1 0x1A under gKey1_10, which
        // would clash without the underscore.
        QCOMPARE(raw.value(QStringLiteral("gKey_10")).toInt(), 0x41 + 10);
        QCOMPARE(raw.value(QStringLiteral("gKey1_10")).toInt(), 0x10 + 10);
        QCOMPARE(raw.value(QStringLiteral("gKey20")).toInt(), 0); // row 0, key 2
        QCOMPARE(raw.value(QStringLiteral("gKey_20")).toInt(), 0x41 + 20);
        QCOMPARE(raw.value(QStringLiteral("gAction_24")).toInt(), 24 % 6);
        QCOMPARE(raw.value(QStringLiteral("gShiftShift_13")).toBool(), true);
        QCOMPARE(raw.value(QStringLiteral("gShiftCtrl3")).toBool(), false);
        QCOMPARE(raw.value(QStringLiteral("gValue")).toStringList().size(), 25);
        raw.endGroup();

        TableRig after;
        // This stale row must disappear, since a load replaces the table.
        addRow(after.table, 1, 2, kTransmit, QStringLiteral("stale"));
        loadTable(after.table);
        QCOMPARE(after.table.rows().size(), size_t(25));
        for (size_t i = 0; i < 25; ++i) {
            const CommandRow& a = before.table.rows()[i];
            const CommandRow& b = after.table.rows()[i];
            QCOMPARE(b.node.key1, a.node.key1);
            QCOMPARE(b.node.key2, a.node.key2);
            QCOMPARE(b.node.virtualKey, a.node.virtualKey);
            QCOMPARE(b.node.shift, a.node.shift);
            QCOMPARE(b.node.action, a.node.action);
            QCOMPARE(b.node.value, a.node.value);
            QCOMPARE(b.node.names, a.node.names);
            // The text after '=' in "Row i, x=y" becomes the phrase, so every row reads back "y".
            QCOMPARE(b.node.phrase, QStringLiteral("y"));
            QCOMPARE(b.actionCell, a.actionCell);
            // The Hotkey cell is not stored; it is rebuilt from the loaded node.
            QCOMPARE(b.hotkeyCell, HotkeyCellOf(a.node));
        }
        // A shorter table later: the left-over values of the longer one are ignored.
        TableRig shorter;
        addRow(shorter.table, 0x1E, 0, kSayPlayers, QStringLiteral("bob=hi"));
        saveTable(shorter.table);
        // Loading into the same rig must drop the 24 extra rows, even though their keys are still
        // in the file.
        loadTable(after.table);
        QCOMPARE(after.table.rows().size(), size_t(1));
        QCOMPARE(after.table.rows()[0].node.action, 5);
    }

    // Only a text that is empty or all whitespace is changed, to a single blank; blanks at the
    // ends of any other text are kept.
    void valueTexts_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty is one blank") << ""
                                            << " ";
        QTest::newRow("blanks are one blank") << "   "
                                              << " ";
        QTest::newRow("tab is one blank") << "\t"
                                          << " ";
        QTest::newRow("commas") << "Alpha, Bravo"
                                << "Alpha, Bravo";
        QTest::newRow("blanks at the ends") << "  x  "
                                            << "  x  ";
        QTest::newRow("quotes") << "say \"go\", \"\""
                                << "say \"go\", \"\"";
        QTest::newRow("at sign") << "@Variant(x)"
                                 << "@Variant(x)";
        QTest::newRow("semicolon and equals") << "a;b=c=d"
                                              << "a;b=c=d";
        QTest::newRow("line break and backslash") << "a\nb\\c\r"
                                                  << "a\nb\\c\r";
        QTest::newRow("non-ASCII") << QStringLiteral("Ångström ☺ 日本") << QStringLiteral("Ångström ☺ 日本");
        QTest::newRow("long") << QString(20000, QLatin1Char('z')) << QString(20000, QLatin1Char('z'));
    }
    // Any value text is stored and read back unchanged, alone and among other rows; one empty
    // or all blank is a single blank.
    void valueTexts() {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        // Each text is tried alone and as the middle row of three, so commas, quotes or line
        // breaks inside it must not split or merge list entries.
        for (int among : {0, 1}) {
            TableRig before;
            if (among) addRow(before.table, 1, 0, kTransmit, QStringLiteral("first"));
            addRow(before.table, 2, 0, kTransmit, value);
            if (among) addRow(before.table, 3, 0, kTransmit, QStringLiteral("last"));
            saveTable(before.table);
            TableRig after;
            loadTable(after.table);
            QCOMPARE(after.table.rows().size(), size_t(among ? 3 : 1));
            const CommandRow& r = after.table.rows()[among ? 1 : 0];
            QCOMPARE(r.valueCell, stored);
            QCOMPARE(r.node.value, stored);
            QCOMPARE(r.node.key1, uint8_t(2));
            // A value stored as a single blank yields no names.
            if (stored == QLatin1String(" ")) QVERIFY(r.node.names.isEmpty());
        }
    }

    // A damaged store, written by hand, loads as far as it is sound.
    void damagedStore_data() {
        QTest::addColumn<QByteArray>("file");
        // Rows come from the gValue entries, one per entry. Keys keep their low byte: -1 and 511
        // become 255, and 300 becomes 44. Actions outside the range become 0, so 9 and -2 both
        // give 0. Unreadable numbers or flags become 0, and gShiftCtrl alone gives shift 4.
        // gKey_10 has no column here.
        QTest::addColumn<QStringList>("rows"); // per row: key1 key2 action shift value
        QTest::newRow("out of range")
            << QByteArray("[FCommand]\ngValue=a, b, c, d\ngKey10=-1\ngKey20=511\ngAction0=9\n"
                          "gKey11=300\ngAction1=-2\ngShiftAlt1=maybe\ngKey12=abc\n"
                          "gAction2=3\ngShiftCtrl2=true\ngKey_10=77\n")
            << QStringList{"255 255 0 0 a", "44 0 0 0 b", "0 0 3 4 c", "0 0 0 0 d"};
        QTest::newRow("one plain text")
            << QByteArray("[FCommand]\ngValue=42\ngKey10=30\ngAction0=5\n") << QStringList{"30 0 5 0 42"};
        QTest::newRow("quoted commas")
            << QByteArray("[FCommand]\ngValue=\"Alpha, Bravo\", \" \"\ngAction0=1\n")
            << QStringList{"0 0 1 0 Alpha, Bravo", "0 0 0 0  "};
        // A value list that is bytes, invalid or missing, or a file that is not a settings file,
        // loads no rows at all.
        QTest::newRow("bytes") << QByteArray("[FCommand]\ngValue=@ByteArray(\\x1\\x2)\ngKey10=30\n")
                               << QStringList{};
        QTest::newRow("empty list") << QByteArray("[FCommand]\ngValue=@Invalid()\ngKey10=30\n")
                                    << QStringList{};
        QTest::newRow("no list") << QByteArray("[FCommand]\ngKey10=30\ngAction0=1\n") << QStringList{};
        QTest::newRow("not a settings file") << QByteArray("\x00\xff[[[=\n\n=") << QStringList{};
    }
    void damagedStore() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        // FormSettings takes an explicit file path here instead of the default file.
        const QString path = dir.filePath(QStringLiteral("Korvel.conf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        TableRig t;
        // The row set up before the load shows that even an unusable store empties the table.
        addRow(t.table, 1, 1, kTransmit, QStringLiteral("before"));
        const FormSettings store(QLatin1String(FormSettings::kFCommand), path);
        CommandStore::load(store, t.table);
        QStringList got;
        for (const CommandRow& r : t.table.rows())
            got << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.node.key1)
                       .arg(r.node.key2)
                       .arg(r.node.action)
                       .arg(r.node.shift)
                       .arg(r.node.value);
        QCOMPARE(got, rows);
    }

    void windowLooks() {
        WindowRig w;
        QCOMPARE(w.window.windowTitle(), QStringLiteral("Command & Control"));
        QVERIFY(w.window.isWindow());
        QCOMPARE(w.window.windowType(), Qt::Window);
        QVERIFY(!w.window.isModal());
        // The window is a top-level window of its own, with no parent and no modality.
        QVERIFY(!w.window.parentWidget());
        QStringList tools;
        for (QAction* a : w.window.toolBar->actions())
            tools << a->text();
        QCOMPARE(tools, (QStringList{"Add", "Delete"}));
        QStringList headers;
        for (int c = 0; c < 3; ++c)
            headers << w.grid()->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{"Hotkey", "Action", "Value"}));
        QCOMPARE(w.window.BOK->text(), QStringLiteral("&OK"));
        QCOMPARE(w.window.BCancel->text(), QStringLiteral("&Cancel"));
        QCOMPARE(w.grid()->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(w.grid()->horizontalHeader()->sectionsMovable());
        w.window.BAdd->trigger();
        QCOMPARE(w.grid()->rowCount(), 1);
        // The Hotkey cell cannot be edited as text; it is filled only by key capture.
        QVERIFY(!(w.grid()->item(0, TFCommand::kHotkey)->flags() & Qt::ItemIsEditable));
        QVERIFY(w.grid()->item(0, TFCommand::kValue)->flags() & Qt::ItemIsEditable);
        // Comparing cache keys checks that the icon is the same pixmap ImageList hands out, not
        // just one that looks alike.
        QCOMPARE(w.grid()->item(0, TFCommand::kHotkey)->icon().cacheKey(),
                 ImageList::icon(ImageList::kCommandRow).cacheKey());
        // The Action cell's editor offers the five texts and nothing else.
        w.grid()->setCurrentCell(0, TFCommand::kAction);
        w.grid()->editItem(w.grid()->item(0, TFCommand::kAction));
        // The combo box exists only while the Action cell is being edited, as the grid's editor.
        auto* box = w.grid()->findChild<QComboBox*>();
        QVERIFY(box);
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        QCOMPARE(items, CommandActionTexts());
        QVERIFY(!box->isEditable());
    }

    void addAndDeleteSelection() {
        WindowRig w;
        for (int i = 0; i < 4; ++i)
            w.window.BAdd->trigger();
        QCOMPARE(w.rig.table.rows().size(), size_t(4));
        for (int i = 0; i < 4; ++i)
            w.grid()->item(i, TFCommand::kValue)->setText(QString::number(i));
        QCOMPARE(w.rig.table.rows()[2].valueCell, QStringLiteral("2"));
        w.grid()->clearSelection();
        // Rows 0 and 2 are selected as whole rows; Delete removes both, leaving the rows whose
        // values are 1 and 3.
        w.grid()->selectionModel()->select(w.grid()->model()->index(0, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w.grid()->selectionModel()->select(w.grid()->model()->index(2, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w.window.BDelete->trigger();
        QCOMPARE(w.grid()->rowCount(), 2);
        QCOMPARE(w.cell(0, TFCommand::kValue), QStringLiteral("1"));
        QCOMPARE(w.cell(1, TFCommand::kValue), QStringLiteral("3"));
        QCOMPARE(w.rig.table.rows()[1].valueCell, QStringLiteral("3"));
        // Nothing selected: nothing deleted.
        w.grid()->clearSelection();
        w.window.BDelete->trigger();
        QCOMPARE(w.rig.table.rows().size(), size_t(2));
    }

    // A key in the Hotkey column records the held keys in the first selected row's record at
    // once; in another column, or with nothing selected, the key goes to the grid.
    void hotkeyCapture() {
        WindowRig w;
        for (int i = 0; i < 3; ++i)
            w.window.BAdd->trigger();
        // The scripted keyboard reports these keys as held; the capture reads this state, not the
        // key event.
        w.input.setKey(0x1D, true);
        w.input.setKey(0x21, true);
        w.input.setKey(0x39, true); // a third key is not recorded
        w.keyInCell(1, TFCommand::kHotkey, Qt::Key_F, QStringLiteral("f"));
        // Each key name is followed by a blank, in the order the keys were recorded: key1 first,
        // then key2.
        QCOMPARE(w.cell(1, TFCommand::kHotkey), QStringLiteral("LCONTROL F "));
        QCOMPARE(w.rig.table.rows()[1].node.key1, uint8_t(0x1D));
        QCOMPARE(w.rig.table.rows()[1].node.key2, uint8_t(0x21));
        QCOMPARE(w.rig.table.rows()[1].hotkeyCell, QStringLiteral("LCONTROL F "));
        // No line editor was opened, so the key was taken by the capture rather than starting an
        // edit.
        QVERIFY(!w.grid()->findChild<QLineEdit*>());

        // Two rows selected: the first one takes the key.
        w.input.setKey(0x1D, false);
        w.input.setKey(0x21, false);
        // Row 2 becomes current and row 0 is added to the selection; the asserts show row 0, the
        // topmost selected row, takes the key, not the current row.
        w.grid()->setCurrentCell(2, TFCommand::kHotkey);
        w.grid()->selectionModel()->select(w.grid()->model()->index(0, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::sendKeyEvent(QTest::KeyAction::Press, w.grid(), Qt::Key_Space, QStringLiteral(" "),
                            Qt::NoModifier);
        QCOMPARE(w.cell(0, TFCommand::kHotkey), QStringLiteral("SPACE "));
        QCOMPARE(w.rig.table.rows()[0].node.key1, uint8_t(0x39));
        QCOMPARE(w.rig.table.rows()[2].node.key1, uint8_t(0));

        // In the Value column the key edits the value instead.
        w.keyInCell(2, TFCommand::kValue, Qt::Key_Q, QStringLiteral("q"));
        QCOMPARE(w.rig.table.rows()[2].node.key1, uint8_t(0));
        // The Value key leaves the Hotkey cell and key1 of row 2 untouched.
        QCOMPARE(w.cell(2, TFCommand::kHotkey), QString());

        // Without the raw state: the event's virtual key and modifiers, or the typed character
        // for a key without a name.
        w.directInput = false;
        w.keyInCell(2, TFCommand::kHotkey, Qt::Key_F5);
        QCOMPARE(w.cell(2, TFCommand::kHotkey), QStringLiteral("F5"));
        // With directInput false, the capture uses the event's key; for F5 that stores virtual key
        // 0x74.
        QCOMPARE(w.rig.table.rows()[2].node.virtualKey, 0x74);
        // A key without a name is shown by its typed character.
        w.keyInCell(2, TFCommand::kHotkey, Qt::Key_Eacute, QStringLiteral("é"));
        QCOMPARE(w.cell(2, TFCommand::kHotkey), QStringLiteral("é"));

        // The captured key works before anything is saved.
        w.rig.table.row(1).actionCell = kTransmit;
        w.rig.table.row(1).valueCell = QStringLiteral("ROOT");
        // ParseAll turns the cells into the node's action and value; without it, row 1 would still
        // have action 0.
        w.rig.table.ParseAll();
        KeyboardState k{};
        // 0x80 marks a key as down. Rows 1's keys 0x1D and 0x21 were captured above, so
        // CheckCommands fires that row, and the link records the messages it would send.
        k[0x1D] = k[0x21] = 0x80;
        w.rig.table.CheckCommands(k);
        QCOMPARE(w.rig.link.take(), (QStringList{"ATG0/0", "msgON0/0"}));
    }

    // OK saves and closes; Cancel reloads and closes; the close box keeps the grid's edits
    // (parsed only at the next save) until the window is shown again.
    void okCancelCloseBox() {
        WindowRig w;
        w.window.show();
        // show loads from the store, which init left empty.
        QCOMPARE(w.grid()->rowCount(), 0);
        w.window.BAdd->trigger();
        w.input.setKey(0x3B, true);
        w.keyInCell(0, TFCommand::kHotkey, Qt::Key_F1);
        w.grid()->item(0, TFCommand::kAction)->setText(kSayPlayers);
        w.grid()->item(0, TFCommand::kValue)->setText(QStringLiteral("Bob=Attack now"));
        QCOMPARE(w.rig.table.rows()[0].node.action, 0); // not parsed yet
        w.window.BOK->click();
        QVERIFY(!w.window.isVisible());
        // OK parses the cells: kSayPlayers becomes action 5, and the text after '=' becomes the
        // phrase.
        QCOMPARE(w.rig.table.rows()[0].node.action, 5);
        QCOMPARE(w.rig.table.rows()[0].node.phrase, QStringLiteral("Attack now"));
        QCOMPARE(storedCommand(QStringLiteral("gValue")).toString(), QStringLiteral("Bob=Attack now"));
        QCOMPARE(storedCommand(QStringLiteral("gKey10")).toInt(), 0x3B);
        QCOMPARE(storedCommand(QStringLiteral("gAction0")).toInt(), 5);
        // The window's geometry and header state are saved with the table.
        QVERIFY(storedCommand(QStringLiteral("Width")).isValid());
        QVERIFY(storedCommand(QStringLiteral("State")).isValid());

        w.window.show();
        w.grid()->item(0, TFCommand::kValue)->setText(QStringLiteral("Carol=Retreat"));
        w.window.BAdd->trigger();
        // Cancel reloads the table and grid from the store, dropping both the edited value and the
        // added row.
        w.window.BCancel->click();
        QVERIFY(!w.window.isVisible());
        QCOMPARE(w.rig.table.rows().size(), size_t(1));
        QCOMPARE(w.rig.table.rows()[0].valueCell, QStringLiteral("Bob=Attack now"));
        QCOMPARE(w.cell(0, TFCommand::kValue), QStringLiteral("Bob=Attack now"));

        w.window.show();
        w.grid()->item(0, TFCommand::kValue)->setText(QStringLiteral("Carol=Retreat"));
        w.input.setKey(0x3B, false);
        w.input.setKey(0x3C, true);
        w.keyInCell(0, TFCommand::kHotkey, Qt::Key_F2);
        // The close box neither saves nor reloads. The grid keeps its text, the node keeps its old
        // value, and only the live key capture has changed the node.
        w.window.close();
        QVERIFY(!w.window.isVisible());
        QCOMPARE(w.cell(0, TFCommand::kValue), QStringLiteral("Carol=Retreat"));
        QCOMPARE(w.rig.table.rows()[0].node.value, QStringLiteral("Bob=Attack now"));
        QCOMPARE(w.rig.table.rows()[0].node.key1, uint8_t(0x3C)); // live
        QCOMPARE(storedCommand(QStringLiteral("gValue")).toString(), QStringLiteral("Bob=Attack now"));
        // Showing it again starts from the store.
        w.window.show();
        QCOMPARE(w.cell(0, TFCommand::kValue), QStringLiteral("Bob=Attack now"));
        // Showing again reloads the store, so the captured key 0x3C gives way to the stored 0x3B.
        QCOMPARE(w.rig.table.rows()[0].node.key1, uint8_t(0x3B));
        w.window.close();
    }

    // The desktop program: the stored table is live from the start and written back at once;
    // the menu opens the window, whose Hotkey column reads the program's own input devices.
    void desktopProgram() {
        {
            // The store is written before the program is created, so CreateForms loads this table;
            // the empty second value checks how a blank entry is written back.
            QSettings s = rawStore();
            s.beginGroup(QStringLiteral("FCommand"));
            s.setValue(QStringLiteral("gValue"), QStringList{"Bob=Hi", ""});
            s.setValue(QStringLiteral("gKey10"), 0x1E);
            s.setValue(QStringLiteral("gAction0"), 5);
        }
        QTemporaryDir devices;
        // Gives the program a FIFO as its own input device; an empty result means it could not be
        // set up.
        const QByteArray fifo = useFifoInput(devices);
        QVERIFY(!fifo.isEmpty());
        DesktopApp app(switches(freePortPlan()));
        app.CreateForms();
        CommandTable& table = app.voice()->commands();
        QCOMPARE(table.rows().size(), size_t(2));
        QCOMPARE(table.rows()[0].node.action, 5);
        QCOMPARE(table.rows()[0].node.key1, uint8_t(0x1E));
        // Written back as the window was made: the empty value as one blank, every row's values.
        QCOMPARE(storedCommand(QStringLiteral("gValue")).toStringList(), (QStringList{"Bob=Hi", " "}));
        QCOMPARE(storedCommand(QStringLiteral("gAction1")).toInt(), 0);
        QCOMPARE(storedCommand(QStringLiteral("gShiftAlt1")).toBool(), false);

        QVERIFY(app.StartUp());
        // Waits up to 5 s for the program to open its input devices before any key is written.
        QTRY_VERIFY_WITH_TIMEOUT(app.input().Available(), 5000);
        auto* window = app.mainWindow()->findChild<TFCommand*>();
        QVERIFY(!window); // a window of its own, not a child of the main window
        app.mainWindow()->findChild<QAction*>(QStringLiteral("MMCommand"))->trigger();
        TFCommand* command = nullptr;
        // The window is found among the top-level widgets, because it is not a child of the main
        // window.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<TFCommand*>(top)) command = c;
        QVERIFY(command);
        QVERIFY(command->isVisible());
        QCOMPARE(command->font(), app.mainWindow()->font());

        int fd = -1;
        // A non-blocking write-only open of a FIFO fails until a reader has it open, so this
        // retries for up to 5 s until the program is reading.
        QVERIFY(QTest::qWaitFor([&] { return (fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK)) >= 0; },
                                5000));
        // Both keys are written as held on the device, then the grid gets a key press to trigger
        // the capture.
        writeKey(fd, KEY_LEFTALT, 1);
        writeKey(fd, KEY_G, 1);
        QTableWidget* grid = command->TCommands;
        grid->setCurrentCell(1, TFCommand::kHotkey);
        QTest::sendKeyEvent(QTest::KeyAction::Press, grid, Qt::Key_G, QStringLiteral("g"), Qt::NoModifier);
        QCOMPARE(grid->item(1, TFCommand::kHotkey)->text(), QStringLiteral("G LALT "));
        ::close(fd);
        command->BOK->click();
        QVERIFY(!command->isVisible());
        // key1 and key2 follow the order in the cell text, "G" then "LALT".
        QCOMPARE(storedCommand(QStringLiteral("gKey11")).toInt(), 0x22);
        QCOMPARE(storedCommand(QStringLiteral("gKey21")).toInt(), 0x38);
        app.mainWindow()->close();
    }

    // Three copies of the program on one server: Tess's stored row has Bob's program speak a
    // phrase when its key goes down on Tess's own input device, through her capture handler.
    void storedRowReachesAnotherCopy() {
        {
            // The row is stored before any copy starts; its value has blanks around '=', and the
            // phrase is still said as "Attack now".
            QSettings s = rawStore();
            s.beginGroup(QStringLiteral("FCommand"));
            s.setValue(QStringLiteral("gValue"), QStringList{"bob = Attack now"});
            s.setValue(QStringLiteral("gKey10"), 0x1E);
            s.setValue(QStringLiteral("gAction0"), 5);
        }
        const PortConfig plan = freePortPlan();
        auto start = [&](const QString& name) {
            auto c = makeDesktopCopy(plan, {});
            c->app->options().EIdentity = name;
            c->app->options().CSound = false;
            c->app->options().EDIHotKey = QStringLiteral("F12"); // no question about it at joining
            return c->app->StartUp() ? std::move(c) : nullptr;
        };
        // The host and Bob start with no input devices; the FIFO is set up only before Tess
        // starts, so only her copy reads it.
        qputenv("KORVEL_INPUT", "none");
        auto host = start(QStringLiteral("Host"));
        QVERIFY(host);
        host->w()->BHost->click();
        QVERIFY(host->app->serverListening());
        auto bob = start(QStringLiteral("Bob"));
        QVERIFY(bob);
        // Each copy joins from its own loopback address, so the server sees separate users.
        QVERIFY(joinLoopback(bob.get(), QStringLiteral("127.0.0.3")));

        QTemporaryDir devices;
        const QByteArray fifo = useFifoInput(devices);
        QVERIFY(!fifo.isEmpty());
        auto tess = start(QStringLiteral("Tess"));
        QVERIFY(tess);
        QTRY_VERIFY_WITH_TIMEOUT(tess->app->input().Available(), 5000);
        QVERIFY(joinLoopback(tess.get(), QStringLiteral("127.0.0.2")));
        // The say command needs its target in Tess's user list, so the key is pressed only after
        // BOB is listed.
        QTRY_VERIFY_WITH_TIMEOUT(
            FindUserIn(tess->app->client()->state().TcUser, QStringLiteral("BOB"), 0) > 0, 10000);
        QCOMPARE(tess->app->voice()->commands().rows().size(), size_t(1));

        // Bob's client emits said when the phrase reaches it; the spy counts these emissions.
        QSignalSpy said(bob->app->client(), &ClientRole::said);
        int fd = -1;
        QVERIFY(QTest::qWaitFor([&] { return (fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK)) >= 0; },
                                5000));
        writeKey(fd, KEY_A, 1);
        QTRY_COMPARE_WITH_TIMEOUT(said.size(), 1, 10000);
        QCOMPARE(said[0][0].toString(), QStringLiteral("Attack now"));
        // The key is released before the FIFO is closed.
        writeKey(fd, KEY_A, 0);
        ::close(fd);
        for (auto* c : {tess.get(), bob.get(), host.get()})
            c->w()->close();
    }

    // Without input devices of its own the program refuses to open the window, and says so with
    // one ampersand.
    void refusedWithoutInput() {
        // No input devices, so commandWindowAvailable is false after StartUp.
        qputenv("KORVEL_INPUT", "none");
        DesktopApp app(switches(freePortPlan()));
        app.CreateForms();
        QVERIFY(app.StartUp());
        QVERIFY(!app.commandWindowAvailable());
        // Armed before the menu action, because the message appears while the action runs; the
        // text is read only after the action returns.
        auto text = answerMessage();
        app.mainWindow()->findChild<QAction*>(QStringLiteral("MMCommand"))->trigger();
        QCOMPARE(*text, QStringLiteral("The command & control features require at least DirectX 5."));
        // No command window may be visible, even if one was created.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<TFCommand*>(top)) QVERIFY(!c->isVisible());
        app.mainWindow()->close();
    }
};

QTEST_MAIN(TestCommandWindow)
#include "tst_command_window.moc"

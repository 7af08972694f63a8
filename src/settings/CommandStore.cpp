/*
 * Keeps the command table's rows in a FormSettings group. save parses the table, writes every
 * Value cell as one string list, then writes seven values per row under names from rowName. load
 * reads that list first and builds one row per entry from the same names, so the list's length
 * decides how many rows come back.
 */
#include "settings/CommandStore.h"

#include "core/Ports.h"
#include "input/KeyNames.h"

namespace korvel {

// save and load both build their names here, so they always agree. With base "gKey1", row 3 gives
// "gKey13" and row 12 gives "gKey1_12".
QString CommandStore::rowName(const char* base, qsizetype row) {
    if (row < 10) return QLatin1String(base) + QString::number(row);
    return QLatin1String(base) + QLatin1Char('_') + QString::number(row);
}

void CommandStore::save(FormSettings& store, CommandTable& table) {
    // This runs before any node is read, so the nodes written below are the table as it stands
    // after parsing.
    table.ParseAll();
    QStringList values;
    for (const CommandRow& row : table.rows()) {
        const QString& v = row.node.value;
        // A blank Value is stored as a single space, so each row keeps a non-empty entry in the
        // list that fixes the row count.
        values << (trimBlanksAndControls(v).isEmpty() ? QStringLiteral(" ") : v);
    }
    store.writeStringList(QLatin1String(kGValue), values);
    for (size_t i = 0; i < table.rows().size(); ++i) {
        const TCommandItemNode& n = table.rows()[i].node;
        const auto row = static_cast<qsizetype>(i);
        store.writeInt(rowName(kGKey1, row), n.key1);
        store.writeInt(rowName(kGKey2, row), n.key2);
        store.writeInt(rowName(kGKey, row), n.virtualKey);
        // Each modifier bit gets its own boolean. For example, shift holding kAltBit and kCtrlBit
        // writes true, true, false for Alt, Ctrl, Shift.
        store.writeBool(rowName(kGShiftAlt, row), (n.shift & kAltBit) != 0);
        store.writeBool(rowName(kGShiftCtrl, row), (n.shift & kCtrlBit) != 0);
        store.writeBool(rowName(kGShiftShift, row), (n.shift & kShiftBit) != 0);
        store.writeInt(rowName(kGAction, row), n.action);
    }
}

void CommandStore::load(const FormSettings& store, CommandTable& table) {
    // The table is cleared first so it holds only the rows appended below. If gValue is absent,
    // the table ends empty.
    table.Clear();
    const QStringList values = store.readStringList(QLatin1String(kGValue)).value_or(QStringList());
    for (qsizetype i = 0; i < values.size(); ++i) {
        auto readInt = [&](const char* base) { return store.readInt(rowName(base, i)).value_or(0); };
        auto readBool = [&](const char* base) { return store.readBool(rowName(base, i)).value_or(false); };
        TCommandItemNode stored;
        // Only the low byte is kept: a stored 300 becomes 44.
        stored.key1 = static_cast<uint8_t>(readInt(kGKey1) & 0xFF);
        stored.key2 = static_cast<uint8_t>(readInt(kGKey2) & 0xFF);
        stored.virtualKey = readInt(kGKey);
        // The bit set is rebuilt from three booleans. An absent boolean reads false and adds no
        // bit.
        stored.shift = static_cast<uint8_t>((readBool(kGShiftShift) ? kShiftBit : 0) |
                                            (readBool(kGShiftAlt) ? kAltBit : 0) |
                                            (readBool(kGShiftCtrl) ? kCtrlBit : 0));
        stored.action = readInt(kGAction);
        stored.value = values[i];
        table.AppendLoadedRow(stored);
    }
}

} // namespace korvel

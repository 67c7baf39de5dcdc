/*
 * Backs the maintenance grid for one code book. open() resolves the display name through
 * CodeBookQueries::gridQuery, and load() fills m_rows from that query, one Row per stored entry
 * with its rowid. Edits through setData, appends through addEntry and removals through removeRows
 * stay in memory only: a changed flag, a rowid of -1 for rows never stored, and the rowids of
 * deleted rows collected in m_deleted. submitAll() writes them in one transaction and reloads,
 * while revertAll() only reloads. m_writable gates both editing and removal, and rowFits() checks
 * against the rule name given to open().
 */
#include "logic/codebook/CodeBookGrid.h"

#include "logic/codebook/CodeBook.h"

#include "platform/Recordset.h"

#include <algorithm>

namespace {

// Writes the message only when the caller passed somewhere to put it.
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

} // namespace

CodeBookGridModel::CodeBookGridModel(QObject* parent)
    : QAbstractTableModel(parent) {}

CodeBookGridModel::~CodeBookGridModel() = default;

bool CodeBookGridModel::open(const Database& db, const QString& displayName,
                             const QString& ruleName, QString* error) {
    const auto grid = CodeBookQueries::gridQuery(displayName);
    // The reset brackets every field change so attached views drop their old rows, even when the
    // name is refused.
    beginResetModel();
    m_db = db;
    m_displayName = displayName;
    // m_table stays empty for an unknown name, and that empty table is what hasBook() reports as
    // no book.
    m_table = grid ? grid->table : QString();
    m_ruleName = ruleName;
    m_rows.clear();
    m_deleted.clear();
    bool ok = grid.has_value();
    if (!ok)
        setError(error, QStringLiteral("“%1”不是可以管理的码本").arg(displayName));
    else
        ok = load(error);
    // A failed load leaves no half-shown book: clearing the table makes hasBook() false.
    if (!ok) {
        m_table.clear();
        m_rows.clear();
    }
    endResetModel();
    return ok;
}

void CodeBookGridModel::close() {
    beginResetModel();
    m_table.clear();
    m_displayName.clear();
    m_ruleName.clear();
    m_rows.clear();
    m_deleted.clear();
    endResetModel();
}

bool CodeBookGridModel::load(QString* error) {
    // The query is derived again from the stored display name, so a reload always reads the same
    // table that open() chose.
    const auto grid = CodeBookQueries::gridQuery(m_displayName);
    if (!grid)
        return false;
    auto rs = m_db.query(grid->sql, {}, error);
    if (!rs)
        return false;
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(rs->recordCount()));
    for (rs->moveFirst(); !rs->isEof(); rs->moveNext()) {
        // Column order of the query: 0 rowid, 1 number (kept as a QVariant so a NULL stays null
        // for rowFits), 2 code, 3 text; each row starts unchanged.
        rows.push_back({rs->value(0).toLongLong(), rs->value(1), rs->value(2).toString(),
                        rs->value(3).toString(), false});
    }
    m_rows = std::move(rows);
    // The rows now match the database, so any deletions still pending are forgotten.
    m_deleted.clear();
    return true;
}

void CodeBookGridModel::setWritable(bool writable) {
    if (m_writable == writable)
        return;
    m_writable = writable;
    // Writability changes the flags of every cell, so the whole grid is announced; an empty grid
    // has nothing to announce.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int CodeBookGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent index has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CodeBookGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CodeBookGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case Number:
            return row.number;
        case Code:
            return row.code;
        case Text:
            return row.text;
        default:
            return {};
        }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case PendingRole:
        // Pending means edited since the last load or never stored (rowid -1).
        return row.changed || row.rowid < 0;
    default:
        return {};
    }
}

QVariant CodeBookGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole) {
            switch (section) {
            case Number:
                return QStringLiteral("序号");
            case Code:
                return QStringLiteral("Tessel编码");
            case Text:
                return QStringLiteral("字或词组");
            default:
                return {};
            }
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    // The record selector: a star on a row that is not stored yet, a pencil
    // on a changed one.
    if (role == Qt::DisplayRole && section >= 0 && section < rowCount()) {
        const Row& row = m_rows[static_cast<size_t>(section)];
        if (row.rowid < 0)
            return QStringLiteral("*");
        if (row.changed)
            return QStringLiteral("✎");
        return QString();
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags CodeBookGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // "序号" takes no keys at all: the number is the book's, not the teacher's.
    if (m_writable && index.column() != Number)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CodeBookGridModel::rowFits(const QVariant& number, const QString& code,
                                const QString& text) const {
    // A null number or one that reads as an empty string fails before the content rule is asked,
    // so such a row can never take an edit.
    if (number.isNull() || number.toString().isEmpty())
        return false;
    // The rule is looked up by m_ruleName, the catalogue name passed to open(), not by the table
    // name.
    return EntryFitsTable(code, text, m_ruleName);
}

std::optional<int> CodeBookGridModel::firstUnfitRow() const {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        // Only pending rows are checked; unchanged stored rows are not validated again.
        if ((row.changed || row.rowid < 0) && !rowFits(row.number, row.code, row.text))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

bool CodeBookGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Going through flags() means a read-only grid and the number column refuse every edit here
    // too.
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    Row& row = m_rows[static_cast<size_t>(index.row())];
    const QString text = value.toString();
    // Only the edited column takes the new value and the other keeps the row's current one, so the
    // check sees the whole row as it would become.
    const QString newCode = index.column() == Code ? text : row.code;
    const QString newText = index.column() == Text ? text : row.text;
    // Typing the same value again returns true without setting changed, so the row does not become
    // pending.
    if (newCode == row.code && newText == row.text)
        return true; // nothing changed
    if (!rowFits(row.number, newCode, newText)) {
        // The row is left untouched; the signal tells the view which cell was refused.
        Q_EMIT changeRefused(index.row(), index.column());
        return false;
    }
    row.code = newCode;
    row.text = newText;
    row.changed = true;
    // Every column and the vertical header are announced, since PendingRole and the record
    // selector change for the whole row.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, index.row(), index.row());
    return true;
}

bool CodeBookGridModel::removeRows(int row, int count, const QModelIndex& parent) {
    // Refused while read-only or for a range past the end: for example row 3 with count 2 needs at
    // least 5 rows.
    if (parent.isValid() || !m_writable || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    const auto first = m_rows.begin() + row;
    for (auto it = first; it != first + count; ++it) {
        // Only stored rows need a DELETE later; an added row with rowid -1 simply disappears.
        if (it->rowid >= 0)
            m_deleted.push_back(it->rowid);
    }
    m_rows.erase(first, first + count);
    endRemoveRows();
    return true;
}

std::optional<int> CodeBookGridModel::addEntry(const QString& code, const QString& text,
                                               QString* error) {
    if (!hasBook()) {
        setError(error, QStringLiteral("没有选中码本"));
        return std::nullopt;
    }
    // The stored maximum is read fresh from the database on every call.
    const auto stored = CodeBookQueries::maxNumber(m_db, m_table, error);
    if (!stored)
        return std::nullopt;
    int largest = *stored;
    for (const Row& row : m_rows) {
        // Unstored rows count too, so two adds before a submit get different numbers: a stored
        // maximum of 40 gives 41, then 42.
        if (row.rowid < 0)
            largest = std::max(largest, row.number.toInt());
    }
    const int at = rowCount();
    beginInsertRows(QModelIndex(), at, at);
    // The new row is pending through its rowid of -1, not through the changed flag.
    m_rows.push_back({-1, largest + 1, code, text, false});
    endInsertRows();
    return at;
}

bool CodeBookGridModel::isDirty() const {
    if (!m_deleted.empty())
        return true;
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [](const Row& row) { return row.changed || row.rowid < 0; });
}

bool CodeBookGridModel::submitAll(QString* error) {
    if (!hasBook()) {
        setError(error, QStringLiteral("没有选中码本"));
        return false;
    }
    // With nothing pending, no transaction is opened and the rows are not reloaded.
    if (!isDirty())
        return true;
    if (!m_db.transaction()) {
        setError(error, QStringLiteral("无法开始写入数据库"));
        return false;
    }
    // The table name is spliced into the SQL text, so it is quoted; the values go in as bound
    // parameters.
    const QString table = Database::quotedIdentifier(m_table);
    bool ok = true;
    // Deletions run first, then inserts and updates in row order; the first failure stops the rest
    // and leaves its message in error.
    for (qint64 rowid : m_deleted) {
        ok = m_db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table), {rowid},
                          error);
        if (!ok)
            break;
    }
    for (size_t i = 0; ok && i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        if (row.rowid < 0) {
            ok = m_db.execute(
                QStringLiteral("INSERT INTO %1 (number, bianma, wenzhi) VALUES (?, ?, ?)")
                    .arg(table),
                {row.number, row.code, row.text}, error);
        } else if (row.changed) {
            ok = m_db.execute(
                QStringLiteral("UPDATE %1 SET bianma = ?, wenzhi = ? WHERE rowid = ?").arg(table),
                {row.code, row.text, row.rowid}, error);
        }
    }
    // A failed statement or a failed commit rolls everything back, and m_rows and m_deleted are
    // not touched, so the changes stay pending for another try.
    if (!ok || !m_db.commit(error)) {
        m_db.rollback();
        return false;
    }
    beginResetModel();
    // The reload gives added rows their real rowids and clears the changed flags and the deletion
    // list.
    const bool loaded = load(error);
    endResetModel();
    return loaded;
}

void CodeBookGridModel::revertAll() {
    if (!hasBook())
        return;
    beginResetModel();
    // Dropping the changes is done by reading the book again rather than by undoing each edit.
    load(nullptr);
    endResetModel();
}

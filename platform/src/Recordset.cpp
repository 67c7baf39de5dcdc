/*
 * A cursor over rows, in one of two modes: a fixed in-memory list when there is no table name, or
 * a table's rows listed by rowid and fetched one at a time when read. The position runs from -1
 * (before the first row) to size() (past the last), and every move clamps into that range and ends
 * any edit. addNew or edit opens an edit buffer, setValue fills it, and update writes only the
 * touched columns. remove deletes the current row, leaving a gap until the next move.
 */
#include "platform/Recordset.h"

#include <QSqlError>
#include <QSqlQuery>

size_t Recordset::size() const {
    // With a table, the count is the cached rowids, which update and remove keep in step with the
    // table.
    return m_table.isEmpty() ? m_rows.size() : m_rowids.size();
}

bool Recordset::isEof() const {
    return m_position >= static_cast<int>(size());
}

bool Recordset::isBof() const {
    return m_position < 0 || size() == 0;
}

void Recordset::setPosition(int p) {
    const int n = static_cast<int>(size());
    // The position is clamped to -1 to n. With 3 rows, setPosition(7) gives 3 (EOF) and
    // setPosition(-4) gives -1 (BOF). Every move drops an unsaved edit and the deleted-row gap.
    m_position = p < 0 ? -1 : (p > n ? n : p);
    m_editMode = EditMode::None;
    m_currentDeleted = false;
}

void Recordset::moveFirst() {
    setPosition(0);
}

void Recordset::moveLast() {
    // On an empty set this goes to 0, which equals size() and so reads as EOF.
    setPosition(size() == 0 ? 0 : static_cast<int>(size()) - 1);
}

void Recordset::moveNext() {
    // After a delete the position already names the following row.
    setPosition(m_currentDeleted ? m_position : m_position + 1);
}

void Recordset::movePrevious() {
    setPosition(m_position - 1);
}

void Recordset::move(int n) {
    setPosition(m_position + n);
}

bool Recordset::moveTo(int p) {
    // Unlike move, an out-of-range target is refused rather than clamped, and the position stays
    // where it was.
    if (p < 0 || p >= static_cast<int>(size()))
        return false;
    setPosition(p);
    return true;
}

bool Recordset::hasField(const QString& name) const {
    return columnIndex(name) >= 0;
}

int Recordset::columnIndex(const QString& field) const {
    // The name is lowered before lookup, so case is ignored only if the map holds lower-case keys;
    // an unknown name gives -1.
    return m_columnByName.value(field.toLower(), -1);
}

// Caches the row in m_current and records its position in m_loadedPosition, so repeated reads of
// one row fetch it once; a value of -2 there forces a refetch. It fails on BOF, on EOF, on a
// deleted gap, or when the query finds no row.
bool Recordset::loadCurrent() const {
    if (isBof() || isEof() || m_currentDeleted)
        return false;
    if (m_loadedPosition == m_position)
        return true;
    if (m_table.isEmpty()) {
        m_current = m_rows[static_cast<size_t>(m_position)];
    } else {
        QSqlQuery row(m_connection->db());
        row.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?")
                        .arg(Database::quotedIdentifier(m_table)));
        row.addBindValue(m_rowids[static_cast<size_t>(m_position)]);
        if (!row.exec() || !row.next())
            return false;
        m_current.clear();
        // Values are taken by column position, so the table's SELECT * order must match
        // m_fieldNames.
        for (int i = 0; i < m_fieldNames.size(); ++i)
            m_current << row.value(i);
    }
    m_loadedPosition = m_position;
    return true;
}

QVariant Recordset::value(int column) const {
    if (column < 0 || column >= m_fieldNames.size())
        return {};
    // While adding or editing, reads see the unsaved buffer, not the stored row.
    if (m_editMode != EditMode::None)
        return m_editBuffer.value(column);
    if (!loadCurrent())
        return {};
    return m_current.value(column);
}

QVariant Recordset::value(const QString& field) const {
    return value(columnIndex(field));
}

void Recordset::addNew() {
    if (!isUpdatable())
        return;
    m_editMode = EditMode::Adding;
    // A new row starts with every value null and no column touched, so update sends only the
    // columns set through setValue.
    m_editBuffer = QVariantList(m_fieldNames.size());
    m_editTouched.assign(static_cast<size_t>(m_fieldNames.size()), false);
}

bool Recordset::edit() {
    if (!isUpdatable() || !loadCurrent())
        return false;
    m_editMode = EditMode::Editing;
    m_editBuffer = m_current;
    m_editTouched.assign(static_cast<size_t>(m_fieldNames.size()), false);
    return true;
}

void Recordset::cancelUpdate() {
    m_editMode = EditMode::None;
}

bool Recordset::setValue(const QString& field, const QVariant& value) {
    const int column = columnIndex(field);
    if (m_editMode == EditMode::None || column < 0)
        return false;
    m_editBuffer[column] = value;
    m_editTouched[static_cast<size_t>(column)] = true;
    return true;
}

bool Recordset::update(QString* error) {
    if (m_editMode == EditMode::None) {
        if (error)
            *error = QStringLiteral("update without addNew or edit");
        return false;
    }
    QStringList columns;
    QVariantList values;
    // Untouched columns are left out of the statement and keep their stored or default values.
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (m_editTouched[static_cast<size_t>(i)]) {
            columns << Database::quotedIdentifier(m_fieldNames.at(i));
            values << m_editBuffer.at(i);
        }
    }
    QSqlQuery statement(m_connection->db());
    const QString table = Database::quotedIdentifier(m_table);
    if (m_editMode == EditMode::Adding) {
        // With nothing set, the row takes all its defaults. Touched columns a and b give INSERT
        // INTO t (a,b) VALUES (?,?).
        QString sql =
            columns.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.join(QLatin1Char(',')),
                           QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        statement.prepare(sql);
    } else {
        // An edit that set nothing succeeds without running any statement.
        if (columns.isEmpty()) {
            m_editMode = EditMode::None;
            return true;
        }
        // Joining with " = ?, " and adding one more " = ?" gives, for columns a and b, SET a = ?,
        // b = ?; the rowid is bound last.
        statement.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                              .arg(table, columns.join(QStringLiteral(" = ?, "))));
        values << m_rowids[static_cast<size_t>(m_position)];
    }
    for (const QVariant& v : values)
        statement.addBindValue(v);
    // On failure the edit stays open, so the values can be changed and update called again, or
    // cancelUpdate called.
    if (!statement.exec()) {
        if (error)
            *error = statement.lastError().text();
        return false;
    }
    if (m_editMode == EditMode::Adding) {
        // A new row joins the end of the stored order; the current row stays
        // current, and a position past the last row stays past the last row.
        const bool atEof = isEof();
        m_rowids.push_back(statement.lastInsertId().toLongLong());
        // With 4 rows at position 4 (EOF), the new size of 5 keeps the cursor past the last row.
        if (atEof)
            m_position = static_cast<int>(m_rowids.size());
    }
    m_editMode = EditMode::None;
    // -2 is never a valid position, so the next read reloads the row from the table.
    m_loadedPosition = -2;
    return true;
}

bool Recordset::remove(QString* error) {
    // A deleted row stays current only as a gap: there is nothing to delete
    // until the next move.
    if (!isUpdatable() || isBof() || isEof() || m_currentDeleted) {
        if (error)
            *error = QStringLiteral("no current row");
        return false;
    }
    QSqlQuery statement(m_connection->db());
    statement.prepare(
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Database::quotedIdentifier(m_table)));
    statement.addBindValue(m_rowids[static_cast<size_t>(m_position)]);
    if (!statement.exec()) {
        if (error)
            *error = statement.lastError().text();
        return false;
    }
    // The deleted row stays current (with no values) until the next move;
    // moveNext() then reaches the row that followed it.
    m_rowids.erase(m_rowids.begin() + m_position);
    m_loadedPosition = -2;
    m_editMode = EditMode::None;
    m_currentDeleted = true;
    return true;
}

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

#include "platform/Database.h"

// Rows with a current position, moved the way the drills and tools walk their
// tables: first, last, next, previous, by n; EOF past the last row, BOF before
// the first. Fields are found by name without regard to letter case.
//
// A recordset opened on a table knows every row's rowid and reads a row when it
// becomes current, so large tables open quickly; it can add, edit and delete
// rows. A recordset from a query holds its result rows and is read-only.
class Recordset {
public:
    int recordCount() const { return static_cast<int>(size()); }
    int position() const { return m_position; }
    bool isEof() const;
    bool isBof() const;

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Moves n rows from the current one (negative n moves back).
    void move(int n);
    // Moves to the 0-based row position p; false when p is out of range.
    bool moveTo(int p);

    QStringList fieldNames() const { return m_fieldNames; }
    bool hasField(const QString& name) const;
    // The field's value in the current row (or in the row being edited).
    QVariant value(const QString& field) const;
    QVariant value(int column) const;

    // Editing: addNew() or edit(), then setValue() for each column, then
    // update() stores the row. remove() deletes the current row.
    bool isUpdatable() const { return !m_table.isEmpty(); }
    void addNew();
    bool edit();
    void cancelUpdate();
    bool setValue(const QString& field, const QVariant& value);
    bool update(QString* error = nullptr);
    bool remove(QString* error = nullptr);

private:
    friend class Database;
    friend class QueryDef;
    enum class EditMode { None, Adding, Editing };

    Recordset() = default;
    size_t size() const;
    int columnIndex(const QString& field) const;
    void setPosition(int p);
    bool loadCurrent() const;

    std::shared_ptr<Database::Connection> m_connection;
    QString m_table;                  // empty for a query result
    std::vector<qint64> m_rowids;     // table rows in stored order
    std::vector<QVariantList> m_rows; // query rows
    QStringList m_fieldNames;
    QHash<QString, int> m_columnByName; // lower-case name -> column
    int m_position = 0;                 // -1 = BOF, size() = EOF
    mutable int m_loadedPosition = -2;
    mutable QVariantList m_current;
    EditMode m_editMode = EditMode::None;
    bool m_currentDeleted = false;
    QVariantList m_editBuffer;
    std::vector<bool> m_editTouched;
};

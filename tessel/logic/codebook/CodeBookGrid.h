#pragma once

#include "platform/Database.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// One code book in the maintenance grid: its rows in stored order under the
// three columns "序号", "Tessel编码" and "字或词组", editable while the window
// is writable. Changes (edited cells, added and deleted rows) stay
// pending until submitAll() stores them all in one transaction, or
// revertAll() drops them; every change passes the content rule of the book
// before the model takes it.
class CodeBookGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number = 0, Code = 1, Text = 2, ColumnCount = 3 };
    // Data role: true for a row that holds a change not stored yet.
    static constexpr int PendingRole = Qt::UserRole + 1;

    explicit CodeBookGridModel(QObject* parent = nullptr);
    ~CodeBookGridModel() override;

    // Shows the code book of that display name (one of the twelve) from `db`;
    // `ruleName` is the book's ActualName in the catalogue, which the content
    // rule is checked against. Pending changes of the book shown before are
    // dropped. False (and no book shown) for another name or a read error.
    bool open(const Database& db, const QString& displayName, const QString& ruleName,
              QString* error = nullptr);
    // Shows no book.
    void close();
    bool hasBook() const { return !m_table.isEmpty(); }
    QString table() const { return m_table; }
    QString ruleName() const { return m_ruleName; }

    // "可写": cells of "Tessel编码" and "字或词组" can be edited and rows
    // deleted. "只读" (the default): nothing changes through the grid.
    void setWritable(bool writable);
    bool isWritable() const { return m_writable; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A changed cell is taken only when its row passes the check (a number,
    // and a code and text that fit the book); otherwise changeRefused() and
    // the cell keeps its value.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Deletes rows (pending until stored); only while writable.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // The check before a changed row is stored.
    bool rowFits(const QVariant& number, const QString& code, const QString& text) const;
    // The first pending row that fails the check, if any.
    std::optional<int> firstUnfitRow() const;

    // Appends an entry numbered one above the largest number of the book,
    // counting the stored rows ("maxValue") and the rows added since the last
    // store. Returns its row; nullopt when the largest number cannot be read.
    // The caller has checked the entry.
    std::optional<int> addEntry(const QString& code, const QString& text, QString* error = nullptr);

    bool isDirty() const;
    // Stores every pending change in one transaction, then reads the book
    // again. On failure nothing is stored and the changes stay pending.
    bool submitAll(QString* error = nullptr);
    // Drops the pending changes and reads the book again.
    void revertAll();

Q_SIGNALS:
    // A changed cell was refused by the check.
    void changeRefused(int row, int column);

private:
    struct Row {
        qint64 rowid = -1; // -1: added, not stored yet
        QVariant number;
        QString code;
        QString text;
        bool changed = false;
    };
    bool load(QString* error);

    Database m_db;
    QString m_displayName;
    QString m_table;
    QString m_ruleName;
    bool m_writable = false;
    std::vector<Row> m_rows;
    std::vector<qint64> m_deleted;
};

#pragma once

#include "platform/Database.h"
#include "platform/Random.h"
#include "platform/Recordset.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// One item of a code book: the text shown and the code expected.
struct CodeEntry {
    QString code; // bianma
    QString text; // wenzhi
};

// A table of "qxdb.dat" opened for reading by an exercise window: counted once
// when the window loads and read by position.
class CodeBookTable {
public:
    static std::optional<CodeBookTable> open(const Database& db, const QString& table,
                                             QString* error = nullptr);

    int count() const { return m_count; }
    QString tableName() const { return m_table; }

    // The row at 0-based position p (nullopt when out of range).
    std::optional<CodeEntry> entryAt(int p);
    // Any column of the row at position p (a picture, an article's text).
    QVariant valueAt(int p, const QString& field);

private:
    explicit CodeBookTable(Recordset rs, QString table);

    Recordset m_rs;
    QString m_table;
    int m_count = 0;
};

// Page draws. Every draw reads r from the program's random source.
namespace CodeBookDraw {

// k distinct positions in 0 .. N − 2 (the multiplier is N − 1, so the last row
// is never drawn). nullopt when the table cannot give k distinct positions,
// instead of redrawing for ever.
std::optional<std::vector<int>> distinctPositions(int n, int k, RandomSource& random);
// How many distinct positions the draw above can give for a table of n rows.
int distinctCapacity(int n);
// The keypad practice draw: 1 .. N − 5, repeats allowed (N ≥ 6).
int keypadPosition(int n, RandomSource& random);
// The game draw: 0 .. N − 1, repeats allowed.
int gamePosition(int n, RandomSource& random);

} // namespace CodeBookDraw

// Whether a code and text may be stored in the named table (checked on every
// new or edited row by the maintenance tools). Table names compare exactly,
// letter case included; an unknown name accepts every entry that passes the
// common checks.
bool EntryFitsTable(const QString& code, const QString& text, const QString& tableName);

// One row of the TabelName catalogue.
struct CatalogueEntry {
    QString showName;
    QString actualName; // trimmed
};
std::optional<std::vector<CatalogueEntry>> readCatalogue(const Database& db,
                                                         QString* error = nullptr);

// The maintenance screens' queries, in their safe form.
namespace CodeBookQueries {

// The grid's three-column view for a code book's display name (columns 序号,
// Tessel编码, 字或词组 after the row's rowid, in stored order) and the table
// behind it (from the exercise catalogue); nullopt for a name that is not one
// of the twelve.
struct GridQuery {
    QString table;
    QString sql;
};
std::optional<GridQuery> gridQuery(const QString& displayName);

// Largest `number` of a table; an empty table gives 0.
std::optional<int> maxNumber(const Database& db, const QString& table, QString* error = nullptr);

// Whether the table already holds exactly this text with this code.
std::optional<bool> entryExists(const Database& db, const QString& table, const QString& text,
                                const QString& code, QString* error = nullptr);

// The full code of every single character the code book holds (its tables
// of characters by code length), character → code. Empty when the tables
// cannot be read.
QHash<QString, QString> characterCodes(const Database& db);

} // namespace CodeBookQueries

/*
 * Reads and draws code-book entries (a code and its text) from the tables of a local database.
 * CodeBookTable caches a recordset's row count and repositions it from the first row for each
 * lookup. CodeBookDraw turns a random source into row positions. EntryFitsTable checks an entry
 * against a table's length rule, and CodeBookQueries builds and runs the SQL for the grid, for
 * numbering, for duplicate checks and for the character-to-code map.
 */
#include "logic/codebook/CodeBook.h"

#include "logic/catalogue/ExerciseCatalogue.h"

#include "platform/GbkText.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

// The count is read once here, after the cursor has been to the last row and back, and it bounds
// entryAt.
CodeBookTable::CodeBookTable(Recordset rs, QString table)
    : m_rs(std::move(rs))
    , m_table(std::move(table)) {
    m_rs.moveLast();
    m_rs.moveFirst();
    m_count = m_rs.recordCount();
}

std::optional<CodeBookTable> CodeBookTable::open(const Database& db, const QString& table,
                                                 QString* error) {
    auto rs = db.openTable(table, error);
    if (!rs)
        return std::nullopt;
    return CodeBookTable(std::move(*rs), table);
}

// Each call rewinds and moves p rows. A position past the end leaves the cursor at EOF and gives
// an empty QVariant.
QVariant CodeBookTable::valueAt(int p, const QString& field) {
    m_rs.moveFirst();
    m_rs.move(p);
    if (p < 0 || m_rs.isEof() || m_rs.isBof())
        return {};
    return m_rs.value(field);
}

// Rejects p outside 0 .. count−1 before moving, using the cached count.
std::optional<CodeEntry> CodeBookTable::entryAt(int p) {
    if (p < 0 || p >= m_count)
        return std::nullopt;
    m_rs.moveFirst();
    m_rs.move(p);
    return CodeEntry{m_rs.value(QStringLiteral("bianma")).toString(),
                     m_rs.value(QStringLiteral("wenzhi")).toString()};
}

namespace CodeBookDraw {

namespace {
// Floor of range × r; with r below 1 this is 0 .. range−1.
int scaled(int range, RandomSource& random) {
    return static_cast<int>(std::floor(range * random.next()));
}
} // namespace

int distinctCapacity(int n) {
    // ⌊(N − 1) × r⌋ covers 0 .. N − 2; a one-row table still yields position 0.
    return n <= 0 ? 0 : std::max(n - 1, 1);
}

// Rejection sampling: a draw that repeats is discarded. The capacity check keeps k within the
// range of distinct values, so the loop can finish. Example: n=5 permits k up to 4, drawn from
// 0..3.
std::optional<std::vector<int>> distinctPositions(int n, int k, RandomSource& random) {
    if (k < 0 || k > distinctCapacity(n))
        return std::nullopt;
    std::vector<int> positions;
    positions.reserve(static_cast<size_t>(k));
    while (static_cast<int>(positions.size()) < k) {
        const int p = scaled(n - 1, random);
        if (std::find(positions.begin(), positions.end(), p) == positions.end())
            positions.push_back(p);
    }
    return positions;
}

// Example: n=10 gives floor(5r)+1, which is 1..5 when r is below 1.
int keypadPosition(int n, RandomSource& random) {
    return scaled(n - 5, random) + 1;
}

int gamePosition(int n, RandomSource& random) {
    return scaled(n, random);
}

} // namespace CodeBookDraw

// An empty code or text, a code of 7 or more characters, text of 9 or more, or text failing the
// GBK double-byte test never fits. Example: code "abc" with one character fits less4 but not
// equal4.
bool EntryFitsTable(const QString& code, const QString& text, const QString& tableName) {
    // Lengths are counted in characters, as a learner sees them.
    const auto codeLength = code.toUcs4().size();
    const auto textLength = text.toUcs4().size();
    if (codeLength == 0 || textLength == 0)
        return false;
    if (codeLength >= 7 || !GbkText::isDoubleByteLead(text) || textLength >= 9)
        return false;

    struct Rule {
        const char* table;
        bool (*fits)(qsizetype code, qsizetype text);
    };
    static const Rule rules[] = {
        {"less4", [](qsizetype c, qsizetype t) { return t == 1 && c < 4; }},
        {"equal4", [](qsizetype c, qsizetype t) { return t == 1 && c == 4; }},
        {"more4", [](qsizetype, qsizetype t) { return t == 1; }},
        {"Zi1jm", [](qsizetype c, qsizetype t) { return t == 1 && c == 1; }},
        {"Zi2jm", [](qsizetype c, qsizetype t) { return t == 1 && c == 2; }},
        {"Ci1jm", [](qsizetype c, qsizetype t) { return t > 1 && c == 1; }},
        {"Ci2jm", [](qsizetype c, qsizetype t) { return t > 1 && c == 2; }},
        {"Ci2", [](qsizetype, qsizetype t) { return t == 2; }},
        {"Ci3", [](qsizetype, qsizetype t) { return t == 3; }},
        {"Ci4", [](qsizetype, qsizetype t) { return t == 4; }},
        {"Cid", [](qsizetype, qsizetype t) { return t > 4; }},
        {"playziku", [](qsizetype, qsizetype) { return true; }},
    };
    for (const Rule& rule : rules) {
        if (tableName == QLatin1String(rule.table))
            return rule.fits(codeLength, textLength);
    }
    // A table without a rule accepts any entry that passed the checks above.
    return true;
}

std::optional<std::vector<CatalogueEntry>> readCatalogue(const Database& db, QString* error) {
    auto rs = db.openTable(QStringLiteral("TabelName"), error);
    if (!rs)
        return std::nullopt;
    std::vector<CatalogueEntry> entries;
    for (rs->moveFirst(); !rs->isEof(); rs->moveNext())
        entries.push_back({rs->value(QStringLiteral("ShowName")).toString(),
                           rs->value(QStringLiteral("ActualName")).toString().trimmed()});
    return entries;
}

namespace CodeBookQueries {

std::optional<GridQuery> gridQuery(const QString& displayName) {
    const QString table = ExerciseCatalogue::bookTable(displayName);
    // An empty table name means the display name is unknown.
    if (table.isEmpty())
        return std::nullopt;
    // The row's rowid comes first: the tables have no key of their own, and
    // the grid stores its changes by it.
    return GridQuery{table,
                     QStringLiteral("SELECT rowid AS rowid, number AS \"序号\", bianma AS "
                                    "\"Tessel编码\", wenzhi AS \"字或词组\" FROM %1 ORDER BY rowid")
                         .arg(Database::quotedIdentifier(table))};
}

std::optional<int> maxNumber(const Database& db, const QString& table, QString* error) {
    // The name is checked before it goes into the SQL text, since a table name cannot be bound as
    // a value.
    if (!Database::isSafeIdentifier(table)) {
        if (error)
            *error = QStringLiteral("not a table name: %1").arg(table);
        return std::nullopt;
    }
    auto rs = db.query(QStringLiteral("SELECT max(number) AS maxValue FROM %1")
                           .arg(Database::quotedIdentifier(table)),
                       {}, error);
    if (!rs)
        return std::nullopt;
    const QVariant value = rs->value(QStringLiteral("maxValue"));
    // max over an empty table is NULL, which reads as 0.
    return value.isNull() ? 0 : value.toInt();
}

std::optional<bool> entryExists(const Database& db, const QString& table, const QString& text,
                                const QString& code, QString* error) {
    if (!Database::isSafeIdentifier(table)) {
        if (error)
            *error = QStringLiteral("not a table name: %1").arg(table);
        return std::nullopt;
    }
    auto rs =
        db.query(QStringLiteral("SELECT wenzhi, bianma FROM %1 WHERE wenzhi = ? AND bianma = ?")
                     .arg(Database::quotedIdentifier(table)),
                 {text, code}, error);
    if (!rs)
        return std::nullopt;
    // True when at least one row matches both text and code.
    return rs->recordCount() > 0;
}

QHash<QString, QString> characterCodes(const Database& db) {
    QHash<QString, QString> codes;
    // A character's full code has fewer than four digits, four, or is one of
    // the advanced characters: one table each.
    for (const char* table : {"less4", "equal4", "more4"}) {
        QSqlQuery query(db.connection());
        query.setForwardOnly(true);
        // A code book without the table knows none of its codes.
        if (!query.exec(QStringLiteral("SELECT wenzhi, bianma FROM %1").arg(QLatin1String(table))))
            continue;
        while (query.next()) {
            const QString text = query.value(0).toString().trimmed();
            // Tables are read in the order less4, equal4, more4, so a character listed in two
            // tables keeps its code from the first.
            if (!codes.contains(text))
                codes.insert(text, query.value(1).toString().trimmed());
        }
    }
    return codes;
}

} // namespace CodeBookQueries

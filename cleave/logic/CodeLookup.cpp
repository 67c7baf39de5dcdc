#include "logic/CodeLookup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlQuery>

namespace {

constexpr int kCharTable = 0;
constexpr int kShortCodeTable = 11;

QString tableName(int table) {
    if (table == kCharTable)
        return QStringLiteral("jtzi");
    if (table == kShortCodeTable)
        return QStringLiteral("jmzici");
    return QStringLiteral("jtci%1").arg(table - 1);
}

// A short code that does not exist is stored as one blank.
bool present(const QString& shortCode) {
    return !shortCode.isEmpty() && shortCode != QStringLiteral(" ");
}

} // namespace

CodeLookup::CodeLookup(Database database, CustomCodeFn customCode)
    : m_db(std::move(database))
    , m_customCode(std::move(customCode)) {}

CodeLookup::~CodeLookup() {
    for (auto& query : m_queries)
        query.reset();
    m_db.close();
}

std::unique_ptr<CodeLookup> CodeLookup::open(const QString& path, CustomCodeFn customCode,
                                             QString* error) {
    auto db = Database::open(path, error);
    if (!db)
        return nullptr;
    std::unique_ptr<CodeLookup> lookup(new CodeLookup(std::move(*db), std::move(customCode)));
    // Every lookup reads a few pages once and keeps its answer, so the
    // connection needs room for the upper pages of the tables' trees only; a
    // small page cache reuses its buffers instead of taking fresh memory for
    // every page read (SQLite's default would take up to 2 MiB).
    QSqlQuery(lookup->m_db.connection()).exec(QStringLiteral("PRAGMA cache_size = 64"));
    for (int t = 0; t < 12; ++t) {
        auto query = std::make_unique<QSqlQuery>(lookup->m_db.connection());
        query->setForwardOnly(true);
        if (!query->prepare(QStringLiteral("SELECT srm, jm1, jm2 FROM %1 WHERE hz = ? LIMIT 1")
                                .arg(tableName(t)))) {
            if (error)
                *error = QStringLiteral("%1: no table %2").arg(path, tableName(t));
            return nullptr;
        }
        lookup->m_queries[t] = std::move(query);
    }
    return lookup;
}

// A row's columns srm, jm1, jm2 (the first three of the query).
CodeLookup::WordCode CodeLookup::codesOfRow(const QSqlQuery& q) {
    WordCode found;
    found.code = q.value(0).toString();
    const QString jm1 = q.value(1).toString();
    const QString jm2 = q.value(2).toString();
    found.shortCode = present(jm1) ? jm1 : present(jm2) ? jm2 : QString();
    return found;
}

std::optional<CodeLookup::WordCode> CodeLookup::lookUp(int table, const QString& text) {
    QHash<QString, std::optional<WordCode>>& answers = m_answers[table];
    if (const auto known = answers.constFind(text); known != answers.constEnd())
        return *known;
    QSqlQuery& q = *m_queries[table];
    q.bindValue(0, text);
    if (!q.exec()) {
        q.finish();
        return std::nullopt;
    }
    if (!q.next()) {
        q.finish();
        answers.insert(text, std::nullopt);
        return std::nullopt;
    }
    const WordCode found = codesOfRow(q);
    q.finish();
    answers.insert(text, found);
    return found;
}

void CodeLookup::lookUpMany(int table, const QStringList& texts) {
    QHash<QString, std::optional<WordCode>>& answers = m_answers[table];
    QStringList missing;
    QSet<QString> asked;
    for (const QString& text : texts) {
        if (!answers.contains(text) && !asked.contains(text)) {
            asked.insert(text);
            missing << text;
        }
    }
    if (missing.isEmpty())
        return;
    // All texts as one bound value, a JSON array that SQLite unpacks
    // (json_each): a statement with a placeholder a text would cost more to
    // prepare and bind than the lookups themselves. The first row of a text
    // counts; the rows of one text come in rowid order, as the index on hz (or
    // a scan of the table) holds them: the same row as the single lookup's.
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT srm, jm1, jm2, hz FROM %1 "
                                  "WHERE hz IN (SELECT value FROM json_each(?))")
                       .arg(tableName(table))))
        return; // the single lookups will ask again
    q.bindValue(
        0, QString::fromUtf8(
               QJsonDocument(QJsonArray::fromStringList(missing)).toJson(QJsonDocument::Compact)));
    if (!q.exec())
        return;
    QSet<QString> found;
    while (q.next()) {
        const QString hz = q.value(3).toString();
        if (!found.contains(hz)) {
            found.insert(hz);
            answers.insert(hz, codesOfRow(q));
        }
    }
    for (const QString& text : missing) {
        if (!found.contains(text))
            answers.insert(text, std::nullopt);
    }
}

void CodeLookup::prefetch(const QStringList& words) {
    QStringList characters;
    for (const QString& word : words) {
        if (!word.isEmpty())
            characters << word.left(1);
    }
    lookUpMany(kCharTable, characters);
    // A word's table follows from its first character's code (a custom code
    // included), as in GetWordCode.
    QStringList byDigit[10];
    QHash<QString, QString> firstCodes;
    for (const QString& word : words) {
        if (word.size() < 2)
            continue;
        auto first = firstCodes.constFind(word.left(1));
        if (first == firstCodes.constEnd())
            first = firstCodes.insert(word.left(1), GetWordCode(word.left(1)).code);
        if (!first->isEmpty() && first->at(0).isDigit())
            byDigit[first->at(0).digitValue()] << word;
    }
    for (int digit = 0; digit < 10; ++digit)
        lookUpMany(1 + digit, byDigit[digit]);
}

CodeLookup::WordCode CodeLookup::GetWordCode(const QString& word) {
    if (word.isEmpty())
        return {};
    std::optional<WordCode> found;
    if (word.size() == 1) {
        found = lookUp(kCharTable, word);
    } else {
        // Words are filed by the first digit of their first character's code.
        const QString first = GetWordCode(word.left(1)).code;
        if (first.isEmpty() || !first.at(0).isDigit())
            return {};
        found = lookUp(1 + first.at(0).digitValue(), word);
    }
    if (found)
        return *found;
    WordCode custom;
    if (m_customCode)
        custom.code = m_customCode(word);
    return custom;
}

CodeLookup::WordCode CodeLookup::characterCode(const QString& character) {
    return lookUp(kCharTable, character).value_or(WordCode{});
}

QString CodeLookup::shortCodeEntry(const QString& text) {
    if (!m_shortCodes) {
        m_shortCodes.emplace();
        QSqlQuery all(m_db.connection());
        all.setForwardOnly(true);
        if (all.exec(QStringLiteral("SELECT hz, srm FROM jmzici"))) {
            while (all.next()) {
                // The first row of a text counts.
                const QString hz = all.value(0).toString();
                if (!m_shortCodes->contains(hz))
                    m_shortCodes->insert(hz, all.value(1).toString());
            }
        }
    }
    return m_shortCodes->value(text);
}

#include "logic/CodeLookup.h"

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

std::optional<CodeLookup::WordCode> CodeLookup::lookUp(int table, const QString& text) {
    const QString key = QString::number(table) + QLatin1Char(':') + text;
    if (const auto known = m_answers.constFind(key); known != m_answers.constEnd())
        return *known;
    QSqlQuery& q = *m_queries[table];
    q.bindValue(0, text);
    if (!q.exec()) {
        q.finish();
        return std::nullopt;
    }
    if (!q.next()) {
        q.finish();
        m_answers.insert(key, std::nullopt);
        return std::nullopt;
    }
    WordCode found;
    found.code = q.value(0).toString();
    const QString jm1 = q.value(1).toString();
    const QString jm2 = q.value(2).toString();
    found.shortCode = present(jm1) ? jm1 : present(jm2) ? jm2 : QString();
    q.finish();
    m_answers.insert(key, found);
    return found;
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

/*
 * Caches the titles and rowids of TestArticle in rowid order, so a position in the window's list
 * maps to a rowid for each read, insert and delete. reload rebuilds both lists. add and remove
 * call it after a change succeeds, and remove also calls it after rolling back a failed change, so
 * positions stay in step with the table. An article's text is read from the table on each request.
 */
#include "logic/drills/ArticleLibrary.h"

#include "platform/Recordset.h"

ArticleLibrary::ArticleLibrary(Database db)
    : m_db(std::move(db)) {}

std::optional<ArticleLibrary> ArticleLibrary::open(const Database& db, QString* error) {
    ArticleLibrary library(db);
    if (!library.reload(error))
        return std::nullopt;
    return library;
}

bool ArticleLibrary::reload(QString* error) {
    auto rows = m_db.query(QStringLiteral("SELECT rowid, title FROM TestArticle ORDER BY rowid"),
                           {}, error);
    if (!rows)
        return false;
    // The lists are cleared only after the query has succeeded, so a failed reload keeps the
    // previous ones.
    m_rowids.clear();
    m_titles.clear();
    for (rows->moveFirst(); !rows->isEof(); rows->moveNext()) {
        m_rowids.push_back(rows->value(0).toLongLong());
        m_titles << rows->value(1).toString();
    }
    return true;
}

std::optional<QString> ArticleLibrary::text(int position, QString* error) const {
    if (position < 0 || position >= count())
        return std::nullopt;
    auto rows = m_db.query(QStringLiteral("SELECT wenzhang FROM TestArticle WHERE rowid = ?"),
                           {m_rowids[size_t(position)]}, error);
    if (!rows || rows->recordCount() == 0)
        return std::nullopt;
    rows->moveFirst();
    return rows->value(0).toString();
}

bool ArticleLibrary::add(const QString& title, const QString& text, QString* error) {
    // The count of the table itself, as it stands now.
    auto counted = m_db.query(QStringLiteral("SELECT COUNT(*) FROM TestArticle"), {}, error);
    if (!counted || counted->recordCount() == 0)
        return false;
    counted->moveFirst();
    // The new number is the row count plus one: with three articles stored it is 4, whatever
    // numbers the others hold.
    const int number = counted->value(0).toInt() + 1;
    if (!m_db.execute(QStringLiteral("INSERT INTO TestArticle (title, wenzhang, number) "
                                     "VALUES (?, ?, ?)"),
                      {title, text, number}, error))
        return false;
    return reload(error);
}

bool ArticleLibrary::remove(int position, QString* error) {
    if (position < 0 || position >= count()) {
        if (error)
            *error = QStringLiteral("no article at position %1").arg(position);
        return false;
    }
    if (!m_db.transaction()) {
        if (error)
            *error = QStringLiteral("cannot begin a transaction");
        return false;
    }
    // Rolling back and reloading keeps the cached rowids matching the table; reload gets no error
    // pointer, so the failing step's message stays in *error.
    auto fail = [&] {
        m_db.rollback();
        reload(nullptr);
        return false;
    };
    if (!m_db.execute(QStringLiteral("DELETE FROM TestArticle WHERE rowid = ?"),
                      {m_rowids[size_t(position)]}, error))
        return fail();
    int number = 0;
    // Renumbering walks the cached rowids and skips the deleted one: removing position 1 of four
    // gives the others 0, 1 and 2.
    for (size_t i = 0; i < m_rowids.size(); ++i) {
        if (int(i) == position)
            continue;
        if (!m_db.execute(QStringLiteral("UPDATE TestArticle SET number = ? WHERE rowid = ?"),
                          {number++, m_rowids[i]}, error))
            return fail();
    }
    if (!m_db.commit(error))
        return fail();
    return reload(error);
}

#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The article library of the article test: the table TestArticle of
// "qxdb.dat" (title, wenzhang, number). Articles are addressed by their
// position in stored order, which is also their index in the window's list.
// Every value reaches SQL as a bound parameter.
class ArticleLibrary {
public:
    static std::optional<ArticleLibrary> open(const Database& db, QString* error = nullptr);

    // The titles in stored order.
    const QStringList& titles() const { return m_titles; }
    int count() const { return int(m_rowids.size()); }

    // The text of the article at a position; nullopt when out of range or
    // unreadable.
    std::optional<QString> text(int position, QString* error = nullptr) const;

    // Appends an article numbered with the record count + 1.
    bool add(const QString& title, const QString& text, QString* error = nullptr);

    // Deletes the article at a position and numbers the others 0, 1, 2, ...
    // in stored order, in one transaction.
    bool remove(int position, QString* error = nullptr);

private:
    explicit ArticleLibrary(Database db);
    bool reload(QString* error);

    Database m_db;
    std::vector<qint64> m_rowids;
    QStringList m_titles;
};

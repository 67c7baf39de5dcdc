#pragma once

#include "platform/Database.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;

// Codes of characters and words from the code database "jtdb.dat" (tables
// jtzi, jtci0 … jtci9 and jmzici; columns hz, srm, jm1, jm2). The database is
// opened once and kept open while the window that looks codes up is open;
// every lookup is a prepared statement with the text as a bound value, so
// words with quotes or apostrophes are looked up like any other.
class CodeLookup {
public:
    struct WordCode {
        QString code;      // standard code, empty when none
        QString shortCode; // jm1, else jm2, else empty
    };

    // Asked for a word's custom code when the database has none.
    using CustomCodeFn = std::function<QString(const QString& word)>;

    static std::unique_ptr<CodeLookup> open(const QString& path, CustomCodeFn customCode,
                                            QString* error = nullptr);
    ~CodeLookup();

    // GetWordCode.
    WordCode GetWordCode(const QString& word);
    // Looks the codes of many words up at once, a few queries for all of them
    // instead of one or two a word; GetWordCode then answers them from what
    // was read, exactly as it would have looked each one up. For saving an
    // example, which asks for the code of every token of a text.
    void prefetch(const QStringList& words);
    // The codes of a character's row in jtzi only (no custom code): the rule
    // of the character tables.
    WordCode characterCode(const QString& character);
    // The standard code of a character or word that has a short code (its row
    // in jmzici), empty when it has none. The table (a few hundred rows) is
    // read once and kept, as the colouring asks for every word of a text.
    QString shortCodeEntry(const QString& text);

private:
    CodeLookup(Database database, CustomCodeFn customCode);
    std::optional<WordCode> lookUp(int table, const QString& text);
    void lookUpMany(int table, const QStringList& texts);
    static WordCode codesOfRow(const QSqlQuery& q);

    Database m_db;
    CustomCodeFn m_customCode;
    // 0: jtzi, 1-10: jtci0-jtci9, 11: jmzici
    std::unique_ptr<QSqlQuery> m_queries[12];
    std::optional<QHash<QString, QString>> m_shortCodes;
    // Answers of the database (found or not) by table and text: "jtdb.dat"
    // does not change while a window has it open. Custom codes are asked
    // afresh, as custom words can be added meanwhile.
    QHash<QString, std::optional<WordCode>> m_answers[12];
};

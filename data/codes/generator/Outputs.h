#pragma once

#include "CodeSet.h"

#include <QString>

// Writers of the shipped data files. Each returns false and sets *error on
// failure; each writes one file from scratch, deterministically.
namespace outputs {

// Writes a whole file at once (through a temporary file).
bool writeBytes(const QString& path, const QByteArray& bytes, QString* error);

struct Article {
    QString title;
    QString text;
};

// "qxdb.dat": the code books, pictures, keypad groups, articles and catalogue.
bool writeCodeBooks(const QString& path, const tessel::codes::CodeSet& codes,
                    const QList<Article>& articles, QString* error);
// "resultDB.dat" with an empty resultTable.
bool writeResultDatabase(const QString& path, QString* error);
// "jtdb.dat": jtzi, jtci0 ... jtci9, jmzici.
bool writeCodeDatabase(const QString& path, const tessel::codes::CodeSet& codes, QString* error);
// "JtAutoZIndex.dat": 65,536 big-endian code-index entries.
bool writeCodeIndex(const QString& path, const tessel::codes::CodeSet& codes, QString* error);
// "ZDYGBK.TXT": an empty custom-word store.
bool writeEmptyCustomWords(const QString& path, QString* error);
// "filter.dat" from a UTF-8 source of "symbol description" lines.
bool writeFilterList(const QString& path, const QString& sourcePath, QString* error);
// The input-method table source (UTF-8, no BOM) and its inputmethod file.
bool writeImTableSource(const QString& path, const tessel::codes::CodeSet& codes, QString* error);
bool writeImConf(const QString& path, QString* error);

// The keypad keys that select the first, second, ... candidate in the input
// method: fcitx5's key name and the key's label.
struct SelectionKey {
    QString keysym;
    QString label;
};
const QList<SelectionKey>& selectionKeys();

// How codes are typed, with examples taken from the codes: a page of the
// help book (HTML) and a Markdown fragment for the documentation.
bool writeTypingHelp(const QString& path, const tessel::codes::CodeSet& codes, QString* error);
bool writeTypingExamples(const QString& path, const tessel::codes::CodeSet& codes, QString* error);

// Articles from a folder of UTF-8 files: first line the title, the rest the
// text; blanks and line breaks are removed from the text.
std::optional<QList<Article>> readArticles(const QString& folder, QString* error);

} // namespace outputs

#pragma once

#include <QString>

#include <optional>

// Turning a learner's text file into the text of a new article. The file may
// be GBK (files from Windows) or UTF-8 (a Linux user's; a byte-order mark is
// skipped): the encoding is detected and either gives the same article.
namespace ArticleImport {

// An article needs more characters than this.
inline constexpr int kTooFew = 20;

// The characters an article keeps of a text: every character that is not a
// blank, a tab, a line break or another control character, as long as GBK
// has a form for it (every Chinese character and symbol does).
QString keptCharacters(const QString& text);

// The kept characters of a file; nullopt when the file cannot be read, with
// *error a sentence for the learner saying why (missing, a folder, no
// permission, too large, not a text).
std::optional<QString> readFile(const QString& path, QString* error);

// Whether the kept text is long enough to be practised on.
inline bool longEnough(const QString& kept) {
    return kept.size() > kTooFew;
}

} // namespace ArticleImport

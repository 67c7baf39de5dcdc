#include "logic/drills/ArticleImport.h"

#include "platform/GbkText.h"
#include "platform/TextFile.h"

namespace ArticleImport {

QString keptCharacters(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        // Blanks and control characters go; so does a lone half of a
        // surrogate pair (GBK has no form for it either).
        if (c.unicode() > 32 && c.unicode() != 0x7F)
            kept += c;
    }
    return GbkText::encodableOnly(kept);
}

std::optional<QString> readFile(const QString& path, QString* error) {
    const auto contents = TextFile::read(path, error);
    if (!contents)
        return std::nullopt;
    return keptCharacters(contents->text);
}

} // namespace ArticleImport

#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Rich text of the display boxes as RTF files: the segmentation examples
// ("*.sav") and the display snapshot of the typing test. Colour, bold,
// italic, underline, font family and size of every character are kept.
namespace RtfText {

QByteArray toRtf(const QTextDocument& document);

// Replaces the document's content with the RTF's. On malformed input the
// document is left as it was and *error holds a sentence for the user.
bool fromRtf(const QByteArray& bytes, QTextDocument& document, QString* error = nullptr);

// Writes / reads a file (the write replaces the file in one rename).
bool save(const QTextDocument& document, const QString& path, QString* error = nullptr);
bool load(const QString& path, QTextDocument& document, QString* error = nullptr);

} // namespace RtfText

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class WordSegLibrary;

// The steps that turn a file's text into a segmented text with its tag
// string: one tag per character, "0"/"1" alternating from Chinese word to
// Chinese word, "2" a symbol, "4" an ASCII letter or digit.
namespace OpenText {

inline constexpr int kMaxCharacters = 2000;
inline constexpr int kMinCharacters = 20;

// Removes apostrophes, double quotes, tabs, blanks and line breaks (CR LF,
// and the lone LF or CR of Unix and old Mac files), and characters that GBK
// cannot hold (the segmentation works on GBK text); then keeps at most the
// first 2000 characters.
QString clean(const QString& text);

// The full-width form of an ASCII character (！ for !), or the character.
QChar toFullWidth(QChar c);

struct Segmented {
    QString text;
    QString tags;
};

// After the segmentation: every symbol to full width, the middle dot to ".",
// then the two filters (symbols of the filter list compared in their
// full-width form; ASCII letters and digits), "[" to "［", and the filtered
// characters removed from text and tags alike.
Segmented normalise(const QString& text, const QString& tags, bool filterSymbols,
                    const QStringList& filterSymbolList, bool filterAlnum);

// The two steps of the open dialog over these pieces. Reading: the file's
// text, cleaned and capped (nullopt with *error when the file cannot be
// read). Opening: segmentation through the library with the dictionary of
// `folder`, then normalise() (nullopt with *error when the segmentation fails).
std::optional<QString> readCleaned(const QString& path, QString* error);
std::optional<Segmented> segment(const QString& text, WordSegLibrary& library,
                                 const QString& folder, bool filterSymbols,
                                 const QStringList& filterSymbolList, bool filterAlnum,
                                 QString* error);

QString tooShortMessage();
QString nothingChosenMessage();

} // namespace OpenText

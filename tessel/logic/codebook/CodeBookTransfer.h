#pragma once

#include "platform/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Code books as text files, for the batch tool: one entry per line, written
// in GBK with CR LF line ends as the code padded with blanks to six
// characters and then the text; read back in either order ("1234  中国",
// "中国 1234", "中国1234"), from GBK or UTF-8 files.
namespace CodeBookTransfer {

struct Entry {
    QString code;
    QString text;
};

// Splits a line of an import file. After trimming, a line that starts with a
// digit has the code first (the digits at the start; the rest, trimmed, is
// the text); any other line has the text first (up to the first digit or
// blank; the rest, trimmed, is the code).
Entry splitLine(const QString& line);

// The line written for an entry: the code, blanks up to six characters (none
// after a longer code), the text.
QString exportLine(const QString& code, const QString& text);

// Every entry of a table in stored order, as export lines.
std::optional<QStringList> bookLines(const Database& db, const QString& table,
                                     QString* error = nullptr);

// Writes the lines to a file in GBK, each followed by CR LF. The file is
// written beside the target and renamed over it at the end, so an existing
// file is replaced whole or left as it was. Fails (writing nothing) when a
// line holds a character GBK cannot store.
bool writeFile(const QString& path, const QStringList& lines, QString* error = nullptr);

// A line of an import file; `decoded` is false for a line whose bytes are
// not text in the file's encoding (it is skipped on import).
struct FileLine {
    QString text;
    bool decoded = true;
};
enum class Encoding { Gbk, Utf8, Utf16 };
struct ImportFile {
    std::vector<FileLine> lines;
    Encoding encoding = Encoding::Gbk;
};

// Files larger than this are not code books.
inline constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// The lines of a file. A byte-order mark says UTF-8 or UTF-16 (and is
// skipped); otherwise the file is UTF-8 when most of its lines that are not
// plain ASCII are valid UTF-8, and GBK when not. Each line is decoded on its
// own, so one damaged line does not spoil the others.
ImportFile decodeLines(const QByteArray& bytes);
std::optional<ImportFile> readFile(const QString& path, QString* error = nullptr);

enum class ImportMode {
    Overwrite, // the book's rows are deleted first
    Append,
};

struct ImportResult {
    int imported = 0;
    int unfit = 0;          // failed the content rule, or a code that is not digits
    int duplicates = 0;     // the book (or an earlier line) already holds that text with that code
    int undecodable = 0;    // not text in the file's encoding
    bool cancelled = false; // stopped on request: nothing was changed
    int skipped() const { return unfit + duplicates + undecodable; }
};

// Told how many lines of how many are done, now and then during an import
// (and once all are, before the commit); returning false cancels it.
using ImportProgress = std::function<bool(qsizetype done, qsizetype total)>;

// Imports the lines into `table` in one transaction: numbering continues
// after the largest number the book had before (an overwrite too); lines
// that fail the content rule for `ruleName` (the catalogue's ActualName) or
// repeat an entry of the book or of an earlier line are skipped. Blank lines
// are not counted. Time grows with the lines and the book's size, linearly:
// the book's entries are looked up in memory. On any failure nothing is
// changed and nullopt is returned; a cancel through `progress` changes
// nothing either and returns a result marked cancelled.
std::optional<ImportResult> importLines(Database& db, const QString& table, const QString& ruleName,
                                        const std::vector<FileLine>& lines, ImportMode mode,
                                        QString* error = nullptr,
                                        const ImportProgress& progress = {});

} // namespace CodeBookTransfer

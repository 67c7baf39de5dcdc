/*
 * Reads, writes and imports code-book text files. For export, bookLines reads code and text in
 * rowid order, exportLine pads each code to six columns, and writeFile encodes every line as GBK
 * with CRLF endings and replaces the file through QSaveFile. For import, readFile reads at most
 * kMaxFileBytes and decodeLines picks UTF-16 by BOM, UTF-8 by BOM or by a majority of lines, and
 * GBK otherwise, flagging lines that do not decode. importLines then splits, checks and
 * de-duplicates each line and inserts the entries in one transaction, which its progress callback
 * can cancel.
 */
#include "logic/codebook/CodeBookTransfer.h"

#include "logic/codebook/CodeBook.h"

#include "platform/GbkText.h"
#include "platform/Recordset.h"
#include "platform/UserFile.h"

#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <algorithm>

namespace CodeBookTransfer {

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool allDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

bool isAscii(QByteArrayView line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Stateless, so each call stands alone; any invalid sequence makes the whole input count as not
// UTF-8.
std::optional<QString> strictUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The lines of a byte string: split at LF, a CR before it dropped; the empty
// piece after a final line end is not a line.
std::vector<QByteArrayView> splitBytes(QByteArrayView bytes) {
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // next is computed before end is replaced, so a last line without LF ends at the buffer's
        // end and the loop stops: "a\r\nb" gives "a" and "b", while "a\n" gives only "a".
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.push_back(line);
        start = next;
    }
    return lines;
}

ImportFile utf16Lines(const QByteArray& bytes) {
    // Only reached with a BOM present: FF FE means little-endian, otherwise FE FF means
    // big-endian; the two BOM bytes are sliced off.
    const auto encoding =
        bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
    QStringDecoder decoder(encoding);
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
    ImportFile file;
    file.encoding = Encoding::Utf16;
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A line holding a replacement character or a NUL counts as undecoded and loses its text,
        // so importLines counts it as undecodable.
        const bool decoded =
            !line.contains(QChar::ReplacementCharacter) && !line.contains(QChar(0));
        file.lines.push_back({decoded ? line : QString(), decoded});
    }
    return file;
}

} // namespace

Entry splitLine(const QString& line) {
    const QString t = line.trimmed();
    if (t.isEmpty())
        return {};
    qsizetype i = 0;
    // Two layouts: code first, "123 好" gives code "123" and text "好"; text first, "好123" or "好
    // 123" gives text "好" and code "123".
    if (isDigit(t[0])) {
        while (i < t.size() && isDigit(t[i]))
            ++i;
        return {t.left(i), t.mid(i).trimmed()};
    }
    // The text part ends at the first digit or space; everything after it becomes the code.
    while (i < t.size() && !isDigit(t[i]) && !t[i].isSpace())
        ++i;
    return {t.mid(i).trimmed(), t.left(i)};
}

QString exportLine(const QString& code, const QString& text) {
    // Codes shorter than six characters are padded to six: "12" becomes "12" plus four spaces
    // before the text, while a seven-digit code runs straight into its text.
    const qsizetype pad = std::max<qsizetype>(0, 6 - code.size());
    return code + QString(pad, QLatin1Char(' ')) + text;
}

std::optional<QStringList> bookLines(const Database& db, const QString& table, QString* error) {
    // The table name is checked before it is spliced into the SQL text.
    if (!Database::isSafeIdentifier(table)) {
        setError(error, QStringLiteral("not a table name: %1").arg(table));
        return std::nullopt;
    }
    auto rs = db.query(QStringLiteral("SELECT bianma, wenzhi FROM %1 ORDER BY rowid")
                           .arg(Database::quotedIdentifier(table)),
                       {}, error);
    if (!rs)
        return std::nullopt;
    QStringList lines;
    lines.reserve(rs->recordCount());
    for (rs->moveFirst(); !rs->isEof(); rs->moveNext())
        lines << exportLine(rs->value(0).toString(), rs->value(1).toString());
    return lines;
}

bool writeFile(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // One line that GBK cannot encode stops the write before the file is opened, so the
        // existing file stays as it was.
        const auto gbk = GbkText::encode(lines[i]);
        if (!gbk) {
            setError(error, QStringLiteral("第%1行“%2”含有GBK编码中没有的字符，无法保存。")
                                .arg(i + 1)
                                .arg(lines[i]));
            return false;
        }
        bytes += *gbk;
        bytes += "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    // A short write cancels the save, so the target keeps its old content.
    if (file.write(bytes) != bytes.size()) {
        setError(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

ImportFile decodeLines(const QByteArray& bytes) {
    // The UTF-16 BOMs are checked before the UTF-8 one.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return utf16Lines(bytes);
    ImportFile file;
    QByteArrayView body(bytes);
    bool utf8 = false;
    if (body.startsWith("\xEF\xBB\xBF")) {
        body = body.sliced(3);
        utf8 = true;
    }
    const std::vector<QByteArrayView> raw = splitBytes(body);
    if (!utf8) {
        // GBK text is almost never valid UTF-8 beyond plain ASCII, so the
        // lines that are not ASCII decide, by majority.
        int wide = 0;
        int valid = 0;
        for (QByteArrayView line : raw) {
            if (isAscii(line))
                continue;
            ++wide;
            valid += strictUtf8(line).has_value();
        }
        // Example: with 10 non-ASCII lines, 6 valid as UTF-8 gives 12 > 10 and so UTF-8, while 5
        // valid gives 10, not more than 10, and so GBK; a file of only ASCII lines is taken as
        // GBK.
        utf8 = wide > 0 && valid * 2 > wide;
    }
    file.encoding = utf8 ? Encoding::Utf8 : Encoding::Gbk;
    file.lines.reserve(raw.size());
    for (QByteArrayView line : raw) {
        std::optional<QString> text;
        // A line with a NUL byte is never decoded.
        if (!line.contains('\0'))
            text = utf8 ? strictUtf8(line) : GbkText::decodeStrict(line.toByteArray());
        // Undecodable lines stay in the list, empty and flagged, so the line positions remain
        // aligned with the file.
        file.lines.push_back({text.value_or(QString()), text.has_value()});
    }
    return file;
}

std::optional<ImportFile> readFile(const QString& path, QString* error) {
    UserFile::Failure failure = UserFile::Failure::None;
    QString why;
    const auto bytes = UserFile::read(path, kMaxFileBytes, &failure, &why);
    if (!bytes) {
        // A file that is too large gets its own message; any other failure passes on UserFile's
        // reason.
        setError(error, failure == UserFile::Failure::TooLarge
                            ? QStringLiteral("文件太大，不是码本文件。")
                            : why);
        return std::nullopt;
    }
    return decodeLines(*bytes);
}

std::optional<ImportResult> importLines(Database& db, const QString& table, const QString& ruleName,
                                        const std::vector<FileLine>& lines, ImportMode mode,
                                        QString* error, const ImportProgress& progress) {
    if (!Database::isSafeIdentifier(table)) {
        setError(error, QStringLiteral("not a table name: %1").arg(table));
        return std::nullopt;
    }
    const QString quoted = Database::quotedIdentifier(table);
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    // Prepares, binds positionally and executes on the one shared query; on failure the driver's
    // message is left in error.
    auto run = [&](const QString& sql, const QVariantList& values) {
        if (!query.prepare(sql)) {
            setError(error, query.lastError().text());
            return false;
        }
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(int(i), values.at(i));
        if (query.exec())
            return true;
        setError(error, query.lastError().text());
        return false;
    };
    if (!db.transaction()) {
        setError(error, QStringLiteral("cannot begin a transaction on %1").arg(db.path()));
        return std::nullopt;
    }
    // Every failure after the transaction has begun ends here: the statement is finished, the
    // transaction rolled back and nullopt returned, with error already set.
    auto fail = [&]() -> std::optional<ImportResult> {
        query.finish();
        db.rollback();
        return std::nullopt;
    };
    // The largest number before anything is deleted: an overwrite goes on
    // numbering after it.
    if (!run(QStringLiteral("SELECT max(number) FROM %1").arg(quoted), {}) || !query.next())
        return fail();
    // max(number) is NULL for an empty table, and toInt then gives 0, so numbering starts at 1.
    const int largest = query.value(0).toInt();
    query.finish();

    // What the book holds, text and code, to find a repeated entry without
    // asking the database line by line: the check stays linear in the file.
    QSet<std::pair<QString, QString>> held;
    // Overwrite empties the table inside the transaction, so a cancel or a failure brings the rows
    // back; held stays empty, so only repeats within the file count as duplicates.
    if (mode == ImportMode::Overwrite) {
        if (!run(QStringLiteral("DELETE FROM %1").arg(quoted), {}))
            return fail();
    } else {
        if (!run(QStringLiteral("SELECT wenzhi, bianma FROM %1").arg(quoted), {}))
            return fail();
        while (query.next())
            held.insert({query.value(0).toString(), query.value(1).toString()});
        // A read error ends the loop as if the rows had run out, so it has to be checked
        // explicitly.
        if (query.lastError().isValid()) {
            setError(error, query.lastError().text());
            return fail();
        }
        query.finish();
    }

    ImportResult result;
    if (!query.prepare(QStringLiteral("INSERT INTO %1 (number, bianma, wenzhi) VALUES (?, ?, ?)")
                           .arg(quoted))) {
        setError(error, query.lastError().text());
        return fail();
    }
    // Progress is told (and a cancel heard) every few hundred lines.
    constexpr qsizetype kStep = 512;
    const qsizetype total = qsizetype(lines.size());
    for (qsizetype i = 0; i < total; ++i) {
        if (progress && i % kStep == 0 && !progress(i, total)) {
            query.finish();
            db.rollback();
            ImportResult cancelled;
            cancelled.cancelled = true;
            return cancelled;
        }
        const FileLine& line = lines[size_t(i)];
        if (!line.decoded) {
            ++result.undecodable;
            continue;
        }
        // Blank lines are skipped without being counted.
        if (line.text.trimmed().isEmpty())
            continue;
        const Entry entry = splitLine(line.text);
        // The code is typed on the keypad: digits only.
        if (!allDigits(entry.code) || !EntryFitsTable(entry.code, entry.text, ruleName)) {
            ++result.unfit;
            continue;
        }
        const std::pair<QString, QString> key{entry.text, entry.code};
        // The key is text and code together, so the same text with another code still goes in;
        // pairs imported earlier are added to held, so a line repeated in the file is imported
        // once and its repeats count as duplicates.
        if (held.contains(key)) {
            ++result.duplicates;
            continue;
        }
        held.insert(key);
        // Numbers continue without gaps above the earlier largest: after 40 come 41, 42 and so on,
        // and skipped lines take no number.
        query.bindValue(0, largest + result.imported + 1);
        query.bindValue(1, entry.code);
        query.bindValue(2, entry.text);
        if (!query.exec()) {
            setError(error, query.lastError().text());
            return fail();
        }
        ++result.imported;
    }
    // The last chance to cancel: after the commit the book has changed.
    if (progress && !progress(total, total)) {
        query.finish();
        db.rollback();
        ImportResult cancelled;
        cancelled.cancelled = true;
        return cancelled;
    }
    query.finish();
    // A failed commit is rolled back like any other failure.
    if (!db.commit(error))
        return fail();
    return result;
}

} // namespace CodeBookTransfer

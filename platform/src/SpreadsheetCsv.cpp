/*
 * Writes and reads comma-separated text for spreadsheets. text() puts an apostrophe before values
 * that start like a formula, code() always puts one before a non-empty value, and number() only
 * quotes. Any field holding a comma, quote or line break is wrapped in double quotes, with inner
 * quotes doubled. parse() reads such text back into rows of fields.
 */
#include "platform/SpreadsheetCsv.h"

namespace SpreadsheetCsv {

namespace {

bool startsFormula(const QString& value) {
    if (value.isEmpty())
        return false;
    switch (value.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

QString quoted(const QString& value) {
    bool needsQuotes = false;
    for (QChar c : value)
        needsQuotes = needsQuotes || c == u',' || c == u'"' || c == u'\r' || c == u'\n';
    if (!needsQuotes)
        return value;
    QString doubled = value;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

} // namespace

QString text(const QString& value) {
    // Example: =1+2 becomes '=1+2, and a,b becomes "a,b" with the quotes.
    return quoted(startsFormula(value) ? QLatin1Char('\'') + value : value);
}

QString code(const QString& value) {
    // An empty code stays empty, with no apostrophe.
    return value.isEmpty() ? QString() : quoted(QLatin1Char('\'') + value);
}

QString number(const QString& value) {
    return quoted(value);
}

QString line(const QStringList& fields) {
    return fields.join(QLatin1Char(','));
}

// A quote opens a quoted field only as the field's first character. Inside it, a doubled quote
// stands for one quote and a single quote closes the field; text after the closing quote joins the
// same field. Carriage returns outside quotes are dropped, so CRLF lines parse like LF lines.
// Example: a,"b""c" followed by CRLF gives one row holding a and b"c.
QList<QStringList> parse(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quotedField = false;
    bool fieldStarted = false;
    auto endField = [&] {
        row << field;
        field.clear();
        fieldStarted = false;
    };
    auto endRow = [&] {
        endField();
        rows << row;
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quotedField) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += c;
                    ++i;
                } else {
                    quotedField = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && !fieldStarted) {
            quotedField = true;
            fieldStarted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\n') {
            endRow();
        } else if (c != u'\r') {
            field += c;
            fieldStarted = true;
        }
    }
    // A last line without a newline still forms a row, while text that ends in a newline adds no
    // empty row.
    if (fieldStarted || !field.isEmpty() || !row.isEmpty())
        endRow();
    return rows;
}

} // namespace SpreadsheetCsv

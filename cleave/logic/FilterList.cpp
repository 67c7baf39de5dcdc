/*
 * Keeps the entries of "filter.dat" in a folder. Each line is a symbol, six blanks and a
 * description, written as GBK with CRLF line ends. m_entries mirrors the file's non-empty lines,
 * so load must run before add or remove. Those two rewrite the whole file from its current lines
 * and update m_entries only after the write succeeds. loadWithBackup copies the file to
 * "OldFilter.dat" after loading, restoreBackup copies that file back and reloads, and dropBackup
 * deletes it.
 */
#include "logic/FilterList.h"

#include "platform/TextFile.h"

#include "platform/GbkText.h"

#include <QDir>
#include <QFile>

namespace {

const QString kSeparator = QStringLiteral("      "); // six blanks

} // namespace

FilterList::FilterList(QString folder)
    : m_folder(std::move(folder)) {}

QString FilterList::path() const {
    return QDir(m_folder).filePath(QStringLiteral("filter.dat"));
}

QString FilterList::backupPath() const {
    return QDir(m_folder).filePath(QStringLiteral("OldFilter.dat"));
}

// Returns the text before the first blank, so "%      percent" gives "%". An entry without a blank
// is returned whole.
QString FilterList::symbolOf(const QString& entry) {
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    return blank < 0 ? entry : entry.left(blank);
}

QStringList FilterList::symbols() const {
    QStringList out;
    for (const QString& entry : m_entries)
        out << symbolOf(entry);
    return out;
}

// A missing file, or contents that TextFile::decode rejects, gives an empty list and leaves the
// error untouched. The last element is empty when the file ends with CRLF.
QStringList FilterList::fileLines(QString* error) const {
    QFile file(path());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    const auto contents = TextFile::decode(file.readAll());
    if (!contents)
        return {};
    QString text = contents->text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

bool FilterList::load(QString* error) {
    m_entries.clear();
    // The list file is created empty at once, so this path fails only if that write fails.
    if (!QFile::exists(path())) {
        // A first start without a list: an empty one, created at once.
        return writeLines({}, error);
    }
    QString readError;
    const QStringList lines = fileLines(&readError);
    // Only a failure to open the file sets readError. An undecodable file loads as empty.
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return false;
    }
    for (const QString& line : lines) {
        if (!line.isEmpty())
            m_entries << line;
    }
    return true;
}

bool FilterList::loadWithBackup(QString* error) {
    if (!load(error))
        return false;
    // The file is reopened after load, because load may have just created it.
    QFile source(path());
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = source.errorString();
        return false;
    }
    return TextFile::write(backupPath(), source.readAll(), error);
}

bool FilterList::writeLines(const QStringList& lines, QString* error) {
    QByteArray bytes;
    for (const QString& line : lines) {
        // encodeLossy always produces bytes. add checks that an entry can be encoded before this
        // point.
        bytes += GbkText::encodeLossy(line);
        bytes += "\r\n";
    }
    return TextFile::write(path(), bytes, error);
}

FilterList::AddResult FilterList::add(const QString& symbol, const QString& description,
                                      QString* error) {
    // Compares the entry's first character with the symbol, ignoring case. For example, "a" is a
    // duplicate of an entry that begins with "A".
    for (const QString& entry : std::as_const(m_entries)) {
        if (entry.left(1).compare(symbol, Qt::CaseInsensitive) == 0)
            return AddResult::Duplicate;
    }
    const QString entry = symbol + kSeparator + description;
    if (!GbkText::encode(entry)) {
        if (error)
            *error = QStringLiteral("符号或说明中有GBK字符集以外的字符，无法保存。");
        return AddResult::Failed;
    }
    // The file's own lines are rewritten, not m_entries. Trailing empty lines are removed so the
    // new entry follows the last one directly.
    QStringList lines = fileLines(error);
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    lines << entry;
    if (!writeLines(lines, error))
        return AddResult::Failed;
    m_entries << entry;
    return AddResult::Added;
}

// An index out of range returns false and leaves the error untouched.
bool FilterList::remove(int index, QString* error) {
    if (index < 0 || index >= m_entries.size())
        return false;
    const QString entry = m_entries.at(index);
    QStringList kept;
    const QStringList lines = fileLines(error);
    for (const QString& line : lines) {
        // Drops every file line that contains the entry's text, not only an exact match.
        if (!line.contains(entry))
            kept << line;
    }
    while (!kept.isEmpty() && kept.back().isEmpty())
        kept.removeLast();
    if (!writeLines(kept, error))
        return false;
    m_entries.removeAt(index);
    return true;
}

bool FilterList::restoreBackup(QString* error) {
    QFile backup(backupPath());
    // Without a backup, nothing is copied and the current file is simply reloaded.
    if (backup.exists()) {
        if (!backup.open(QIODevice::ReadOnly)) {
            if (error)
                *error = backup.errorString();
            return false;
        }
        if (!TextFile::write(path(), backup.readAll(), error))
            return false;
    }
    return load(error);
}

void FilterList::dropBackup() {
    QFile::remove(backupPath());
}

QString FilterList::duplicateMessage() {
    return QStringLiteral("你所输入的符号已定义！");
}

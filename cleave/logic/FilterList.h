#pragma once

#include <QString>
#include <QStringList>

// The symbol filter list "filter.dat" in the program folder: one entry a line
// (the symbol, six blanks, its description), GBK with CR LF; empty lines are
// skipped. Every rewrite goes to a temporary file that then replaces the list
// in one rename, so the list is never left half-written.
class FilterList {
public:
    explicit FilterList(QString folder);

    QString path() const;
    QString backupPath() const; // "OldFilter.dat"

    // Reads the list. A missing "filter.dat" is created empty.
    bool load(QString* error = nullptr);
    // load(), then copies the list to "OldFilter.dat" (the filter window's
    // load, so that 取消 can put it back).
    bool loadWithBackup(QString* error = nullptr);

    const QStringList& entries() const { return m_entries; }

    // The part of an entry before its first blank.
    static QString symbolOf(const QString& entry);
    // Every entry's symbol, in list order.
    QStringList symbols() const;

    enum class AddResult { Added, Duplicate, Failed };
    // Refused when the first character of any entry equals the symbol,
    // ignoring letter case. Otherwise the entry is added and the file
    // rewritten with it as its last line.
    AddResult add(const QString& symbol, const QString& description, QString* error = nullptr);

    // Removes the entry and every line of the file that contains its text.
    bool remove(int index, QString* error = nullptr);

    // 取消: puts "OldFilter.dat" back over "filter.dat" (when there is a backup)
    // and reloads the list.
    bool restoreBackup(QString* error = nullptr);
    // The window closes: the backup goes.
    void dropBackup();

    static QString duplicateMessage();

private:
    bool writeLines(const QStringList& lines, QString* error);
    QStringList fileLines(QString* error) const;

    QString m_folder;
    QStringList m_entries;
};

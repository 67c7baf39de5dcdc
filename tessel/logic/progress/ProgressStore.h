#pragma once

#include "platform/Database.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// One judged target of a drill run.
struct ItemRecord {
    QString exercise; // ExerciseName of the run
    QString target;   // the text shown
    QString code;     // its code
    bool right = false;
    qint64 gapMs = 0;   // since the previous judgement (or the start), pauses left out
    QDateTime judgedAt; // local time
};

// What the record says about one target (text and code) that was missed at
// least once.
struct ItemStats {
    QString target;
    QString code;
    int tries = 0;
    int misses = 0;
    int streak = 0;         // right in a row since the last miss
    qint64 slowestMs = 0;   // the longest time it took
    qint64 lastWrongId = 0; // the record of its last miss (newer misses rank first on ties)
};

// The learner's per-item record, "progress.db" in the data folder: one row
// per judged target. It is kept apart from "resultDB.dat", whose format other
// programs read. The file is created on first use and written in WAL mode, so
// what was committed survives the program being killed.
namespace ProgressStore {

QString fileName(const QString& appFolder);

// The record, created with its table when missing; nullopt (*error in
// Chinese) when it cannot be opened or created.
std::optional<Database> open(const QString& appFolder, QString* error = nullptr);

// Appends the rows in one transaction: all of them or none. On failure
// *error says in Chinese why ("硬盘空间已满…" for a full disk).
bool append(Database& db, const std::vector<ItemRecord>& rows, QString* error = nullptr);

// Test hook: files opened afterwards may grow to this many pages at most, so
// that writing more fails as on a full disk; 0 lifts the limit.
void limitPagesForTests(int pages);

// Every row, oldest first (export, tests). `visit` sees each row in turn.
bool forEach(Database& db, const std::function<void(const ItemRecord&)>& visit,
             QString* error = nullptr);

// Every target missed at least once, in no particular order.
std::optional<std::vector<ItemStats>> missedItems(Database& db, QString* error = nullptr);

// The time format of judgedAt in the file and in the export.
QString timeFormat();

} // namespace ProgressStore

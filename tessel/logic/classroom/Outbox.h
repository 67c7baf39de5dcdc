#pragma once

#include "platform/Database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace Classroom {

// A result waiting for (or already given to) the class server: the six texts
// of the local result row, an id that stays the row's identity on the server,
// and when it was stored.
struct OutboxRow {
    QString id; // a random UUID, given when the row enters the outbox
    QString frmName;
    QString startTime;
    QString userTime;
    QString correctness;
    QString typeSpeed;
    QString validity;
    QDateTime storedAt; // UTC
};

// A result the class server refused (a field it does not accept), set aside
// so that the rows after it still go; the reason is in Chinese.
struct RefusedRow {
    OutboxRow row;
    QString reason;
};

// The learner's local outbox, "outbox.db" beside "resultDB.dat" in the data
// folder (which it never touches). Rows are kept after they were sent, with
// the time they were sent, so that every result keeps its id; a row the
// server refused is kept with the reason and is not sent again.
//
// Each Outbox holds its own SQLite connection and belongs to the thread that
// opened it; several may have the file open at once (tessel's window and the
// background uploader), and writers wait for one another.
class Outbox {
public:
    static QString fileName(const QString& appFolder);

    // Opens the outbox, creating the file and its table when missing.
    static std::unique_ptr<Outbox> open(const QString& path, QString* error);

    // Adds the row; gives it an id and a storage time when it has none.
    bool add(OutboxRow& row, QString* error);
    // The same for many rows, in one transaction.
    bool addAll(std::vector<OutboxRow>& rows, QString* error);

    // Rows not yet sent nor set aside, oldest first, at most `limit` of them.
    std::optional<std::vector<OutboxRow>> pending(int limit, QString* error);
    // How many rows wait; -1 on error.
    int pendingCount(QString* error = nullptr);
    // Records that the server holds these rows.
    bool markSent(const QStringList& ids, const QDateTime& when, QString* error);
    // Sets rows the server refused aside, each with its reason.
    bool setAside(const std::vector<RefusedRow>& refused, const QDateTime& when, QString* error);
    // The rows set aside, oldest first.
    std::optional<std::vector<RefusedRow>> refused(QString* error);
    // Marks every row as waiting again, set-aside rows too, so that all are
    // sent once more (the server keeps each id once, so nothing doubles).
    bool markAllUnsent(QString* error);

    QString path() const { return m_db.path(); }

private:
    explicit Outbox(Database db)
        : m_db(std::move(db)) {}
    Database m_db;
};

} // namespace Classroom

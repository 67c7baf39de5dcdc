#include "logic/classroom/Uploader.h"

#include "logic/classroom/ClassroomSetup.h"
#include "logic/classroom/Outbox.h"

#include <QSqlQuery>

namespace Classroom {

namespace {

Problem outboxProblem(const QString& detail) {
    return Problem{Failure::Outbox, failureMessage(Failure::Outbox), detail};
}

QVariantList insertValues(const OutboxRow& row) {
    return {
        row.id,          row.frmName,   row.startTime, row.userTime,
        row.correctness, row.typeSpeed, row.validity,  row.storedAt.toString(Qt::ISODateWithMs)};
}

// One batch on the server: its rows go in one transaction, and only once the
// server has committed them are they marked as sent.
class BatchSender {
public:
    BatchSender(PgSession& server, Outbox& outbox, UploadOutcome& outcome)
        : m_server(server)
        , m_outbox(outbox)
        , m_outcome(outcome) {}

    bool prepare() {
        return m_server.prepare(
            m_insert,
            QStringLiteral("INSERT INTO tessel_classroom.results (result_id, frm_name, start_time, "
                           "user_time, correctness, type_speed, validity, stored_at) VALUES "
                           "(CAST(? AS uuid), ?, ?, ?, ?, ?, ?, CAST(? AS timestamptz)) "
                           "ON CONFLICT (result_id) DO NOTHING"),
            &m_outcome.problem);
    }

    // Sends the batch; false when the run must stop (the server, the
    // outbox). A row the server refuses does not stop it: it is found and
    // set aside, and the other rows go.
    bool send(const std::vector<OutboxRow>& batch) {
        QStringList ids;
        Problem refusal;
        if (sendAll(batch, &ids, &refusal))
            return markSent(ids);
        if (refusal.kind != Failure::Rejected) {
            m_outcome.problem = refusal;
            return false;
        }
        // One row or more refused: the batch again, each row behind a
        // savepoint, so that a refusal undoes that row alone.
        std::vector<RefusedRow> refused;
        ids.clear();
        if (!m_server.begin(&m_outcome.problem))
            return false;
        for (const OutboxRow& row : batch) {
            Problem problem;
            if (!savepoint(QStringLiteral("SAVEPOINT row_sp"), &problem))
                return abort(problem);
            if (m_server.run(m_insert, insertValues(row), &problem)) {
                ids << row.id;
                continue;
            }
            if (problem.kind != Failure::Rejected ||
                !savepoint(QStringLiteral("ROLLBACK TO SAVEPOINT row_sp"), &problem))
                return abort(problem);
            refused.push_back({row, ClassroomSetup::refusalReason(problem.detail)});
            reportRefusal(refused.back());
        }
        if (!m_server.commit(&m_outcome.problem)) {
            m_server.rollback();
            return false;
        }
        QString error;
        if (!m_outbox.setAside(refused, QDateTime::currentDateTimeUtc(), &error)) {
            // Refused again next time, and set aside then.
            m_outcome.problem = outboxProblem(error);
            return false;
        }
        for (const RefusedRow& r : refused)
            m_outcome.refused << r.reason;
        return markSent(ids);
    }

private:
    bool sendAll(const std::vector<OutboxRow>& batch, QStringList* ids, Problem* problem) {
        if (!m_server.begin(problem))
            return false;
        for (const OutboxRow& row : batch) {
            if (!m_server.run(m_insert, insertValues(row), problem)) {
                m_server.rollback();
                return false;
            }
            *ids << row.id;
        }
        if (!m_server.commit(problem)) {
            m_server.rollback();
            return false;
        }
        return true;
    }

    bool savepoint(const QString& sql, Problem* problem) {
        QSqlQuery query;
        return m_server.exec(query, sql, {}, problem);
    }

    bool abort(const Problem& problem) {
        m_outcome.problem = problem;
        m_server.rollback();
        return false;
    }

    // Tells the teacher, on the server, which result was refused and why. A
    // server set up by an earlier version has no place for it: the refusal
    // then stays with the learner, and the transaction goes on.
    void reportRefusal(const RefusedRow& r) {
        Problem ignored;
        if (!savepoint(QStringLiteral("SAVEPOINT report_sp"), &ignored))
            return;
        QSqlQuery report;
        if (!m_server.exec(report,
                           QStringLiteral("INSERT INTO tessel_classroom.refused_results "
                                          "(result_id, frm_name, reason, stored_at) VALUES "
                                          "(CAST(? AS uuid), ?, ?, ?) "
                                          "ON CONFLICT (result_id) DO NOTHING"),
                           {r.row.id, r.row.frmName.left(100), r.reason.left(200),
                            r.row.storedAt.toString(Qt::ISODateWithMs)},
                           &ignored))
            savepoint(QStringLiteral("ROLLBACK TO SAVEPOINT report_sp"), &ignored);
    }

    bool markSent(const QStringList& ids) {
        QString error;
        if (!m_outbox.markSent(ids, QDateTime::currentDateTimeUtc(), &error)) {
            // The server has them; they go once more next time and the server
            // keeps them once.
            m_outcome.problem = outboxProblem(error);
            return false;
        }
        m_outcome.sent += int(ids.size());
        return true;
    }

    PgSession& m_server;
    Outbox& m_outbox;
    UploadOutcome& m_outcome;
    QSqlQuery m_insert;
};

} // namespace

UploadOutcome uploadPending(const QString& outboxPath, const QString& conninfo,
                            const std::atomic<bool>* stop, int batchSize) {
    UploadOutcome outcome;
    QString error;
    auto outbox = Outbox::open(outboxPath, &error);
    if (!outbox) {
        outcome.problem = outboxProblem(error);
        return outcome;
    }
    auto finish = [&] {
        outcome.waiting = outbox->pendingCount();
        return outcome;
    };

    std::unique_ptr<PgSession> server;
    std::unique_ptr<BatchSender> sender;
    while (!(stop && stop->load())) {
        auto batch = outbox->pending(batchSize, &error);
        if (!batch) {
            outcome.problem = outboxProblem(error);
            return finish();
        }
        if (batch->empty())
            break;
        if (!server) {
            server = PgSession::open(conninfo, &outcome.problem);
            if (!server)
                return finish();
            sender = std::make_unique<BatchSender>(*server, *outbox, outcome);
            if (!sender->prepare())
                return finish();
        }
        if (!sender->send(*batch))
            return finish();
    }
    return finish();
}

} // namespace Classroom

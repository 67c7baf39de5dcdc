#include "logic/classroom/Uploader.h"

#include "logic/classroom/Outbox.h"

#include <QSqlQuery>

namespace Classroom {

namespace {

Problem outboxProblem(const QString& detail) {
    return Problem{Failure::Outbox, failureMessage(Failure::Outbox), detail};
}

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
    QSqlQuery insert;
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
            if (!server ||
                !server->prepare(
                    insert,
                    QStringLiteral("INSERT INTO tessel_classroom.results (result_id, frm_name, "
                                   "start_time, user_time, correctness, type_speed, validity, "
                                   "stored_at) VALUES (CAST(? AS uuid), ?, ?, ?, ?, ?, ?, "
                                   "CAST(? AS timestamptz)) ON CONFLICT (result_id) DO NOTHING"),
                    &outcome.problem))
                return finish();
        }
        QStringList ids;
        bool ok = server->begin(&outcome.problem);
        for (const OutboxRow& row : *batch) {
            if (!ok)
                break;
            ok =
                server->run(insert,
                            {row.id, row.frmName, row.startTime, row.userTime, row.correctness,
                             row.typeSpeed, row.validity, row.storedAt.toString(Qt::ISODateWithMs)},
                            &outcome.problem);
            ids << row.id;
        }
        if (!ok || !server->commit(&outcome.problem)) {
            server->rollback();
            return finish();
        }
        if (!outbox->markSent(ids, QDateTime::currentDateTimeUtc(), &error)) {
            // The server has them; they go once more next time and the server
            // keeps them once.
            outcome.problem = outboxProblem(error);
            return finish();
        }
        outcome.sent += int(ids.size());
    }
    return finish();
}

} // namespace Classroom

#pragma once

#include "logic/classroom/PgSession.h"

#include <QString>
#include <QStringList>

#include <atomic>

namespace Classroom {

struct UploadOutcome {
    int sent = 0;        // rows handed over in this run
    int waiting = 0;     // rows still waiting afterwards
    QStringList refused; // why each row refused in this run was set aside
    Problem problem;     // why the run stopped early, if it did
};

// Sends every waiting row of the outbox to the class server, in batches of
// one transaction each, and marks a batch as sent once the server has
// committed it. The server keeps each result id once: a batch sent again
// after a lost answer adds nothing. A row the server refuses (its figures
// fail the server's checks) is found within its batch and set aside in the
// outbox with the reason, and reported to the server for the teacher; the
// other rows of the batch go. Without waiting rows the server is not
// contacted. `stop` ends the run between batches.
UploadOutcome uploadPending(const QString& outboxPath, const QString& conninfo,
                            const std::atomic<bool>* stop = nullptr, int batchSize = 200);

} // namespace Classroom

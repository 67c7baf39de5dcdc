#pragma once

#include "logic/classroom/Outbox.h"

#include <QString>

class QWidget;

namespace Classroom {
class ClassroomSync;
}

// Where tessel meets the class server. Without a class service for this
// account (see tessel-classroom join) every call does nothing, so tessel
// behaves exactly as without a server.
namespace ClassroomHook {

// After a result row went into "resultDB.dat": the same row goes into the
// outbox with an id, an upload starts in the background, and `window` (the
// result window) gets a one-line hint at its foot about how that went.
void resultStored(const QString& appFolder, Classroom::OutboxRow row, QWidget* window);

// The same for tessel's own result row type (any type with the six text
// fields frmName, startTime, userTime, correctness, typeSpeed, validity).
template <typename Row>
void resultStored(const QString& appFolder, const Row& row, QWidget* window) {
    Classroom::OutboxRow entry;
    entry.frmName = row.frmName;
    entry.startTime = row.startTime;
    entry.userTime = row.userTime;
    entry.correctness = row.correctness;
    entry.typeSpeed = row.typeSpeed;
    entry.validity = row.validity;
    resultStored(appFolder, std::move(entry), window);
}

// At start-up: sends what waits from earlier runs, in the background.
void uploadWaiting(const QString& appFolder);

// The background sender, made on first use; nullptr before (a test hook).
Classroom::ClassroomSync* sync();

} // namespace ClassroomHook

/*
 * Connects stored results to the class server. Each result row is appended to an outbox file under
 * the application folder. A single shared ClassroomSync, created on first use and parented to the
 * application, is then asked to upload. When a result window is given, a small label added at its
 * foot follows the sync's state. Every call returns at once when no learner service is configured.
 */
#include "windows/classroom/ClassroomHook.h"

#include "logic/classroom/ClassroomSync.h"
#include "logic/classroom/ConnectionSettings.h"
#include "logic/classroom/PgSession.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace ClassroomHook {

using Classroom::ClassroomSync;

namespace {

// QPointer resets to null when the sync is deleted, so sync() and ensureSync never hand out a
// dangling pointer.
QPointer<ClassroomSync> s_sync;

ClassroomSync* ensureSync(const QString& appFolder) {
    const QString outbox = Classroom::Outbox::fileName(appFolder);
    // A sync bound to a different outbox path is deleted and rebuilt, so uploads always come from
    // the folder of the latest call.
    if (s_sync && s_sync->outboxPath() != outbox)
        delete s_sync; // another data folder (tests run several)
    if (!s_sync)
        s_sync = new ClassroomSync(outbox, Classroom::serviceConninfo(Classroom::learnerService()),
                                   QCoreApplication::instance());
    return s_sync;
}

QLabel* hintLabel(QWidget* window) {
    auto* label = new QLabel(window);
    label->setObjectName(QStringLiteral("lblClassroom"));
    label->setWordWrap(true);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    label->setFont(small);
    label->setStyleSheet(QStringLiteral("color: #5f6b7a;"));
    if (auto* box = qobject_cast<QBoxLayout*>(window->layout()))
        box->addWidget(label);
    label->show();
    return label;
}

} // namespace

ClassroomSync* sync() {
    return s_sync;
}

void resultStored(const QString& appFolder, Classroom::OutboxRow row, QWidget* window) {
    if (!Classroom::hasService(Classroom::learnerService()))
        return;
    QString error;
    auto outbox = Classroom::Outbox::open(Classroom::Outbox::fileName(appFolder), &error);
    const bool queued = outbox && outbox->add(row, &error);
    // The outbox handle is released before the upload is requested, so this call keeps no file
    // open while the sync works on the same outbox.
    outbox.reset();
    QLabel* label = window ? hintLabel(window) : nullptr;
    // If the row could not be queued, nothing is uploaded and the label shows the outbox failure.
    if (!queued) {
        if (label)
            label->setText(Classroom::failureMessage(Classroom::Failure::Outbox));
        return;
    }
    ClassroomSync* sender = ensureSync(appFolder);
    if (label) {
        label->setText(ClassroomSync::hint(ClassroomSync::State::Sending));
        // The label is the connection's context, so the connection ends when the window deletes
        // its label; each stored result adds its own label and connection.
        QObject::connect(sender, &ClassroomSync::stateChanged, label,
                         [label](ClassroomSync::State state, const QString& reason) {
                             label->setText(ClassroomSync::hint(state, reason));
                         });
    }
    sender->requestUpload();
}

void uploadWaiting(const QString& appFolder) {
    if (Classroom::hasService(Classroom::learnerService()))
        ensureSync(appFolder)->requestUpload();
}

} // namespace ClassroomHook

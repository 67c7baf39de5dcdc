#include "logic/results/StoreNotices.h"

#include <QCoreApplication>

StoreNotices& StoreNotices::instance() {
    static StoreNotices* notices = [] {
        auto* created = new StoreNotices;
        // Made at the first use, which may be on a worker thread: it belongs
        // to the window thread all the same.
        if (QCoreApplication::instance())
            created->moveToThread(QCoreApplication::instance()->thread());
        return created;
    }();
    return *notices;
}

void StoreNotices::postNotice(const QString& appFolder, const QString& text) {
    QMetaObject::invokeMethod(
        this, [this, appFolder, text] { Q_EMIT notice(appFolder, text); }, Qt::QueuedConnection);
}

void StoreNotices::postResultWritten(const QString& appFolder, const ResultRow& row) {
    QMetaObject::invokeMethod(
        this, [this, appFolder, row] { Q_EMIT resultWritten(appFolder, row); },
        Qt::QueuedConnection);
}

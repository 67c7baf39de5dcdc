#pragma once

#include "logic/results/ResultStore.h"

#include <QObject>
#include <QString>

// What the stores could not do at once, for the program to tell the learner.
// The stores post from any thread (the results writer works in one of its
// own); the signals arrive in the thread the instance lives in, tessel's
// window thread. One instance for the program (the stores are free
// functions of a data folder); TesselContext shows the notices.
class StoreNotices : public QObject {
    Q_OBJECT
public:
    static StoreNotices& instance();

    // Something the learner must know, in Chinese.
    void postNotice(const QString& appFolder, const QString& text);
    // A result row the results writer stored after the learner had moved on.
    void postResultWritten(const QString& appFolder, const ResultRow& row);

Q_SIGNALS:
    void notice(const QString& appFolder, const QString& text);
    void resultWritten(const QString& appFolder, const ResultRow& row);

private:
    StoreNotices() = default;
};

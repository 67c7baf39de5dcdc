#pragma once

#include <QObject>

class QLineEdit;

// The number boxes of the exercise windows (minutes, groups): all their text
// is selected when they get the focus, and of the typed characters only the
// digits, the full stop and backspace go in.
class NumberBoxFilter final : public QObject {
    Q_OBJECT
public:
    // Filters `box`; the filter goes with the box.
    static void installOn(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

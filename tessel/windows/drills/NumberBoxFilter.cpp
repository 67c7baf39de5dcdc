/*
 * Selects all of a number box's text when it gains focus, and swallows typed characters the
 * drill's time box rejects.
 */
#include "windows/drills/NumberBoxFilter.h"

#include "logic/drills/DrillModel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

void NumberBoxFilter::installOn(QLineEdit* box) {
    // The filter is parented to the box, so it is deleted with the box.
    box->installEventFilter(new NumberBoxFilter(box));
}

bool NumberBoxFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* box = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        // After the click that gave the focus has placed the caret.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
        break;
    case QEvent::KeyPress: {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Only a single printable character is checked, so backspace and keys with empty text
        // still reach the box; returning true keeps a rejected character out.
        if (text.size() == 1 && text[0].isPrint() && !DrillModel::timeBoxAccepts(text[0]))
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

/*
 * Event filters for text boxes. KeypadDigitFilter turns keypad keys that arrive as navigation keys
 * (Insert, End, arrows, Clear and the rest) into plain digit presses sent to the same box.
 * NumLockOffWatch only emits a signal when such a key arrives. KeyFilter, through FilterKey, drops
 * and beeps at character keys outside an allowed set. NoInputMethodFilter switches input methods
 * off for a box and answers its ImEnabled queries with false. KeypadDigitFilter::keypadDigit is
 * the one test that both keypad filters share.
 */
#include "platform/KeyboardFilters.h"

#include <QApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

// X keysyms of the keypad (XK_KP_Space .. XK_KP_9).
constexpr quint32 kKeypadKeysymFirst = 0xff80;
constexpr quint32 kKeypadKeysymLast = 0xffb9;

// Object name that marks the filters made by installOn, so that removeFrom finds those children
// and no others.
constexpr char kFilterName[] = "keypadDigitFilter";

} // namespace

KeypadDigitFilter::KeypadDigitFilter(QObject* parent)
    : QObject(parent) {}

// Removing first keeps at most one named filter on a box, however often installOn is called; the
// new filter is a child of the box and is deleted with it.
KeypadDigitFilter* KeypadDigitFilter::installOn(QObject* box) {
    removeFrom(box);
    auto* filter = new KeypadDigitFilter(box);
    filter->setObjectName(QLatin1String(kFilterName));
    box->installEventFilter(filter);
    return filter;
}

void KeypadDigitFilter::removeFrom(QObject* box) {
    // Only direct children with the marker name are found; each is unhooked from the box, then
    // deleted.
    const auto filters = box->findChildren<KeypadDigitFilter*>(QLatin1String(kFilterName),
                                                               Qt::FindDirectChildrenOnly);
    for (KeypadDigitFilter* filter : filters) {
        box->removeEventFilter(filter);
        delete filter;
    }
}

// Returns the digit 0 to 9 that a keypad key stands for when it arrives under its navigation
// meaning, and -1 otherwise; releases and auto-repeated presses always give -1. Example: keypad 7
// arrives as Key_Home with KeypadModifier or a keypad keysym, so the result is 7.
int KeypadDigitFilter::keypadDigit(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return -1;
    const quint32 keysym = event.nativeVirtualKey();
    // Either the modifier or a native keysym in the keypad range is enough to count the key as
    // coming from the keypad.
    const bool fromKeypad = event.modifiers().testFlag(Qt::KeypadModifier) ||
                            (keysym >= kKeypadKeysymFirst && keysym <= kKeypadKeysymLast);
    if (!fromKeypad)
        return -1;
    switch (event.key()) {
    case Qt::Key_Insert:
        return 0;
    case Qt::Key_End:
        return 1;
    case Qt::Key_Down:
        return 2;
    case Qt::Key_PageDown:
        return 3;
    case Qt::Key_Left:
        return 4;
    case Qt::Key_Clear:
        return 5;
    case Qt::Key_Right:
        return 6;
    case Qt::Key_Home:
        return 7;
    case Qt::Key_Up:
        return 8;
    case Qt::Key_PageUp:
        return 9;
    default:
        return -1;
    }
}

// The keypad press is swallowed and a plain press of Key_0 + digit, with the digit as its text, is
// sent straight to the box. For example, digit 3 becomes Key_3 with text "3". The synthetic press
// has no keypad modifier and no native keysym, so it passes this filter unchanged when it comes
// back through it. Releases and auto-repeats pass through untouched.
bool KeypadDigitFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int digit = keypadDigit(*static_cast<QKeyEvent*>(event));
        if (digit >= 0) {
            // Hand the box the digit as if typed on the main keyboard.
            const QChar ch(QLatin1Char(static_cast<char>('0' + digit)));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(watched, &press);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

NumLockOffWatch::NumLockOffWatch(QObject* parent)
    : QObject(parent) {}

void NumLockOffWatch::watch(QObject* box) {
    // The watch is not made a child of the box; it stays installed until it is deleted.
    box->installEventFilter(this);
}

// Only reports the key: the event still reaches the box unchanged.
bool NumLockOffWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        KeypadDigitFilter::keypadDigit(*static_cast<QKeyEvent*>(event)) >= 0)
        Q_EMIT keypadKeyWithNumLockOff();
    return QObject::eventFilter(watched, event);
}

// Returns keyCode when it is in the allowed set, compared after upper-casing both sides; otherwise
// it beeps and returns 0. Backspace (code 8) passes only with allowBackspace, and codes outside 1
// to 0xFFFF are always refused. Example: allowed "abc" and keyCode 'b' gives "B", which is found
// in "ABC", so 'b' is returned.
int FilterKey(int keyCode, const QString& allowedCharacters, bool allowBackspace) {
    QString allowed = allowedCharacters.toUpper();
    if (allowBackspace)
        allowed += QChar(8);
    const QString key = QString(QChar(keyCode)).toUpper();
    if (keyCode > 0 && keyCode <= 0xFFFF && allowed.contains(key))
        return keyCode;
    QApplication::beep();
    return 0;
}

KeyFilter::KeyFilter(const QString& allowed, bool allowBackspace, QObject* parent)
    : QObject(parent)
    , m_allowed(allowed)
    , m_allowBackspace(allowBackspace) {}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only keys that type a character are filtered; cursor and editing
        // keys other than backspace keep working.
        int code = key->key() == Qt::Key_Backspace ? 8 : 0;
        // Backspace maps to 8 and a printable first character maps to its code; Enter, arrows,
        // Delete and the like give 0 and are never filtered.
        if (code == 0 && !key->text().isEmpty() && key->text().at(0).isPrint())
            code = key->text().at(0).unicode();
        if (code != 0 && FilterKey(code, m_allowed, m_allowBackspace) == 0)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

NoInputMethodFilter::NoInputMethodFilter(QObject* parent)
    : QObject(parent) {}

// Input methods are turned off both by the widget attribute and by a digits-only hint, and a
// filter that answers ImEnabled itself is added as a child of the box.
void NoInputMethodFilter::installOn(QWidget* box) {
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setInputMethodHints(box->inputMethodHints() | Qt::ImhDigitsOnly);
    box->installEventFilter(new NoInputMethodFilter(box));
}

bool NoInputMethodFilter::eventFilter(QObject* watched, QEvent* event) {
    // Queries that do not ask for ImEnabled go on to the box as usual.
    if (event->type() == QEvent::InputMethodQuery) {
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        if (query->queries().testFlag(Qt::ImEnabled)) {
            // The other properties as the box gives them; ImEnabled false.
            auto* box = static_cast<QWidget*>(watched);
            // Every queried property among bits 0 to 31 is answered from the box except ImEnabled.
            // The event is then accepted and stopped, so the box never gets to answer it with
            // true.
            for (int bit = 0; bit < 32; ++bit) {
                const auto property = static_cast<Qt::InputMethodQuery>(1u << bit);
                if (query->queries().testFlag(property))
                    query->setValue(property, property == Qt::ImEnabled
                                                  ? QVariant(false)
                                                  : box->inputMethodQuery(property));
            }
            query->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

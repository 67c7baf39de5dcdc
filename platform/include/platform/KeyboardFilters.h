#pragma once

#include <QObject>
#include <QString>

class QKeyEvent;
class QWidget;

// Turns the ten numeric-keypad keys pressed with NumLock off (which arrive as
// Insert, End, Down, ... Page Up with the keypad modifier, or with a keypad
// keysym after an input-method round trip) into the digits "0"–"9" they carry.
// Only the first key-down converts: auto-repeats, key releases and the
// separate cursor block pass unchanged. Install on an answer box with
// installOn(); it removes itself when the box goes away.
class KeypadDigitFilter : public QObject {
    Q_OBJECT
public:
    explicit KeypadDigitFilter(QObject* parent = nullptr);

    static KeypadDigitFilter* installOn(QObject* box);
    static void removeFrom(QObject* box);

    // The digit a key event stands for, or -1 when it is not a keypad key
    // with NumLock off (or is a repeat).
    static int keypadDigit(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The key filter of code-entry boxes: the key passes when its upper-cased
// character is among the allowed characters (upper-cased), or is backspace
// (8) and backspace is allowed; otherwise the filter beeps and returns 0.
int FilterKey(int keyCode, const QString& allowedCharacters, bool allowBackspace);

// Applies FilterKey to every typed character of a box.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    KeyFilter(const QString& allowed, bool allowBackspace, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_allowed;
    bool m_allowBackspace;
};

// Keeps the input method away from a box whose keys are codes: the box tells
// the input method that it takes no composed text, so whatever input method
// is active, the digits typed reach the box as they are. (A line edit answers
// that it takes composed text even with Qt::WA_InputMethodEnabled off.)
class NoInputMethodFilter : public QObject {
    Q_OBJECT
public:
    explicit NoInputMethodFilter(QObject* parent = nullptr);

    static void installOn(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

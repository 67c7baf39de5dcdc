#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

#include <functional>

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

// Stops the Tab key pressed alone before the input method sees it, while
// `applies` says so (say, while an answer box has the focus). On X11 the
// input method's Qt plugin takes every key from the X server before any
// widget or event filter sees it, and hands on only what the input method
// leaves: with a code pending, a table input method commits the first
// candidate on Tab and keeps the key. The X key event is the one place where
// the key can still be stopped; the pending code then stays as it was. Tab
// with Shift (or another modifier) is left alone (see nativeEventFilter).
// Elsewhere (other platforms, offscreen) no X events reach this filter, so
// the boxes' own filters must still swallow the Tab keys that arrive.
class TabKeyStopper : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Reads an X key code as the keysym it carries without modifiers.
    using KeysymLookup = std::function<quint32(quint8 keycode)>;

    explicit TabKeyStopper(std::function<bool()> applies, QObject* parent = nullptr);
    ~TabKeyStopper() override;

    // Whether Tab pressed alone is stopped now.
    bool stopsTab() const { return m_applies && m_applies(); }

    // Replaces the keymap of the X display (tests).
    void setKeysymLookup(KeysymLookup lookup) { m_keysymOf = std::move(lookup); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<bool()> m_applies;
    KeysymLookup m_keysymOf;
};

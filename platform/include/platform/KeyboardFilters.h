#pragma once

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

// Tells a window when a keypad key arrives with NumLock off in a box whose
// keys go through the input method (where no KeypadDigitFilter may turn them
// into digits: the digits must reach the input method as keys). Such a key
// comes as the navigation key it also carries (keypadDigit() reads it): the
// input method has let it pass as that key, and the box typed nothing. The
// window can then tell the learner to press NumLock, which a program cannot
// set on Wayland (see TurnNumLockOn). The key goes on as it came.
class NumLockOffWatch : public QObject {
    Q_OBJECT
public:
    explicit NumLockOffWatch(QObject* parent = nullptr);

    // Watches one more box.
    void watch(QObject* box);

Q_SIGNALS:
    void keypadKeyWithNumLockOff();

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

// Keeps the Tab key pressed alone away from the input method, while
// `applies` says so (say, while an answer box has the focus). The input
// method's Qt module takes every key from the window system (X11 or Wayland)
// before any widget or event filter sees it, and hands on only what the input
// method leaves: with a code pending, a table input method commits the first
// candidate on Tab and keeps the key. So the program's key gate (see
// placeKeyGateBeforeInputMethod), which Qt hands each key before that module,
// asks the stoppers and holds Tab back, press and release: the pending code
// stays as it was. Tab with Shift, Ctrl, Alt or Meta goes its usual way: were
// it stopped, fcitx5 would see the modifier pressed and released alone, and a
// lone Shift is its default key for switching input methods, which commits
// the pending code as typed; the table input method passes Shift+Tab on
// untouched. Where no gate stands (the offscreen platform, no input method),
// the boxes' own filters must still swallow the Tab keys that arrive.
class TabKeyStopper : public QObject {
    Q_OBJECT
public:
    explicit TabKeyStopper(std::function<bool()> applies, QObject* parent = nullptr);
    ~TabKeyStopper() override;

    // Whether Tab pressed alone is stopped now.
    bool stopsTab() const { return m_applies && m_applies(); }

    // Whether a stopper of the program holds this key back from the input
    // method now (what the key gate asks for every key).
    static bool stops(const QKeyEvent& key);

private:
    std::function<bool()> m_applies;
};

// Before the application object exists, once the input-method module is
// chosen (QT_IM_MODULE, see InputMethodLayer::prepareEnvironment): has Qt hand
// every key to the program's key gate first, which holds back what a
// TabKeyStopper stops and passes everything else on to that module, unchanged.
// The module takes keys from the window system before any widget or event
// filter sees them, on X11, XWayland and Wayland alike; the gate is an
// input-method module of its own, built into the program, that holds the
// chosen one. Without a module chosen (or with "none") nothing changes.
void placeKeyGateBeforeInputMethod();

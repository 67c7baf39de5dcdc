#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The display names under which the Tessel input method may be installed, in
// the order they are looked for.
inline const QString kTesselImeName = QStringLiteral("Tessel输入法第四版");
inline const QString kTessel2002ImeName = QStringLiteral("Tessel输入法2002简易版");
// fcitx5's plain US layout, the "English" side of every switch.
inline const QString kUsKeyboardName = QStringLiteral("keyboard-us");

// The input methods installed for fcitx5, read from its data folders without
// asking the daemon: every inputmethod/*.conf, the user's folder first, a
// user's file overriding the same-named system file key by key.
class Fcitx5Catalog {
public:
    struct Folders {
        QString user;       // e.g. ~/.local/share/fcitx5
        QStringList system; // e.g. /usr/share/fcitx5
    };

    static Folders standardFolders();
    explicit Fcitx5Catalog(Folders folders = standardFolders());

    // Whether fcitx5 is installed at all (one of its data folders has addons).
    bool frameworkPresent() const;

    // The unique name (the conf file's base name) of a usable input method
    // whose display name is exactly displayName; empty when there is none. A
    // table input method is usable only when its table file exists.
    QString findByDisplayName(const QString& displayName) const;

private:
    QString resolveDataFile(const QString& relativeOrAbsolute) const;
    QStringList searchOrder() const;

    Folders m_folders;
};

// The calls to fcitx5's controller that switching needs. Answers come back
// later, on the event loop; a call that fails answers std::nullopt.
class Fcitx5Controller {
public:
    using Answer = std::function<void(const std::optional<QString>&)>;

    virtual ~Fcitx5Controller() = default;
    virtual void debugInfo(Answer answer) = 0;                   // DebugInfo
    virtual void currentInputMethod(Answer answer) = 0;          // CurrentInputMethod
    virtual void setCurrentInputMethod(const QString& name) = 0; // SetCurrentIM
};

// Switches this program's focused input context to an input method, and makes
// sure the switch landed there.
//
// fcitx5 switches its most recently focused input context. A window's focus
// reaches fcitx5 through the Qt input module's own bus connection, and for a
// window just opened only once the module has created the window's context,
// so a switch sent as soon as a run starts can land on the window that had
// the focus before (the main window) while the new one stays on the keyboard
// layout. The switch is therefore sent only when fcitx5 reports a context of
// this program focused, and the input method is read back afterwards. The
// owner calls tick() on a timer while pending(): each tick that has no
// question out asks again. After maxTicks ticks the switch is sent once as it
// is (the best that can be done without an answer) and the request ends.
class FocusedImeSwitch {
public:
    FocusedImeSwitch(Fcitx5Controller& controller, QString program, int maxTicks);

    // Starts switching to name; replaces a request still pending.
    void request(const QString& name);
    // Drops a pending request: answers still to come are ignored.
    void cancel();
    bool pending() const { return !m_target.isEmpty(); }
    void tick();

    // Whether fcitx5's DebugInfo text lists a focused input context of program.
    static bool programHasFocus(const QString& debugInfo, const QString& program);

private:
    void onDebugInfo(const std::optional<QString>& info);
    void onCurrent(const std::optional<QString>& current);

    Fcitx5Controller& m_controller;
    QString m_program;
    int m_maxTicks;
    QString m_target;
    int m_ticks = 0;
    bool m_asking = false;
    // Tells the answers to an earlier request from the current one's.
    unsigned m_request = 0;
};

class Fcitx5ImeSwitcher;

// ImeLayout and UsLayout: which input method the drills switch to and back
// from. Empty handles make the switches do nothing.
class InputMethodLayer {
public:
    InputMethodLayer();
    ~InputMethodLayer();
    InputMethodLayer(const InputMethodLayer&) = delete;
    InputMethodLayer& operator=(const InputMethodLayer&) = delete;

    enum class Detection { FrameworkAbsent, Found, NotInstalled };

    // Looks for the Tessel input method under its two accepted names.
    Detection detect(const Fcitx5Catalog& catalog);

    QString imeLayout() const { return m_imeLayout; }
    QString usLayout() const { return m_usLayout; }

    // Through FocusedImeSwitch (see there), once the caller's answer box has
    // the focus: the switch is sent from the event loop, not at once.
    void activateImeLayout() { activate(m_imeLayout); }
    // Through requestFcitx5Deactivate() (see there); drops a switch to the
    // input method that is still pending.
    void activateUsLayout() { activate(m_usLayout); }

    // Test hook: records switches instead of sending them to fcitx5.
    void setSwitcher(std::function<void(const QString&)> switcher) {
        m_switcher = std::move(switcher);
    }

    // Before the application object exists: use fcitx5's Qt module when the
    // user has not chosen one and fcitx5 is installed.
    static void prepareEnvironment(const Fcitx5Catalog& catalog);

private:
    void activate(const QString& name);

    QString m_imeLayout;
    QString m_usLayout;
    std::function<void(const QString&)> m_switcher;
    std::unique_ptr<Fcitx5ImeSwitcher> m_fcitx5; // made on the first switch
};

// Whether the fcitx5 daemon is running: its name is owned on the session
// bus. False without a session bus (none is started for the question).
bool fcitx5Running();

// Asks the running fcitx5 daemon, over D-Bus and without waiting, to
// deactivate the input method of the focused input context, which leaves it
// on the group's keyboard layout (keyboard-us in the group that
// tessel-install-im sets up). Does nothing without a session bus or daemon
// (the daemon is never started by this call). This is how the drills go back
// to the US layout: SetCurrentIM("keyboard-us") does nothing while the
// focused widget takes no input-method text (a button just clicked), because
// fcitx5 already reports the keyboard layout for it, and the window's text
// boxes then get the Tessel input method back.
void requestFcitx5Deactivate();

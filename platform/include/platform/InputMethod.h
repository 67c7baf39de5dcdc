#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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

// ImeLayout and UsLayout: which input method the drills switch to and back
// from. Empty handles make the switches do nothing.
class InputMethodLayer {
public:
    enum class Detection { FrameworkAbsent, Found, NotInstalled };

    // Looks for the Tessel input method under its two accepted names.
    Detection detect(const Fcitx5Catalog& catalog);

    QString imeLayout() const { return m_imeLayout; }
    QString usLayout() const { return m_usLayout; }

    void activateImeLayout() { activate(m_imeLayout); }
    // Through requestFcitx5Deactivate() (see there).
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
};

// Asks the running fcitx5 daemon, over D-Bus and without waiting, to switch the
// focused input context to the named input method. Does nothing without a
// session bus or daemon (the daemon is never started by this call).
void requestFcitx5InputMethod(const QString& name);

// Asks the running fcitx5 daemon, the same way, to deactivate the input method
// of the focused input context, which leaves it on the group's keyboard layout
// (keyboard-us in the group that tessel-install-im sets up). This is how the
// drills go back to the US layout: SetCurrentIM("keyboard-us") does nothing
// while the focused widget takes no input-method text (a button just
// clicked), because fcitx5 already reports the keyboard layout for it, and
// the window's text boxes then get the Tessel input method back.
void requestFcitx5Deactivate();

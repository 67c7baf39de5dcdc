#include "platform/InputMethod.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

namespace {

using IniSections = QHash<QString, QHash<QString, QString>>;

// fcitx5's conf files are INI-like UTF-8: [Section] lines and key=value lines.
void mergeIni(const QString& path, IniSections& into) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) ||
            line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            into[section];
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            into[section][line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
}

QString envOr(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// Sends one call to fcitx5's controller; an empty call when there is no
// session bus to send it on.
QDBusPendingCall callFcitx5Controller(const QString& method, const QVariantList& arguments) {
    // Without an address QtDBus may autolaunch a stray bus: never do that.
    QDBusConnection bus = qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
                              ? QDBusConnection(QString())
                              : QDBusConnection::sessionBus();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
        QStringLiteral("org.fcitx.Fcitx.Controller1"), method);
    call.setArguments(arguments);
    call.setAutoStartService(false);
    if (!bus.isConnected())
        return QDBusPendingCall::fromCompletedCall(QDBusMessage::createError(
            QStringLiteral("org.freedesktop.DBus.Error.Disconnected"), QString()));
    return bus.asyncCall(call);
}

// fcitx5's controller on the session bus (all calls on the one connection, so
// fcitx5 takes them in the order they are made).
class DBusFcitx5Controller : public Fcitx5Controller {
public:
    void debugInfo(Answer answer) override { ask(QStringLiteral("DebugInfo"), std::move(answer)); }
    void currentInputMethod(Answer answer) override {
        ask(QStringLiteral("CurrentInputMethod"), std::move(answer));
    }
    void setCurrentInputMethod(const QString& name) override {
        callFcitx5Controller(QStringLiteral("SetCurrentIM"), {name});
    }

private:
    void ask(const QString& method, Answer answer) {
        auto* watcher = new QDBusPendingCallWatcher(callFcitx5Controller(method, {}), &m_calls);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_calls,
                         [watcher, answer = std::move(answer)] {
                             watcher->deleteLater();
                             const QDBusPendingReply<QString> reply = *watcher;
                             answer(reply.isValid() ? std::optional<QString>(reply.value())
                                                    : std::nullopt);
                         });
    }

    // Parent of the calls still out: they go, unanswered, with the controller.
    QObject m_calls;
};

// How often and how long a switch to the input method waits for fcitx5 to
// report the focus: every 100 ms, for 30 s. fcitx5's Qt module can leave a
// window just opened unfocused in fcitx5 until the next key; the switch then
// follows that first key instead of going to the window focused before.
constexpr int kSwitchTickMs = 100;
constexpr int kSwitchMaxTicks = 300;

} // namespace

// The program's switch to the input method through the real fcitx5: the
// controller on the session bus and the timer that drives the switch.
class Fcitx5ImeSwitcher {
public:
    Fcitx5ImeSwitcher()
        : m_switch(m_controller, QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                   kSwitchMaxTicks) {
        m_timer.setInterval(kSwitchTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            m_switch.tick();
            if (!m_switch.pending())
                m_timer.stop();
        });
    }

    void request(const QString& name) {
        m_switch.request(name);
        m_timer.start();
    }

    void cancel() {
        m_switch.cancel();
        m_timer.stop();
    }

private:
    // Declared first, destroyed last: its unanswered calls go before the
    // switch their answers would reach.
    DBusFcitx5Controller m_controller;
    FocusedImeSwitch m_switch;
    QTimer m_timer;
};

// --- FocusedImeSwitch ------------------------------------------------------

FocusedImeSwitch::FocusedImeSwitch(Fcitx5Controller& controller, QString program, int maxTicks)
    : m_controller(controller)
    , m_program(std::move(program))
    , m_maxTicks(maxTicks) {}

void FocusedImeSwitch::request(const QString& name) {
    cancel();
    m_target = name;
}

void FocusedImeSwitch::cancel() {
    ++m_request;
    m_target.clear();
    m_ticks = 0;
    m_asking = false;
}

void FocusedImeSwitch::tick() {
    if (!pending())
        return;
    if (++m_ticks > m_maxTicks) {
        // fcitx5 never reported the focus: switch whatever it has.
        const QString target = m_target;
        cancel();
        m_controller.setCurrentInputMethod(target);
        return;
    }
    if (m_asking)
        return;
    m_asking = true;
    const unsigned request = m_request;
    m_controller.debugInfo([this, request](const std::optional<QString>& info) {
        if (request == m_request)
            onDebugInfo(info);
    });
}

void FocusedImeSwitch::onDebugInfo(const std::optional<QString>& info) {
    if (!info) {
        // No answer to go by (fcitx5 gone, or too old to tell): switch as is.
        const QString target = m_target;
        cancel();
        m_controller.setCurrentInputMethod(target);
        return;
    }
    if (!programHasFocus(*info, m_program)) {
        m_asking = false; // asked again on the next tick
        return;
    }
    m_controller.setCurrentInputMethod(m_target);
    const unsigned request = m_request;
    m_controller.currentInputMethod([this, request](const std::optional<QString>& current) {
        if (request == m_request)
            onCurrent(current);
    });
}

void FocusedImeSwitch::onCurrent(const std::optional<QString>& current) {
    // Landed, or sent with no way to read it back: either way, done.
    if (!current || *current == m_target) {
        cancel();
        return;
    }
    // The focus moved between the question and the switch: again next tick.
    m_asking = false;
}

bool FocusedImeSwitch::programHasFocus(const QString& debugInfo, const QString& program) {
    // "  IC [uuid] program:NAME frontend:dbus cap:HEX focus:1", one a line
    // ("cap:" is left out for a context outside any focus group).
    static const QRegularExpression line(
        QStringLiteral(R"(^\s*IC \[[0-9a-fA-F]*\] program:(.*) frontend:\S* )"
                       R"((?:cap:[0-9a-fA-F]+ )?focus:1\s*$)"),
        QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(debugInfo); it.hasNext();) {
        if (it.next().captured(1) == program)
            return true;
    }
    return false;
}

Fcitx5Catalog::Folders Fcitx5Catalog::standardFolders() {
    Folders folders;
    const QString dataHome =
        envOr("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    folders.user = envOr("FCITX_DATA_HOME", dataHome + QStringLiteral("/fcitx5"));
    const QString fcitxDirs = qEnvironmentVariable("FCITX_DATA_DIRS");
    if (!fcitxDirs.isEmpty()) {
        folders.system = fcitxDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    } else {
        const QStringList dataDirs =
            envOr("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"))
                .split(QLatin1Char(':'), Qt::SkipEmptyParts);
        for (const QString& dir : dataDirs)
            folders.system << dir + QStringLiteral("/fcitx5");
    }
    if (!folders.system.contains(QStringLiteral("/usr/share/fcitx5")))
        folders.system << QStringLiteral("/usr/share/fcitx5");
    return folders;
}

Fcitx5Catalog::Fcitx5Catalog(Folders folders)
    : m_folders(std::move(folders)) {}

QStringList Fcitx5Catalog::searchOrder() const {
    return QStringList{m_folders.user} + m_folders.system;
}

bool Fcitx5Catalog::frameworkPresent() const {
    for (const QString& dir : m_folders.system) {
        if (QFileInfo(dir + QStringLiteral("/addon")).isDir())
            return true;
    }
    return false;
}

QString Fcitx5Catalog::resolveDataFile(const QString& path) const {
    if (QFileInfo(path).isAbsolute())
        return QFileInfo::exists(path) ? path : QString();
    for (const QString& dir : searchOrder()) {
        const QString candidate = dir + QLatin1Char('/') + path;
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

QString Fcitx5Catalog::findByDisplayName(const QString& displayName) const {
    // Unique names in the order first seen, user folder first.
    QStringList names;
    for (const QString& dir : searchOrder()) {
        const QStringList confs =
            QDir(dir + QStringLiteral("/inputmethod"))
                .entryList({QStringLiteral("*.conf")}, QDir::Files, QDir::Name);
        for (const QString& conf : confs) {
            const QString name = conf.chopped(5);
            if (!names.contains(name))
                names << name;
        }
    }
    const QStringList order = searchOrder();
    for (const QString& name : names) {
        IniSections ini;
        // System files first, so that the user's values win.
        for (auto it = order.crbegin(); it != order.crend(); ++it)
            mergeIni(*it + QStringLiteral("/inputmethod/") + name + QStringLiteral(".conf"), ini);
        const auto& im = ini.value(QStringLiteral("InputMethod"));
        bool matches = im.value(QStringLiteral("Name")) == displayName;
        for (auto it = im.cbegin(); !matches && it != im.cend(); ++it)
            matches = it.key().startsWith(QStringLiteral("Name[")) && it.value() == displayName;
        if (!matches)
            continue;
        if (im.value(QStringLiteral("Addon")) == QStringLiteral("table")) {
            // fcitx5 lists a table input method whose table is missing, but
            // it types nothing: such an installation does not count.
            const QString table = ini.value(QStringLiteral("Table")).value(QStringLiteral("File"));
            if (table.isEmpty() || resolveDataFile(table).isEmpty() ||
                resolveDataFile(QStringLiteral("addon/table.conf")).isEmpty())
                continue;
        }
        return name;
    }
    return QString();
}

InputMethodLayer::Detection InputMethodLayer::detect(const Fcitx5Catalog& catalog) {
    m_imeLayout.clear();
    m_usLayout.clear();
    if (!catalog.frameworkPresent())
        return Detection::FrameworkAbsent;
    m_usLayout = kUsKeyboardName;
    for (const QString& wanted : {kTesselImeName, kTessel2002ImeName}) {
        m_imeLayout = catalog.findByDisplayName(wanted);
        if (!m_imeLayout.isEmpty())
            return Detection::Found;
    }
    return Detection::NotInstalled;
}

InputMethodLayer::InputMethodLayer() = default;
InputMethodLayer::~InputMethodLayer() = default;

void InputMethodLayer::activate(const QString& name) {
    if (name.isEmpty())
        return;
    if (m_switcher) {
        m_switcher(name);
        return;
    }
    if (!m_fcitx5)
        m_fcitx5 = std::make_unique<Fcitx5ImeSwitcher>();
    if (name == m_usLayout) {
        m_fcitx5->cancel();
        requestFcitx5Deactivate();
    } else {
        m_fcitx5->request(name);
    }
}

void InputMethodLayer::prepareEnvironment(const Fcitx5Catalog& catalog) {
    if (qEnvironmentVariableIsSet("QT_IM_MODULE") || !catalog.frameworkPresent())
        return;
    qputenv("QT_IM_MODULE", "fcitx");
}

bool fcitx5Running() {
    // Without an address QtDBus may autolaunch a stray bus: never do that.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    return names && names->isServiceRegistered(QStringLiteral("org.fcitx.Fcitx5")).value();
}

void requestFcitx5Deactivate() {
    callFcitx5Controller(QStringLiteral("Deactivate"), {});
}

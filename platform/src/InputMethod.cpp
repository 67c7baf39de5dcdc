#include "platform/InputMethod.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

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

// Sends one call to fcitx5's controller without waiting for the answer.
void callFcitx5Controller(const QString& method, const QVariantList& arguments) {
    // Without an address QtDBus may autolaunch a stray bus: never do that.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
        QStringLiteral("org.fcitx.Fcitx.Controller1"), method);
    call.setArguments(arguments);
    call.setAutoStartService(false);
    bus.asyncCall(call);
}

} // namespace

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

void InputMethodLayer::activate(const QString& name) {
    if (name.isEmpty())
        return;
    if (m_switcher)
        m_switcher(name);
    else if (name == m_usLayout)
        requestFcitx5Deactivate();
    else
        requestFcitx5InputMethod(name);
}

void InputMethodLayer::prepareEnvironment(const Fcitx5Catalog& catalog) {
    if (qEnvironmentVariableIsSet("QT_IM_MODULE") || !catalog.frameworkPresent())
        return;
    qputenv("QT_IM_MODULE", "fcitx");
}

void requestFcitx5InputMethod(const QString& name) {
    callFcitx5Controller(QStringLiteral("SetCurrentIM"), {name});
}

void requestFcitx5Deactivate() {
    callFcitx5Controller(QStringLiteral("Deactivate"), {});
}

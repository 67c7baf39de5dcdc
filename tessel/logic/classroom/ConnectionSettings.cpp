#include "logic/classroom/ConnectionSettings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QUrl>

#include <libpq-fe.h>

#include <algorithm>

namespace Classroom {

QString learnerService() {
    return QStringLiteral("tessel-classroom");
}

QString teacherService() {
    return QStringLiteral("tessel-classroom-teacher");
}

QString serviceConninfo(const QString& service) {
    return QStringLiteral("service=") + service;
}

bool isLocalHost(const QString& host) {
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@')))
        return true;
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Loopback addresses: 127.0.0.0/8 and ::1.
    static const QRegularExpression v4(QStringLiteral("^127(\\.\\d{1,3}){3}$"));
    static const QRegularExpression v6(QStringLiteral("^(0{0,4}:){2,7}0{0,3}1$"));
    return v4.match(host).hasMatch() || v6.match(host).hasMatch() || host == QStringLiteral("::1");
}

QString chooseSslMode(const QString& host, bool haveCaCertificate) {
    if (isLocalHost(host))
        return QStringLiteral("prefer");
    return haveCaCertificate ? QStringLiteral("verify-full") : QStringLiteral("require");
}

namespace {

QString encoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

} // namespace

QString joinCode(const ConnectionSettings& s) {
    QString code = QStringLiteral("postgresql://") + encoded(s.user) + QLatin1Char(':') +
                   encoded(s.password) + QLatin1Char('@');
    QStringList parameters;
    // A host name or address goes where a URI has it (an IPv6 address in
    // brackets); anything else (a socket folder, a name of other characters)
    // in a host= parameter, which reads back exactly.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9._-]+$"));
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*$"));
    const bool inAuthority = name.match(s.host).hasMatch() || ipv6.match(s.host).hasMatch();
    if (!inAuthority) {
        if (!s.host.isEmpty())
            parameters << QStringLiteral("host=") + encoded(s.host);
        if (!s.port.isEmpty())
            parameters << QStringLiteral("port=") + encoded(s.port);
    } else {
        code += s.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + s.host + QLatin1Char(']')
                                                  : encoded(s.host);
        if (!s.port.isEmpty())
            code += QLatin1Char(':') + encoded(s.port);
    }
    code += QLatin1Char('/') + encoded(s.dbname);
    if (!s.sslmode.isEmpty())
        parameters << QStringLiteral("sslmode=") + encoded(s.sslmode);
    if (!parameters.isEmpty())
        code += QLatin1Char('?') + parameters.join(QLatin1Char('&'));
    return code;
}

std::optional<ConnectionSettings> parseJoinCode(const QString& code, QString* error) {
    const QString text = code.trimmed();
    if (!text.startsWith(QStringLiteral("postgresql://")) &&
        !text.startsWith(QStringLiteral("postgres://"))) {
        setError(error, QStringLiteral("这不是接入码：接入码以 postgresql:// 开头。"));
        return std::nullopt;
    }
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(text.toUtf8().constData(), &message);
    if (!options) {
        setError(error, QStringLiteral("接入码不完整或有错：") +
                            QString::fromUtf8(message ? message : "").trimmed());
        PQfreemem(message);
        return std::nullopt;
    }
    ConnectionSettings s;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val)
            continue;
        const QByteArray key(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        if (key == "host")
            s.host = value;
        else if (key == "port")
            s.port = value;
        else if (key == "dbname")
            s.dbname = value;
        else if (key == "user")
            s.user = value;
        else if (key == "password")
            s.password = value;
        else if (key == "sslmode")
            s.sslmode = value;
        else if (key == "sslrootcert")
            s.sslrootcert = value;
    }
    PQconninfoFree(options);
    if (s.user.isEmpty() || s.password.isEmpty() || s.dbname.isEmpty()) {
        setError(error, QStringLiteral("接入码不完整：缺少账号、密码或数据库名。"));
        return std::nullopt;
    }
    // Every field goes into a line of the service file or of ~/.pgpass: a
    // line break (%0A in the code) would start a line of its own there.
    for (const QString& value :
         {s.host, s.port, s.dbname, s.user, s.password, s.sslmode, s.sslrootcert}) {
        const bool control = std::any_of(value.begin(), value.end(), [](QChar c) {
            return c.category() == QChar::Other_Control;
        });
        if (control) {
            setError(error, QStringLiteral("接入码里有换行或其他控制字符，无法使用。"
                                           "请找老师重新领取接入码。"));
            return std::nullopt;
        }
    }
    return s;
}

QString serviceFilePath() {
    const QString fromEnvironment = qEnvironmentVariable("PGSERVICEFILE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.pg_service.conf");
}

QString passFilePath() {
    const QString fromEnvironment = qEnvironmentVariable("PGPASSFILE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.pgpass");
}

namespace {

QString systemServiceFilePath() {
    QString folder = qEnvironmentVariable("PGSYSCONFDIR");
    if (folder.isEmpty())
        folder = QStringLiteral("/etc/postgresql-common"); // Debian's libpq
    return folder + QStringLiteral("/pg_service.conf");
}

QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

// The section header a line opens, or an empty string.
QString sectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

bool fileHasService(const QString& path, const QString& service) {
    for (const QString& line : readLines(path))
        if (sectionOf(line) == service)
            return true;
    return false;
}

// Writes the lines atomically with the given permissions.
bool writeLines(const QString& path, const QStringList& lines, QFileDevice::Permissions mode,
                QString* error) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("无法写入 %1：%2").arg(path, file.errorString()));
        return false;
    }
    file.setPermissions(mode);
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    file.write(bytes);
    if (!file.commit()) {
        setError(error, QStringLiteral("无法写入 %1：%2").arg(path, file.errorString()));
        return false;
    }
    // A file that existed keeps its mode through QSaveFile; make sure.
    QFile::setPermissions(path, mode);
    return true;
}

QString pgpassEscape(const QString& field) {
    QString text = field;
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char(':'), QStringLiteral("\\:"));
    return text;
}

// The unescaped fields of a password-file line.
QStringList pgpassFields(const QString& line) {
    QStringList fields(1);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\\') && i + 1 < line.size())
            fields.last() += line.at(++i);
        else if (c == QLatin1Char(':'))
            fields << QString();
        else
            fields.last() += c;
    }
    return fields;
}

} // namespace

bool hasService(const QString& service) {
    return fileHasService(serviceFilePath(), service) ||
           fileHasService(systemServiceFilePath(), service);
}

std::optional<ConnectionSettings> readService(const QString& service) {
    bool inside = false;
    bool found = false;
    ConnectionSettings s;
    for (const QString& line : readLines(serviceFilePath())) {
        if (!sectionOf(line).isEmpty()) {
            inside = sectionOf(line) == service;
            found = found || inside;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inside || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        if (key == QStringLiteral("host"))
            s.host = value;
        else if (key == QStringLiteral("port"))
            s.port = value;
        else if (key == QStringLiteral("dbname"))
            s.dbname = value;
        else if (key == QStringLiteral("user"))
            s.user = value;
        else if (key == QStringLiteral("sslmode"))
            s.sslmode = value;
        else if (key == QStringLiteral("sslrootcert"))
            s.sslrootcert = value;
    }
    if (!found)
        return std::nullopt;
    return s;
}

bool writeService(const QString& service, const ConnectionSettings& s, QString* error) {
    const QString path = serviceFilePath();
    QStringList kept;
    bool inside = false;
    for (const QString& line : readLines(path)) {
        const QString section = sectionOf(line);
        if (!section.isEmpty())
            inside = section == service;
        if (!inside)
            kept << line;
    }
    while (!kept.isEmpty() && kept.last().trimmed().isEmpty())
        kept.removeLast();
    if (!kept.isEmpty())
        kept << QString();
    kept << QLatin1Char('[') + service + QLatin1Char(']');
    const std::pair<const char*, QString> entries[] = {
        {"host", s.host},
        {"port", s.port},
        {"dbname", s.dbname},
        {"user", s.user},
        {"sslmode", s.sslmode},
        {"sslrootcert", s.sslrootcert},
        {"connect_timeout", QStringLiteral("8")},
    };
    for (const auto& [key, value] : entries)
        if (!value.isEmpty())
            kept << QLatin1String(key) + QLatin1Char('=') + value;
    QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (QFile::exists(path))
        mode = QFile::permissions(path);
    return writeLines(path, kept, mode, error);
}

bool writePassword(const ConnectionSettings& s, QString* error) {
    const QString path = passFilePath();
    const QStringList key{s.host.isEmpty() ? QStringLiteral("localhost") : s.host,
                          s.port.isEmpty() ? QStringLiteral("5432") : s.port, s.dbname, s.user};
    const QString entry =
        QStringList{pgpassEscape(key[0]), pgpassEscape(key[1]), pgpassEscape(key[2]),
                    pgpassEscape(key[3]), pgpassEscape(s.password)}
            .join(QLatin1Char(':'));
    QStringList lines;
    bool replaced = false;
    for (const QString& line : readLines(path)) {
        if (!line.startsWith(QLatin1Char('#')) && pgpassFields(line).mid(0, 4) == key) {
            if (!replaced)
                lines << entry;
            replaced = true;
        } else {
            lines << line;
        }
    }
    if (!replaced)
        lines << entry;
    return writeLines(path, lines, QFileDevice::ReadOwner | QFileDevice::WriteOwner, error);
}

} // namespace Classroom

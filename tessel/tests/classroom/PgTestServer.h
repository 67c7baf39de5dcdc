#pragma once

#include "logic/classroom/ClassList.h"
#include "logic/classroom/ClassroomSetup.h"
#include "logic/classroom/ConnectionSettings.h"
#include "logic/classroom/PgSession.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <optional>

// The private PostgreSQL server started for the test run by
// scripts/pg-test-server.sh (its settings come from the file $TESSEL_PG_ENV),
// and what the tests do with it: fresh databases, the administrator's
// connection, stopping and starting it, and accounts for learners.
class PgTestServer {
public:
    static std::optional<PgTestServer> fromEnvironment(QString* why) {
        const QString envFile = qEnvironmentVariable("TESSEL_PG_ENV");
        QFile file(envFile);
        if (envFile.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("no test server: run through CTest, or as "
                                  "scripts/pg-test-server.sh run <test>");
            return std::nullopt;
        }
        QHash<QString, QString> values;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                values.insert(QString::fromUtf8(line.left(eq)),
                              QString::fromUtf8(line.mid(eq + 1)));
        }
        PgTestServer server;
        server.m_envFile = envFile;
        server.m_socket = values.value(QStringLiteral("TESSEL_PG_SOCKET"));
        server.m_port = values.value(QStringLiteral("TESSEL_PG_PORT"));
        server.m_admin = values.value(QStringLiteral("TESSEL_PG_ADMIN"));
        server.m_ca = values.value(QStringLiteral("TESSEL_PG_CA"));
        server.m_script = values.value(QStringLiteral("TESSEL_PG_SCRIPT"));
        if (server.m_socket.isEmpty() || server.m_port.isEmpty()) {
            *why = QStringLiteral("incomplete test server settings in ") + envFile;
            return std::nullopt;
        }
        return server;
    }

    QString socket() const { return m_socket; }
    QString port() const { return m_port; }
    QString caCertificate() const { return m_ca; }

    QString adminConninfo(const QString& database) const {
        return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
            .arg(Classroom::PgSession::conninfoValue(m_socket), m_port, m_admin,
                 Classroom::PgSession::conninfoValue(database));
    }

    // A new, empty database for one test.
    std::optional<QString> createDatabase() const {
        const QString name =
            QStringLiteral("class_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        Classroom::Problem problem;
        auto admin =
            Classroom::PgSession::open(adminConninfo(QStringLiteral("postgres")), &problem);
        if (!admin || !admin->exec(QStringLiteral("CREATE DATABASE ") + name, {}, &problem)) {
            qWarning() << problem.fullText();
            return std::nullopt;
        }
        return name;
    }

    // Stops the server (keeping its data), or starts it again.
    bool pause() const { return control(QStringLiteral("pause")); }
    bool resume() const { return control(QStringLiteral("resume")); }

private:
    bool control(const QString& what) const {
        return QProcess::execute(m_script, {what, m_envFile}) == 0;
    }

    QString m_envFile, m_socket, m_port, m_admin, m_ca, m_script;
};

// A home of its own for each test: the service and password files (and the
// copied CA certificate) land there, never in the real home.
class TestHome {
public:
    TestHome() {
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("PGSERVICEFILE", (m_dir.path() + QStringLiteral("/.pg_service.conf")).toUtf8());
        qputenv("PGPASSFILE", (m_dir.path() + QStringLiteral("/.pgpass")).toUtf8());
        qputenv("PGSYSCONFDIR", (m_dir.path() + QStringLiteral("/etc")).toUtf8());
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Settings for one account of a class created by ClassroomSetup, reaching the
// server on its socket.
inline Classroom::ConnectionSettings accountOn(const PgTestServer& server, const QString& database,
                                               const Classroom::IssuedAccount& account) {
    Classroom::ConnectionSettings s;
    s.host = server.socket();
    s.port = server.port();
    s.dbname = database;
    s.user = account.role;
    s.password = account.password;
    s.sslmode = QStringLiteral("prefer");
    return s;
}

// The first value of a query's first row; on failure a text that says why.
inline QVariant firstValue(Classroom::PgSession& session, const QString& sql,
                           const QVariantList& values = {}) {
    QSqlQuery q;
    Classroom::Problem problem;
    if (!session.exec(q, sql, values, &problem) || !q.next())
        return QStringLiteral("error: ") + problem.fullText();
    return q.value(0);
}

// Stores an account under a service name of its own, as join does.
inline bool joinAs(const QString& service, const Classroom::ConnectionSettings& s) {
    QString error;
    const bool ok =
        Classroom::writeService(service, s, &error) && Classroom::writePassword(s, &error);
    if (!ok)
        qWarning() << error;
    return ok;
}

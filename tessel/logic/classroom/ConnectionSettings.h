#pragma once

#include <QString>

#include <optional>

namespace Classroom {

// Where a learner's (or the teacher's) account reaches the class database.
// The password travels only inside a join code; after joining it lives in the
// PostgreSQL password file, never in the service file or the program's
// settings.
struct ConnectionSettings {
    QString host; // host name, address, or a Unix-socket folder
    QString port; // "5432"
    QString dbname;
    QString user;
    QString password;    // only while joining
    QString sslmode;     // "prefer", "require", "verify-full"
    QString sslrootcert; // the teacher's CA certificate, with verify-full
};

// The service names in the PostgreSQL service file.
QString learnerService();
QString teacherService();
// The connection string that names a service.
QString serviceConninfo(const QString& service);

// True for a Unix-socket folder and for this machine's loopback names.
bool isLocalHost(const QString& host);
// Local servers: "prefer" (a socket carries no TLS). Any other server:
// "verify-full" with the teacher's CA certificate, else "require".
QString chooseSslMode(const QString& host, bool haveCaCertificate);

// A join code: one line the teacher hands out and the learner pastes, a
// PostgreSQL connection URI with the password in it
// ("postgresql://user:password@host:5432/db?sslmode=require"; a socket
// folder goes in a host= parameter).
QString joinCode(const ConnectionSettings& settings);
std::optional<ConnectionSettings> parseJoinCode(const QString& code, QString* error);

// The files libpq reads: $PGSERVICEFILE or ~/.pg_service.conf, and
// $PGPASSFILE or ~/.pgpass.
QString serviceFilePath();
QString passFilePath();

// Whether the service is defined in the user's or the system's service file.
bool hasService(const QString& service);
// The entry in the user's service file.
std::optional<ConnectionSettings> readService(const QString& service);
// Replaces (or adds) the service's entry, keeping every other line.
bool writeService(const QString& service, const ConnectionSettings& settings, QString* error);
// Replaces (or adds) the password line for host, port, database and user;
// the file is readable by its owner only (mode 0600), as libpq demands.
bool writePassword(const ConnectionSettings& settings, QString* error);

} // namespace Classroom

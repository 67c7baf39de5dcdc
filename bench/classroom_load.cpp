// Forty learners upload a thousand results each at the same moment to one
// class server, then send everything once more (as after lost answers); the
// server must hold exactly 40,000 rows, none twice. Run through
// bench/classroom_load.sh, which starts a private server.
#include "logic/classroom/ClassroomSetup.h"
#include "logic/classroom/ConnectionSettings.h"
#include "logic/classroom/Outbox.h"
#include "logic/classroom/PgSession.h"
#include "logic/classroom/Uploader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>

#include <algorithm>
#include <latch>
#include <thread>
#include <vector>

using namespace Classroom;

namespace {

// Only the main thread writes here: uploadAll prints the learners' problems after every upload
// thread has been joined.
QTextStream out(stdout);

// Reads KEY=VALUE lines from the file named by TESSEL_PG_ENV; an unset or unreadable file gives an
// empty hash, which main reports as "no server" because TESSEL_PG_SOCKET is then empty.
QHash<QString, QString> serverSettings() {
    QHash<QString, QString> values;
    QFile file(qEnvironmentVariable("TESSEL_PG_ENV"));
    if (!file.open(QIODevice::ReadOnly))
        return values;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Splits at the first '=', so "A=b=c" maps A to "b=c"; lines with no '=' or starting with
        // '=' are skipped, and a later duplicate key replaces the earlier one.
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return values;
}

// One round's totals: perLearner holds each learner's upload time in seconds by index, and
// failures counts learners that reported a problem.
struct Run {
    double wallSeconds = 0;
    std::vector<double> perLearner;
    int sent = 0;
    int failures = 0;
};

// Every learner uploads its outbox on a thread of its own, all released at
// once.
Run uploadAll(const std::vector<QString>& outboxes, const std::vector<QString>& services) {
    const size_t n = outboxes.size();
    Run run;
    run.perLearner.resize(n);
    std::vector<int> sent(n, 0);
    std::vector<QString> problems(n);
    // n threads plus the main thread: no upload starts until every thread exists and the main
    // thread arrives, so all learners are released together.
    std::latch ready(std::ptrdiff_t(n) + 1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < n; ++i)
        threads.emplace_back([&, i] {
            ready.arrive_and_wait();
            QElapsedTimer timer;
            timer.start();
            const UploadOutcome outcome = uploadPending(outboxes[i], serviceConninfo(services[i]));
            run.perLearner[i] = timer.nsecsElapsed() / 1e9;
            sent[i] = outcome.sent;
            // A learner whose upload ended with a problem or left rows waiting keeps its problem
            // text for printing after the join.
            if (outcome.problem || outcome.waiting)
                problems[i] = outcome.problem.fullText();
        });
    QElapsedTimer wall;
    // The wall clock starts at the release, so it includes scheduling the threads as well as the
    // uploads.
    ready.arrive_and_wait();
    wall.start();
    for (std::thread& t : threads)
        t.join();
    // From release to the last join: the slowest learner sets wallSeconds and so the rows/s figure
    // in report.
    run.wallSeconds = wall.nsecsElapsed() / 1e9;
    for (size_t i = 0; i < n; ++i) {
        run.sent += sent[i];
        if (!problems[i].isEmpty()) {
            ++run.failures;
            out << "learner " << i + 1 << ": " << problems[i] << Qt::endl;
        }
    }
    return run;
}

// Sorts a copy; the median is element size/2, the upper of the two middle values for an even count
// (index 20 of 40 learners).
void report(const char* title, const Run& run) {
    std::vector<double> t = run.perLearner;
    std::sort(t.begin(), t.end());
    out << title << ": " << run.sent << " rows sent in " << QString::number(run.wallSeconds, 'f', 2)
        << " s (" << QString::number(run.sent / run.wallSeconds, 'f', 0)
        << " rows/s); per learner min " << QString::number(t.front(), 'f', 2) << " s, median "
        << QString::number(t[t.size() / 2], 'f', 2) << " s, max "
        << QString::number(t.back(), 'f', 2) << " s; failed learners " << run.failures << Qt::endl;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Defaults are 40 learners of 1,000 rows; toInt gives 0 for text that is not a number.
    const int learners = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 40;
    const int perLearner = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000;
    const auto server = serverSettings();
    if (server.value(QStringLiteral("TESSEL_PG_SOCKET")).isEmpty()) {
        out << "no server: run bench/classroom_load.sh" << Qt::endl;
        return 2;
    }
    QTemporaryDir home;
    // libpq reads service definitions and passwords from these paths, so connecting by service
    // name in this process uses files kept in the temporary home.
    qputenv("PGSERVICEFILE", (home.path() + QStringLiteral("/pg_service.conf")).toUtf8());
    qputenv("PGPASSFILE", (home.path() + QStringLiteral("/pgpass")).toUtf8());

    // A class of `learners` on a fresh database, reached over loopback TCP
    // with TLS, as a lab machine would reach the server.
    const QString admin = QStringLiteral("host=%1 port=%2 user=%3 dbname=postgres")
                              .arg(server.value(QStringLiteral("TESSEL_PG_SOCKET")),
                                   server.value(QStringLiteral("TESSEL_PG_PORT")),
                                   server.value(QStringLiteral("TESSEL_PG_ADMIN")));
    Problem problem;
    const QString database = QStringLiteral("load_class");
    {
        auto s = PgSession::open(admin, &problem);
        if (!s || !s->exec(QStringLiteral("CREATE DATABASE load_class"), {}, &problem)) {
            out << problem.fullText() << Qt::endl;
            return 1;
        }
    }
    // The same connection string with only the database name swapped to the new class database.
    auto adminSession = PgSession::open(QString(admin).replace(QStringLiteral("dbname=postgres"),
                                                               QStringLiteral("dbname=load_class")),
                                        &problem);
    QStringList names;
    for (int i = 1; i <= learners; ++i)
        names << QStringLiteral("学生%1").arg(i);
    QElapsedTimer timer;
    timer.start();
    // If the admin session could not be opened, problem already holds why and is printed below.
    const auto cls =
        adminSession ? ClassroomSetup::run(*adminSession, names, &problem) : std::nullopt;
    if (!cls) {
        out << problem.fullText() << Qt::endl;
        return 1;
    }
    out << "set-up of " << learners
        << " learners: " << QString::number(timer.nsecsElapsed() / 1e9, 'f', 2) << " s" << Qt::endl;

    std::vector<QString> services, outboxes;
    timer.restart();
    for (int i = 0; i < learners; ++i) {
        const IssuedAccount& a = cls->learners[size_t(i)];
        // Each learner connects with its issued role and password over localhost TCP, with
        // verify-full checking the server against the CA file from the settings.
        ConnectionSettings s{QStringLiteral("localhost"),
                             server.value(QStringLiteral("TESSEL_PG_PORT")),
                             database,
                             a.role,
                             a.password,
                             QStringLiteral("verify-full"),
                             server.value(QStringLiteral("TESSEL_PG_CA"))};
        services.push_back(QStringLiteral("learner-%1").arg(i + 1));
        QString error;
        if (!writeService(services.back(), s, &error) || !writePassword(s, &error)) {
            out << error << Qt::endl;
            return 1;
        }
        // Every learner has its own outbox file in its own folder, l1 to lN.
        outboxes.push_back(home.path() + QStringLiteral("/l%1/outbox.db").arg(i + 1));
        auto outbox = Outbox::open(outboxes.back(), &error);
        std::vector<OutboxRow> rows;
        for (int r = 0; r < perLearner; ++r)
            rows.push_back({{},
                            r % 2 ? QStringLiteral("二字词组训练") : QStringLiteral("单字训练"),
                            QStringLiteral("2024/05/01  14:23:05"),
                            QStringLiteral("3.5"),
                            QStringLiteral("%1%").arg(60 + r % 40),
                            QString::number(20 + r % 30),
                            QString::number(15 + r % 30),
                            QDateTime::currentDateTimeUtc().addSecs(r - perLearner)});
        if (!outbox || !outbox->addAll(rows, &error)) {
            out << error << Qt::endl;
            return 1;
        }
    }
    out << "local outboxes (" << learners * perLearner
        << " rows): " << QString::number(timer.nsecsElapsed() / 1e9, 'f', 2) << " s" << Qt::endl;

    const Run first = uploadAll(outboxes, services);
    report("first upload", first);

    // Every answer lost: everything goes again.
    for (const QString& path : outboxes) {
        QString error;
        Outbox::open(path, &error)->markAllUnsent(&error);
    }
    const Run again = uploadAll(outboxes, services);
    report("everything again", again);

    QSqlQuery q;
    // Total rows, distinct result ids, the number of learners with rows, and the fewest and most
    // rows any learner has.
    if (!adminSession->exec(
            q,
            QStringLiteral("WITH per AS (SELECT learner, count(*) AS n FROM "
                           "tessel_classroom.results GROUP BY learner) "
                           "SELECT (SELECT count(*) FROM tessel_classroom.results), "
                           "(SELECT count(DISTINCT result_id) FROM tessel_classroom.results), "
                           "count(*), min(n), max(n) FROM per"),
            {}, &problem) ||
        !q.next()) {
        out << problem.fullText() << Qt::endl;
        return 1;
    }
    const int rows = q.value(0).toInt(), distinct = q.value(1).toInt();
    out << "on the server: " << rows << " rows, " << distinct << " distinct ids, "
        << q.value(2).toInt() << " learners, " << q.value(3).toInt() << ".." << q.value(4).toInt()
        << " rows each" << Qt::endl;
    // Success needs exactly learners × perLearner rows (40,000 by default) after both rounds, so
    // the repeat added none, every id distinct, and no learner failing in either round.
    const bool ok = rows == learners * perLearner && distinct == rows && first.failures == 0 &&
                    again.failures == 0;
    out << (ok ? "OK: every result arrived exactly once" : "FAILED") << Qt::endl;
    return ok ? 0 : 1;
}

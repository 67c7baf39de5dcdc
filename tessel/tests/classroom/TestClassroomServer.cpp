// The class server for real: set-up, joining, upload, the rights the server
// enforces, TLS and the teacher's report, against the private PostgreSQL
// server of the test run.
#include "tests/classroom/PgTestServer.h"

#include "logic/classroom/ClassReport.h"
#include "logic/classroom/ClassroomCommand.h"
#include "logic/classroom/ClassroomSetup.h"
#include "logic/classroom/Outbox.h"
#include "logic/classroom/Uploader.h"

#include <QRegularExpression>
#include <QSqlRecord>

using namespace Classroom;

// Qt Test fixture that runs the classroom code against a real PostgreSQL server. initTestCase
// finds the server once. init gives each test its own home folder, a new database and an admin
// session, so no test sees another's learners, results or stored accounts. Each private slot is
// one test. A slot whose name ends in _data feeds the rows of the slot of the same name.
class TestClassroomServer : public QObject {
    Q_OBJECT

private:
    // Empty only when the environment names no usable server. initTestCase then fails, and Qt Test
    // skips every later test, so the tests dereference it without checking.
    std::optional<PgTestServer> m_server;
    // A fresh home for each test. Outbox files and the data folder given to the status command
    // live under its path. It is reset in cleanup.
    std::unique_ptr<TestHome> m_home;
    // Name of the database created for the current test. Each test starts with no classroom
    // schema, so makeClass always builds the class from nothing.
    QString m_db;
    // Session with the server's admin account on m_db. Set-up runs through it, and tests read
    // results through it. It is dropped before the server is paused, because that connection
    // cannot outlive a paused server, and it is opened again afterwards.
    std::unique_ptr<PgSession> m_admin;

    // The same data folder is passed to the status command, so status reads the outbox this path
    // names.
    QString outboxPath() const { return m_home->path() + QStringLiteral("/data/outbox.db"); }

    // Runs the set-up on the admin session. On failure it logs the problem text and returns an
    // empty optional, so the caller's QVERIFY fails with the reason already in the log. Calling it
    // again on the same database re-runs set-up on the existing class, as
    // forgedRowsOfAnEarlierVersionLeaveTheTable does.
    std::optional<SetupOutcome> makeClass(const QStringList& names) {
        Problem problem;
        auto outcome = ClassroomSetup::run(*m_admin, names, &problem);
        if (!outcome)
            qWarning() << problem.fullText();
        return outcome;
    }

    // The account stored under its own service name, as join would.
    QString joined(const QString& service, const IssuedAccount& account) {
        // accountOn builds the settings for this server and database, and joinAs stores them under
        // `service`. The result is that service's conninfo, or an empty string if joining failed.
        // Some callers ignore the result because they only need the stored service, for example
        // the teacher's one used later by the report command.
        return joinAs(service, accountOn(*m_server, m_db, account)) ? serviceConninfo(service)
                                                                    : QString();
    }

    // First column of the first row of `sql`, read as admin. Used for counts and aggregated
    // strings that the tests compare in one step.
    QVariant adminValue(const QString& sql) { return firstValue(*m_admin, sql); }

    // Builds one result row with an empty id, which Outbox::add fills in. The start minute is 59
    // minus minutesAgo: minutesAgo 10 gives "14:49:05". The typing speed is validity plus 4:
    // validity 36 gives "40". The stored time is that many minutes before now. Tests use
    // minutesAgo from 0 to 30, so the minute always has two digits.
    static OutboxRow result(const QString& exercise, int validity, int minutesAgo = 0) {
        return OutboxRow{
            {},
            exercise,
            QStringLiteral("2024/05/01  14:%1:05").arg(59 - minutesAgo, 2, 10, QLatin1Char('0')),
            QStringLiteral("3.5"),
            QStringLiteral("90%"),
            QString::number(validity + 4),
            QString::number(validity),
            QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo)};
    }

    // Adds rows to the outbox at `path`; their ids.
    static QStringList store(const QString& path, std::vector<OutboxRow> rows) {
        // Opens the outbox once for all rows. If opening fails, every row logs the error and
        // contributes an empty id.
        QString error;
        auto outbox = Outbox::open(path, &error);
        QStringList ids;
        // The row is taken by reference so the id that add assigns can be read back. The returned
        // ids therefore line up with `rows`: ids[5] belongs to rows[5].
        for (OutboxRow& row : rows) {
            if (!outbox || !outbox->add(row, &error))
                qWarning() << error;
            ids << row.id;
        }
        return ids;
    }

    // Runs one command line with `input` as its standard input and its output and errors written
    // into the given strings. The exit status is 0 on success; a failed join returns 1.
    static int run(const QStringList& args, const QString& input, QString* out, QString* err) {
        QString inText = input;
        QTextStream in(&inText), o(out), e(err);
        const int status = runCommand(args, in, o, e);
        // The streams buffer their text, so without these flushes `out` and `err` could still be
        // empty when the caller reads them. Tests clear `out` before reusing it for another
        // command.
        o.flush();
        e.flush();
        return status;
    }

private Q_SLOTS:
    // Runs once before all tests. The reason from fromEnvironment becomes the failure message, so
    // a missing server is reported instead of crashing later dereferences.
    void initTestCase() {
        QString why;
        m_server = PgTestServer::fromEnvironment(&why);
        QVERIFY2(m_server, qPrintable(why));
    }

    // Runs before each test. The database must exist before the admin session opens, because
    // adminConninfo names it.
    void init() {
        m_home = std::make_unique<TestHome>();
        const auto db = m_server->createDatabase();
        QVERIFY(db);
        m_db = *db;
        Problem problem;
        m_admin = PgSession::open(m_server->adminConninfo(m_db), &problem);
        QVERIFY2(m_admin, qPrintable(problem.fullText()));
    }

    // Runs after each test. The admin session goes first, so no connection outlives the test that
    // opened it.
    void cleanup() {
        m_admin.reset();
        m_home.reset();
    }

    // The teacher's set-up from a class list, through the command, then a
    // learner joining with a printed code; names with quotes and Chinese
    // characters come through unchanged.
    void setupFromClassList() {
        // A Chinese file name checks that the class-list path is not mangled.
        const QString list = m_home->path() + QStringLiteral("/名单.csv");
        {
            QFile f(list);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A header row, then three names. The third is a quoted CSV field with a doubled
            // quote, which must read back as one quote inside the name.
            f.write("姓名,学号\n张三,1\nO'Brien,2\n\"李\"\"四\",3\n");
        }
        QString out, err;
        // The setup command with the admin conninfo and the class list. It prints the one-time
        // learner codes and the teacher's code.
        QCOMPARE(run({QStringLiteral("setup"), QStringLiteral("--server"),
                      m_server->adminConninfo(m_db), QStringLiteral("--class-list"), list},
                     {}, &out, &err),
                 0);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(out.contains(QStringLiteral("本次新建 3 个学生账号。")));
        QVERIFY(out.contains(QStringLiteral("只显示这一次")));
        QStringList names, codes;
        QString teacherCode;
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() == 3) {
                names << fields[0];
                codes << fields[2];
            } else if (line.startsWith(QStringLiteral("postgresql://"))) {
                teacherCode = line;
            }
        }
        QCOMPARE(names, (QStringList{QStringLiteral("张三"), QStringLiteral("O'Brien"),
                                     QStringLiteral("李\"四")}));
        QVERIFY(!teacherCode.isEmpty());
        // Display names come back in class-list order and byte for byte, apostrophe and quote
        // included.
        QCOMPARE(adminValue(QStringLiteral("SELECT string_agg(display_name, '|' ORDER BY list_no) "
                                           "FROM tessel_classroom.learners")),
                 QVariant(QStringLiteral("张三|O'Brien|李\"四")));
        // Each of the three learners has a login role on the server, and none of them is a
        // superuser.
        QCOMPARE(adminValue(QStringLiteral("SELECT count(*) FROM pg_roles r JOIN "
                                           "tessel_classroom.learners l ON r.rolname = l.role_name "
                                           "WHERE r.rolcanlogin AND NOT r.rolsuper")),
                 QVariant(3));

        // The learner with the quote joins and is who the server thinks.
        out.clear();
        // join reads the code from standard input. codes[1] is the second name, O'Brien, so the
        // account must end in _s002.
        QCOMPARE(run({QStringLiteral("join")}, codes[1] + QLatin1Char('\n'), &out, &err), 0);
        QVERIFY2(out.contains(
                     QRegularExpression(QStringLiteral("已连上班级服务器，账号 tc_\\w+_s002。"))),
                 qPrintable(out + err));
        // The mask 0x0077 covers the group and other read, write and execute bits of
        // QFile::Permissions. Zero means only the owner can read the stored password.
        QCOMPARE(QFile::permissions(passFilePath()) & 0x0077, 0);
        QFile service(serviceFilePath());
        QVERIFY(service.open(QIODevice::ReadOnly));
        // The password is kept only in the pass file, so the service file must not contain it.
        const QString password = parseJoinCode(codes[1], nullptr)->password;
        QVERIFY(!service.readAll().contains(password.toUtf8()));

        // Set-up again with one more name: only that one is new, the teacher
        // keeps the password handed out before.
        {
            QFile f(list);
            QVERIFY(f.open(QIODevice::Append));
            // Appends a fourth name, so the second set-up has exactly one new learner.
            f.write("王五,4\n");
        }
        out.clear();
        QCOMPARE(run({QStringLiteral("setup"), QStringLiteral("--server"),
                      m_server->adminConninfo(m_db), QStringLiteral("--class-list"), list},
                     {}, &out, &err),
                 0);
        // The message lists the count of new accounts and the names already in the class, in list
        // order.
        QVERIFY(out.contains(QStringLiteral(
            "本次新建 1 个学生账号；已在班级里、未改动的名字：张三、O'Brien、李\"四。")));
        // Only the new learner gets a code line: the name, a tab, then an account starting with
        // tc_.
        QVERIFY(out.contains(QStringLiteral("王五\ttc_")));
        // No teacher line is printed this time, so the teacher's earlier password stays the one in
        // use.
        QVERIFY(!out.contains(QStringLiteral("老师（账号")));
    }

    // A stored result arrives once; sending it again (an answer lost after
    // the server committed) adds nothing.
    void resultArrivesOnce() {
        const auto cls = makeClass({QStringLiteral("张三")});
        QVERIFY(cls);
        joined(learnerService(), cls->learners[0]);
        // One result with validity 36, so its typing speed is "40".
        const QStringList ids = store(outboxPath(), {result(QStringLiteral("二字词组训练"), 36)});

        // waiting 0 means the outbox has nothing left unsent after this call.
        UploadOutcome outcome = uploadPending(outboxPath(), serviceConninfo(learnerService()));
        QVERIFY2(!outcome.problem, qPrintable(outcome.problem.fullText()));
        QCOMPARE(outcome.sent, 1);
        QCOMPARE(outcome.waiting, 0);
        QSqlQuery q;
        // The row is looked up by the id the outbox gave it. The server stores the learner's own
        // role as `learner`, although the row carried no learner.
        QVERIFY(m_admin->exec(q,
                              QStringLiteral("SELECT learner, frm_name, start_time, user_time, "
                                             "correctness, type_speed, validity, correctness_pct, "
                                             "validity_cpm FROM tessel_classroom.results "
                                             "WHERE result_id = CAST(? AS uuid)"),
                              {ids[0]}, nullptr));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), cls->learners[0].role);
        QCOMPARE(q.value(1).toString(), QStringLiteral("二字词组训练"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("2024/05/01  14:59:05"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("3.5"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("90%"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("40"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("36"));
        // correctness_pct and validity_cpm are numbers the server derives from the text fields:
        // "90%" becomes 90, and "36" becomes 36.
        QCOMPARE(q.value(7).toInt(), 90);
        QCOMPARE(q.value(8).toInt(), 36);
        // Releases the query before the next uploads and admin reads.
        q = QSqlQuery();

        // The row is already marked sent, so a second upload has nothing to send.
        QCOMPARE(uploadPending(outboxPath(), serviceConninfo(learnerService())).sent, 0);
        QString error;
        // Marking all rows unsent acts like an answer lost after the server committed. The row is
        // sent again and counted as sent, but the server table still holds one row, because the
        // server matches it by result_id.
        QVERIFY(Outbox::open(outboxPath(), &error)->markAllUnsent(&error));
        outcome = uploadPending(outboxPath(), serviceConninfo(learnerService()));
        QVERIFY2(!outcome.problem, qPrintable(outcome.problem.fullText()));
        QCOMPARE(outcome.sent, 1);
        QCOMPARE(adminValue(QStringLiteral("SELECT count(*) FROM tessel_classroom.results")),
                 QVariant(1));
    }

    // Results stored while the server is down wait, and arrive once when it
    // is back.
    void serverStoppedThenStarted() {
        const auto cls = makeClass({QStringLiteral("张三")});
        QVERIFY(cls);
        const QString conninfo = joined(learnerService(), cls->learners[0]);
        // Validity 20, stored 3 minutes ago. The two rows added while the server is down are 2 and
        // 1 minutes ago, so stored_at orders them 20, 22, 24.
        store(outboxPath(), {result(QStringLiteral("单字训练"), 20, 3)});
        QCOMPARE(uploadPending(outboxPath(), conninfo).sent, 1);

        m_admin.reset();
        // The admin session was dropped just before this, because a paused server would break it.
        QVERIFY(m_server->pause());
        store(outboxPath(), {result(QStringLiteral("单字训练"), 22, 2),
                             result(QStringLiteral("单字训练"), 24, 1)});
        UploadOutcome outcome = uploadPending(outboxPath(), conninfo);
        // The server is resumed before any check. A failing QCOMPARE returns from the test at once
        // and would otherwise leave the server paused for the following tests.
        const bool resumed = m_server->resume();
        QVERIFY(resumed);
        QCOMPARE(outcome.problem.kind, Failure::Unreachable);
        QCOMPARE(outcome.problem.message,
                 QStringLiteral("连不上班级服务器：服务器可能没有开机，或者网络不通。"));
        QCOMPARE(outcome.sent, 0);
        // Both new rows stay in the outbox as waiting. Nothing reached the server.
        QCOMPARE(outcome.waiting, 2);

        outcome = uploadPending(outboxPath(), conninfo);
        QVERIFY2(!outcome.problem, qPrintable(outcome.problem.fullText()));
        QCOMPARE(outcome.sent, 2);
        QCOMPARE(outcome.waiting, 0);
        Problem problem;
        m_admin = PgSession::open(m_server->adminConninfo(m_db), &problem);
        QVERIFY(m_admin);
        // Three rows with three distinct ids prove that none was sent twice. Validities in stored
        // order prove that the earlier row was kept and both late rows arrived.
        QCOMPARE(adminValue(
                     QStringLiteral("SELECT count(*) || '/' || count(DISTINCT result_id) || '/' || "
                                    "string_agg(validity, ',' ORDER BY stored_at) "
                                    "FROM tessel_classroom.results")),
                 QVariant(QStringLiteral("3/3/20,22,24")));
    }

    // Everything a learner's role must not do, tried for real: the server
    // refuses each.
    void learnerIsRefused_data() {
        // Each row is one statement a learner's session must be refused. %OTHER% and %TEACHER% are
        // replaced by real role names in learnerIsRefused.
        QTest::addColumn<QString>("sql");
        // %1 inserts an extra column name and %2 its value, so a single template tries setting
        // either learner or received_at by hand.
        const QString insert = QStringLiteral(
            "INSERT INTO tessel_classroom.results (result_id, %1frm_name, start_time, user_time, "
            "correctness, type_speed, validity, stored_at) VALUES (gen_random_uuid(), %2'x', 'x', "
            "'1.0', '1%', '1', '1', now())");
        QTest::newRow("update own row")
            << QStringLiteral("UPDATE tessel_classroom.results SET validity = '999'");
        QTest::newRow("delete own row") << QStringLiteral("DELETE FROM tessel_classroom.results");
        QTest::newRow("truncate") << QStringLiteral("TRUNCATE tessel_classroom.results");
        QTest::newRow("insert as another learner")
            << insert.arg(QStringLiteral("learner, "), QStringLiteral("'%OTHER%', "));
        QTest::newRow("insert a receipt time") << insert.arg(
            QStringLiteral("received_at, "), QStringLiteral("now() - interval '1 day', "));
        // The upsert selects the learner's own rows back into the table and tries to change
        // validity through DO UPDATE. This checks that ON CONFLICT opens no route to an update.
        QTest::newRow("overwrite through ON CONFLICT") << QStringLiteral(
            "INSERT INTO tessel_classroom.results (result_id, frm_name, start_time, "
            "user_time, correctness, type_speed, validity, stored_at) "
            "SELECT result_id, 'x', 'x', '1', '1%', '1', '1', now() FROM "
            "tessel_classroom.results ON CONFLICT (result_id) DO UPDATE SET validity = '999'");
        QTest::newRow("read the class list")
            << QStringLiteral("SELECT * FROM tessel_classroom.learners");
        QTest::newRow("read the class tag")
            << QStringLiteral("SELECT * FROM tessel_classroom.class_info");
        QTest::newRow("switch row security off")
            << QStringLiteral("ALTER TABLE tessel_classroom.results DISABLE ROW LEVEL SECURITY");
        QTest::newRow("drop a policy")
            << QStringLiteral("DROP POLICY learners_read_own ON tessel_classroom.results");
        QTest::newRow("drop the table") << QStringLiteral("DROP TABLE tessel_classroom.results");
        QTest::newRow("create a table")
            << QStringLiteral("CREATE TABLE tessel_classroom.mine (x int)");
        QTest::newRow("create a temporary table")
            << QStringLiteral("CREATE TEMP TABLE mine (x int)");
        QTest::newRow("become the teacher") << QStringLiteral("SET ROLE \"%TEACHER%\"");
        QTest::newRow("become another learner") << QStringLiteral("SET ROLE \"%OTHER%\"");
        QTest::newRow("change another's password")
            << QStringLiteral("ALTER ROLE \"%OTHER%\" PASSWORD 'taken'");
        QTest::newRow("pass rights on")
            << QStringLiteral("GRANT SELECT ON tessel_classroom.learners TO \"%OTHER%\"");
    }

    // Two learners each upload one result first, so there are rows of one's own and of another
    // learner for the statement to touch.
    void learnerIsRefused() {
        QFETCH(QString, sql);
        const auto cls = makeClass({QStringLiteral("张三"), QStringLiteral("李四")});
        QVERIFY(cls);
        const QString mine = joined(QStringLiteral("learner-a"), cls->learners[0]);
        const QString other = joined(QStringLiteral("learner-b"), cls->learners[1]);
        const QString outboxA = m_home->path() + QStringLiteral("/a/outbox.db");
        const QString outboxB = m_home->path() + QStringLiteral("/b/outbox.db");
        store(outboxA, {result(QStringLiteral("单字训练"), 30)});
        store(outboxB, {result(QStringLiteral("单字训练"), 40)});
        QCOMPARE(uploadPending(outboxA, mine).sent, 1);
        QCOMPARE(uploadPending(outboxB, other).sent, 1);

        // Role names are only known after set-up, so placeholders are filled in here.
        sql.replace(QStringLiteral("%OTHER%"), cls->learners[1].role);
        sql.replace(QStringLiteral("%TEACHER%"), cls->teacherRole);
        Problem problem;
        auto learner = PgSession::open(mine, &problem);
        QVERIFY2(learner, qPrintable(problem.fullText()));
        // The session belongs to the first learner. Any success fails the test, and the refusal
        // must be classed as Denied, not as some other failure.
        QVERIFY2(!learner->exec(sql, {}, &problem), "the server allowed it");
        QCOMPARE(problem.kind, Failure::Denied);
        learner.reset();
        // Afterwards both rows are still there, unchanged, each under its owner: learner0=30 and
        // learner1=40.
        QCOMPARE(adminValue(QStringLiteral(
                     "SELECT string_agg(learner || '=' || validity, ',' ORDER BY validity) "
                     "FROM tessel_classroom.results")),
                 QVariant(cls->learners[0].role + QStringLiteral("=30,") + cls->learners[1].role +
                          QStringLiteral("=40")));
    }

    // A row the server refuses (a damaged or hand-edited outbox) is found in
    // its batch and set aside with its reason; every other row goes, now and
    // in later uploads; the teacher sees the refusal.
    void aRefusedRowIsSetAsideAndTheRestGo() {
        const auto cls = makeClass({QStringLiteral("张三")});
        QVERIFY(cls && cls->teacher);
        const QString conninfo = joined(learnerService(), cls->learners[0]);
        joined(teacherService(), *cls->teacher);
        std::vector<OutboxRow> rows;
        for (int i = 0; i < 10; ++i)
            rows.push_back(result(QStringLiteral("单字训练"), 20 + i, 10 - i));
        // 101 characters breaks the 100-character rule on exercise names, so only this row is
        // refused.
        rows[5].frmName = QString(101, QChar(u'练'));
        const QStringList ids = store(outboxPath(), rows);

        // Batches of four: the refused row is in the middle one.
        UploadOutcome outcome = uploadPending(outboxPath(), conninfo, nullptr, 4);
        QVERIFY2(!outcome.problem, qPrintable(outcome.problem.fullText()));
        QCOMPARE(outcome.sent, 9);
        QCOMPARE(outcome.waiting, 0);
        const QString reason = QStringLiteral("练习名称是空的，或者超过 100 个字");
        QCOMPARE(outcome.refused, QStringList{reason});
        QCOMPARE(adminValue(QStringLiteral("SELECT count(*) FROM tessel_classroom.results")),
                 QVariant(9));
        QString error;
        // The refused row stays in the outbox with the server's reason, under the id it was stored
        // with.
        const auto refused = Outbox::open(outboxPath(), &error)->refused(&error);
        QVERIFY(refused && refused->size() == 1);
        QCOMPARE(refused->at(0).row.id, ids[5]);
        QCOMPARE(refused->at(0).reason, reason);

        // Set aside for good: nothing is tried again, new rows go.
        store(outboxPath(), {result(QStringLiteral("单字训练"), 40)});
        // The set-aside row is not tried again. Only the new one is sent, and no refusal is
        // reported this time.
        outcome = uploadPending(outboxPath(), conninfo);
        QCOMPARE(outcome.sent, 1);
        QVERIFY(outcome.refused.isEmpty());
        QString out, err;
        // status reads the outbox from the data folder and reports the one refused result with its
        // reason.
        QCOMPARE(run({QStringLiteral("status"), QStringLiteral("--data-folder"),
                      m_home->path() + QStringLiteral("/data")},
                     {}, &out, &err),
                 0);
        QVERIFY2(out.contains(QStringLiteral("被班级服务器拒收、只留在本机的成绩：1 条\n")),
                 qPrintable(out));
        QVERIFY(out.contains(reason));

        // The teacher reads which result was refused and why.
        out.clear();
        // report uses the teacher account stored at the start of the test. The refused row is
        // listed under the learner's name, its exercise name appears as its first 100 characters,
        // and the reason follows.
        QCOMPARE(run({QStringLiteral("report")}, {}, &out, &err), 0);
        QVERIFY2(out.contains(QStringLiteral("被服务器拒收的成绩（1 条，不计入上表）：")),
                 qPrintable(out));
        QVERIFY(out.contains(QStringLiteral("张三  ") + QString(100, QChar(u'练')) +
                             QStringLiteral("：") + reason));
    }

    // Forged figures and times are refused by the server, whatever program
    // sends them; an honest row goes in, and the time it arrived is always
    // the server's.
    void forgedResultsAreRefused_data() {
        // values fills correctness, type_speed, validity, start_time and stored_at in that order.
        // An empty reason means the server must accept the row.
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("reason");
        // correctness, type_speed, validity, start_time, stored_at
        QTest::newRow("huge effective speed")
            << QStringLiteral("'90%', '40', '999999999', '2024/05/01  14:59:05', now()")
            << QStringLiteral(
                   "速度超出了打字能达到的范围（每分钟最多 1000 字，有效速度不超过打字速度）");
        // 41 is above the typing speed of 40, which the rule forbids, even though both are far
        // below 1000.
        QTest::newRow("effective above typing speed")
            << QStringLiteral("'90%', '40', '41', '2024/05/01  14:59:05', now()")
            << QStringLiteral(
                   "速度超出了打字能达到的范围（每分钟最多 1000 字，有效速度不超过打字速度）");
        QTest::newRow("negative speed")
            << QStringLiteral("'90%', '-5', '-5', '2024/05/01  14:59:05', now()")
            << QStringLiteral(
                   "速度超出了打字能达到的范围（每分钟最多 1000 字，有效速度不超过打字速度）");
        QTest::newRow("correctness above 100%")
            << QStringLiteral("'101%', '40', '36', '2024/05/01  14:59:05', now()")
            << QStringLiteral("正确率不在 0% 到 100% 之间");
        QTest::newRow("stored in 2030")
            << QStringLiteral("'90%', '40', '36', '2024/05/01  14:59:05', "
                              "CAST('2030-01-01' AS timestamptz)")
            << QStringLiteral("保存时间在将来（本机的时钟可能不对）");
        QTest::newRow("started in 2030")
            << QStringLiteral("'90%', '40', '36', '2030/05/01  14:59:05', now()")
            << QStringLiteral("开始时间的格式不对，或者在将来（本机的时钟可能不对）");
        QTest::newRow("a start time that is no time")
            << QStringLiteral("'90%', '40', '36', '=1+1', now()")
            << QStringLiteral("开始时间的格式不对，或者在将来（本机的时钟可能不对）");
        // A stored time two minutes after the server's now is still accepted, so a client clock a
        // little ahead does not lose results.
        QTest::newRow("honest, a clock two minutes ahead")
            << QStringLiteral("'100%', '40', '40', '2024/05/01  14:59:05', "
                              "now() + interval '2 minutes'")
            << QString();
    }

    void forgedResultsAreRefused() {
        QFETCH(QString, values);
        QFETCH(QString, reason);
        const auto cls = makeClass({QStringLiteral("张三")});
        QVERIFY(cls);
        Problem problem;
        // The learner inserts by hand, without the uploader, so the server's checks are the only
        // thing that stands between the row and the table. No learner or received_at column is
        // given.
        auto learner = PgSession::open(joined(learnerService(), cls->learners[0]), &problem);
        QVERIFY2(learner, qPrintable(problem.fullText()));
        const bool stored = learner->exec(
            QStringLiteral("INSERT INTO tessel_classroom.results (result_id, frm_name, user_time, "
                           "correctness, type_speed, validity, start_time, stored_at) VALUES "
                           "(gen_random_uuid(), '单字训练', '3.5', %1)")
                .arg(values),
            {}, &problem);
        learner.reset();
        // Stored exactly when no reason is expected. A refusal is classed as Rejected, and
        // refusalReason turns the server's detail into the expected text.
        QCOMPARE(stored, reason.isEmpty());
        if (!stored) {
            QCOMPARE(problem.kind, Failure::Rejected);
            QCOMPARE(ClassroomSetup::refusalReason(problem.detail), reason);
        }
        QCOMPARE(adminValue(QStringLiteral("SELECT count(*) FROM tessel_classroom.results")),
                 QVariant(stored ? 1 : 0));
        // Even the database's owner cannot backdate an arrival.
        QVERIFY(m_admin->exec(
            QStringLiteral("INSERT INTO tessel_classroom.results (result_id, learner, frm_name, "
                           "start_time, user_time, correctness, type_speed, validity, stored_at, "
                           "received_at) VALUES (gen_random_uuid(), 'x', 'y', "
                           "'2024/05/01  14:59:05', '1.0', '50%', '10', '5', now(), "
                           "CAST('2001-01-01' AS timestamptz))"),
            {}, &problem));
        // No row is older than an hour after that insert, so the server replaced the given
        // received_at with its own time.
        QCOMPARE(adminValue(QStringLiteral("SELECT count(*) FROM tessel_classroom.results WHERE "
                                           "received_at < now() - interval '1 hour'")),
                 QVariant(0));
    }

    // A class set up by an earlier version may hold forged rows already: a
    // new set-up moves them out with their reason, so that the class table's
    // latest and best come only from rows that pass.
    void forgedRowsOfAnEarlierVersionLeaveTheTable() {
        const auto cls = makeClass({QStringLiteral("张三")});
        QVERIFY(cls && cls->teacher);
        joined(teacherService(), *cls->teacher);
        const QString a = joined(QStringLiteral("learner-a"), cls->learners[0]);
        // A valid row with validity 30 is uploaded first. It is the one that must remain.
        store(outboxPath(), {result(QStringLiteral("单字训练"), 30, 5)});
        QCOMPARE(uploadPending(outboxPath(), a).sent, 1);
        // The earlier version had no checks: a forged row got in.
        Problem problem;
        // Dropping these two constraints makes the table accept the speeds and stored time that
        // the checks refuse.
        for (const char* check : {"results_speed_range", "results_stored_at_past"})
            QVERIFY(m_admin->exec(QStringLiteral("ALTER TABLE tessel_classroom.results DROP "
                                                 "CONSTRAINT %1")
                                      .arg(QLatin1String(check)),
                                  {}, &problem));
        // This row breaks both the speed rule and the stored-time rule. The reason shown to the
        // teacher below is the speed one.
        QVERIFY(m_admin->exec(
            QStringLiteral("INSERT INTO tessel_classroom.results (result_id, learner, frm_name, "
                           "start_time, user_time, correctness, type_speed, validity, stored_at) "
                           "VALUES (gen_random_uuid(), ?, '单字训练', '2024/05/01  14:59:05', "
                           "'3.5', '90%', '999999999', '999999999', "
                           "CAST('2030-01-01' AS timestamptz))"),
            {cls->learners[0].role}, &problem));
        // Running set-up again on the same database moves rows that fail the checks out of the
        // results table.
        QVERIFY(makeClass({QStringLiteral("张三")}));

        const auto rows = ClassReport::fetch(serviceConninfo(teacherService()), &problem);
        QVERIFY2(rows && rows->size() == 1, qPrintable(problem.fullText()));
        // Only the valid row counts, so attempts, latest and best all come from validity 30.
        QCOMPARE(rows->at(0).attempts, 1);
        QCOMPARE(rows->at(0).latestValidity, QStringLiteral("30"));
        QCOMPARE(rows->at(0).bestValidity, std::optional<int>(30));
        auto teacher = PgSession::open(serviceConninfo(teacherService()), &problem);
        QVERIFY(teacher);
        // The moved row is listed as refused, under the learner's display name rather than the
        // role.
        const auto refused = ClassReport::fetchRefused(*teacher, &problem);
        QVERIFY(refused && refused->size() == 1);
        QCOMPARE(refused->at(0).learner, QStringLiteral("张三"));
        QCOMPARE(refused->at(0).reason,
                 QStringLiteral(
                     "速度超出了打字能达到的范围（每分钟最多 1000 字，有效速度不超过打字速度）"));
    }

    // Names from the class list and texts a learner sent reach the teacher's
    // spreadsheet as text: nothing in them can start a formula.
    void theCsvRunsNoFormula() {
        // Both names start with characters that spreadsheets read as a formula.
        const auto cls = makeClass(
            {QStringLiteral("=HYPERLINK(\"http://evil/\",\"click\")"), QStringLiteral("+1")});
        QVERIFY(cls && cls->teacher);
        joined(teacherService(), *cls->teacher);
        // Only the second learner, "+1", uploads. The first has no results, so its line has no
        // exercise.
        const QString b = joined(QStringLiteral("learner-b"), cls->learners[1]);
        OutboxRow row = result(QStringLiteral("@cmd"), 30);
        // Exercise names that start with @ and -, the other two formula starters.
        store(outboxPath(), {row, result(QStringLiteral("-1"), 31)});
        QCOMPARE(uploadPending(outboxPath(), b).sent, 2);
        QString out, err;
        QCOMPARE(run({QStringLiteral("report"), QStringLiteral("--csv")}, {}, &out, &err), 0);
        // A cell that starts with = gets a leading apostrophe. The whole field is quoted because
        // it contains quotes and commas, and inner quotes are doubled. A learner without results
        // has an empty exercise, 0 attempts and six empty cells.
        QVERIFY2(out.contains(QStringLiteral(
                     "\r\n\"'=HYPERLINK(\"\"http://evil/\"\",\"\"click\"\")\",,0,,,,,,\r\n")),
                 qPrintable(out));
        // Both the name "+1" and the exercise names get the apostrophe. The lines end with CRLF.
        QVERIFY(out.contains(QStringLiteral("\r\n'+1,'-1,1,")));
        QVERIFY(out.contains(QStringLiteral("\r\n'+1,'@cmd,1,")));
    }

    // A learner's account has five connections; a sixth attempt is told the
    // server is busy, not that the password is wrong.
    void theConnectionLimitSaysBusy() {
        const auto cls = makeClass({QStringLiteral("张三")});
        QVERIFY(cls);
        const QString conninfo = joined(learnerService(), cls->learners[0]);
        // All five sessions stay open until the end of the test, so the limit is still reached at
        // the upload below.
        std::vector<std::unique_ptr<PgSession>> open;
        Problem problem;
        for (int i = 0; i < 5; ++i) {
            open.push_back(PgSession::open(conninfo, &problem));
            QVERIFY2(open.back(), qPrintable(problem.fullText()));
        }
        // The sixth connection is refused and classed as Busy, with a message about a full
        // connection limit rather than the password.
        QVERIFY(!PgSession::open(conninfo, &problem));
        QCOMPARE(problem.kind, Failure::Busy);
        QCOMPARE(problem.message,
                 QStringLiteral("班级服务器正忙：这个账号（或服务器）的连接数已满。请稍后再试。"));
        store(outboxPath(), {result(QStringLiteral("单字训练"), 30)});
        // The upload meets the same limit and leaves its row waiting.
        const UploadOutcome outcome = uploadPending(outboxPath(), conninfo);
        QCOMPARE(outcome.problem.kind, Failure::Busy);
        QCOMPARE(outcome.waiting, 1);
    }

    // Reading: each learner sees its own rows only, also after switching to
    // the learners' group role; the teacher sees all and changes nothing.
    void whoReadsWhat() {
        const auto cls = makeClass({QStringLiteral("张三"), QStringLiteral("李四")});
        QVERIFY(cls && cls->teacher);
        const QString a = joined(QStringLiteral("learner-a"), cls->learners[0]);
        const QString b = joined(QStringLiteral("learner-b"), cls->learners[1]);
        const QString teacher = joined(teacherService(), *cls->teacher);
        store(m_home->path() + QStringLiteral("/a/outbox.db"),
              {result(QStringLiteral("单字训练"), 30), result(QStringLiteral("二字词组训练"), 31)});
        store(m_home->path() + QStringLiteral("/b/outbox.db"),
              {result(QStringLiteral("单字训练"), 40)});
        QCOMPARE(uploadPending(m_home->path() + QStringLiteral("/a/outbox.db"), a).sent, 2);
        QCOMPARE(uploadPending(m_home->path() + QStringLiteral("/b/outbox.db"), b).sent, 1);

        auto count = [](PgSession& s, const QString& sql) {
            QSqlQuery q;
            Problem problem;
            const bool ok = s.exec(q, sql, {}, &problem) && q.next();
            return ok ? q.value(0).toString() : QStringLiteral("error: ") + problem.detail;
        };
        // The first count is the rows the session can see. The second is how many of those belong
        // to someone other than session_user. "2:0" means two rows, all the learner's own.
        const QString visible = QStringLiteral(
            "SELECT count(*) || ':' || count(*) FILTER (WHERE learner <> session_user) "
            "FROM tessel_classroom.results");
        Problem problem;
        auto learnerA = PgSession::open(a, &problem);
        QVERIFY(learnerA);
        QCOMPARE(count(*learnerA, visible), QStringLiteral("2:0"));
        // section(_, 0, 1) keeps the first two underscore-separated parts of the role name: a role
        // "tc_k_s001" gives "tc_k" plus "_learners". After SET ROLE, session_user is still the
        // login role, so the filter still compares against the learner.
        QVERIFY(learnerA->exec(QStringLiteral("SET ROLE \"") +
                                   cls->learners[0].role.section(QLatin1Char('_'), 0, 1) +
                                   QStringLiteral("_learners\""),
                               {}, &problem));
        QCOMPARE(count(*learnerA, visible), QStringLiteral("2:0"));
        learnerA.reset();

        auto teacherSession = PgSession::open(teacher, &problem);
        QVERIFY2(teacherSession, qPrintable(problem.fullText()));
        // The teacher sees all three rows of both learners.
        QCOMPARE(
            count(*teacherSession, QStringLiteral("SELECT count(*) FROM tessel_classroom.results")),
            QStringLiteral("3"));
        // Each change by the teacher, on results or on the class list, must be refused as Denied.
        for (const QString& change :
             {QStringLiteral("UPDATE tessel_classroom.results SET validity = '1'"),
              QStringLiteral("DELETE FROM tessel_classroom.results"),
              QStringLiteral(
                  "INSERT INTO tessel_classroom.results (result_id, frm_name, start_time, "
                  "user_time, "
                  "correctness, type_speed, validity, stored_at) VALUES (gen_random_uuid(), 'x', "
                  "'x', '1', '1%', '1', '1', now())"),
              QStringLiteral("UPDATE tessel_classroom.learners SET display_name = 'x'")}) {
            QVERIFY2(!teacherSession->exec(change, {}, &problem), qPrintable(change));
            QCOMPARE(problem.kind, Failure::Denied);
        }
    }

    // A wrong password: clear words, and the results keep waiting.
    void wrongPassword() {
        const auto cls = makeClass({QStringLiteral("张三")});
        QVERIFY(cls);
        ConnectionSettings s = accountOn(*m_server, m_db, cls->learners[0]);
        s.password = QStringLiteral("not-the-password");
        QString out, err;
        // join exits with 1 and says the login was refused, but the settings are saved, so uploads
        // can try again later.
        QCOMPARE(run({QStringLiteral("join")}, joinCode(s), &out, &err), 1);
        QVERIFY2(err.contains(
                     QStringLiteral("现在还连不上班级服务器：班级服务器拒绝登录：账号或密码不对。"
                                    "请找老师重新领取接入码。")),
                 qPrintable(err));
        QVERIFY(err.contains(QStringLiteral("设置已保存，服务器能用时成绩会自动送去。")));

        store(outboxPath(), {result(QStringLiteral("单字训练"), 30)});
        UploadOutcome outcome = uploadPending(outboxPath(), serviceConninfo(learnerService()));
        // The stored wrong password gives WrongPassword, and the row keeps waiting.
        QCOMPARE(outcome.problem.kind, Failure::WrongPassword);
        QCOMPARE(outcome.waiting, 1);

        // No stored password at all says so.
        QVERIFY(QFile::remove(passFilePath()));
        outcome = uploadPending(outboxPath(), serviceConninfo(learnerService()));
        QCOMPARE(outcome.problem.kind, Failure::NoPassword);
        QCOMPARE(outcome.waiting, 1);
        QCOMPARE(adminValue(QStringLiteral("SELECT count(*) FROM tessel_classroom.results")),
                 QVariant(0));
    }

    // Over the network: join with the teacher's CA certificate verifies the
    // server's certificate and the connection is encrypted; a wrong
    // certificate is refused.
    void tlsWithCaCertificate() {
        const auto cls = makeClass({QStringLiteral("张三")});
        QVERIFY(cls);
        ConnectionSettings s = accountOn(*m_server, m_db, cls->learners[0]);
        // localhost and require in the code; join with --ca turns require into verify-full,
        // checked below.
        s.host = QStringLiteral("localhost");
        s.sslmode = QStringLiteral("require");
        QString out, err;
        QCOMPARE(run({QStringLiteral("join"), QStringLiteral("--ca"), m_server->caCertificate()},
                     joinCode(s), &out, &err),
                 0);
        QCOMPARE(readService(learnerService())->sslmode, QStringLiteral("verify-full"));
        Problem problem;
        auto session = PgSession::open(serviceConninfo(learnerService()), &problem);
        QVERIFY2(session, qPrintable(problem.fullText()));
        QSqlQuery q;
        // pg_stat_ssl for this session's own backend shows whether the connection is encrypted.
        QVERIFY(session->exec(
            q, QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"), {},
            &problem));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toBool(), true);
        q = QSqlQuery();
        session.reset();

        // The server's own certificate is no CA: verification fails.
        const QString wrongCa =
            QFileInfo(m_server->caCertificate()).absolutePath() + QStringLiteral("/server.crt");
        // join still stores the settings with the wrong certificate, so the upload afterwards
        // fails with Tls and keeps its row waiting.
        QCOMPARE(
            run({QStringLiteral("join"), QStringLiteral("--ca"), wrongCa}, joinCode(s), &out, &err),
            1);
        store(outboxPath(), {result(QStringLiteral("单字训练"), 30)});
        const UploadOutcome outcome =
            uploadPending(outboxPath(), serviceConninfo(learnerService()));
        QCOMPARE(outcome.problem.kind, Failure::Tls);
        QCOMPARE(outcome.waiting, 1);
    }

    // The teacher's table: class-list order, latest, best and trend per
    // exercise, a line for a learner without results; the command prints it.
    void teachersReport() {
        const auto cls =
            makeClass({QStringLiteral("张三"), QStringLiteral("O'Brien"), QStringLiteral("王五")});
        QVERIFY(cls && cls->teacher);
        const QString a = joined(QStringLiteral("learner-a"), cls->learners[0]);
        const QString b = joined(QStringLiteral("learner-b"), cls->learners[1]);
        joined(teacherService(), *cls->teacher);
        const QString outboxA = m_home->path() + QStringLiteral("/a/outbox.db");
        const QString outboxB = m_home->path() + QStringLiteral("/b/outbox.db");
        // For 单字训练: validity 30, 36 and 33, from 30, 20 and 10 minutes ago. The latest is
        // therefore 33 at 14:49:05 with typing speed 37, and the best is 36. 二字词组训练 has one result
        // of 12 at 14:54:05.
        store(outboxA, {result(QStringLiteral("单字训练"), 30, 30),
                        result(QStringLiteral("单字训练"), 36, 20),
                        result(QStringLiteral("单字训练"), 33, 10),
                        result(QStringLiteral("二字词组训练"), 12, 5)});
        store(outboxB, {result(QStringLiteral("单字训练"), 50, 1)});
        QCOMPARE(uploadPending(outboxA, a).sent, 4);
        QCOMPARE(uploadPending(outboxB, b).sent, 1);

        Problem problem;
        const auto rows = ClassReport::fetch(serviceConninfo(teacherService()), &problem);
        QVERIFY2(rows, qPrintable(problem.fullText()));
        QStringList lines;
        for (const ReportRow& row : *rows)
            lines << ClassReport::cells(row).join(QLatin1Char('|'));
        // Cells are name, exercise, attempts, latest start, correctness, typing speed, latest
        // validity, best validity and trend. Trend is empty for a single attempt. A learner
        // without results gets one line with a placeholder exercise and attempts 0.
        QCOMPARE(lines,
                 (QStringList{
                     QStringLiteral("张三|二字词组训练|1|2024/05/01  14:54:05|90%|16|12|12|"),
                     QStringLiteral("张三|单字训练|3|2024/05/01  14:49:05|90%|37|33|36|↑ 1.5"),
                     QStringLiteral("O'Brien|单字训练|1|2024/05/01  14:58:05|90%|54|50|50|"),
                     QStringLiteral("王五|（还没有成绩）|0||||||"),
                 }));

        QString out, err;
        QCOMPARE(run({QStringLiteral("report")}, {}, &out, &err), 0);
        QVERIFY2(out.contains(QStringLiteral("O'Brien  单字训练")), qPrintable(out));
        out.clear();
        // The CSV starts with a byte order mark, ends lines with CRLF, and writes the trend
        // without its arrow.
        QCOMPARE(run({QStringLiteral("report"), QStringLiteral("--csv")}, {}, &out, &err), 0);
        QVERIFY(out.startsWith(QChar(QChar::ByteOrderMark)));
        QVERIFY(out.contains(
            QStringLiteral("\r\n张三,单字训练,3,2024/05/01  14:49:05,90%,37,33,36,1.5\r\n")));

        // A learner's account has no class list to read.
        QVERIFY(!ClassReport::fetch(a, &problem));
        QCOMPARE(problem.kind, Failure::Denied);
    }
};

// Runs the tests without a GUI application. The moc include is needed because Q_OBJECT is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestClassroomServer)
#include "TestClassroomServer.moc"

// tessel with a class server: the result window stores the row locally as
// always, and a copy reaches the server in the background, with a one-line
// hint; a wrong password or no server never costs the local result.
#include "PgTestServer.h"

#include "logic/classroom/ClassroomSync.h"
#include "logic/classroom/Outbox.h"
#include "logic/results/ResultStore.h"
#include "logic/results/Scores.h"
#include "platform/Recordset.h"
#include "windows/app/TesselContext.h"
#include "windows/classroom/ClassroomHook.h"
#include "windows/results/ResultWindows.h"

#include <QLabel>
#include <QSqlDatabase>

using namespace Classroom;

class TestClassroomInTessel : public QObject {
    Q_OBJECT

private:
    std::optional<PgTestServer> m_server;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TesselContext> m_context;
    QString m_db;
    std::optional<SetupOutcome> m_class;

    QVariant adminValue(const QString& sql) {
        Problem problem;
        auto admin = PgSession::open(m_server->adminConninfo(m_db), &problem);
        return admin ? firstValue(*admin, sql) : QVariant(problem.fullText());
    }

    // What every exercise does at the end: the run is stored, then the result
    // window shows it; `whileShown` runs while that window is open, so its
    // hint can be read.
    void finishExercise(int validity, const std::function<void(QDialog&)>& whileShown) {
        m_context->exerciseName = QStringLiteral("二字词组训练");
        Scores::ComputeScores(*m_context, validity * 2, validity * 2 + 2, 120);
        m_context->setModalRunner([&whileShown](QDialog& window) {
            window.show();
            whileShown(window);
            return 0;
        });
        ResultWindows results(*m_context);
        results.markStart();
        results.finish(nullptr, 2.0, validity * 2 + 2, validity * 2);
    }

    int localRows() {
        auto db = Database::open(ResultStore::fileName(m_context->appFolder));
        auto rs = db ? db->query(QStringLiteral("SELECT count(*) FROM resultTable")) : std::nullopt;
        if (!rs)
            return -1;
        rs->moveFirst();
        return rs->value(0).toInt();
    }

    QString hint(QWidget* window) {
        auto* label = window->findChild<QLabel*>(QStringLiteral("lblClassroom"));
        return label ? label->text() : QStringLiteral("(no hint)");
    }

private Q_SLOTS:
    void initTestCase() {
        QString why;
        m_server = PgTestServer::fromEnvironment(&why);
        QVERIFY2(m_server, qPrintable(why));
    }

    void init() {
        m_home = std::make_unique<TestHome>();
        m_context = std::make_unique<TesselContext>();
        m_context->appFolder = m_home->path() + QStringLiteral("/data/");
        QDir().mkpath(m_context->appFolder);
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(ResultStore::fileName(m_context->appFolder));
            QVERIFY(db.open());
            QSqlQuery(db).exec(QStringLiteral(
                "CREATE TABLE resultTable (id INTEGER PRIMARY KEY AUTOINCREMENT, frmName TEXT, "
                "startTime TEXT, userTime TEXT, correctness TEXT, typeSpeed TEXT, validity TEXT)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        auto dialogs = std::make_unique<DialogService>();
        dialogs->setScripted(true);
        m_context->setDialogs(std::move(dialogs));

        const auto db = m_server->createDatabase();
        QVERIFY(db);
        m_db = *db;
        Problem problem;
        auto admin = PgSession::open(m_server->adminConninfo(m_db), &problem);
        QVERIFY(admin);
        m_class = ClassroomSetup::run(*admin, {QStringLiteral("张三")}, &problem);
        QVERIFY2(m_class, qPrintable(problem.fullText()));
    }

    void cleanup() { m_context.reset(); }

    void resultReachesTheServer() {
        QVERIFY(joinAs(learnerService(), accountOn(*m_server, m_db, m_class->learners[0])));
        finishExercise(20, [this](QDialog& window) {
            QCOMPARE(localRows(), 1);
            QTRY_COMPARE_WITH_TIMEOUT(hint(&window), QStringLiteral("成绩已送到班级服务器。"),
                                      20000);
            if (const QString dir = qEnvironmentVariable("CLASSROOM_SCREENSHOTS"); !dir.isEmpty())
                window.grab().save(dir + QStringLiteral("/FrmResult-classroom.png"));
        });
        QCOMPARE(adminValue(QStringLiteral(
                     "SELECT learner || ' ' || frm_name || ' ' || correctness || ' ' || "
                     "validity FROM tessel_classroom.results")),
                 QVariant(m_class->learners[0].role + QStringLiteral(" 二字词组训练 95% 20")));
        QVERIFY(m_context->dialogs().messages().empty());
    }

    void wrongPasswordKeepsTheLocalResult() {
        ConnectionSettings s = accountOn(*m_server, m_db, m_class->learners[0]);
        s.password = QStringLiteral("wrong");
        QVERIFY(joinAs(learnerService(), s));
        finishExercise(20, [this](QDialog& window) {
            QCOMPARE(localRows(), 1);
            QTRY_COMPARE_WITH_TIMEOUT(
                hint(&window),
                QStringLiteral("班级服务器拒绝登录：账号或密码不对。请找老师重新领取接入码。"
                               "成绩已保存在本机，以后会自动补送。"),
                20000);
            if (const QString dir = qEnvironmentVariable("CLASSROOM_SCREENSHOTS"); !dir.isEmpty())
                window.grab().save(dir + QStringLiteral("/FrmResult-classroom-waiting.png"));
        });
        QVERIFY(m_context->dialogs().messages().empty()); // nothing interrupts the learner
        QString error;
        QCOMPARE(Outbox::open(Outbox::fileName(m_context->appFolder), &error)->pendingCount(), 1);

        // With the right password the next start sends what waited.
        QVERIFY(joinAs(learnerService(), accountOn(*m_server, m_db, m_class->learners[0])));
        ClassroomHook::uploadWaiting(m_context->appFolder);
        QTRY_COMPARE_WITH_TIMEOUT(
            adminValue(QStringLiteral("SELECT count(*) FROM tessel_classroom.results")).toInt(), 1,
            20000);
        QTRY_COMPARE_WITH_TIMEOUT(
            Outbox::open(Outbox::fileName(m_context->appFolder), &error)->pendingCount(), 0, 20000);
    }

    void withoutAClassNothingChanges() {
        finishExercise(20, [](QDialog& window) {
            QVERIFY(!window.findChild<QLabel*>(QStringLiteral("lblClassroom")));
        });
        QCOMPARE(localRows(), 1);
        QVERIFY(!QFile::exists(Outbox::fileName(m_context->appFolder)));
    }
};

QTEST_MAIN(TestClassroomInTessel)
#include "TestClassroomInTessel.moc"

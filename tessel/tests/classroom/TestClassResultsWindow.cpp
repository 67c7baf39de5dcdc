// The teacher's window "班级成绩" over the private test server.
#include "PgTestServer.h"

#include "logic/classroom/Outbox.h"
#include "logic/classroom/Uploader.h"
#include "windows/classroom/ClassResultsWindow.h"
#include "windows/classroom/ClassResultsWindowNames.h"

#include "platform/DialogService.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

using namespace Classroom;

class TestClassResultsWindow : public QObject {
    Q_OBJECT

private:
    std::optional<PgTestServer> m_server;
    std::unique_ptr<TestHome> m_home;
    DialogService m_dialogs;

    template <typename T>
    T* child(QWidget* parent, const QString& name) {
        T* found = parent->findChild<T*>(name);
        [&] { QVERIFY2(found, qPrintable(QStringLiteral("no control ") + name)); }();
        return found;
    }

    static QStringList shownRows(QTableView* table) {
        QStringList rows;
        const QAbstractItemModel* m = table->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 3; ++c)
                cells << m->index(r, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

private Q_SLOTS:
    void initTestCase() {
        QString why;
        m_server = PgTestServer::fromEnvironment(&why);
        QVERIFY2(m_server, qPrintable(why));
        m_dialogs.setScripted(true);
    }

    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void showsTheClassFiltersAndExports() {
        const auto db = m_server->createDatabase();
        QVERIFY(db);
        Problem problem;
        std::optional<SetupOutcome> cls;
        {
            auto admin = PgSession::open(m_server->adminConninfo(*db), &problem);
            QVERIFY(admin);
            cls = ClassroomSetup::run(*admin, {QStringLiteral("张三"), QStringLiteral("李\"四")},
                                      &problem);
        }
        QVERIFY2(cls && cls->teacher, qPrintable(problem.fullText()));
        QVERIFY(joinAs(teacherService(), accountOn(*m_server, *db, *cls->teacher)));
        QVERIFY(joinAs(learnerService(), accountOn(*m_server, *db, cls->learners[0])));
        const QString outbox = m_home->path() + QStringLiteral("/outbox.db");
        {
            QString error;
            auto box = Outbox::open(outbox, &error);
            for (const char* exercise : {"单字训练", "二字词组训练"}) {
                OutboxRow row{{},
                              QString::fromUtf8(exercise),
                              QStringLiteral("2024/05/01  14:23:05"),
                              QStringLiteral("3.5"),
                              QStringLiteral("90%"),
                              QStringLiteral("40"),
                              QStringLiteral("36"),
                              {}};
                QVERIFY(box->add(row, &error));
            }
        }
        QCOMPARE(uploadPending(outbox, serviceConninfo(learnerService())).sent, 2);

        ClassResultsWindow window(m_dialogs, serviceConninfo(teacherService()));
        QSignalSpy loaded(&window, &ClassResultsWindow::loaded);
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 20000);
        QCOMPARE(loaded.at(0).at(0).toBool(), true);
        QCOMPARE(window.windowTitle(), QStringLiteral("班级成绩"));
        auto* table = child<QTableView>(&window, ClassResultsWindowNames::grdResults);
        QCOMPARE(shownRows(table), (QStringList{QStringLiteral("张三|二字词组训练|1"),
                                                QStringLiteral("张三|单字训练|1"),
                                                QStringLiteral("李\"四|（还没有成绩）|0")}));
        QVERIFY(child<QLabel>(&window, ClassResultsWindowNames::lblStatus)
                    ->text()
                    .startsWith(QStringLiteral("共 2 名学生")));
        if (const QString dir = qEnvironmentVariable("CLASSROOM_SCREENSHOTS"); !dir.isEmpty())
            window.grab().save(dir + QStringLiteral("/frmClassResults.png"));

        auto* exercises = child<QComboBox>(&window, ClassResultsWindowNames::cboExercise);
        QCOMPARE(exercises->count(), 3);
        exercises->setCurrentIndex(exercises->findText(QStringLiteral("单字训练")));
        QCOMPARE(shownRows(table), QStringList{QStringLiteral("张三|单字训练|1")});

        // Export saves what is shown.
        const QString csvPath = m_home->path() + QStringLiteral("/班级成绩.csv");
        m_dialogs.setNextAnswer(csvPath);
        QTest::mouseClick(child<QPushButton>(&window, ClassResultsWindowNames::cmdExport),
                          Qt::LeftButton);
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF学生,练习,"));
        QVERIFY(bytes.contains("\r\n张三,单字训练,1,2024/05/01  14:23:05,90%,40,36,36,\r\n"));
        QCOMPARE(bytes.count("\r\n"), 2);

        // Refresh reads again and keeps the chosen exercise.
        QTest::mouseClick(child<QPushButton>(&window, ClassResultsWindowNames::cmdRefresh),
                          Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 20000);
        QCOMPARE(exercises->currentText(), QStringLiteral("单字训练"));
        QCOMPARE(shownRows(table).size(), 1);
    }

    void saysWhyItCannotRead() {
        const auto db = m_server->createDatabase();
        QVERIFY(db);
        ConnectionSettings s;
        s.host = m_server->socket();
        s.port = m_server->port();
        s.dbname = *db;
        s.user = QStringLiteral("nobody_here");
        s.password = QStringLiteral("x");
        QVERIFY(joinAs(teacherService(), s));
        ClassResultsWindow window(m_dialogs, serviceConninfo(teacherService()));
        QSignalSpy loaded(&window, &ClassResultsWindow::loaded);
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 20000);
        QCOMPARE(loaded.at(0).at(0).toBool(), false);
        QCOMPARE(child<QLabel>(&window, ClassResultsWindowNames::lblStatus)->text(),
                 failureMessage(Failure::WrongPassword));
        QCOMPARE(
            child<QTableView>(&window, ClassResultsWindowNames::grdResults)->model()->rowCount(),
            0);
    }
};

QTEST_MAIN(TestClassResultsWindow)
#include "TestClassResultsWindow.moc"

#include "FrmResult.h"
#include "ResultReporter.h"
#include "ResultStore.h"
#include "ResultWindows.h"
#include "Scores.h"
#include "TesselContext.h"
#include "TestSupport.h"
#include "frmHistory.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#ifndef RESULT_CHILD_PATH
#error "RESULT_CHILD_PATH must name the helper program"
#endif

using namespace TesselTest;

class TestResults : public QObject {
    Q_OBJECT

private:
    ContextEnvironment m_env;
    TesselContext* m_context = nullptr;

private Q_SLOTS:
    void init() {
        m_env.setUp();
        m_context = m_env.context.get();
        makeResultDb(ResultStore::fileName(m_context->appFolder));
    }
    void cleanup() { m_env.tearDown(); }

    void scores_data() {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("total");
        QTest::addColumn<double>("minutes");
        QTest::addColumn<QString>("correctness");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("effective");
        QTest::newRow("18/20 in 3.5") << 18 << 20 << 3.5 << QStringLiteral("90%")
                                      << QStringLiteral("5") << QStringLiteral("5");
        QTest::newRow("2/3 truncates")
            << 2 << 3 << 1.0 << QStringLiteral("66%") << QStringLiteral("3") << QStringLiteral("2");
        QTest::newRow("400/400") << 400 << 400 << 2.0 << QStringLiteral("100%")
                                 << QStringLiteral("200") << QStringLiteral("200");
        QTest::newRow("none right")
            << 0 << 7 << 0.5 << QStringLiteral("0%") << QStringLiteral("14") << QStringLiteral("0");
    }

    void scores() {
        QFETCH(int, correct);
        QFETCH(int, total);
        QFETCH(double, minutes);
        Scores::ComputeScores(*m_context, correct, total, minutes);
        QTEST(Scores::formatPercent(m_context->correctness), "correctness");
        QTEST(Scores::formatWhole(m_context->typingSpeed), "speed");
        QTEST(Scores::formatWhole(m_context->effectiveSpeed), "effective");
    }

    void textsOfTheResultContract() {
        QCOMPARE(Scores::summaryLine(3.5, 20, 18, true),
                 QStringLiteral("用时3.5分 打字 20个 其中正确 18个"));
        QCOMPARE(Scores::summaryLine(12, 480, 470, false),
                 QStringLiteral("用时12.0分 打字480个 其中正确470个"));
        QCOMPARE(Scores::startTimeText(QDateTime(QDate(2006, 5, 1), QTime(14, 23, 5))),
                 QStringLiteral("2006/05/01  14:23:05"));
        const ResultRow row{QStringLiteral("x"),   QStringLiteral("2006/05/01  14:23:05"),
                            QStringLiteral("3.5"), QStringLiteral("90%"),
                            QStringLiteral("5"),   QStringLiteral("5")};
        QCOMPARE(ResultStore::historyLine(row),
                 QStringLiteral(
                     "2006/05/01  14:23:05       3.5分       90%       5个/分          5个/分  "));
    }

    void resultWindowShowsAndStoresOneRow() {
        m_context->exerciseName = QStringLiteral("二字词组训练");
        Scores::ComputeScores(*m_context, 18, 20, 3.5);
        ResultReporter reporter(*m_context);
        reporter.markStart(QDateTime(QDate(2026, 12, 12), QTime(9, 5, 0)));
        // Stored first, then shown.
        const ResultReporter::Finished run = reporter.finish(3.5, 20, 18);
        QVERIFY(run.stored);
        QCOMPARE(ResultStore::history(m_context->appFolder, m_context->exerciseName)->size(),
                 size_t(1));
        FrmResult result;
        result.showResult(run.row, run.summary);
        result.show();
        QCOMPARE(result.windowTitle(), QStringLiteral("二字词组训练成绩"));
        QCOMPARE(child<QLabel>(&result, QStringLiteral("Label1"))->text(),
                 QStringLiteral("正 确 率：90%"));
        QCOMPARE(child<QLabel>(&result, QStringLiteral("Label2"))->text(),
                 QStringLiteral("打字速度：5字/分"));
        QCOMPARE(child<QLabel>(&result, QStringLiteral("Label3"))->text(),
                 QStringLiteral("有效速度：5字/分"));
        QCOMPARE(child<QLabel>(&result, QStringLiteral("Label4"))->text(),
                 QStringLiteral("用时3.5分 打字 20个 其中正确 18个"));
        result.hide();
        result.show(); // shown again: still one row
        const auto rows = ResultStore::history(m_context->appFolder, m_context->exerciseName);
        QCOMPARE(rows->size(), size_t(1));
        QCOMPARE(rows->front().startTime, QStringLiteral("2026/12/12  09:05:00"));
        QCOMPARE(rows->front().userTime, QStringLiteral("3.5"));
        QCOMPARE(rows->front().correctness, QStringLiteral("90%"));
        QCOMPARE(rows->front().typeSpeed, QStringLiteral("5"));
        QCOMPARE(rows->front().validity, QStringLiteral("5"));
    }

    void historyListsNewestFirstAndSurvivesApostrophes() {
        m_context->exerciseName = QStringLiteral("O'Neil's 练习");
        ResultWindows windows(*m_context);
        for (int minute : {1, 2}) {
            windows.reporter().markStart(QDateTime(QDate(2026, 1, 1), QTime(8, minute, 0)));
            Scores::ComputeScores(*m_context, 9, 10, 1.0);
            windows.finish(nullptr, 1.0, 10, 9);
        }
        ResultStore::append(m_context->appFolder, {QStringLiteral("其他练习"), {}, {}, {}, {}, {}});
        QCOMPARE(m_env.shownNames(),
                 (QStringList{QStringLiteral("FrmResult"), QStringLiteral("FrmResult")}));

        frmHistory history(*m_context);
        history.setFrmName(m_context->exerciseName);
        history.show();
        QCOMPARE(history.windowTitle(), m_context->exerciseName);
        QCOMPARE(child<QLabel>(&history, QStringLiteral("Label1"))->text(),
                 m_context->exerciseName + QStringLiteral("的历史成绩"));
        auto* list = child<QListWidget>(&history, QStringLiteral("List1"));
        QCOMPARE(list->count(), 2);
        QVERIFY(list->item(0)->text().startsWith(QStringLiteral("2026/01/01  08:02:00")));
        QVERIFY(list->item(1)->text().startsWith(QStringLiteral("2026/01/01  08:01:00")));
    }

    void historyOfAnExerciseWithoutResultsIsEmpty() {
        m_context->exerciseName = QStringLiteral("四字词组训练");
        ResultWindows(*m_context).showHistory(nullptr);
        QCOMPARE(m_env.shownNames(), QStringList{QStringLiteral("frmHistory")});
        frmHistory history(*m_context);
        history.setFrmName(m_context->exerciseName);
        history.show();
        QCOMPARE(child<QListWidget>(&history, QStringLiteral("List1"))->count(), 0);
        QCOMPARE(child<QLabel>(&history, QStringLiteral("Label1"))->text(),
                 QStringLiteral("四字词组训练的历史成绩"));
    }

    void resultSurvivesAKillRightAfterTheWindowShows() {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(
            QStringLiteral(RESULT_CHILD_PATH),
            {m_context->appFolder, QStringLiteral("-platform"), QStringLiteral("offscreen")});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(30000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("SHOWN"));
        child.kill();
        QVERIFY(child.waitForFinished());
        const auto rows =
            ResultStore::history(m_context->appFolder, QStringLiteral("二字词组训练"));
        QVERIFY(rows);
        QCOMPARE(rows->size(), size_t(1));
        QCOMPARE(rows->front().correctness, QStringLiteral("90%"));
    }

    void aLockedDatabaseFailsTheSaveSoonAndSaysWhy() {
        // Another program holds a write lock on the results: the save gives up
        // after a short wait (the window cannot be used meanwhile) and tells
        // the learner why.
        const QString results = ResultStore::fileName(m_context->appFolder);
        qint64 waited = 0;
        ResultReporter::Finished run;
        {
            HeldLock lock(results);
            QVERIFY(lock.held());
            m_env.answerNext(int(QMessageBox::Ok));
            Scores::ComputeScores(*m_context, 9, 10, 1.0);
            QElapsedTimer clock;
            clock.start();
            run = ResultWindows(*m_context).finish(nullptr, 1.0, 10, 9);
            waited = clock.elapsed();
        }
        QVERIFY(!run.stored);
        QVERIFY2(waited < 2500, qPrintable(QStringLiteral("waited %1 ms").arg(waited)));
        QCOMPARE(m_context->dialogs().messages().size(), size_t(1));
        QCOMPARE(m_context->dialogs().messages()[0].text,
                 QStringLiteral("成绩未能保存：数据文件“%1”正被另一个程序使用").arg(results));
        QCOMPARE(m_env.shownNames(), QStringList{QStringLiteral("FrmResult")});
    }

    void aMissingDatabaseIsReportedNotHidden() {
        QFile::remove(ResultStore::fileName(m_context->appFolder));
        m_env.answerNext(int(QMessageBox::Ok));
        Scores::ComputeScores(*m_context, 9, 10, 1.0);
        const auto run = ResultWindows(*m_context).finish(nullptr, 1.0, 10, 9);
        QVERIFY(!run.stored);
        QCOMPARE(m_context->dialogs().messages().size(), size_t(1));
        QCOMPARE(m_context->dialogs().messages()[0].text,
                 QStringLiteral("成绩未能保存：找不到数据文件“%1”")
                     .arg(ResultStore::fileName(m_context->appFolder)));
        QVERIFY(!QFile::exists(ResultStore::fileName(m_context->appFolder)));
        // The learner still sees the scores.
        QCOMPARE(m_env.shownNames(), QStringList{QStringLiteral("FrmResult")});
    }
};

QTEST_MAIN(TestResults)
#include "TestResults.moc"

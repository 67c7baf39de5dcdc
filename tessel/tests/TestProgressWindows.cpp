/*
 * Checks the progress windows against stored data: the history window's list and chart, where the
 * chart's points and best-run label sit, the weak-items window and its drill, F1 help and the
 * results export. Each test starts from a fresh environment whose init creates an empty result
 * database. Runs are written to resultDB.dat with runSql, and misses go through ProgressStore,
 * before a window is built to read them back. Dialog answers are queued with answerNext before the
 * action that raises them, and the raised messages are read back through messages().
 */
#include "TestSupport.h"
#include "logic/progress/ProgressExport.h"
#include "logic/progress/ProgressStore.h"
#include "windows/drills/DrillWindow.h"
#include "windows/progress/ExportResults.h"
#include "windows/progress/ProgressChart.h"
#include "windows/progress/WeakItemsWindow.h"
#include "windows/progress/WeakItemsWindowNames.h"
#include "windows/results/HistoryWindow.h"
#include "windows/results/HistoryWindowNames.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

using namespace TesselTest;

class TestProgressWindows : public QObject {
    Q_OBJECT

private:
    ContextEnvironment m_env;

    // Appends one run of "二字词组训练" with a userTime of 1.0. The chart uses speed as its y value and
    // effective to choose the best run.
    void addResult(const QString& start, const QString& correctness, const QString& speed,
                   const QString& effective) {
        runSql(m_env.path(QStringLiteral("resultDB.dat")),
               {QStringLiteral("INSERT INTO resultTable(frmName, startTime, userTime, correctness, "
                               "typeSpeed, validity) VALUES (?, ?, ?, ?, ?, ?)")},
               {{QStringLiteral("二字词组训练"), start, QStringLiteral("1.0"), correctness, speed,
                 effective}});
    }

    // Each target becomes one stored row with right left at its default, which the weak-items list
    // counts as a miss. So "日月" given twice shows 2 misses.
    void addMisses(const QStringList& targets) {
        auto db = ProgressStore::open(m_env.context->appFolder);
        QVERIFY(db);
        std::vector<ItemRecord> rows;
        for (const QString& target : targets) {
            ItemRecord r;
            r.exercise = QStringLiteral("二字词组训练");
            r.target = target;
            r.code = QStringLiteral("77");
            // 2500 ms is shown as 2.5 in the weak-items list.
            r.gapMs = 2500;
            r.judgedAt = QDateTime::currentDateTime();
            rows.push_back(r);
        }
        QVERIFY(ProgressStore::append(*db, rows));
    }

    // Gives null both when no series has the name and when its type differs, so a single QVERIFY
    // on the result catches both.
    template <typename T>
    static T* series(QChart* chart, const QString& name) {
        for (QAbstractSeries* s : chart->series())
            if (s->objectName() == name)
                return qobject_cast<T*>(s);
        return nullptr;
    }

private Q_SLOTS:
    void init() {
        m_env.setUp();
        // Every test gets an empty resultTable, which addResult and the export need.
        makeResultDb(m_env.path(QStringLiteral("resultDB.dat")));
    }
    void cleanup() { m_env.tearDown(); }

    // Beside the list, whose lines stay as they were, the chart shows every
    // run with the best one marked.
    void theHistoryShowsTheChartBesideTheList() {
        // Run 2 has the highest effective speed (28), so it is the best run. It is marked at its
        // typing speed, 30, not at 28.
        addResult(QStringLiteral("2026/12/01  08:00:00"), QStringLiteral("80%"),
                  QStringLiteral("20"), QStringLiteral("16"));
        addResult(QStringLiteral("2026/12/02  08:00:00"), QStringLiteral("95%"),
                  QStringLiteral("30"), QStringLiteral("28"));
        addResult(QStringLiteral("2026/12/03  08:00:00"), QStringLiteral("90%"),
                  QStringLiteral("25"), QStringLiteral("22"));
        HistoryWindow history(*m_env.context);
        history.setFrmName(QStringLiteral("二字词组训练"));
        history.show();
        auto* list = child<QListWidget>(&history, HistoryWindowNames::List1);
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(),
                 ResultStore::historyLine({QStringLiteral("二字词组训练"),
                                           QStringLiteral("2026/12/03  08:00:00"),
                                           QStringLiteral("1.0"), QStringLiteral("90%"),
                                           QStringLiteral("25"), QStringLiteral("22")}));
        QChart* chart = child<ProgressChart>(&history, QStringLiteral("chtProgress"))->chart();
        auto* speed = series<QLineSeries>(chart, QStringLiteral("speedSeries"));
        auto* correctness = series<QLineSeries>(chart, QStringLiteral("correctnessSeries"));
        auto* best = series<QScatterSeries>(chart, QStringLiteral("bestSeries"));
        QVERIFY(speed && correctness && best);
        // x is the run number counted from 1, and y is the typing speed.
        QCOMPARE(speed->points(), (QList<QPointF>{{1, 20}, {2, 30}, {3, 25}}));
        QCOMPARE(correctness->points(), (QList<QPointF>{{1, 80}, {2, 95}, {3, 90}}));
        QCOMPARE(best->points(), QList<QPointF>{QPointF(2, 30)});
        // The list keeps its width: the chart stands beside it when the
        // screen has room for both, else below it; the window fits the screen.
        const QRect chartArea = history.findChild<ProgressChart*>()->geometry();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const bool beside = list->geometry().right() < chartArea.left();
        const bool below = list->geometry().bottom() < chartArea.top();
        // The chart must stand either beside the list or below it, not both and not overlapping.
        QVERIFY(beside != below);
        QVERIFY(history.width() <= screen.width());
    }

    // However few or many runs, every point and the best run's label stand
    // inside the plot: a single run is not drawn on its left edge, nor is a
    // best first or last run's label cut off.
    void theChartKeepsItsPointsAndLabelInside_data() {
        QTest::addColumn<int>("runs");
        // Pairs cover a best run at the first and at the last position, and the single-run case.
        QTest::addColumn<int>("best"); // 0-based
        QTest::newRow("one run") << 1 << 0;
        QTest::newRow("two runs, the first best") << 2 << 0;
        QTest::newRow("two runs, the second best") << 2 << 1;
        QTest::newRow("many runs, the first best") << 40 << 0;
        QTest::newRow("many runs, the last best") << 40 << 39;
    }
    void theChartKeepsItsPointsAndLabelInside() {
        QFETCH(int, runs);
        QFETCH(int, best);
        for (int i = 0; i < runs; ++i) {
            // The best run gets 95, above every other run's 20 to 26, so it is the only best. Its
            // value serves as both typing and effective speed.
            const QString speed = QString::number(i == best ? 95 : 20 + i % 7);
            // The day cycles through 1 to 28 so every date is valid: i = 30 gives "2026/12/03".
            addResult(QStringLiteral("2026/12/%1  08:00:00").arg(1 + i % 28, 2, 10, QChar(u'0')),
                      i == best ? QStringLiteral("100%") : QStringLiteral("90%"), speed, speed);
        }
        HistoryWindow history(*m_env.context);
        history.setFrmName(QStringLiteral("二字词组训练"));
        history.show();
        QChart* chart = child<ProgressChart>(&history, QStringLiteral("chtProgress"))->chart();
        auto* speed = series<QLineSeries>(chart, QStringLiteral("speedSeries"));
        auto* correctness = series<QLineSeries>(chart, QStringLiteral("correctnessSeries"));
        auto* mark = series<QScatterSeries>(chart, QStringLiteral("bestSeries"));
        QVERIFY(speed && correctness && mark);
        QCOMPARE(speed->count(), runs);
        // best + 1 because run numbers start at 1.
        QCOMPARE(mark->points(), QList<QPointF>{QPointF(best + 1, 95)});

        // Returns an empty string once everything fits, else a description of the first point or
        // label outside. QTRY_COMPARE retries it until layout is done, and a plot narrower than 50
        // counts as not laid out yet.
        auto outside = [&]() -> QString {
            const QRectF plot = chart->plotArea();
            if (plot.width() < 50)
                return QStringLiteral("not laid out");
            for (QLineSeries* line : {speed, correctness}) {
                for (const QPointF& p : line->points()) {
                    const QPointF at = chart->mapToPosition(p, line);
                    // Points need a 2-pixel margin from the left, right and top edges. A point
                    // exactly on the bottom edge passes.
                    if (at.x() <= plot.left() + 2 || at.x() >= plot.right() - 2 ||
                        at.y() <= plot.top() + 2 || at.y() > plot.bottom())
                        return QStringLiteral("point %1,%2 at %3,%4")
                            .arg(p.x())
                            .arg(p.y())
                            .arg(at.x())
                            .arg(at.y());
                }
            }
            const QFontMetricsF metrics(mark->pointLabelsFont());
            // Half the width of the label format string, centred on the marker's x; the top check
            // subtracts half the marker and one line of text.
            const double half = metrics.horizontalAdvance(mark->pointLabelsFormat()) / 2;
            const QPointF at = chart->mapToPosition(mark->points().front(), mark);
            if (at.x() - half < plot.left() || at.x() + half > plot.right() ||
                at.y() - mark->markerSize() / 2 - metrics.height() < plot.top())
                return QStringLiteral("label at %1,%2 in %3..%4")
                    .arg(at.x())
                    .arg(at.y())
                    .arg(plot.left())
                    .arg(plot.right());
            return QString();
        };
        QTRY_COMPARE(outside(), QString());
    }

    // The weak items listed with their figures; the drill over them in the
    // ordinary drill frame, most missed first; typed right three times in a
    // row, an item leaves the list.
    void theWeakItemsAreListedAndDrilled() {
        // "日月" has two misses and "天地" one, so "日月" ranks first.
        addMisses({QStringLiteral("天地"), QStringLiteral("日月"), QStringLiteral("日月")});
        WeakItemsWindow window(*m_env.context, false);
        auto* list = child<QTableWidget>(&window, WeakItemsWindowNames::lstWeak);
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->item(0, 0)->text(), QStringLiteral("日月"));
        QCOMPARE(list->item(0, 1)->text(), QStringLiteral("77"));
        QCOMPARE(list->item(0, 3)->text(), QStringLiteral("2"));
        // Both of "日月"'s rows are misses, so its row shows 2 and 100%.
        QCOMPARE(list->item(0, 4)->text(), QStringLiteral("100%"));
        QCOMPARE(list->item(0, 5)->text(), QStringLiteral("2.5"));
        QCOMPARE(list->item(1, 0)->text(), QStringLiteral("天地"));

        QStringList firstPage, nextPage;
        // Drives the drill model directly instead of running the dialog. It records every dialog
        // in m_env.shown and returns 0.
        m_env.context->setModalRunner([&](QDialog& dialog) {
            m_env.shown.push_back(
                {dialog.objectName(), m_env.context->exerciseName, dialog.windowTitle()});
            auto* drill = qobject_cast<DrillWindow*>(&dialog);
            // Dialogs other than the drill are only recorded.
            if (!drill)
                return 0;
            DrillModel& model = drill->model();
            model.start();
            for (const auto& slot : model.slots())
                firstPage << slot.target;
            // A page: "日月" typed right every time (at least three), "天地"
            // wrong.
            for (int i = 0; i < int(model.slots().size()); ++i) {
                const QString target = model.slots()[size_t(i)].target;
                // "一二" is the wrong answer given for every "天地" slot.
                model.judge(i, target == QStringLiteral("日月") ? target : QStringLiteral("一二"));
            }
            // The next page has only what is left.
            for (const auto& slot : model.slots())
                nextPage << slot.target;
            model.closeRequested(); // the exit question is not asked in a test
            return 0;
        });
        // Queued before the click, so a question raised while the drill runs gets Yes.
        m_env.answerNext(int(QMessageBox::Yes));
        child<QPushButton>(&window, WeakItemsWindowNames::cmdDrill)->click();
        QCOMPARE(m_env.shownNames(), QStringList{QStringLiteral("frmWeakDrill")});
        QCOMPARE(m_env.shown[0].exerciseName, QStringLiteral("薄弱字词训练"));
        QCOMPARE(m_env.shown[0].title, QStringLiteral("薄弱字词训练"));
        QVERIFY(firstPage.size() >= 2);
        QCOMPARE(firstPage.mid(0, 2),
                 (QStringList{QStringLiteral("日月"), QStringLiteral("天地")}));
        // "日月" had at least three rights in a row on the first page, so it left before the next
        // page was drawn.
        QCOMPARE(nextPage.count(QStringLiteral("日月")), 0);
        QCOMPARE(nextPage.count(QStringLiteral("天地")), nextPage.size());
        // Back in the list: only "天地" is left.
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, 0)->text(), QStringLiteral("天地"));
    }

    // F1 in the weak-items window reaches the help book (here: the test's
    // data folder has none, and the program says so).
    void f1OpensTheHelpBook() {
        WeakItemsWindow window(*m_env.context, false);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Ok is queued for the message the program shows when no help book exists.
        m_env.answerNext(int(QMessageBox::Ok));
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(m_env.messages().size(), size_t(1));
        QCOMPARE(m_env.messages().back().text, QStringLiteral("帮助文件不存在或已损坏！"));
    }

    // "导出成绩…" asks for the file and names both files it wrote.
    void theExportNamesTheFilesItWrote() {
        const QString path = m_env.path(QStringLiteral("成绩.csv"));
        // The answers are used in order: first the file path for the save question, then Ok for
        // the message naming the files.
        m_env.answerNext(path);
        m_env.answerNext(int(QMessageBox::Ok));
        ExportResults::run(*m_env.context, nullptr);
        QVERIFY(QFile::exists(path));
        // The item file's name is derived from the chosen path by itemFileName.
        QVERIFY(QFile::exists(ProgressExport::itemFileName(path)));
        QCOMPARE(
            m_env.messages().back().text,
            QStringLiteral("成绩已导出到：\n%1\n%2").arg(path, ProgressExport::itemFileName(path)));
    }
};

QTEST_MAIN(TestProgressWindows)
#include "TestProgressWindows.moc"

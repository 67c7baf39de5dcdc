/*
 * Drives the result and history windows of a typing exercise against a results database that init
 * makes before each test. A test fills the shared TesselContext through Scores::ComputeScores,
 * then finishes a run through ResultReporter or ResultWindows, which store a row through
 * ResultStore and show the result window; HistoryWindow reads those rows back. Message boxes go
 * through the context's dialog service: a test queues each answer with answerNext before the code
 * asks, then reads the recorded messages and the names of shown windows. Other tests cover score
 * arithmetic, fixed text layouts, damaged, read-only, missing and locked files, and a helper
 * process killed once its window is up.
 */
#include "logic/results/ResultReporter.h"
#include "logic/results/ResultStore.h"
#include "logic/results/Scores.h"
#include "logic/results/StoreNotices.h"
#include "tests/TestSupport.h"
#include "windows/app/TesselContext.h"
#include "windows/results/HistoryWindow.h"
#include "windows/results/HistoryWindowNames.h"
#include "windows/results/ResultDialog.h"
#include "windows/results/ResultDialogNames.h"
#include "windows/results/ResultWindows.h"

#include "platform/Help.h"

#include <QApplication>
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
    // Set up by init and torn down by cleanup around every test; it owns the context, takes queued
    // answers and records which windows were shown.
    ContextEnvironment m_env;
    // Borrowed from m_env.context in init; valid only between init and cleanup.
    TesselContext* m_context = nullptr;

    // Finishes a run whose result cannot be stored: the text of the one
    // message the learner is shown (empty when there is not exactly one).
    QString messageOfAFailedSave() {
        // Answers the one expected message box with Ok.
        m_env.answerNext(int(QMessageBox::Ok));
        // The scores and the finish arguments describe the same run: 60 seconds is the 1.0 minute
        // passed to finish, with 10 typed and 9 correct.
        Scores::ComputeScores(*m_context, 9, 10, 60);
        const auto run = ResultWindows(*m_context).finish(nullptr, 1.0, 10, 9);
        const auto& messages = m_context->dialogs().messages();
        // Empty both when the row was stored and when zero or several messages appeared, so a
        // caller comparing with the expected text fails in either case.
        return !run.stored && messages.size() == 1 ? messages[0].text : QString();
    }

private Q_SLOTS:
    void init() {
        m_env.setUp();
        m_context = m_env.context.get();
        // Each test starts from a results database in the context's app folder; tests about
        // damage, removal or locks then change that file.
        makeResultDb(ResultStore::fileName(m_context->appFolder));
    }
    void cleanup() { m_env.tearDown(); }

    // The expected strings show speeds cut down, not rounded: 20 characters in 210 seconds (3.5
    // minutes) is about 5.71 per minute and must read 5, 18 correct is about 5.14 and reads 5, and
    // 2 of 3 right is 66.7% and reads 66%.
    void scores_data() {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("correctness");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("effective");
        QTest::newRow("18/20 in 3.5") << 18 << 20 << 210 << QStringLiteral("90%")
                                      << QStringLiteral("5") << QStringLiteral("5");
        QTest::newRow("2/3 truncates")
            << 2 << 3 << 60 << QStringLiteral("66%") << QStringLiteral("3") << QStringLiteral("2");
        QTest::newRow("400/400") << 400 << 400 << 120 << QStringLiteral("100%")
                                 << QStringLiteral("200") << QStringLiteral("200");
        // With nothing right the effective speed is 0 while the typing speed still counts every
        // character: 7 in 30 seconds is 14 per minute.
        QTest::newRow("none right")
            << 0 << 7 << 30 << QStringLiteral("0%") << QStringLiteral("14") << QStringLiteral("0");
        // Whole quotients stay whole: 1.2 and 0.1 minutes have no exact
        // binary fraction.
        QTest::newRow("60 in 72 ticks") << 60 << 60 << 72 << QStringLiteral("100%")
                                        << QStringLiteral("50") << QStringLiteral("50");
        // 10 typed in 6 seconds is 10*60/6 = 100 per minute, and 9 correct is 9*60/6 = 90.
        QTest::newRow("10 in 6 ticks") << 9 << 10 << 6 << QStringLiteral("90%")
                                       << QStringLiteral("100") << QStringLiteral("90");
    }

    void scores() {
        QFETCH(int, correct);
        QFETCH(int, total);
        QFETCH(int, seconds);
        // ComputeScores writes its results into the context rather than returning them, so each
        // value is read back from there and formatted.
        Scores::ComputeScores(*m_context, correct, total, seconds);
        QTEST(Scores::formatPercent(m_context->correctness), "correctness");
        QTEST(Scores::formatWhole(m_context->typingSpeed), "speed");
        QTEST(Scores::formatWhole(m_context->effectiveSpeed), "effective");
    }

    // Every count of characters and every run of 1 to 60 minutes whose speed
    // is a whole number per minute gives exactly that number.
    void wholeSpeedsAreStoredWhole() {
        // Counts the pairs actually tested, so the final check fails if the divisibility filter
        // ever skips nearly everything.
        int checked = 0;
        for (int seconds = 1; seconds <= 3600; ++seconds) {
            for (int total = 1; total <= 600; ++total) {
                // Only pairs whose speed is exactly whole are checked: 5 characters in 12 seconds
                // is 5*60/12 = 25 per minute and is kept, while 5 in 7 seconds leaves a remainder
                // and is skipped.
                if (total * 60 % seconds != 0)
                    continue;
                // Every character is correct, so typing and effective speed must both equal the
                // exact quotient.
                Scores::ComputeScores(*m_context, total, total, seconds);
                const QString whole = QString::number(total * 60 / seconds);
                if (Scores::formatWhole(m_context->typingSpeed) != whole ||
                    Scores::formatWhole(m_context->effectiveSpeed) != whole)
                    QFAIL(qPrintable(QStringLiteral("%1 characters in %2 ticks: %3, not %4")
                                         .arg(total)
                                         .arg(seconds)
                                         .arg(m_context->typingSpeed)
                                         .arg(whole)));
                ++checked;
            }
        }
        QVERIFY(checked > 10000);
    }

    // Fixed texts for the summary line, the start time and a history line; the history line's
    // spacing is compared character for character.
    void textsOfTheResultContract() {
        QCOMPARE(Scores::summaryLine(3.5, 20, 18, true),
                 QStringLiteral("用时3.5分 打字 20个 其中正确 18个"));
        // Minutes keep one decimal, so 12 is written 12.0.
        QCOMPARE(Scores::summaryLine(12, 480, 470, false),
                 QStringLiteral("用时12.0分 打字480个 其中正确470个"));
        QCOMPARE(Scores::startTimeText(QDateTime(QDate(2006, 5, 1), QTime(14, 23, 5))),
                 QStringLiteral("2006/05/01  14:23:05"));
        // Only the time and score fields shape the history line; the exercise name x does not
        // appear in the expected text.
        const ResultRow row{QStringLiteral("x"),   QStringLiteral("2006/05/01  14:23:05"),
                            QStringLiteral("3.5"), QStringLiteral("90%"),
                            QStringLiteral("5"),   QStringLiteral("5")};
        QCOMPARE(ResultStore::historyLine(row),
                 QStringLiteral(
                     "2006/05/01  14:23:05       3.5分       90%       5个/分          5个/分  "));
    }

    // 18 of 20 in 210 seconds gives 90% and 5 per minute for both speeds, and the start time is
    // fixed so the stored row can be compared exactly.
    void resultWindowShowsAndStoresOneRow() {
        m_context->exerciseName = QStringLiteral("二字词组训练");
        Scores::ComputeScores(*m_context, 18, 20, 210);
        ResultReporter reporter(*m_context);
        reporter.markStart(QDateTime(QDate(2026, 12, 12), QTime(9, 5, 0)));
        // Stored first, then shown.
        const ResultReporter::Finished run = reporter.finish(3.5, 20, 18);
        // Exactly one row exists right after finish, before any window is shown.
        QVERIFY(run.stored);
        QCOMPARE(ResultStore::history(m_context->appFolder, m_context->exerciseName)->size(),
                 size_t(1));
        // A separate dialog given the finished row and summary; each label joins a fixed caption
        // with a stored value.
        ResultDialog result;
        result.showResult(run.row, run.summary);
        result.show();
        QCOMPARE(result.windowTitle(), QStringLiteral("二字词组训练成绩"));
        QCOMPARE(child<QLabel>(&result, QStringLiteral("Label1"))->text(),
                 QStringLiteral("正 确 率：90%"));
        QCOMPARE(child<QLabel>(&result, ResultDialogNames::Label2)->text(),
                 QStringLiteral("打字速度：5字/分"));
        QCOMPARE(child<QLabel>(&result, ResultDialogNames::Label3)->text(),
                 QStringLiteral("有效速度：5字/分"));
        QCOMPARE(child<QLabel>(&result, ResultDialogNames::Label4)->text(),
                 QStringLiteral("用时3.5分 打字 20个 其中正确 18个"));
        // Hiding and showing again must not add a row, so storing belongs to finish and not to
        // showing.
        result.hide();
        result.show(); // shown again: still one row
        const auto rows = ResultStore::history(m_context->appFolder, m_context->exerciseName);
        QCOMPARE(rows->size(), size_t(1));
        // The start time is stored as year/month/day, two spaces, then hours:minutes:seconds, the
        // form startTimeText gives.
        QCOMPARE(rows->front().startTime, QStringLiteral("2026/12/12  09:05:00"));
        QCOMPARE(rows->front().userTime, QStringLiteral("3.5"));
        QCOMPARE(rows->front().correctness, QStringLiteral("90%"));
        QCOMPARE(rows->front().typeSpeed, QStringLiteral("5"));
        QCOMPARE(rows->front().validity, QStringLiteral("5"));
    }

    // An exercise name with apostrophes must be stored and looked up intact, and rows of another
    // exercise must stay out of its history.
    void historyListsNewestFirstAndSurvivesApostrophes() {
        m_context->exerciseName = QStringLiteral("O'Neil's 练习");
        ResultWindows windows(*m_context);
        // Two runs starting one minute apart give two rows whose order the history list must
        // reverse.
        for (int minute : {1, 2}) {
            windows.reporter().markStart(QDateTime(QDate(2026, 1, 1), QTime(8, minute, 0)));
            Scores::ComputeScores(*m_context, 9, 10, 60);
            windows.finish(nullptr, 1.0, 10, 9);
        }
        // A row for a different exercise with its other fields empty, which this history must
        // leave out.
        ResultStore::append(m_context->appFolder, {QStringLiteral("其他练习"), {}, {}, {}, {}, {}});
        // Each finish showed the result window once, recorded under its object name.
        QCOMPARE(m_env.shownNames(),
                 (QStringList{QStringLiteral("FrmResult"), QStringLiteral("FrmResult")}));

        HistoryWindow history(*m_context);
        history.setFrmName(m_context->exerciseName);
        history.show();
        QCOMPARE(history.windowTitle(), m_context->exerciseName);
        QCOMPARE(child<QLabel>(&history, QStringLiteral("Label1"))->text(),
                 m_context->exerciseName + QStringLiteral("的历史成绩"));
        auto* list = child<QListWidget>(&history, HistoryWindowNames::List1);
        // Two rows, not three: the other exercise is excluded, and the later start comes first.
        QCOMPARE(list->count(), 2);
        QVERIFY(list->item(0)->text().startsWith(QStringLiteral("2026/01/01  08:02:00")));
        QVERIFY(list->item(1)->text().startsWith(QStringLiteral("2026/01/01  08:01:00")));
    }

    void historyColumnsStartWhereTheirValuesDo() {
        // Values of different widths, from one-digit to four-digit speeds and from 0.1 to 60.0
        // minutes, must each begin at the fixed offsets historyColumns reports.
        const ResultRow rows[] = {
            {QString(), QStringLiteral("2006/05/01  14:23:05"), QStringLiteral("3.5"),
             QStringLiteral("90%"), QStringLiteral("5"), QStringLiteral("5")},
            {QString(), QStringLiteral("2026/12/31  09:00:59"), QStringLiteral("60.0"),
             QStringLiteral("100%"), QStringLiteral("1200"), QStringLiteral("999")},
            {QString(), QStringLiteral("2026/01/02  00:00:00"), QStringLiteral("0.1"),
             QStringLiteral("0%"), QStringLiteral("0"), QStringLiteral("0")},
        };
        for (const ResultRow& row : rows) {
            const QString line = ResultStore::historyLine(row);
            const QString values[] = {row.startTime, row.userTime, row.correctness, row.typeSpeed,
                                      row.validity};
            // The character offset where each of the five values starts, in the order of the
            // values array.
            const std::vector<int> starts = ResultStore::historyColumns();
            QCOMPARE(starts.size(), size_t(5));
            for (size_t i = 0; i < starts.size(); ++i)
                QCOMPARE(line.mid(starts[i], values[i].size()), values[i]);
        }
    }

    // The header labels stand over their columns as drawn: the ink of each
    // label begins where the ink of its column begins in the list.
    void historyHeadersStandOverTheirColumns() {
        m_context->exerciseName = QStringLiteral("二字词组训练");
        // One stored row gives the list exactly one line to measure.
        ResultStore::append(m_context->appFolder,
                            {m_context->exerciseName, QStringLiteral("2026/05/01  14:23:05"),
                             QStringLiteral("12.5"), QStringLiteral("90%"), QStringLiteral("48"),
                             QStringLiteral("43")});
        HistoryWindow history(*m_context);
        history.setFrmName(m_context->exerciseName);
        history.show();
        // Waits until the window is on screen so grab paints the real layout.
        QVERIFY(QTest::qWaitForWindowExposed(&history));
        auto* list = child<QListWidget>(&history, HistoryWindowNames::List1);
        QCOMPARE(list->count(), 1);
        // The list row and the header labels are all measured in this one image, in window
        // coordinates.
        const QImage shot = history.grab().toImage();
        // Where ink starts after a gap wider than two characters, on one row.
        auto inkStarts = [&shot](int y, int from, int to) {
            QList<int> starts;
            // The first pixel of the scanned stretch is taken as the background colour.
            const QRgb paper = shot.pixel(from, y);
            // Starts large so the first ink found counts as a start.
            int blank = 1000;
            for (int x = from; x < to; ++x) {
                bool ink = false;
                // A pixel column is ink if any of the nine pixels from four above to four below is
                // more than 60 grey levels darker than the background, so glyphs that miss the
                // centre line still count.
                for (int dy = -4; dy <= 4 && !ink; ++dy)
                    ink = qGray(shot.pixel(x, y + dy)) < qGray(paper) - 60;
                // A start needs more than 14 blank pixel columns before it, so gaps inside a word
                // or number do not split it.
                if (ink && blank > 14)
                    starts << x;
                blank = ink ? 0 : blank + 1;
            }
            return starts;
        };
        const QRect item = list->visualItemRect(list->item(0));
        const QPoint rowMiddle = list->viewport()->mapTo(&history, item.center());
        // The scan runs along the middle of the first row, from 3 pixels inside the list's left
        // edge to 20 pixels short of its right edge.
        const QList<int> columns =
            inkStarts(rowMiddle.y(), list->mapTo(&history, QPoint()).x() + 3,
                      list->mapTo(&history, QPoint(list->width() - 20, 0)).x());
        // The start time has a gap of its own between date and time.
        QCOMPARE(columns.size(), 6);
        // Labels Label2 to Label6 head the five columns; date and time give ink starts 0 and 1, so
        // the first label matches start 0 and label i matches start i+1 after that.
        for (int i = 0; i < 5; ++i) {
            auto* label = child<QLabel>(&history, QStringLiteral("Label%1").arg(i + 2));
            const QPoint labelMiddle = label->mapTo(&history, label->rect().center());
            // The scan begins 2 pixels left of the label, and that pixel is taken as its
            // background.
            const QList<int> ink =
                inkStarts(labelMiddle.y(), label->mapTo(&history, QPoint()).x() - 2,
                          label->mapTo(&history, QPoint(label->width(), 0)).x());
            QVERIFY(!ink.isEmpty());
            const int column = columns[i == 0 ? 0 : i + 1];
            // Label and column must begin within 3 pixels of each other.
            QVERIFY2(qAbs(ink.first() - column) <= 3,
                     qPrintable(QStringLiteral("%1 starts at %2, its column at %3")
                                    .arg(label->text())
                                    .arg(ink.first())
                                    .arg(column)));
        }
    }

    void aDamagedDatabaseIsReportedInTheHistory() {
        // 4096 bytes of the letter x replace the database, so opening it fails as damaged rather
        // than missing.
        writeFile(ResultStore::fileName(m_context->appFolder), QByteArray(4096, 'x'));
        m_env.answerNext(int(QMessageBox::Ok));
        HistoryWindow history(*m_context);
        history.setFrmName(QStringLiteral("二字词组训练"));
        history.show();
        // Showing the history reports the damage once as a warning and then leaves the list empty.
        QCOMPARE(m_context->dialogs().messages().size(), size_t(1));
        const auto& message = m_context->dialogs().messages()[0];
        QCOMPARE(message.text, QStringLiteral("历史成绩未能读出：数据文件“%1”已损坏")
                                   .arg(ResultStore::fileName(m_context->appFolder)));
        QCOMPARE(message.caption, TesselContext::title());
        QCOMPARE(message.icon, DialogService::Icon::Warning);
        QCOMPARE(child<QListWidget>(&history, HistoryWindowNames::List1)->count(), 0);
    }

    // A read-only results file: the learner reads why in Chinese, never
    // SQLite's English ("attempt to write a readonly database").
    void aReadOnlyDatabaseIsReportedInChinese() {
        const QString path = ResultStore::fileName(m_context->appFolder);
        // File permissions do not stop root; a file written by a later format
        // version (header byte 18) is read-only to SQLite for every user.
        QFile file(path);
        // Opens the file made by init in place and changes that single byte, leaving the rest of
        // the database as it was.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(18));
        QVERIFY(file.putChar(3));
        file.close();
        QCOMPARE(messageOfAFailedSave(),
                 QStringLiteral("成绩未能保存：数据文件“%1”或它所在的硬盘是写保护的").arg(path));
    }

    // F1 opens the help book in the result and the history window too.
    void f1OpensTheHelpBookOverTheResultWindows() {
        // A minimal help book in the app folder for F1 to open.
        writeFile(m_context->appFolder + QStringLiteral("help/qxcaihelp2002/index.html"),
                  "<html><head><title>帮助</title></head><body>目录</body></html>");
        m_context->exerciseName = QStringLiteral("二字词组训练");
        QStringList helped;
        // Each modal window is shown and activated instead of run modally, F1 is sent to it, and
        // its object name is recorded only if a visible HelpWindow child then exists.
        m_context->setModalRunner([&helped](QDialog& window) {
            window.show();
            QApplication::setActiveWindow(&window);
            if (QTest::qWaitForWindowActive(&window)) {
                QTest::keyClick(&window, Qt::Key_F1);
                if (auto* help = window.findChild<HelpWindow*>(); help && help->isVisible())
                    helped << window.objectName();
            }
            // Returns 0 as the modal result, so the caller goes on at once.
            return 0;
        });
        Scores::ComputeScores(*m_context, 9, 10, 60);
        ResultWindows windows(*m_context);
        windows.finish(nullptr, 1.0, 10, 9);
        windows.showHistory(nullptr);
        // The result window from finish and the history window from showHistory each opened help,
        // in that order.
        QCOMPARE(helped, (QStringList{QStringLiteral("FrmResult"), QStringLiteral("frmHistory")}));
        // Opening help must not raise any message.
        QVERIFY(m_context->dialogs().messages().empty());
    }

    // The result window shows its picture, stretched over the window.
    void theResultWindowShowsItsPicture() {
        // The picture the dialog draws; the test is skipped when the build has none.
        const QImage picture(ResultDialog::backgroundPicture());
        if (picture.isNull())
            QSKIP("this build has no pictures (the sanitizer build borrows only the data)");
        ResultDialog result;
        result.show();
        QVERIFY(QTest::qWaitForWindowExposed(&result));
        const QImage shot = result.grab().toImage();
        // Scaled to the window size ignoring aspect ratio, the stretched drawing the test expects
        // to see.
        const QImage scaled =
            picture.scaled(result.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The strip along the left edge, clear of every control, top to bottom.
        int same = 0;
        int all = 0;
        // Samples every fourth pixel at x = 2, 6, 10 and 14, down the whole height except 2 pixels
        // at top and bottom.
        for (int y = 2; y < result.height() - 2; y += 4) {
            for (int x = 2; x < 18; x += 4) {
                const QColor seen = shot.pixelColor(x, y);
                const QColor drawn = scaled.pixelColor(x, y);
                ++all;
                // Each channel may differ by less than 20, leaving room for differences in
                // scaling.
                if (qAbs(seen.red() - drawn.red()) < 20 &&
                    qAbs(seen.green() - drawn.green()) < 20 &&
                    qAbs(seen.blue() - drawn.blue()) < 20)
                    ++same;
            }
        }
        // At least nine of every ten samples must match: with 300 samples, 270.
        QVERIFY2(same * 10 >= all * 9, qPrintable(QStringLiteral("%1 of %2").arg(same).arg(all)));
    }

    void historyOfAnExerciseWithoutResultsIsEmpty() {
        m_context->exerciseName = QStringLiteral("四字词组训练");
        // Even with no stored rows, asking for the history opens the history window.
        ResultWindows(*m_context).showHistory(nullptr);
        QCOMPARE(m_env.shownNames(), QStringList{QStringLiteral("frmHistory")});
        HistoryWindow history(*m_context);
        history.setFrmName(m_context->exerciseName);
        history.show();
        QCOMPARE(child<QListWidget>(&history, HistoryWindowNames::List1)->count(), 0);
        QCOMPARE(child<QLabel>(&history, QStringLiteral("Label1"))->text(),
                 QStringLiteral("四字词组训练的历史成绩"));
    }

    void resultSurvivesAKillRightAfterTheWindowShows() {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The helper gets the app folder and runs on the offscreen platform; its error output is
        // forwarded while its standard output is read below.
        child.start(
            QStringLiteral(RESULT_CHILD_PATH),
            {m_context->appFolder, QStringLiteral("-platform"), QStringLiteral("offscreen")});
        QVERIFY(child.waitForStarted());
        // Up to 30 seconds for the helper to print its first line.
        QVERIFY(child.waitForReadyRead(30000));
        // SHOWN means the helper's result window is up; killing it at once leaves it no time to
        // write anything afterwards, so the row must already be in the file.
        QCOMPARE(child.readLine().trimmed(), QByteArray("SHOWN"));
        child.kill();
        QVERIFY(child.waitForFinished());
        const auto rows =
            ResultStore::history(m_context->appFolder, QStringLiteral("二字词组训练"));
        QVERIFY(rows);
        // The file still reads after the kill and holds exactly the helper's one row.
        QCOMPARE(rows->size(), size_t(1));
        QCOMPARE(rows->front().correctness, QStringLiteral("90%"));
    }

    void aLockedDatabaseKeepsTheResultUntilItIsFree() {
        // Another program holds a write lock on the results: after a short
        // wait (the window cannot be used meanwhile) the row is kept and
        // written in the background once the lock is gone; a second run
        // meanwhile queues behind it. The learner is not bothered.
        const QString results = ResultStore::fileName(m_context->appFolder);
        // Longest single finish in milliseconds across both runs.
        qint64 waited = 0;
        {
            // The lock lives only within this block; leaving the block frees the file for the
            // background writer.
            HeldLock lock(results);
            QVERIFY(lock.held());
            for (int correct : {9, 7}) {
                Scores::ComputeScores(*m_context, correct, 10, 60);
                QElapsedTimer clock;
                clock.start();
                const auto run = ResultWindows(*m_context).finish(nullptr, 1.0, 10, correct);
                waited = std::max(waited, clock.elapsed());
                // stored is expected true although the row is only queued while the lock is held.
                QVERIFY(run.stored);
            }
            // Both rows wait in the queue until the lock goes.
            QCOMPARE(ResultStore::waiting(m_context->appFolder), 2);
        }
        // Each finish returned within 2.5 seconds, so the window is blocked only briefly.
        QVERIFY2(waited < 2500, qPrintable(QStringLiteral("waited %1 ms").arg(waited)));
        // Waits up to 20 seconds for the queued rows to be written.
        QVERIFY(ResultStore::flushWaiting(20000));
        QCOMPARE(ResultStore::waiting(m_context->appFolder), 0);
        const auto rows = ResultStore::history(m_context->appFolder, m_context->exerciseName);
        QVERIFY(rows);
        QStringList correctness;
        for (const ResultRow& row : *rows)
            correctness << row.correctness;
        // Queued rows are written in the order the runs finished: 9 then 7 correct of 10.
        QCOMPARE(correctness, (QStringList{QStringLiteral("90%"), QStringLiteral("70%")}));
        QVERIFY(m_context->dialogs().messages().empty());
        QCOMPARE(m_env.shownNames(),
                 (QStringList{QStringLiteral("FrmResult"), QStringLiteral("FrmResult")}));
    }

    void aResultThatWaitsTooLongIsReportedAndKept() {
        // The lock stays longer than the writer's patience: the learner is
        // told once, the result still shown, and the row is written when the
        // lock goes.
        const QString results = ResultStore::fileName(m_context->appFolder);
        // Zero patience makes the writer stop waiting at once, so the notice comes without delay.
        ResultStore::setPatienceForTests(0);
        {
            HeldLock lock(results);
            QVERIFY(lock.held());
            Scores::ComputeScores(*m_context, 9, 10, 60);
            QVERIFY(ResultWindows(*m_context).finish(nullptr, 1.0, 10, 9).stored);
            // The notice arrives later, so QTRY polls for up to 20 seconds while events run.
            QTRY_COMPARE_WITH_TIMEOUT(m_context->dialogs().messages().size(), size_t(1), 20000);
        }
        // Set back before the checks, since a failing QCOMPARE returns from the test and would
        // leave zero patience behind.
        ResultStore::setPatienceForTests(60000);
        QCOMPARE(m_context->dialogs().messages()[0].text,
                 QStringLiteral("成绩暂时未能保存：数据文件“%1”正被另一个程序使用。这次的成绩没有"
                                "丢失：程序会在后台继续保存，退出前也会再试。")
                     .arg(results));
        QCOMPARE(m_context->dialogs().messages()[0].icon, DialogService::Icon::Warning);
        // The result window is still shown, once, despite the notice.
        QCOMPARE(m_env.shownNames(), QStringList{QStringLiteral("FrmResult")});
        QVERIFY(ResultStore::flushWaiting(20000));
        QCOMPARE(ResultStore::history(m_context->appFolder, m_context->exerciseName)->size(),
                 size_t(1));
        // Writing the row later adds no second message.
        QCOMPARE(m_context->dialogs().messages().size(), size_t(1));
    }

    void storeNoticesOfThisDataFolderAreShown() {
        // A notice for another data folder must be ignored by this context.
        StoreNotices::instance().postNotice(QStringLiteral("/elsewhere/"), QStringLiteral("别处"));
        StoreNotices::instance().postNotice(m_context->appFolder, QStringLiteral("这里"));
        // QTRY_COMPARE processes events while it waits, so a notice delivered later still arrives.
        QTRY_COMPARE(m_context->dialogs().messages().size(), size_t(1));
        QCOMPARE(m_context->dialogs().messages()[0].text, QStringLiteral("这里"));
    }

    void aMissingDatabaseIsReportedNotHidden() {
        QFile::remove(ResultStore::fileName(m_context->appFolder));
        // Without the file the save fails and reports the missing path instead of making a new
        // database.
        QCOMPARE(messageOfAFailedSave(), QStringLiteral("成绩未能保存：找不到数据文件“%1”")
                                             .arg(ResultStore::fileName(m_context->appFolder)));
        // The failed save leaves no file behind.
        QVERIFY(!QFile::exists(ResultStore::fileName(m_context->appFolder)));
        // The learner still sees the scores.
        QCOMPARE(m_env.shownNames(), QStringList{QStringLiteral("FrmResult")});
    }
};

QTEST_MAIN(TestResults)
#include "TestResults.moc"

#include "logic/drills/DrillModel.h"
#include "logic/drills/DrillScreens.h"
#include "logic/progress/ProgressExport.h"
#include "logic/progress/ProgressRecorder.h"
#include "logic/progress/ProgressSeries.h"
#include "logic/progress/ProgressStore.h"
#include "logic/progress/WeakItems.h"
#include "logic/results/StoreNotices.h"
#include "tests/TestSupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace TesselTest;

Q_DECLARE_METATYPE(std::vector<ItemStats>)

namespace {

// One judged target of a record, at a fixed time.
ItemRecord judgedRow(const QString& exercise, const char* target, const QString& code, bool right,
                     qint64 gapMs) {
    ItemRecord r;
    r.exercise = exercise;
    r.target = QString::fromUtf8(target);
    r.code = code;
    r.right = right;
    r.gapMs = gapMs;
    r.judgedAt = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    return r;
}

ItemStats stats(const char* target, int tries, int misses, int streak, qint64 slowestMs,
                qint64 lastWrongId = 0) {
    ItemStats s;
    s.target = QString::fromUtf8(target);
    s.code = QStringLiteral("1");
    s.tries = tries;
    s.misses = misses;
    s.streak = streak;
    s.slowestMs = slowestMs;
    s.lastWrongId = lastWrongId;
    return s;
}

} // namespace

class TestProgress : public QObject {
    Q_OBJECT

private:
    Environment m_env;
    std::unique_ptr<TesselState> m_state;
    RecordingOwner m_owner;

private Q_SLOTS:
    void init() {
        m_env.reset();
        m_state = std::make_unique<TesselState>();
        m_env.prepare(*m_state);
        m_owner = RecordingOwner();
    }

    // A run through the drill model: every judged target with its code,
    // right or wrong and the time since the previous judgement (pauses left
    // out), written when its page is done and at the end.
    void theRecordOfOneRun() {
        auto config =
            DrillScreens::config(QStringLiteral("Frmcizu2"), QStringLiteral("二字词组训练"));
        QVERIFY(config);
        addTable(m_env.codeBookPath(), config->table, phraseRows(40, 2));
        m_env.openCodeBook(*m_state);
        ManualClock clock;
        const QDateTime when(QDate(2026, 12, 13), QTime(9, 30, 0));
        ProgressRecorder recorder(m_state->appFolder, clock, [when] { return when; });
        DrillModel model(*config, *m_state, m_owner);
        model.setObserver(&recorder);
        QCOMPARE(model.load(), DrillModel::LoadResult::Ok);

        clock.set(1000);
        model.start();
        const int n = int(model.slots().size());
        QStringList targets, codes;
        for (int i = 0; i < n; ++i) {
            targets << model.slots()[size_t(i)].target;
            codes << model.slots()[size_t(i)].code;
        }
        clock.advance(1500);
        model.judge(0, targets[0]); // right after 1.5 s
        clock.advance(800);
        QString wrong = targets[1];
        wrong[0] = QChar(0x4E00);
        model.judge(1, wrong); // wrong after 0.8 s
        model.pauseOrResume();
        clock.advance(60000); // a minute's pause is not typing time
        model.pauseOrResume();
        clock.advance(700);
        model.judge(2, targets[2]);

        // Written at the pause: the first two; the third waits for its page.
        QCOMPARE(progressRecord(m_state->appFolder).size(), size_t(2));
        QCOMPARE(recorder.pending(), size_t(1));
        for (int i = 3; i < n; ++i) {
            clock.advance(100);
            model.judge(i, targets[i]);
        }
        QCOMPARE(recorder.pending(), size_t(0)); // the page is written
        clock.advance(100);
        const QString nextFirst = model.slots()[0].target;
        model.judge(0, nextFirst);
        model.tick();
        model.end();

        const auto rows = progressRecord(m_state->appFolder);
        QCOMPARE(rows.size(), size_t(n + 1));
        QCOMPARE(rows[0].exercise, QStringLiteral("二字词组训练"));
        QCOMPARE(rows[0].target, targets[0]);
        QCOMPARE(rows[0].code, codes[0]);
        QCOMPARE(rows[0].right, true);
        QCOMPARE(rows[0].gapMs, 1500);
        QCOMPARE(rows[0].judgedAt, when);
        QCOMPARE(rows[1].right, false);
        QCOMPARE(rows[1].gapMs, 800);
        QCOMPARE(rows[2].gapMs, 700);
        QCOMPARE(rows[3].gapMs, 100);
        QCOMPARE(rows[size_t(n)].target, nextFirst); // written at the end
    }

    // A kill during a run keeps every page that was done; only the page under
    // way is lost.
    void finishedPagesSurviveAKill() {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(PROGRESS_CHILD_PATH), {m_state->appFolder});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(30000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("PAGE"));
        child.kill();
        QVERIFY(child.waitForFinished());
        const auto rows = progressRecord(m_state->appFolder);
        QCOMPARE(rows.size(), size_t(16));
        QCOMPARE(rows[0].target, QStringLiteral("词0"));
        QCOMPARE(rows[0].right, false);
        QCOMPARE(rows[15].target, QStringLiteral("词15"));
    }

    // The ranking and the leaving rule.
    void weakItemsRankAndLeave_data() {
        QTest::addColumn<std::vector<ItemStats>>("items");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("most missed first")
            << std::vector<ItemStats>{stats("甲", 10, 1, 0, 900), stats("乙", 4, 3, 0, 500),
                                      stats("丙", 6, 2, 1, 700)}
            << QStringList{QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("甲")};
        QTest::newRow("equal misses: higher error rate, then slower, then missed later")
            << std::vector<ItemStats>{stats("甲", 9, 3, 0, 900), stats("乙", 3, 3, 0, 500),
                                      stats("丙", 9, 3, 0, 1200), stats("丁", 9, 3, 0, 1200, 7)}
            << QStringList{QStringLiteral("乙"), QStringLiteral("丁"), QStringLiteral("丙"),
                           QStringLiteral("甲")};
        QTest::newRow("three right in a row since the last miss: gone")
            << std::vector<ItemStats>{stats("甲", 8, 5, 3, 900), stats("乙", 5, 1, 2, 500),
                                      stats("丙", 7, 2, 4, 500)}
            << QStringList{QStringLiteral("乙")};
        QTest::newRow("never missed: not listed")
            << std::vector<ItemStats>{stats("甲", 8, 0, 8, 900)} << QStringList{};
    }
    void weakItemsRankAndLeave() {
        QFETCH(std::vector<ItemStats>, items);
        QFETCH(QStringList, expected);
        QStringList ranked;
        for (const ItemStats& item : WeakItems::rank(items))
            ranked << item.target;
        QCOMPARE(ranked, expected);
    }

    // The record's counts: tries, misses, the streak since the last miss,
    // the slowest time; a target leaves after its third right in a row.
    void theRecordCountsStreaksSinceTheLastMiss() {
        auto db = ProgressStore::open(m_state->appFolder);
        QVERIFY(db);
        auto row = [](const char* target, bool right, qint64 gap) {
            return judgedRow(QStringLiteral("二字词组训练"), target, QStringLiteral("4321"), right,
                             gap);
        };
        QVERIFY(ProgressStore::append(*db, {row("天地", false, 3000), row("天地", true, 900),
                                            row("山水", true, 500), row("天地", false, 1200),
                                            row("天地", true, 800), row("天地", true, 700)}));
        auto weak = WeakItems::load(m_state->appFolder);
        QVERIFY(weak);
        QCOMPARE(weak->size(), size_t(1));
        const ItemStats& item = weak->front();
        QCOMPARE(item.target, QStringLiteral("天地"));
        QCOMPARE(item.code, QStringLiteral("4321"));
        QCOMPARE(item.tries, 5);
        QCOMPARE(item.misses, 2);
        QCOMPARE(item.streak, 2);
        QCOMPARE(item.slowestMs, 3000);

        QVERIFY(ProgressStore::append(*db, {row("天地", true, 600)}));
        weak = WeakItems::load(m_state->appFolder);
        QVERIFY(weak);
        QCOMPARE(weak->size(), size_t(0));
    }

    // A record written before the per-target summary existed gets one built
    // from its rows when it is opened, with the same figures the summary
    // keeps row by row; rows added later keep it up to date.
    void anOlderRecordGetsItsSummaryBuilt() {
        auto row = [](const char* target, bool right, qint64 gap) {
            return judgedRow(QStringLiteral("Tessel文章测试"), target, QStringLiteral("27"), right,
                             gap);
        };
        auto figures = [](Database& db) {
            QStringList lines;
            const auto items = ProgressStore::missedItems(db);
            if (!items)
                return QStringList{QStringLiteral("not read")};
            for (const ItemStats& s : *items)
                lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                             .arg(s.target, s.code)
                             .arg(s.tries)
                             .arg(s.misses)
                             .arg(s.streak)
                             .arg(s.slowestMs)
                             .arg(s.lastWrongId);
            lines.sort();
            return lines;
        };
        auto db = ProgressStore::open(m_state->appFolder);
        QVERIFY(db);
        QVERIFY(ProgressStore::append(*db, {row("天", false, 3000), row("天", true, 900),
                                            row("山", true, 500), row("天", false, 1200),
                                            row("天", true, 800), row("山", false, 100),
                                            row("日", true, 50)}));
        const QStringList kept = figures(*db);
        QCOMPARE(kept, (QStringList{QStringLiteral("天 27 4 2 1 3000 4"),
                                    QStringLiteral("山 27 2 1 0 500 6")}));

        // The same rows in the older layout: the record and its index only.
        for (const char* sql :
             {"DROP TRIGGER itemRecordSummary", "DROP TABLE itemSummary",
              "CREATE INDEX itemRecordByTarget ON itemRecord(target, code, correct)",
              "PRAGMA user_version = 0"})
            QVERIFY(db->execute(QString::fromUtf8(sql)));
        db.reset();
        db = ProgressStore::open(m_state->appFolder);
        QVERIFY(db);
        QCOMPARE(figures(*db), kept);
        QVERIFY(ProgressStore::append(*db, {row("天", true, 4000), row("山", true, 10)}));
        QCOMPARE(figures(*db), (QStringList{QStringLiteral("天 27 5 2 2 4000 4"),
                                            QStringLiteral("山 27 3 1 1 500 6")}));
    }

    // The weak-items drill takes its pages from the record, most missed
    // first, repeated to fill the page, leaving out targets without a code.
    void theWeakDrillDrawsTheWeakItemsInOrder() {
        auto db = ProgressStore::open(m_state->appFolder);
        QVERIFY(db);
        std::vector<ItemRecord> rows;
        // "，" was missed most, but has no code to type: listed, not drilled.
        for (const char* target : {"，", "山", "，", "水", "，", "山"}) {
            ItemRecord r;
            r.target = QString::fromUtf8(target);
            r.code = r.target == QStringLiteral("，") ? QString() : QStringLiteral("27");
            r.judgedAt = QDateTime::currentDateTime();
            rows.push_back(r);
        }
        QVERIFY(ProgressStore::append(*db, rows));
        WeakTargets targets(m_state->appFolder);
        QCOMPARE(targets.count(), 2);
        QStringList page;
        for (const CodeEntry& entry : targets.page(5))
            page << entry.text;
        QCOMPARE(page,
                 (QStringList{QStringLiteral("山"), QStringLiteral("水"), QStringLiteral("山"),
                              QStringLiteral("水"), QStringLiteral("山")}));
    }

    // A full disk: no page is lost and the learner is told once, in Chinese;
    // the pages go at the next page or at the end, once there is room.
    void aFullDiskKeepsThePagesAndSaysSoOnce() {
        const QString file = ProgressStore::fileName(m_state->appFolder);
        int pages = 0;
        {
            auto db = ProgressStore::open(m_state->appFolder);
            QVERIFY(db);
            QSqlQuery count(db->connection());
            QVERIFY(count.exec(QStringLiteral("PRAGMA page_count")) && count.next());
            pages = count.value(0).toInt();
        }
        ProgressStore::limitPagesForTests(pages);
        QSignalSpy notices(&StoreNotices::instance(), &StoreNotices::notice);
        ManualClock clock;
        {
            ProgressRecorder recorder(m_state->appFolder, clock);
            recorder.runStarted(QStringLiteral("二字词组训练"));
            // Three pages, each more than a page of the file can take.
            for (int page = 0; page < 3; ++page) {
                for (int i = 0; i < 100; ++i) {
                    clock.advance(100);
                    recorder.judged(QStringLiteral("第%1页第%2个字词").arg(page).arg(i),
                                    QStringLiteral("1234"), i % 2 == 0, i == 99);
                }
                QCOMPARE(recorder.pending(), size_t(100 * (page + 1)));
            }
            QTRY_COMPARE(notices.size(), 1);
            QCOMPARE(notices[0][0].toString(), m_state->appFolder);
            QCOMPARE(notices[0][1].toString(),
                     QStringLiteral("字词练习记录未能保存：硬盘空间已满，无法写入数据文件“%1”。"
                                    "已练的记录先留在内存里，练到下一页和练习结束时会再试。")
                         .arg(file));
            // Room again: the end writes every page.
            ProgressStore::limitPagesForTests(0);
            recorder.runEnded();
            QCOMPARE(recorder.pending(), size_t(0));
        }
        QCOMPARE(progressRecord(m_state->appFolder).size(), size_t(300));
        QCoreApplication::processEvents();
        QCOMPARE(notices.size(), 1);
    }

    // The export: a BOM, the header and the rows, Chinese intact; codes keep
    // their leading zeros and no text can start a formula in a spreadsheet.
    void theExportWritesCsvWithChinese() {
        makeResultDb(m_env.path(QStringLiteral("resultDB.dat")));
        const QString insert =
            QStringLiteral("INSERT INTO resultTable(frmName, startTime, userTime, correctness, "
                           "typeSpeed, validity) VALUES (?, ?, ?, ?, ?, ?)");
        runSql(m_env.path(QStringLiteral("resultDB.dat")), {insert, insert},
               {{QStringLiteral("二字词组训练"), QStringLiteral("2026/12/13  09:30:00"),
                 QStringLiteral("3.5"), QStringLiteral("90%"), QStringLiteral("5"),
                 QStringLiteral("5")},
                // A hand-edited file.
                {QStringLiteral("=HYPERLINK(\"http://evil/\",\"click\")"), QStringLiteral("@cmd"),
                 QStringLiteral("+1"), QStringLiteral("-1"), QStringLiteral("\t5"),
                 QStringLiteral("\r5")}});
        auto db = ProgressStore::open(m_state->appFolder);
        QVERIFY(db);
        ItemRecord r;
        r.exercise = QStringLiteral("二字词组训练");
        r.target = QStringLiteral("天地,人");
        r.code = QStringLiteral("0391");
        r.gapMs = 1234;
        r.judgedAt = QDateTime(QDate(2026, 12, 13), QTime(9, 31, 2));
        ItemRecord sign = r;
        sign.target = QStringLiteral("-");
        sign.code = QStringLiteral("07");
        QVERIFY(ProgressStore::append(*db, {r, sign}));

        const QString path = m_env.path(QStringLiteral("导出/成绩.csv"));
        QDir().mkpath(m_env.path(QStringLiteral("导出")));
        QString error;
        QVERIFY2(ProgressExport::write(m_state->appFolder, path, &error), qPrintable(error));
        const QString itemPath = ProgressExport::itemFileName(path);
        QCOMPARE(itemPath, m_env.path(QStringLiteral("导出/成绩-字词记录.csv")));

        auto read = [](const QString& file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray results = read(path);
        QVERIFY(results.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(QString::fromUtf8(results.mid(3)),
                 QStringLiteral(
                     "编号,练习,开始时间,用时(分),正确率,打字速度(字/分),有效速度(字/分)\r\n"
                     "1,二字词组训练,2026/12/13  09:30:00,3.5,90%,5,5\r\n"
                     "2,\"'=HYPERLINK(\"\"http://evil/\"\",\"\"click\"\")\",'@cmd,'+1,'-1,'\t5,"
                     "\"'\r5\"\r\n"));
        const QByteArray items = read(itemPath);
        QVERIFY(items.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(QString::fromUtf8(items.mid(3)),
                 QStringLiteral("练习,字词,编码,对错,用时(毫秒),时间\r\n"
                                "二字词组训练,\"天地,人\",'0391,错,1234,2026-12-13 09:31:02\r\n"
                                "二字词组训练,'-,'07,错,1234,2026-12-13 09:31:02\r\n"));
    }

    // The chart's series from stored rows: run numbers in stored order, the
    // figures read back, an unreadable row left out, the best run marked.
    void theChartSeriesFromRows() {
        auto row = [](const char* start, const char* correctness, const char* speed,
                      const char* effective) {
            return ResultRow{QStringLiteral("二字词组训练"), QString::fromUtf8(start),
                             QStringLiteral("1.0"),          QString::fromUtf8(correctness),
                             QString::fromUtf8(speed),       QString::fromUtf8(effective)};
        };
        const auto series = ProgressSeries::fromRows(
            {row("2026/12/01  08:00:00", "80%", "20", "16"),
             row("2026/12/02  08:00:00", "", "", ""), row("2026/12/03  8:05", "95%", "30", "28"),
             row("2026/12/04  08:00:00", "100%", "28", "28"),
             row("2026/12/05  08:00:00", "90%", "40", "20")});
        QCOMPARE(series.points.size(), size_t(4));
        QCOMPARE(series.points[0].run, 1);
        QCOMPARE(series.points[1].run, 3);
        QCOMPARE(series.points[0].day, QDate(2026, 12, 1));
        QCOMPARE(series.points[0].time, QTime(8, 0));
        QCOMPARE(series.points[1].day, QDate(2026, 12, 3)); // a time of another shape: date only
        QVERIFY(!series.points[1].time.isValid());
        QCOMPARE(series.points[1].typingSpeed, 30.0);
        QCOMPARE(series.points[1].correctness, 95.0);
        QCOMPARE(series.best, 2); // effective 28 twice: the later one
        QCOMPARE(ProgressSeries::fromRows({}).best, -1);
    }
};

QTEST_GUILESS_MAIN(TestProgress)
#include "TestProgress.moc"

// The classroom parts that need no server: class lists, join codes, the
// PostgreSQL client files, the outbox and the report's texts.
#include "logic/classroom/ClassList.h"
#include "logic/classroom/ClassReport.h"
#include "logic/classroom/ClassroomCommand.h"
#include "logic/classroom/ConnectionSettings.h"
#include "logic/classroom/Outbox.h"

#include "platform/GbkText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Classroom;

class TestClassroomLocal : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_home;

    static QByteArray readAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", m_home->path().toUtf8());
        qunsetenv("PGSERVICEFILE");
        qunsetenv("PGPASSFILE");
        qputenv("PGSYSCONFDIR", (m_home->path() + QStringLiteral("/etc")).toUtf8());
    }

    void classList_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("error");
        QTest::newRow("plain, blank rows, CR LF")
            << QByteArray("张三\r\n\r\n李四\r\n")
            << QStringList{QStringLiteral("张三"), QStringLiteral("李四")} << QString();
        QTest::newRow("heading and more columns, BOM")
            << QByteArray("\xEF\xBB\xBF姓名,学号\n王五,01\n赵六,02\n")
            << QStringList{QStringLiteral("王五"), QStringLiteral("赵六")} << QString();
        QTest::newRow("quotes and commas inside quoted fields")
            << QByteArray("\"O'Brien, Pat\",1\n\"张\"\"小\"\"三\",2\nd'Arc\n")
            << QStringList{QStringLiteral("O'Brien, Pat"), QStringLiteral("张\"小\"三"),
                           QStringLiteral("d'Arc")}
            << QString();
        QTest::newRow("GBK file") << GbkText::encode(QStringLiteral("钱七\r\n孙八\r\n")).value()
                                  << QStringList{QStringLiteral("钱七"), QStringLiteral("孙八")}
                                  << QString();
        QTest::newRow("repeated name")
            << QByteArray("张三\n李四\n张三\n") << QStringList()
            << QStringLiteral("名单里有重复的名字：张三。请让每个名字都不同（例如加上学号）。");
        QTest::newRow("no names") << QByteArray("姓名\n\n") << QStringList()
                                  << QStringLiteral("名单里没有名字。");
        QTest::newRow("control character")
            << QByteArray("张三\n李\x01四\n") << QStringList()
            << QStringLiteral("名单第 2 行的名字里有无法使用的字符。");
    }

    void classList() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(QString, error);
        QString why;
        const auto parsed = ClassList::parse(bytes, &why);
        QCOMPARE(why, error);
        QCOMPARE(parsed.value_or(QStringList()), names);
    }

    void sslMode_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("ca");
        QTest::addColumn<QString>("mode");
        QTest::newRow("socket") << QStringLiteral("/var/run/postgresql") << false
                                << QStringLiteral("prefer");
        QTest::newRow("default socket") << QString() << true << QStringLiteral("prefer");
        QTest::newRow("localhost")
            << QStringLiteral("localhost") << false << QStringLiteral("prefer");
        QTest::newRow("loopback v4")
            << QStringLiteral("127.0.0.1") << false << QStringLiteral("prefer");
        QTest::newRow("loopback v6") << QStringLiteral("::1") << false << QStringLiteral("prefer");
        QTest::newRow("lab server")
            << QStringLiteral("192.168.1.10") << false << QStringLiteral("require");
        QTest::newRow("lab server, CA")
            << QStringLiteral("server.school") << true << QStringLiteral("verify-full");
    }

    void sslMode() {
        QFETCH(QString, host);
        QFETCH(bool, ca);
        QTEST(chooseSslMode(host, ca), "mode");
    }

    void joinCodeRoundTrip_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("password");
        QTest::newRow("socket folder")
            << QStringLiteral("/tmp/a b/sock") << QStringLiteral("abcDEF234");
        QTest::newRow("host name")
            << QStringLiteral("server.school") << QStringLiteral("p:w@/?&'\"");
        QTest::newRow("IPv6") << QStringLiteral("fe80::1") << QStringLiteral("x");
        // Found by fuzzing: a colon made any host an IPv6 address in brackets.
        QTest::newRow("a name no URI can hold")
            << QStringLiteral("`2Fvar/r://]]") << QStringLiteral("x");
    }

    void joinCodeRoundTrip() {
        QFETCH(QString, host);
        QFETCH(QString, password);
        ConnectionSettings s{host,
                             QStringLiteral("5433"),
                             QStringLiteral("班级3"),
                             QStringLiteral("tc_ab_s001"),
                             password,
                             QStringLiteral("require"),
                             {}};
        const QString code = joinCode(s);
        QVERIFY2(!code.contains(QLatin1Char(' ')) && !code.contains(QLatin1Char('\n')),
                 qPrintable(code));
        QString error;
        const auto back = parseJoinCode(code, &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->host, host);
        QCOMPARE(back->port, s.port);
        QCOMPARE(back->dbname, s.dbname);
        QCOMPARE(back->user, s.user);
        QCOMPARE(back->password, password);
        QCOMPARE(back->sslmode, s.sslmode);
    }

    void badJoinCodes() {
        QString error;
        QVERIFY(!parseJoinCode(QStringLiteral("host=x user=y"), &error));
        QCOMPARE(error, QStringLiteral("这不是接入码：接入码以 postgresql:// 开头。"));
        QVERIFY(!parseJoinCode(QStringLiteral("postgresql://user@host/db"), &error));
        QCOMPARE(error, QStringLiteral("接入码不完整：缺少账号、密码或数据库名。"));
        // A control character in any field would start a line of its own in
        // ~/.pgpass or the service file.
        for (const char* code : {"postgresql://u:pa%0Ass@host/db", "postgresql://u%09x:p@host/db",
                                 "postgresql://u:p@host/db%0D",
                                 "postgresql://u:p@host/db?"
                                 "sslrootcert=%0Aa"}) {
            error.clear();
            QVERIFY2(!parseJoinCode(QString::fromLatin1(code), &error), code);
            QCOMPARE(error, QStringLiteral("接入码里有换行或其他控制字符，无法使用。"
                                           "请找老师重新领取接入码。"));
        }
    }

    void serviceAndPasswordFiles() {
        const QString service = m_home->path() + QStringLiteral("/.pg_service.conf");
        const QString pass = m_home->path() + QStringLiteral("/.pgpass");
        // Entries of other programs stay as they are.
        {
            QFile f(service);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("# mine\n[other]\nhost=elsewhere\n\n[tessel-classroom]\nhost=old\nuser=old\n");
            QFile p(pass);
            QVERIFY(p.open(QIODevice::WriteOnly));
            p.write("elsewhere:5432:*:me:secret\n");
            p.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        ConnectionSettings s{QStringLiteral("/run/pg:x"),
                             QStringLiteral("5432"),
                             QStringLiteral("c"),
                             QStringLiteral("tc_ab_s001"),
                             QStringLiteral("pw\\:1"),
                             QStringLiteral("prefer"),
                             {}};
        QString error;
        QVERIFY2(writeService(learnerService(), s, &error), qPrintable(error));
        QVERIFY2(writePassword(s, &error), qPrintable(error));
        s.password = QStringLiteral("new");
        QVERIFY2(writePassword(s, &error), qPrintable(error)); // replaces, does not add

        QCOMPARE(readAll(service),
                 QByteArray(
                     "# mine\n[other]\nhost=elsewhere\n\n[tessel-classroom]\nhost=/run/pg:x\n"
                     "port=5432\ndbname=c\nuser=tc_ab_s001\nsslmode=prefer\nconnect_timeout=8\n"));
        QCOMPARE(readAll(pass),
                 QByteArray("elsewhere:5432:*:me:secret\n/run/pg\\:x:5432:c:tc_ab_s001:new\n"));
        QCOMPARE(QFile::permissions(pass), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadUser | QFileDevice::WriteUser);
        QVERIFY(!readAll(service).contains("new"));
        QVERIFY(hasService(learnerService()));
        QVERIFY(!hasService(teacherService()));
        QCOMPARE(readService(learnerService())->user, s.user);
    }

    void newPasswordFileIsPrivate() {
        ConnectionSettings s{QStringLiteral("h"),
                             QString(),
                             QStringLiteral("c"),
                             QStringLiteral("u"),
                             QStringLiteral("p"),
                             QString(),
                             {}};
        QString error;
        QVERIFY(writePassword(s, &error));
        QCOMPARE(readAll(m_home->path() + QStringLiteral("/.pgpass")),
                 QByteArray("h:5432:c:u:p\n"));
        QCOMPARE(QFile::permissions(m_home->path() + QStringLiteral("/.pgpass")) & 0x0077, 0);
    }

    void outboxKeepsIdsAndOrder() {
        const QString path = m_home->path() + QStringLiteral("/data/outbox.db");
        QString error;
        auto outbox = Outbox::open(path, &error);
        QVERIFY2(outbox, qPrintable(error));
        QStringList ids;
        for (int i = 0; i < 3; ++i) {
            OutboxRow row{{},
                          QStringLiteral("二字词组训练"),
                          QStringLiteral("2024/05/01  14:2%1:05").arg(i),
                          QStringLiteral("3.5"),
                          QStringLiteral("90%"),
                          QStringLiteral("5"),
                          QStringLiteral("5"),
                          {}};
            QVERIFY(outbox->add(row, &error));
            QCOMPARE(row.id.size(), 36);
            QVERIFY(!ids.contains(row.id));
            ids << row.id;
        }
        QCOMPARE(outbox->pendingCount(), 3);
        auto first = outbox->pending(2, &error);
        QVERIFY(first);
        QCOMPARE(first->size(), size_t(2));
        QCOMPARE(first->at(0).id, ids[0]);
        QCOMPARE(first->at(1).startTime, QStringLiteral("2024/05/01  14:21:05"));
        QVERIFY(outbox->markSent({ids[0], ids[1]}, QDateTime::currentDateTimeUtc(), &error));
        QCOMPARE(outbox->pendingCount(), 1);
        QCOMPARE(outbox->pending(10, &error)->at(0).id, ids[2]);
        outbox.reset();

        // A second handle (the uploader's) sees the same rows.
        auto again = Outbox::open(path, &error);
        QVERIFY(again->markAllUnsent(&error));
        QCOMPARE(again->pendingCount(), 3);
    }

    void reportTexts() {
        ReportRow done{QStringLiteral("张三"),
                       QStringLiteral("tc_a_s001"),
                       QStringLiteral("二字词组训练"),
                       4,
                       QStringLiteral("2024/05/01  14:23:05"),
                       QStringLiteral("90%"),
                       QStringLiteral("40"),
                       QStringLiteral("36"),
                       41,
                       1.24};
        ReportRow none{QStringLiteral("O\"Neil, Li"),
                       QStringLiteral("tc_a_s002"),
                       {},
                       0,
                       {},
                       {},
                       {},
                       {},
                       {},
                       {}};
        QCOMPARE(ClassReport::cells(done),
                 (QStringList{QStringLiteral("张三"), QStringLiteral("二字词组训练"),
                              QStringLiteral("4"), QStringLiteral("2024/05/01  14:23:05"),
                              QStringLiteral("90%"), QStringLiteral("40"), QStringLiteral("36"),
                              QStringLiteral("41"), QStringLiteral("↑ 1.2")}));
        QCOMPARE(ClassReport::cells(none).value(1), QStringLiteral("（还没有成绩）"));
        const QByteArray csv = ClassReport::csv({done, none});
        QVERIFY(csv.startsWith("\xEF\xBB\xBF学生,练习,次数,"));
        QVERIFY(csv.contains("\r\n张三,二字词组训练,4,2024/05/01  14:23:05,90%,40,36,41,1.2\r\n"));
        QVERIFY(csv.endsWith("\r\n\"O\"\"Neil, Li\",,0,,,,,,\r\n"));
        // Columns line up on a terminal, where a Chinese character takes two
        // cells: "学生" (4 cells) is padded like "Li Lei" (6 cells).
        done.learner = QStringLiteral("Li Lei");
        const QStringList lines = ClassReport::text({done}).split(QLatin1Char('\n'));
        QCOMPARE(lines[0].indexOf(QStringLiteral("练习")), 6);
        QCOMPARE(lines[1].indexOf(QStringLiteral("二字")), 8);
    }

    void commandLineMistakes() {
        QString outText, errText, inText;
        QTextStream in(&inText), out(&outText), err(&errText);
        QCOMPARE(runCommand({QStringLiteral("setup"), QStringLiteral("--bogus")}, in, out, err), 2);
        QVERIFY(errText.startsWith(QStringLiteral("不认识的选项：--bogus")));
        errText.clear();
        QCOMPARE(runCommand({QStringLiteral("setup"), QStringLiteral("--class-list"),
                             QStringLiteral("/nonexistent.csv")},
                            in, out, err),
                 1);
        QVERIFY(errText.startsWith(QStringLiteral("无法打开名单文件 /nonexistent.csv")));
        errText.clear();
        // A FIFO or a device given as the class list or the CA certificate is
        // refused at once (read, one blocks and the other never ends).
        const QString fifo = m_home->filePath(QStringLiteral("fifo.csv"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString notRegular =
            QStringLiteral("这不是普通文件（而是设备、管道或套接字），不能读取。");
        for (const QString& special : {fifo, QStringLiteral("/dev/zero")}) {
            QCOMPARE(runCommand({QStringLiteral("setup"), QStringLiteral("--class-list"), special},
                                in, out, err),
                     1);
            QVERIFY2(errText.trimmed().endsWith(notRegular), qPrintable(errText));
            errText.clear();
            inText = QStringLiteral("postgresql://u:p@server.school/class?sslmode=require\n");
            in.seek(0);
            QCOMPARE(
                runCommand({QStringLiteral("join"), QStringLiteral("--ca"), special}, in, out, err),
                1);
            QVERIFY2(errText.trimmed().endsWith(notRegular), qPrintable(errText));
            errText.clear();
        }
        QCOMPARE(runCommand({QStringLiteral("upload")}, in, out, err), 1);
        QVERIFY(errText.startsWith(QStringLiteral("本账号还没有接入班级服务器")));
        QCOMPARE(runCommand({QStringLiteral("help")}, in, out, err), 0);
        QVERIFY(outText.startsWith(QStringLiteral("用法：tessel-classroom")));
    }
};

QTEST_GUILESS_MAIN(TestClassroomLocal)
#include "TestClassroomLocal.moc"

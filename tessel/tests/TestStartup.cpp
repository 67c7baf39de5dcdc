/*
 * Runs the program's start sequence, Startup::run, against a temporary layout of installed data, a
 * user data folder, picture resources and input method settings that init writes before each test.
 * The main window factory handed to run is counted, so a test can tell whether start got that far.
 * Message boxes are answered from a queue filled with answerNext before the start, and the
 * recorded messages are compared afterwards. Further tests cover screen width, the input method
 * checks, missing, damaged, locked or unwritable files and their replacement, and the lock file
 * that lets only one copy run, some across forked processes.
 */
#include "TestSupport.h"
#include "logic/results/ResultStore.h"
#include "windows/app/Startup.h"
#include "windows/app/TesselContext.h"

#include "platform/Screen.h"

#include <QLockFile>
#include <QTemporaryDir>
#include <QWidget>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TesselTest;

class TestStartup : public QObject {
    Q_OBJECT

private:
    ContextEnvironment m_env;
    TesselContext* m_context = nullptr;
    // Owns the widget the factory hands to run, so it outlives run; reset in init and cleanup.
    std::unique_ptr<QWidget> m_mainWindow;
    // How many times run called the factory; 0 means start stopped before the main window.
    int m_factoryCalls = 0;
    // Read through the frameworkRunning callback, so a test sets it before calling runStartup.
    bool m_frameworkRunning = true;

    QString path(const QString& relative) const { return m_env.path(relative); }

    // Points every folder and the lock file into the test environment and fixes the date, which
    // appears in the names given to damaged files.
    Startup::Options options() {
        Startup::Options o;
        o.installedDataFolder = path(QStringLiteral("installed"));
        o.userDataFolder = path(QStringLiteral("user/tessel"));
        o.resourceRoot = path(QStringLiteral("res"));
        o.catalog = m_env.catalog();
        o.frameworkRunning = [this] { return m_frameworkRunning; };
        o.lockFile = path(QStringLiteral("tessel.lock"));
        o.today = [] { return QDate(2026, 5, 1); };
        return o;
    }

    QString userFile(const QString& name) const {
        return path(QStringLiteral("user/tessel/") + name);
    }

    // The user's copy of an installed file, as an earlier start left it.
    void seedUserCopy(const QString& name) {
        // The folder is made first because QFile::copy does not create missing folders.
        QDir().mkpath(path(QStringLiteral("user/tessel")));
        QVERIFY(QFile::copy(path(QStringLiteral("installed/") + name), userFile(name)));
    }

    static QByteArray readAll(const QString& file) {
        QFile f(file);
        // Empty when the file cannot be opened, so a missing file compares unequal to any content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList messageTexts() const {
        QStringList texts;
        for (const auto& message : m_context->dialogs().messages())
            texts << message.text;
        return texts;
    }

    // The input method is found from a configuration naming displayName with a table file; the
    // layout reported later is that file's base name, t.
    void installIme(const QString& displayName) {
        writeFile(
            path(QStringLiteral("fcitx/user/inputmethod/t.conf")),
            QStringLiteral("[InputMethod]\nName=%1\nAddon=table\n[Table]\nFile=table/t.dict\n")
                .arg(displayName)
                .toUtf8());
        writeFile(path(QStringLiteral("fcitx/user/table/t.dict")), "x");
    }

    // Each call builds a new Startup on the shared context, so a test may run start twice.
    Startup::Outcome runStartup() {
        Startup startup(*m_context, options());
        return startup.run([this](TesselContext&) -> QWidget* {
            ++m_factoryCalls;
            m_mainWindow = std::make_unique<QWidget>();
            return m_mainWindow.get();
        });
    }

    // Null unless exactly one message was recorded.
    const DialogService::Message* onlyMessage() {
        const auto& messages = m_context->dialogs().messages();
        return messages.size() == 1 ? &messages.front() : nullptr;
    }

private Q_SLOTS:
    void init() {
        m_env.setUp();
        m_context = m_env.context.get();
        m_factoryCalls = 0;
        m_frameworkRunning = true;
        m_mainWindow.reset();
        // Picture resources 101 to 108 as GIF and 109 to 157 as JPEG; tests look for the first and
        // last of them copied into the app folder.
        for (int id = 101; id <= 108; ++id)
            writeFile(path(QStringLiteral("res/gif/%1.gif").arg(id)), "GIF89a");
        for (int id = 109; id <= 157; ++id)
            writeFile(path(QStringLiteral("res/jpg/%1.jpg").arg(id)), "\xFF\xD8\xFF");
        QDir().mkpath(path(QStringLiteral("installed")));
        // The installed originals, a code book and a results database, which start copies into the
        // user folder.
        addCodeBook(path(QStringLiteral("installed/qxdb.dat")), QStringLiteral("Ci2"), 3);
        makeResultDb(path(QStringLiteral("installed/resultDB.dat")));
        // A table addon and the program's own input method, so the input method check passes
        // unless a test removes t.conf.
        writeFile(path(QStringLiteral("fcitx/system/addon/table.conf")), "[Addon]\n");
        installIme(kTesselImeName);
        // A fixed 1024-pixel screen keeps the large window set; cleanup clears the override.
        Screen::setWidthOverride(1024);
    }

    void cleanup() {
        Screen::setWidthOverride(std::nullopt);
        m_mainWindow.reset();
        m_env.tearDown();
    }

    void startsThroughToTheMainWindow() {
        QCOMPARE(runStartup(), Startup::Outcome::MainWindowShown);
        QCOMPARE(m_factoryCalls, 1);
        QVERIFY(m_context->dialogs().messages().empty());
        // The app folder becomes the user data folder, with a trailing slash.
        QCOMPARE(m_context->appFolder, path(QStringLiteral("user/tessel/")));
        // Pictures were copied into the app folder: the first GIF and the last JPEG are checked.
        QVERIFY(QFile::exists(m_context->appFolder + QStringLiteral("101.gif")));
        QVERIFY(QFile::exists(m_context->appFolder + QStringLiteral("157.jpg")));
        QVERIFY(m_context->codeBookDb.isOpen());
        QVERIFY(!m_context->smallWindowSet);
        QCOMPARE(m_context->inputMethod.imeLayout(), QStringLiteral("t"));
    }

    void screenOf800PixelsUsesTheSmallSet() {
        // 800 pixels wide selects the small window set.
        Screen::setWidthOverride(800);
        QCOMPARE(runStartup(), Startup::Outcome::MainWindowShown);
        QVERIFY(m_context->smallWindowSet);
    }

    void the2002EditionIsAcceptedWithoutWarning() {
        // Overwrites t.conf with a configuration naming the 2002 edition.
        installIme(kTessel2002ImeName);
        QCOMPARE(runStartup(), Startup::Outcome::MainWindowShown);
        QVERIFY(m_context->dialogs().messages().empty());
    }

    void missingInputMethodWarnsAndGoesOn() {
        // Removing the configuration leaves the table file but no input method to find.
        QFile::remove(path(QStringLiteral("fcitx/user/inputmethod/t.conf")));
        m_env.answerNext(int(QMessageBox::Ok));
        QCOMPARE(runStartup(), Startup::Outcome::MainWindowShown);
        const auto* message = onlyMessage();
        QVERIFY(message);
        QCOMPARE(message->text,
                 QStringLiteral(
                     "本计算机未安装Tessel输入法对应版本，\r\n本软件大部分功能无法正常使用！"));
        QCOMPARE(message->caption, QStringLiteral("Tessel输入法第四版"));
        QCOMPARE(message->icon, DialogService::Icon::Critical);
        // Start goes on with no table layout, keeping only the US keyboard layout.
        QVERIFY(m_context->inputMethod.imeLayout().isEmpty());
        QCOMPARE(m_context->inputMethod.usLayout(), QStringLiteral("keyboard-us"));
    }

    void anInstalledInputMethodWithoutFcitx5SaysSoOnce() {
        // The input method is installed but the framework reports it is not running.
        m_frameworkRunning = false;
        // A notice over the main window: nothing waits for an answer.
        QCOMPARE(runStartup(), Startup::Outcome::MainWindowShown);
        const auto* message = onlyMessage();
        QVERIFY(message);
        QCOMPARE(
            message->text,
            QStringLiteral("Tessel输入法已经安装，但fcitx5输入法框架没有运行，练习时打的数字不会"
                           "变成汉字。\r\n请在终端中运行 fcitx5 -d 启动它；要让它随桌面自动"
                           "启动，请运行 im-config -n fcitx5，然后注销并重新登录。"));
        QCOMPARE(message->caption, QStringLiteral("Tessel输入法第四版"));
        QCOMPARE(message->icon, DialogService::Icon::Warning);
        // The program goes on with the input method's switches in place.
        QCOMPARE(m_context->inputMethod.imeLayout(), QStringLiteral("t"));
        // Start still reaches the main window, once.
        QCOMPARE(m_factoryCalls, 1);
    }

    void aMissingInputMethodIsTheOnlyWarning() {
        // Not installed and not running: the missing input method is what
        // the learner has to fix first.
        m_frameworkRunning = false;
        QFile::remove(path(QStringLiteral("fcitx/user/inputmethod/t.conf")));
        m_env.answerNext(int(QMessageBox::Ok));
        QCOMPARE(runStartup(), Startup::Outcome::MainWindowShown);
        QVERIFY(onlyMessage());
        QVERIFY(onlyMessage()->text.startsWith(QStringLiteral("本计算机未安装Tessel输入法")));
    }

    void missingOrDamagedCodeBookEndsTheProgram_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("damage"); // false: delete
        QTest::newRow("qxdb.dat missing") << QStringLiteral("qxdb.dat") << false;
        QTest::newRow("qxdb.dat damaged") << QStringLiteral("qxdb.dat") << true;
        QTest::newRow("resultDB.dat missing") << QStringLiteral("resultDB.dat") << false;
        QTest::newRow("resultDB.dat damaged") << QStringLiteral("resultDB.dat") << true;
    }

    void missingOrDamagedCodeBookEndsTheProgram() {
        // The installed copy itself is missing or damaged: only installing
        // the program again helps.
        QFETCH(QString, file);
        QFETCH(bool, damage);
        // The installed original is removed and, for the damaged rows, replaced by 2048 bytes of
        // one repeated value.
        const QString target = path(QStringLiteral("installed/") + file);
        QFile::remove(target);
        if (damage)
            writeFile(target, QByteArray(2048, '\x7f'));
        m_env.answerNext(int(QMessageBox::Ok));
        QCOMPARE(runStartup(), Startup::Outcome::Failed);
        // A failed start never calls the factory.
        QCOMPARE(m_factoryCalls, 0);
        const auto* message = onlyMessage();
        QVERIFY(message);
        if (damage) {
            // The damaged text names the user's copy, although the test broke the installed one.
            QCOMPARE(message->text,
                     QStringLiteral("数据文件“%1”已损坏，本软件附带的原始文件也无法使用。\r\n"
                                    "数据不完整，请重新安装本软件")
                         .arg(userFile(file)));
        } else {
            QCOMPARE(message->text, QStringLiteral("数据不完整，请重新安装本软件"));
        }
        QCOMPARE(message->caption, QStringLiteral("Tessel输入法2006教学系统"));
        QCOMPARE(message->icon, DialogService::Icon::Warning);
        // The GIF files go, the JPEG files stay.
        QVERIFY(!QFile::exists(m_context->appFolder + QStringLiteral("101.gif")));
        QVERIFY(QFile::exists(m_context->appFolder + QStringLiteral("109.jpg")));
    }

    void unwritableDataFolderEndsTheProgram() {
        // A read-only folder (root ignores permissions, so a file stands in
        // for the folder there: nothing can be written under it either).
        if (geteuid() == 0) {
            writeFile(path(QStringLiteral("user/tessel")), "not a folder");
        } else {
            QDir().mkpath(path(QStringLiteral("user/tessel")));
            QFile::setPermissions(path(QStringLiteral("user/tessel")),
                                  QFile::ReadOwner | QFile::ExeOwner);
        }
        m_env.answerNext(int(QMessageBox::Ok));
        QCOMPARE(runStartup(), Startup::Outcome::Failed);
        const auto* message = onlyMessage();
        QVERIFY(message);
        QCOMPARE(message->text, QStringLiteral("请检查硬盘是否写保护，或硬盘空间已满"));
        QCOMPARE(message->buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(message->icon, DialogService::Icon::Critical);
        // Writable again so tearDown can remove the folder and its contents.
        QFile::setPermissions(path(QStringLiteral("user/tessel")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void missingPictureEndsTheProgram() {
        // Stands in for any failure to write a picture (full or read-only disk).
        QFile::remove(path(QStringLiteral("res/jpg/140.jpg")));
        m_env.answerNext(int(QMessageBox::Ok));
        QCOMPARE(runStartup(), Startup::Outcome::Failed);
        const auto* message = onlyMessage();
        QVERIFY(message);
        // A missing picture gets the same text as an unwritable folder.
        QCOMPARE(message->text, QStringLiteral("请检查硬盘是否写保护，或硬盘空间已满"));
        QCOMPARE(message->caption, QStringLiteral("Tessel输入法2006教学系统"));
    }

    void aFileInUseIsNotCalledDamaged() {
        // Another program holds a write lock on the results for the whole start.
        seedUserCopy(QStringLiteral("resultDB.dat"));
        const QString results = userFile(QStringLiteral("resultDB.dat"));
        {
            HeldLock lock(results);
            QVERIFY(lock.held());
            m_env.answerNext(int(QMessageBox::Retry)); // still held: asked again
            // Cancel on the second question ends the start.
            m_env.answerNext(int(QMessageBox::Cancel));
            QCOMPARE(runStartup(), Startup::Outcome::Failed);
        }
        QCOMPARE(m_factoryCalls, 0);
        const auto& messages = m_context->dialogs().messages();
        // One question per queued answer: the first got Retry, the second Cancel.
        QCOMPARE(messages.size(), size_t(2));
        QCOMPARE(messages[0].text,
                 QStringLiteral("数据文件“%1”正被另一个程序使用，暂时无法打开。\r\n"
                                "请关闭使用它的程序或稍等片刻，然后按“重试”；按“取消”退出本软件。")
                     .arg(results));
        QCOMPARE(messages[0].buttons, QMessageBox::Retry | QMessageBox::Cancel);
        QCOMPARE(messages[0].caption, QStringLiteral("Tessel输入法2006教学系统"));
        QCOMPARE(messages[1].text, messages[0].text);
        // Nothing was set aside or replaced.
        QCOMPARE(QDir(path(QStringLiteral("user/tessel")))
                     .entryList({QStringLiteral("*damaged*")}, QDir::Files),
                 QStringList());
        QCOMPARE(runStartup(), Startup::Outcome::MainWindowShown); // the lock is gone
    }

    void aDamagedFileIsReplacedOnRequestAndKept_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("report");
        // Question and report name the suffix -2 because the test takes the plain name first.
        QTest::newRow("code book")
            << QStringLiteral("qxdb.dat")
            << QStringLiteral("数据文件“%1”已损坏，无法使用。\r\n按“是”换上本软件附带的原始文件："
                              "损坏的文件改名为“qxdb.dat.damaged-2026-05-01-2”留在同一文件夹中"
                              "（在它里面做过的修改不会带到新文件里）。\r\n按“否”退出本软件，"
                              "文件保持原样。")
            << QStringLiteral("已换上原始的“qxdb.dat”。损坏的文件保存为"
                              "“qxdb.dat.damaged-2026-05-01-2”。");
        // For results the question promises to copy readable rows; a file of one repeated byte
        // yields none, so the report says no results could be read.
        QTest::newRow("results")
            << QStringLiteral("resultDB.dat")
            << QStringLiteral(
                   "数据文件“%1”已损坏，无法使用。\r\n按“是”换上本软件附带的原始文件："
                   "损坏的文件改名为“resultDB.dat.damaged-2026-05-01-2”留在同一文件夹中，"
                   "其中还能读出的成绩会复制到新文件里。\r\n按“否”退出本软件，"
                   "文件保持原样。")
            << QStringLiteral("已换上原始的“resultDB.dat”。损坏的文件保存为"
                              "“resultDB.dat.damaged-2026-05-01-2”。\r\n其中的成绩已无法读出。");
    }

    void aDamagedFileIsReplacedOnRequestAndKept() {
        QFETCH(QString, file);
        QFETCH(QString, question);
        QFETCH(QString, report);
        const QByteArray damage(2048, '\x7f');
        writeFile(userFile(file), damage);
        // A file set aside earlier the same day keeps its name.
        writeFile(userFile(file + QStringLiteral(".damaged-2026-05-01")), "older");
        // Yes answers the replacement question and Ok the report that follows.
        m_env.answerNext(int(QMessageBox::Yes));
        m_env.answerNext(int(QMessageBox::Ok));
        QCOMPARE(runStartup(), Startup::Outcome::MainWindowShown);
        const auto& messages = m_context->dialogs().messages();
        QCOMPARE(messages.size(), size_t(2));
        QCOMPARE(messages[0].text, question.arg(userFile(file)));
        QCOMPARE(messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(messages[0].icon, DialogService::Icon::Warning);
        QCOMPARE(messages[1].text, report);
        QCOMPARE(messages[1].icon, DialogService::Icon::Information);
        // The damaged bytes are kept under the new name, the older file is untouched, and the user
        // file now equals the installed original.
        QCOMPARE(readAll(userFile(file + QStringLiteral(".damaged-2026-05-01-2"))), damage);
        QCOMPARE(readAll(userFile(file + QStringLiteral(".damaged-2026-05-01"))),
                 QByteArray("older"));
        QCOMPARE(readAll(userFile(file)), readAll(path(QStringLiteral("installed/") + file)));
        QVERIFY(m_context->codeBookDb.isOpen());
    }

    void aDamagedFileStaysWhenTheLearnerSaysNo() {
        const QByteArray damage(2048, '\x7f');
        writeFile(userFile(QStringLiteral("resultDB.dat")), damage);
        // No leaves the file as it was, sets nothing aside and fails the start, removing the
        // pictures as other failed starts do.
        m_env.answerNext(int(QMessageBox::No));
        QCOMPARE(runStartup(), Startup::Outcome::Failed);
        QCOMPARE(m_context->dialogs().messages().size(), size_t(1));
        QCOMPARE(readAll(userFile(QStringLiteral("resultDB.dat"))), damage);
        QCOMPARE(QDir(path(QStringLiteral("user/tessel")))
                     .entryList({QStringLiteral("*damaged*")}, QDir::Files),
                 QStringList());
        QVERIFY(!QFile::exists(m_context->appFolder + QStringLiteral("101.gif")));
    }

    void readableResultsAreCopiedIntoTheFreshFile() {
        // 300 results on small pages; the page that holds result 150 is
        // overwritten. The file still opens, but not every page can be read.
        const QString results = userFile(QStringLiteral("resultDB.dat"));
        QDir().mkpath(path(QStringLiteral("user/tessel")));
        // Small 1024-byte pages spread the 300 rows over many pages, so losing one page loses only
        // a few rows.
        QStringList sql{QStringLiteral("PRAGMA page_size = 1024"),
                        QStringLiteral("CREATE TABLE resultTable (id INTEGER PRIMARY KEY "
                                       "AUTOINCREMENT, frmName TEXT, startTime TEXT, userTime "
                                       "TEXT, correctness TEXT, typeSpeed TEXT, validity TEXT)"),
                        QStringLiteral("BEGIN")};
        std::vector<QVariantList> binds(3);
        for (int id = 1; id <= 300; ++id) {
            sql << QStringLiteral("INSERT INTO resultTable VALUES (?, ?, ?, ?, ?, ?, ?)");
            // Start times MARK0001 to MARK0300 are zero-padded to four digits, so text order
            // equals number order, which the sort check below relies on.
            binds.push_back({id, QStringLiteral("二字词组训练"),
                             QStringLiteral("MARK%1").arg(id, 4, 10, QLatin1Char('0')),
                             QStringLiteral("1.0"), QStringLiteral("90%"), QStringLiteral("20"),
                             QStringLiteral("18")});
        }
        sql << QStringLiteral("COMMIT");
        runSql(results, sql, binds);
        QByteArray bytes = readAll(results);
        // Where row 150's start time lies in the file.
        const qsizetype at = bytes.indexOf("MARK0150");
        QVERIFY(at > 0);
        // Rounds down to the start of its page: an offset of 153700 gives 153600.
        const qsizetype page = at / 1024 * 1024;
        bytes.replace(page, 1024, QByteArray(1024, '\xAA'));
        writeFile(results, bytes);

        m_env.answerNext(int(QMessageBox::Yes));
        m_env.answerNext(int(QMessageBox::Ok));
        QCOMPARE(runStartup(), Startup::Outcome::MainWindowShown);
        const auto rows =
            ResultStore::history(m_context->appFolder, QStringLiteral("二字词组训练"));
        QVERIFY(rows);
        QStringList starts;
        for (const ResultRow& row : *rows)
            starts << row.startTime;
        // Everything but the rows of the broken page, in the old order.
        QVERIFY2(starts.size() > 250 && starts.size() < 300,
                 qPrintable(starts.join(QLatin1Char(' '))));
        QCOMPARE(starts.first(), QStringLiteral("MARK0001"));
        QCOMPARE(starts.last(), QStringLiteral("MARK0300"));
        QVERIFY(!starts.contains(QStringLiteral("MARK0150")));
        QStringList sorted = starts;
        sorted.sort();
        // Sorting must not change the list, so the copied rows keep their old order.
        QCOMPARE(starts, sorted);
        // No earlier damaged file exists here, so the saved name carries no number.
        QCOMPARE(m_context->dialogs().messages()[1].text,
                 QStringLiteral("已换上原始的“resultDB.dat”。损坏的文件保存为"
                                "“resultDB.dat.damaged-2026-05-01”。\r\n从中找回 %1 "
                                "条成绩，已复制到新文件里。")
                     .arg(starts.size()));
        // The saved copy holds the broken bytes exactly.
        QCOMPARE(readAll(userFile(QStringLiteral("resultDB.dat.damaged-2026-05-01"))), bytes);
        // A new result goes on after the copied ones.
        QVERIFY(ResultStore::append(
            m_context->appFolder,
            {QStringLiteral("二字词组训练"), QStringLiteral("MARK0301"), {}, {}, {}, {}}));
        QCOMPARE(ResultStore::history(m_context->appFolder, QStringLiteral("二字词组训练"))
                     ->back()
                     .startTime,
                 QStringLiteral("MARK0301"));
    }

    void theLockIsKeptWhereOnlyThisUserCanWrite() {
        const QString data = path(QStringLiteral("user/tessel/"));
        const QString runtime = path(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(runtime));
        // Saved so the variable can be put back at the end.
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        // Owner-only access makes the runtime folder the place for the lock.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(StartupSteps::lockFileFor(data), runtime + QStringLiteral("/tessel.lock"));
        // A runtime folder others can write is no place for it.
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 01777) == 0);
        // A world-writable runtime folder sends the lock back to the data folder.
        QCOMPARE(StartupSteps::lockFileFor(data), data + QStringLiteral("tessel.lock"));
        qunsetenv("XDG_RUNTIME_DIR");
        // Without the variable the data folder is used as well.
        QCOMPARE(StartupSteps::lockFileFor(data), data + QStringLiteral("tessel.lock"));
        if (!saved.isEmpty())
            qputenv("XDG_RUNTIME_DIR", saved);
    }

    void anotherUsersRuntimeFolderDoesNotStopTheStart() {
        // Without XDG_RUNTIME_DIR, another user owns <tmp>/runtime-<user> and
        // holds <tmp>/tessel.lock: the start must go on all the same.
        if (::geteuid() != 0)
            QSKIP("acting as a second user needs root");
        // The child drops to this unprivileged account.
        const passwd* nobody = ::getpwnam("nobody");
        QVERIFY(nobody && nobody->pw_uid != 0);
        QTemporaryDir shared;
        const QByteArray tmp = QFile::encodeName(shared.path());
        // Sticky and writable by everyone, so the child can use it as its temporary folder.
        QVERIFY(::chmod(tmp.constData(), 01777) == 0);
        // Made by root, so the child's runtime folder under this temporary folder belongs to
        // another user.
        QVERIFY(QDir().mkpath(shared.filePath(QStringLiteral("runtime-nobody"))));
        QLockFile squatter(shared.filePath(QStringLiteral("tessel.lock")));
        // Root holds the lock file in the shared folder; tryLock(0) gives up at once if it cannot
        // take it.
        QVERIFY(squatter.tryLock(0));
        const QByteArray dataHome = tmp + "/home/data";
        QVERIFY(QDir().mkpath(QString::fromLocal8Bit(dataHome)));
        // The child's data home must be writable by it, since that is where its lock ends up.
        QVERIFY(::chown(dataHome.constData(), nobody->pw_uid, nobody->pw_gid) == 0);

        const pid_t child = fork();
        if (child == 0) {
            // Exit 3 if privileges cannot be dropped, 1 if the claim fails, 0 on success; only 0
            // passes.
            if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                _exit(3);
            ::setenv("TMPDIR", tmp.constData(), 1);
            ::setenv("XDG_DATA_HOME", dataHome.constData(), 1);
            ::unsetenv("XDG_RUNTIME_DIR");
            TesselState state;
            StartupSteps steps(state, StartupSteps::standardOptions());
            // _exit ends the child at once, without running the destructors and exit handlers it
            // shares with the parent.
            _exit(steps.claimSingleInstance() ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        // The lock was placed in the data folder under the child's data home.
        QVERIFY(QFile::exists(QString::fromLocal8Bit(dataHome) +
                              QStringLiteral("/tessel/tessel.lock")));
    }

    void aCrashedCopyDoesNotBlockTheNextStart() {
        // A copy that dies without unlocking (no destructors run) leaves its
        // lock file behind; the next start takes it over.
        const pid_t child = fork();
        if (child == 0) {
            TesselContext crashed;
            Startup startup(crashed, options());
            _exit(startup.claimSingleInstance() ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(waitpid(child, &status, 0), child);
        // The child claimed the lock before it died.
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFile::exists(path(QStringLiteral("tessel.lock"))));
        Startup next(*m_context, options());
        // The next claim succeeds despite the leftover lock file.
        QVERIFY(next.claimSingleInstance());
    }

    void aSecondCopyEndsSilently() {
        // first stays in scope, holding the lock, for the rest of the test.
        Startup first(*m_context, options());
        QVERIFY(first.claimSingleInstance());
        // A separate context, so its messages are counted apart from the first copy's.
        TesselContext other;
        Startup second(other, options());
        QVERIFY(!second.claimSingleInstance());
        // The refused copy shows no message.
        QVERIFY(other.dialogs().messages().empty());
    }
};

QTEST_MAIN(TestStartup)
#include "TestStartup.moc"

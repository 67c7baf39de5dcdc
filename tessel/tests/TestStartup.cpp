#include "Startup.h"
#include "TesselContext.h"
#include "TestSupport.h"

#include "platform/Screen.h"

#include <QTemporaryDir>
#include <QWidget>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TesselTest;

class TestStartup : public QObject {
    Q_OBJECT

private:
    ContextEnvironment m_env;
    TesselContext* m_context = nullptr;
    std::unique_ptr<QWidget> m_mainWindow;
    int m_factoryCalls = 0;
    bool m_frameworkRunning = true;

    QString path(const QString& relative) const { return m_env.path(relative); }

    Startup::Options options() {
        Startup::Options o;
        o.installedDataFolder = path(QStringLiteral("installed"));
        o.userDataFolder = path(QStringLiteral("user/tessel"));
        o.resourceRoot = path(QStringLiteral("res"));
        o.catalog = m_env.catalog();
        o.frameworkRunning = [this] { return m_frameworkRunning; };
        o.lockFile = path(QStringLiteral("tessel.lock"));
        return o;
    }

    void installIme(const QString& displayName) {
        writeFile(
            path(QStringLiteral("fcitx/user/inputmethod/t.conf")),
            QStringLiteral("[InputMethod]\nName=%1\nAddon=table\n[Table]\nFile=table/t.dict\n")
                .arg(displayName)
                .toUtf8());
        writeFile(path(QStringLiteral("fcitx/user/table/t.dict")), "x");
    }

    Startup::Outcome runStartup() {
        Startup startup(*m_context, options());
        return startup.run([this](TesselContext&) -> QWidget* {
            ++m_factoryCalls;
            m_mainWindow = std::make_unique<QWidget>();
            return m_mainWindow.get();
        });
    }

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
        for (int id = 101; id <= 108; ++id)
            writeFile(path(QStringLiteral("res/gif/%1.gif").arg(id)), "GIF89a");
        for (int id = 109; id <= 157; ++id)
            writeFile(path(QStringLiteral("res/jpg/%1.jpg").arg(id)), "\xFF\xD8\xFF");
        QDir().mkpath(path(QStringLiteral("installed")));
        addCodeBook(path(QStringLiteral("installed/qxdb.dat")), QStringLiteral("Ci2"), 3);
        makeResultDb(path(QStringLiteral("installed/resultDB.dat")));
        writeFile(path(QStringLiteral("fcitx/system/addon/table.conf")), "[Addon]\n");
        installIme(kTesselImeName);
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
        QCOMPARE(m_context->appFolder, path(QStringLiteral("user/tessel/")));
        QVERIFY(QFile::exists(m_context->appFolder + QStringLiteral("101.gif")));
        QVERIFY(QFile::exists(m_context->appFolder + QStringLiteral("157.jpg")));
        QVERIFY(m_context->codeBookDb.isOpen());
        QVERIFY(!m_context->smallWindowSet);
        QCOMPARE(m_context->inputMethod.imeLayout(), QStringLiteral("t"));
    }

    void screenOf800PixelsUsesTheSmallSet() {
        Screen::setWidthOverride(800);
        QCOMPARE(runStartup(), Startup::Outcome::MainWindowShown);
        QVERIFY(m_context->smallWindowSet);
    }

    void the2002EditionIsAcceptedWithoutWarning() {
        installIme(kTessel2002ImeName);
        QCOMPARE(runStartup(), Startup::Outcome::MainWindowShown);
        QVERIFY(m_context->dialogs().messages().empty());
    }

    void missingInputMethodWarnsAndGoesOn() {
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
        QVERIFY(m_context->inputMethod.imeLayout().isEmpty());
        QCOMPARE(m_context->inputMethod.usLayout(), QStringLiteral("keyboard-us"));
    }

    void anInstalledInputMethodWithoutFcitx5SaysSoOnce() {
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
    }

    void missingOrDamagedCodeBookEndsTheProgram() {
        QFETCH(QString, file);
        QFETCH(bool, damage);
        const QString target = path(QStringLiteral("installed/") + file);
        QFile::remove(target);
        if (damage)
            writeFile(target, QByteArray(2048, '\x7f'));
        m_env.answerNext(int(QMessageBox::Ok));
        QCOMPARE(runStartup(), Startup::Outcome::Failed);
        QCOMPARE(m_factoryCalls, 0);
        const auto* message = onlyMessage();
        QVERIFY(message);
        QCOMPARE(message->text, QStringLiteral("数据不完整，请重新安装本软件"));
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
        QCOMPARE(message->text, QStringLiteral("请检查硬盘是否写保护，或硬盘空间已满"));
        QCOMPARE(message->caption, QStringLiteral("Tessel输入法2006教学系统"));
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
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFile::exists(path(QStringLiteral("tessel.lock"))));
        Startup next(*m_context, options());
        QVERIFY(next.claimSingleInstance());
    }

    void aSecondCopyEndsSilently() {
        Startup first(*m_context, options());
        QVERIFY(first.claimSingleInstance());
        TesselContext other;
        Startup second(other, options());
        QVERIFY(!second.claimSingleInstance());
        QVERIFY(other.dialogs().messages().empty());
    }
};

QTEST_MAIN(TestStartup)
#include "TestStartup.moc"

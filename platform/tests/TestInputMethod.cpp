/*
 * Qt Test cases for finding table input methods among fcitx5 configuration files, and for
 * switching fcitx5 to one once this program's context has the focus. The detection cases build
 * user and system fcitx5 folders under a temporary root, which init resets before each case, and
 * pass them to InputMethodLayer through Fcitx5Catalog. The switching cases drive FocusedImeSwitch
 * with a FakeFcitx5 that queues its answers and hands them over only on deliver(). Each test
 * therefore decides exactly when a tick's question is answered, and can change the fake's focus or
 * switch behaviour in between.
 */
#include "platform/InputMethod.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

// fcitx5 as a switch to the input method sees it: which program's context
// has the focus and whether a switch lands on it. Answers wait for deliver(),
// as real ones wait for the event loop.
class FakeFcitx5 : public Fcitx5Controller {
public:
    QString focusedProgram; // empty: no context has the focus
    bool switchLands = true;
    bool answers = true;
    QString current = kUsKeyboardName;
    QStringList switches;
    int questions = 0;

    // The question is counted when asked, but the answer text is built only when delivered, so a
    // focus change made before deliver() is seen.
    void debugInfo(Answer answer) override {
        ++questions;
        m_out.push_back([this, answer] { answer(reply(info())); });
    }
    void currentInputMethod(Answer answer) override {
        m_out.push_back([this, answer] { answer(reply(current)); });
    }
    void setCurrentInputMethod(const QString& name) override {
        switches << name;
        // Every switch is recorded in switches, but it changes current only when switchLands is
        // set and some program has the focus.
        if (switchLands && !focusedProgram.isEmpty())
            current = name;
    }
    void deliver() {
        // Runs answers until the queue is empty, including any that the answers themselves queue,
        // such as a read-back asked after a switch.
        while (!m_out.empty()) {
            const auto next = m_out.front();
            m_out.pop_front();
            next();
        }
    }

private:
    // With answers false, every reply is nullopt, as if fcitx5 gave no answer.
    std::optional<QString> reply(const QString& text) const {
        return answers ? std::optional<QString>(text) : std::nullopt;
    }
    // The text always lists an unfocused context of another program; a focused context for
    // focusedProgram is added only when that field is set.
    QString info() const {
        QString text = QStringLiteral("Group [x11::0] has 2 InputContext(s)\n"
                                      "  IC [0a1b] program:other frontend:dbus cap:0 focus:0\n");
        if (!focusedProgram.isEmpty())
            text += QStringLiteral("  IC [2c3d] program:%1 frontend:dbus cap:72 focus:1\n")
                        .arg(focusedProgram);
        return text + QStringLiteral("Input Context without group\n");
    }

    std::deque<std::function<void()>> m_out;
};

// Builds fcitx5-like data folders in a temporary directory.
class TestInputMethod : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_user, m_system;

    // Missing parent folders are created first. The file is truncated, so writing the same path
    // again within a case replaces the earlier content.
    void write(const QString& path, const QString& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // Writes an inputmethod conf that uses the table addon and, unless withTable is false, the
    // dict file that the conf points to.
    void installTable(const QString& dir, const QString& unique, const QString& name,
                      bool withTable = true) {
        write(dir + QStringLiteral("/inputmethod/") + unique + QStringLiteral(".conf"),
              QStringLiteral(
                  "[InputMethod]\nName=%1\nAddon=table\n\n[Table]\nFile=table/%2.main.dict\n")
                  .arg(name, unique));
        if (withTable)
            write(dir + QStringLiteral("/table/") + unique + QStringLiteral(".main.dict"),
                  QStringLiteral("x"));
    }

    // The catalog searches the user folder first, then the one system folder.
    Fcitx5Catalog catalog() const { return Fcitx5Catalog({m_user, {m_system}}); }

private Q_SLOTS:
    // Runs before every case. It wipes the root and recreates a system folder holding only the
    // table addon and an unrelated pinyin method, so each case starts from just what it installs.
    void init() {
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
        m_user = m_root.filePath(QStringLiteral("user/fcitx5"));
        m_system = m_root.filePath(QStringLiteral("system/fcitx5"));
        write(m_system + QStringLiteral("/addon/table.conf"),
              QStringLiteral("[Addon]\nName=table\n"));
        write(m_system + QStringLiteral("/inputmethod/pinyin.conf"),
              QStringLiteral("[InputMethod]\nName=拼音\nAddon=pinyin\n"));
    }

    void detectionOrderAndNames_data() {
        QTest::addColumn<QStringList>("installed"); // "unique=name" pairs in the user folder
        QTest::addColumn<QString>("expectedIme");
        QTest::addColumn<int>("detection");
        using D = InputMethodLayer::Detection;
        QTest::newRow("fourth edition") << QStringList{QStringLiteral("tessel4=Tessel输入法第四版")}
                                        << QStringLiteral("tessel4") << int(D::Found);
        QTest::newRow("2002 accepted")
            << QStringList{QStringLiteral("t2002=Tessel输入法2002简易版")}
            << QStringLiteral("t2002") << int(D::Found);
        // The fourth edition is chosen even though the other edition is listed first.
        QTest::newRow("fourth edition preferred")
            << QStringList{QStringLiteral("a2002=Tessel输入法2002简易版"),
                           QStringLiteral("z4=Tessel输入法第四版")}
            << QStringLiteral("z4") << int(D::Found);
        // A display name that merely begins with the expected name is not a match.
        QTest::newRow("exact match only") << QStringList{QStringLiteral("x=Tessel输入法第四版增强")}
                                          << QString() << int(D::NotInstalled);
        QTest::newRow("none") << QStringList{} << QString() << int(D::NotInstalled);
    }

    void detectionOrderAndNames() {
        QFETCH(QStringList, installed);
        QFETCH(QString, expectedIme);
        QFETCH(int, detection);
        for (const QString& pair : installed) {
            const int eq = pair.indexOf(QLatin1Char('='));
            // Splits each pair at the first '=' into the unique name and the display name.
            installTable(m_user, pair.left(eq), pair.mid(eq + 1));
        }
        InputMethodLayer layer;
        QCOMPARE(int(layer.detect(catalog())), detection);
        QCOMPARE(layer.imeLayout(), expectedIme);
        // The US keyboard layout does not depend on what was found.
        QCOMPARE(layer.usLayout(), kUsKeyboardName);
    }

    void missingTableIsNotUsable() {
        // A conf whose dict file is missing counts as not installed.
        installTable(m_system, QStringLiteral("tessel4"), kTesselImeName, false);
        InputMethodLayer layer;
        QCOMPARE(layer.detect(catalog()), InputMethodLayer::Detection::NotInstalled);
    }

    void userValuesOverrideSystemFile() {
        installTable(m_system, QStringLiteral("tessel4"), QStringLiteral("Other"));
        // The user file has the same unique name and only a Name key, and that value wins over the
        // system file's Name.
        write(m_user + QStringLiteral("/inputmethod/tessel4.conf"),
              QStringLiteral("[InputMethod]\nName=Tessel输入法第四版\n"));
        QCOMPARE(catalog().findByDisplayName(kTesselImeName), QStringLiteral("tessel4"));
    }

    void absentFrameworkLeavesHandlesEmptyAndSwitchesSilent() {
        // With no system fcitx5 folder the framework counts as absent, and the activate calls must
        // not reach the switcher.
        QDir(m_system).removeRecursively();
        InputMethodLayer layer;
        QCOMPARE(layer.detect(catalog()), InputMethodLayer::Detection::FrameworkAbsent);
        QStringList switched;
        layer.setSwitcher([&](const QString& name) { switched << name; });
        layer.activateImeLayout();
        layer.activateUsLayout();
        QVERIFY(switched.isEmpty());
    }

    void switchesGoToTheDetectedMethods() {
        installTable(m_user, QStringLiteral("tessel4"), kTesselImeName);
        InputMethodLayer layer;
        layer.detect(catalog());
        QStringList switched;
        layer.setSwitcher([&](const QString& name) { switched << name; });
        layer.activateImeLayout();
        layer.activateUsLayout();
        // Activation order is the detected method first, then keyboard-us.
        QCOMPARE(switched, (QStringList{QStringLiteral("tessel4"), QStringLiteral("keyboard-us")}));
    }

    // --- switching fcitx5 once the program's context has the focus ---------

    void focusedContextIsFoundInDebugInfo_data() {
        QTest::addColumn<QString>("info");
        QTest::addColumn<bool>("focused");
        const QString head = QStringLiteral("Group [x11::0] has 1 InputContext(s)\n");
        QTest::newRow("ours focused")
            << head + QStringLiteral("  IC [00ff] program:tessel frontend:dbus cap:72 focus:1\n")
            << true;
        QTest::newRow("ours not focused")
            << head + QStringLiteral("  IC [00ff] program:tessel frontend:dbus cap:72 focus:0\n")
            << false;
        // program:tessel-x is a different program, and the real tessel context is unfocused, so
        // the result is false.
        QTest::newRow("another program focused")
            << head + QStringLiteral("  IC [00ff] program:tessel-x frontend:dbus cap:0 focus:1\n"
                                     "  IC [0100] program:tessel frontend:dbus cap:0 focus:0\n")
            << false;
        // Contexts listed outside any group are still checked.
        QTest::newRow("outside any group")
            << QStringLiteral("Input Context without group\n"
                              "  IC [00ff] program:tessel frontend:dbus focus:1\n")
            << true;
        // Empty debug info means nothing has the focus.
        QTest::newRow("nothing") << QString() << false;
    }

    void focusedContextIsFoundInDebugInfo() {
        QFETCH(QString, info);
        QFETCH(bool, focused);
        QCOMPARE(FocusedImeSwitch::programHasFocus(info, QStringLiteral("tessel")), focused);
    }

    // The window just opened is not focused in fcitx5 yet: nothing is sent
    // (it would switch the window focused before); once it is, one switch,
    // read back, and the request ends.
    void switchWaitsForTheFocusThenChecks() {
        FakeFcitx5 fcitx5;
        FocusedImeSwitch sw(fcitx5, QStringLiteral("tessel"), 100);
        sw.request(QStringLiteral("tessel4"));
        for (int i = 0; i < 3; ++i) {
            sw.tick();
            sw.tick(); // a tick while the question is out asks nothing more
            fcitx5.deliver();
        }
        // Three rounds of two ticks each asked only three questions, and no switch was sent while
        // the program lacked the focus.
        QCOMPARE(fcitx5.questions, 3);
        QVERIFY(fcitx5.switches.isEmpty());
        fcitx5.focusedProgram = QStringLiteral("tessel");
        // The fourth question finds the focus. A single deliver() then runs the answer, the switch
        // and its read-back, which ends the request.
        sw.tick();
        fcitx5.deliver();
        QCOMPARE(fcitx5.switches, QStringList{QStringLiteral("tessel4")});
        QVERIFY(!sw.pending());
        // Once the request has ended, a tick asks nothing, so questions stays at 4.
        sw.tick();
        fcitx5.deliver();
        QCOMPARE(fcitx5.questions, 4);
    }

    // The focus moved between the question and the switch: the input method
    // read back is still the keyboard, so the switch is sent again.
    void switchThatDidNotLandIsSentAgain() {
        FakeFcitx5 fcitx5;
        fcitx5.focusedProgram = QStringLiteral("tessel");
        fcitx5.switchLands = false;
        FocusedImeSwitch sw(fcitx5, QStringLiteral("tessel"), 100);
        sw.request(QStringLiteral("tessel4"));
        // The switch is sent but current stays on the keyboard, so the read-back keeps the request
        // pending.
        sw.tick();
        fcitx5.deliver();
        QVERIFY(sw.pending());
        fcitx5.switchLands = true;
        // This tick sends the switch a second time, and now the read-back matches.
        sw.tick();
        fcitx5.deliver();
        QVERIFY(!sw.pending());
        QCOMPARE(fcitx5.switches, QStringList(2, QStringLiteral("tessel4")));
        QCOMPARE(fcitx5.current, QStringLiteral("tessel4"));
    }

    // Without the focus in time, or without answers, the switch is sent once
    // as it is and the request ends.
    void switchIsSentAsItIsWhenFcitx5CannotTell() {
        for (const bool answers : {true, false}) {
            FakeFcitx5 fcitx5;
            fcitx5.answers = answers;
            FocusedImeSwitch sw(fcitx5, QStringLiteral("tessel"), 5);
            sw.request(QStringLiteral("tessel4"));
            int ticks = 0;
            while (sw.pending() && ticks < 50) {
                sw.tick();
                ++ticks;
                fcitx5.deliver();
            }
            // With answers and a limit of 5, the request ends after six ticks. When the first
            // answer is empty, it ends after one tick. Either way, exactly one switch is sent.
            QCOMPARE(ticks, answers ? 6 : 1);
            QCOMPARE(fcitx5.switches, QStringList{QStringLiteral("tessel4")});
        }
    }

    // Back to the keyboard while a question is out: its answer switches nothing.
    void cancelledRequestIgnoresLateAnswers() {
        FakeFcitx5 fcitx5;
        FocusedImeSwitch sw(fcitx5, QStringLiteral("tessel"), 100);
        sw.request(QStringLiteral("tessel4"));
        sw.tick();
        fcitx5.focusedProgram = QStringLiteral("tessel");
        // Cancelling before deliver: the queued answer now sees the focus but must not switch.
        sw.cancel();
        fcitx5.deliver();
        // A tick after the cancel sends no switch either.
        sw.tick();
        fcitx5.deliver();
        QVERIFY(fcitx5.switches.isEmpty());
        QVERIFY(!sw.pending());
    }
};

// Runs the cases under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestInputMethod)
#include "TestInputMethod.moc"

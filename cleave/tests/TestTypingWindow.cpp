// The typing-test window and the result dialog, offscreen: texts handed over
// by the open dialog, typing through input-method commits, the pending
// composition, the result, examples and files.
#include "CleaveWindowTest.h"
#include "logic/TypingSession.h"
#include "windows/CleaveMainWindow.h"
#include "windows/OpenTextWindow.h"
#include "windows/TestResultDialog.h"
#include "windows/TestResultDialogNames.h"
#include "windows/TypingWindow.h"

#include "platform/ChineseUi.h"
#include "platform/Colours.h"
#include "platform/GbkText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>

using namespace CleaveTestSupport;

namespace {

// What fcitx5 sends while a code is typed (the code shown in the box), and
// when it commits a character or a phrase.
void preedit(QWidget* box, const QString& code) {
    // A preedit event with no attributes shows the code as an uncommitted composition in the box
    // and commits nothing, like an input method while keys are still being typed.
    QInputMethodEvent event(code, {});
    QApplication::sendEvent(box, &event);
}

// A default-constructed event has an empty preedit string, so committing also ends any composition
// the box was showing.
void commit(QWidget* box, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

// The colour a character shows: the test's judgement over it, or its own.
QColor colourAt(QTextEdit* display, int position) {
    // Overlays win over the document's own format. The first overlay in list order that sets a
    // foreground and covers the position decides, so a later overlay over the same character never
    // shows through here.
    for (const auto& over : display->extraSelections()) {
        if (over.format.hasProperty(QTextFormat::ForegroundBrush) &&
            over.cursor.selectionStart() <= position && position < over.cursor.selectionEnd())
            return over.format.foreground().color();
    }
    // Selecting exactly the one character from position to position + 1 makes charFormat() report
    // that character's format, not the format of the character before the cursor.
    QTextCursor c(display->document());
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    return c.charFormat().foreground().color();
}

// The eight value labels of the result dialog, in the order shown.
QStringList resultValues(QDialog& dialog) {
    // The order is fixed so whole result lists can be compared: total, 汉字, punctuation, letters
    // and digits, time, right rate, input speed, effective speed.
    QStringList values;
    for (const char* name : {"lblTotal", "lblHz", "lblSym", "lblAlpha", "lblTime", "lblRgtRate",
                             "lblRate", "lblEffRate"})
        values << child<QLabel>(&dialog, QString::fromLatin1(name))->text();
    return values;
}

// Twelve characters and twelve tags, one tag per character; the tests repeat both together so they
// keep the same length.
const QString kText = QStringLiteral("我们是学生。我们是学生。");
const QString kTags = QStringLiteral("001002110112");

} // namespace

// Qt Test runs each private slot as a test case, with init() before and cleanup() after each one
// and initTestCase() once at the start; the fixture base supplies the context, the dialog service,
// the modal hook and the file helpers used here.
class TestTypingWindow : public CleaveWindowTest {
    Q_OBJECT

private:
    // Not owning: init() hands the clock to the state and keeps this pointer only to set and
    // advance the time.
    ManualClock* m_clock = nullptr;
    QStringList m_result; // the result dialog's values when it showed

    // A window whose load() fails comes back as nullptr, so every test starts with QVERIFY on the
    // result instead of crashing on it.
    std::unique_ptr<TypingWindow> loaded() {
        auto window = std::make_unique<TypingWindow>(*m_context);
        if (!window->load())
            return nullptr;
        return window;
    }

    // Reads the current settings value through a member pointer each time, so a colour changed
    // during a test is seen by the expectations too; the stored value is converted from BGR order.
    QColor setting(quint32 CleaveSettings::*colour) const {
        return Colours::fromBgr(m_context->state.settings.*colour);
    }

private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }

    void init() {
        setUpWindows();
        // A manual clock makes durations exact: time moves only when a test advances it, so the
        // result's time and speeds are fixed numbers.
        auto clock = std::make_unique<ManualClock>();
        m_clock = clock.get();
        m_clock->set(1'000'000);
        m_context->state.setClock(std::move(clock));
        m_result.clear();
        // The result dialog answers by its 退出 button, and says what it showed.
        m_onModal = [this](QDialog& d) {
            if (d.objectName() != QStringLiteral("DlgResult"))
                return;
            m_result = resultValues(d);
            child<QPushButton>(&d, TestResultDialogNames::cmdOK)->click();
        };
    }
    void cleanup() { tearDownWindows(); }

    // The window as loaded, before any text is given to it.
    void theWindowHasItsControls() {
        auto w = loaded();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("分词测试"));
        const QList<std::pair<const char*, const char*>> buttons{
            {"CmdStartTest", "开始测试"}, {"CmdPauTest", "暂停测试"}, {"CmdEndTest", "结束测试"},
            {"cmdFile", "文   件"},       {"CmdCalc", "统计信息"},    {"CmdSetting", "选项设置"},
            {"CmdQuit", "退   出"}};
        for (const auto& [name, caption] : buttons) {
            auto* b = child<QPushButton>(w.get(), QString::fromLatin1(name));
            QVERIFY2(b, name);
            QCOMPARE(b->text(), QString::fromUtf8(caption));
        }
        for (const char* name : {"LabelFc", "lblTips"})
            QVERIFY2(child<QLabel>(w.get(), QString::fromLatin1(name)), name);
        QVERIFY(child<QWidget>(w.get(), QStringLiteral("Shape1")));
        CHILD(QTextEdit, mainText, w.get(), "mainText");
        CHILD(QLineEdit, tmpText, w.get(), "tmpText");
        QVERIFY(mainText->isReadOnly() && mainText->isHidden() && tmpText->isHidden());
        QVERIFY(child<QStatusBar>(w.get(), QStringLiteral("StatusBar1")));
        QVERIFY(child<QLabel>(w.get(), QStringLiteral("StatusBar1_1")));
        CHILD(QLabel, panel2, w.get(), "StatusBar1_2");
        QVERIFY(!panel2->text().isEmpty()); // the time of day
        CHILD(QTimer, timer1, w.get(), "Timer1");
        CHILD(QTimer, limit, w.get(), "tmrLimitTime");
        QVERIFY(timer1->isActive() && !limit->isActive());
        const QList<std::pair<const char*, const char*>> menus{{"mnuFile", "文件(&F)"},
                                                               {"mnuCalc", "统计(&S)"}};
        for (const auto& [name, title] : menus)
            QCOMPARE(child<QMenu>(w.get(), QString::fromLatin1(name))->title(),
                     QString::fromUtf8(title));
        const QList<std::pair<const char*, const char*>> actions{
            {"mnuOpenTestFile", "打开测试文件(&O)…"}, {"mnuOpenExample", "打开分词例文(&E)…"},
            {"mnuAddWord", "添加自定义词…"},          {"mnuZdyWordList", "自定义词列表…"},
            {"mnuSaveTestFile", "保存分词结果…"},     {"mnuSaveResult", "保存分词例文(&S)…"},
            {"mnuStaInfo", "统计信息(&C)…"},          {"mnuStaSave", "保存结果(&S)…"}};
        // Only the four actions that need no text start enabled; saving and statistics wait for a
        // loaded text.
        QStringList enabled;
        for (const auto& [name, text] : actions) {
            auto* action = child<QAction>(w.get(), QString::fromLatin1(name));
            QVERIFY2(action, name);
            QCOMPARE(action->text(), QString::fromUtf8(text));
            if (action->isEnabled())
                enabled << action->objectName();
        }
        QCOMPARE(enabled,
                 (QStringList{QStringLiteral("mnuOpenTestFile"), QStringLiteral("mnuOpenExample"),
                              QStringLiteral("mnuAddWord"), QStringLiteral("mnuZdyWordList")}));
        QVERIFY(!child<QPushButton>(w.get(), QStringLiteral("CmdPauTest"))->isEnabled());
        QVERIFY(!child<QPushButton>(w.get(), QStringLiteral("CmdEndTest"))->isEnabled());
        QVERIFY(!m_context->state.preSplitMode);
        QVERIFY(
            child<QLabel>(w.get(), QStringLiteral("lblTips"))
                ->text()
                .startsWith(QStringLiteral("\n\n    本单元根据用户打开的文本文件进行分词测试。")));

        // Starting without a text is refused; adding a word needs no text.
        child<QPushButton>(w.get(), QStringLiteral("CmdStartTest"))->click();
        // One message is expected for both steps together, so it also shows that adding a word
        // raised no message of its own.
        child<QAction>(w.get(), QStringLiteral("mnuAddWord"))->trigger();
        QCOMPARE(messageTexts(), (QStringList{QStringLiteral("请先打开测试文件！")}));
        QCOMPARE(m_modal.last(), QStringLiteral("DlgAddWord"));
        QCOMPARE(dialogs().messages()[0].icon, DialogService::Icon::Warning);
        QCOMPARE(dialogs().messages()[0].caption, QStringLiteral("提示信息"));
        QVERIFY(mainText->isHidden());
    }

    // The path goes from the open dialog through typing to the result and back.
    void aTextTypedThroughTheInputMethod() {
        auto w = loaded();
        QVERIFY(w);
        // Twenty characters at least make a test text.
        const QString text = kText + kText;
        const QString path = writeText(QStringLiteral("t.txt"), text.toUtf8() + "\n");
        // The hook both answers the open dialog, by choosing the written file, and records and
        // closes the result dialog. The lambda captures by reference and is only valid while this
        // test runs.
        m_onModal = [&](QDialog& d) {
            if (auto* open = qobject_cast<OpenTextWindow*>(&d)) {
                open->selectFile(path);
                open->openFile();
            } else if (d.objectName() == QStringLiteral("DlgResult")) {
                m_result = resultValues(d);
                child<QPushButton>(&d, TestResultDialogNames::cmdOK)->click();
            }
        };
        child<QAction>(w.get(), QStringLiteral("mnuOpenTestFile"))->trigger();
        CHILD(QTextEdit, mainText, w.get(), "mainText");
        CHILD(QLineEdit, box, w.get(), "tmpText");
        QVERIFY(mainText->isVisibleTo(w.get()));
        QCOMPARE(mainText->toPlainText(), text);
        QCOMPARE(m_context->state.textTags.size(), text.size());
        QVERIFY(child<QAction>(w.get(), QStringLiteral("mnuSaveTestFile"))->isEnabled());
        QVERIFY(child<QAction>(w.get(), QStringLiteral("mnuStaInfo"))->isEnabled());

        // Kept so that, once the result is closed, the display can be compared with how it looked
        // before the test.
        const QColor before = colourAt(mainText, 3);
        child<QPushButton>(w.get(), QStringLiteral("CmdStartTest"))->click();
        QVERIFY(box->isVisibleTo(w.get()) && box->isEnabled());
        QVERIFY(!child<QLabel>(w.get(), QStringLiteral("LabelFc"))->isVisibleTo(w.get()));
        QVERIFY(!child<QPushButton>(w.get(), QStringLiteral("cmdFile"))->isEnabled());
        // 我们 typed by its code: four keys shown as a code, the phrase
        // committed at once: one unit of two characters, five keys.
        m_clock->advance(2000);
        // Each preedit update counts as a key. Four updates plus the commit give the five keys
        // checked below.
        for (const QString& code : {QStringLiteral("2"), QStringLiteral("23"),
                                    QStringLiteral("235"), QStringLiteral("2352")})
            preedit(box, code);
        commit(box, QStringLiteral("我们"));
        QCOMPARE(box->text(), QString());
        const TestRecord& record = m_context->state.record;
        QCOMPARE(record.rightCount, 2);
        QCOMPARE(record.keyCount, 5);
        // The cursor advances by the length of the committed phrase.
        QCOMPARE(w->test().cursor(), 2);
        QCOMPARE(colourAt(mainText, 0), setting(&CleaveSettings::RightColor));
        QCOMPARE(colourAt(mainText, 1), setting(&CleaveSettings::RightColor));
        // Then character by character, 300 ms apart, one of them wrong.
        for (const QString& c :
             {QStringLiteral("是"), QStringLiteral("字"), QStringLiteral("生")}) {
            m_clock->advance(300);
            commit(box, c);
        }
        QCOMPARE(colourAt(mainText, 3), setting(&CleaveSettings::WrongColor));
        // These counts match two right one-character commits (是 and 生) and one two-character
        // commit (我们); the wrong 字 adds to neither.
        QCOMPARE(record.unitCounts, (std::array<int, 5>{2, 1, 0, 0, 0}));
        QCOMPARE(record.wrongCount, 1);
        // The rest at once: the last character ends the test, the result shows.
        m_clock->advance(60'000);
        // The cursor is at 5 after 我们 and 是字生, so mid(5) is the remaining 19 characters committed
        // in one go. Reaching the last character ends the test without pressing 结束测试.
        commit(box, text.mid(5));
        QCOMPARE(record.rightCount, int(text.size()) - 1);
        QVERIFY(!child<QPushButton>(w.get(), QStringLiteral("CmdEndTest"))->isEnabled());
        // The result dialog appears later from the event loop, so this polls rather than checks
        // once.
        QTRY_COMPARE(m_modal.count(QStringLiteral("DlgResult")), 1);
        // Time passed is 2000 + 3 × 300 + 60,000 = 62,900 ms, shown truncated as 0:01:02. 23 right
        // out of 24 gives 95.83%. 24 characters over about 62.9 s is about 23 a minute, and the 23
        // right ones about 22.
        QCOMPARE(m_result, (QStringList{QStringLiteral("24"), QStringLiteral("20"),
                                        QStringLiteral("4"), QStringLiteral("0"),
                                        QStringLiteral("0:01:02"), QStringLiteral("95.83%"),
                                        QStringLiteral("23字/分"), QStringLiteral("22字/分")}));
        QCOMPARE(m_context->state.rightRateText, QStringLiteral("95.83%"));
        QVERIFY(record.resultShown);
        // Closing the result brought the display before the test back.
        QCOMPARE(colourAt(mainText, 3), before);
        // Typing after the end is not judged.
        commit(box, QStringLiteral("我"));
        QCOMPARE(record.rightCount, int(text.size()) - 1);
    }

    // An input method may flush its pending code as a commit when focus or state changes; those
    // commits must not count.
    void aPendingCodeIsNotAnAnswer() {
        auto w = loaded();
        QVERIFY(w);
        w->showOpenedText(kText, kTags, {});
        // Shown so the mouse clicks below reach real widgets.
        w->show();
        CHILD(QLineEdit, box, w.get(), "tmpText");
        CHILD(QPushButton, pause, w.get(), "CmdPauTest");
        CHILD(QPushButton, end, w.get(), "CmdEndTest");
        child<QPushButton>(w.get(), QStringLiteral("CmdStartTest"))->click();
        // Tab-only focus keeps a mouse click on the buttons from taking focus away from the input
        // box, where the composition is.
        QVERIFY(pause->focusPolicy() == Qt::TabFocus && end->focusPolicy() == Qt::TabFocus);
        preedit(box, QStringLiteral("27"));
        QTest::mouseClick(pause, Qt::LeftButton);
        QCOMPARE(pause->text(), QStringLiteral("继续测试"));
        QVERIFY(!end->isEnabled());
        // The input method commits its code late, as it does when it is
        // switched off: not an answer.
        commit(box, QStringLiteral("27"));
        commit(box, QStringLiteral("的"));
        const TestRecord& record = m_context->state.record;
        QCOMPARE(record.rightCount + record.wrongCount, 0);
        QCOMPARE(w->test().cursor(), 0);
        QTest::mouseClick(pause, Qt::LeftButton);
        QCOMPARE(pause->text(), QStringLiteral("暂停测试"));
        // Resuming empties the box, so leftovers from the pause don't carry over.
        QCOMPARE(box->text(), QString());
        commit(box, QStringLiteral("我"));
        QCOMPARE(record.rightCount, 1);
        // The same at the end.
        preedit(box, QStringLiteral("2722"));
        QTest::mouseClick(end, Qt::LeftButton);
        commit(box, QStringLiteral("们"));
        QCOMPARE(record.rightCount + record.wrongCount, 1);
        QTRY_COMPARE(m_modal.count(QStringLiteral("DlgResult")), 1);
    }

    void keysInTheBox() {
        auto w = loaded();
        QVERIFY(w);
        w->showOpenedText(kText, kTags, {});
        CHILD(QLineEdit, box, w.get(), "tmpText");
        child<QPushButton>(w.get(), QStringLiteral("CmdStartTest"))->click();
        // A wrong commit at position 0; Backspace withdraws both the character and its wrong
        // judgement, so the right 我 afterwards leaves wrongCount at 0.
        commit(box, QStringLiteral("x"));
        QTest::keyClick(box, Qt::Key_Backspace);
        commit(box, QStringLiteral("我"));
        const TestRecord& record = m_context->state.record;
        QCOMPARE(record.wrongCount, 0);
        QCOMPARE(record.rightCount, 1);
        // The cursor goes from 1 to 3, where 学 starts, and F2 then shows the code hint for the
        // word there, 学生, in the first status panel.
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_F2);
        const auto codes = w->codeLookup()->GetWordCode(QStringLiteral("学生"));
        QVERIFY(!codes.code.isEmpty());
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_1"))->text(),
                 TypingSession::hintText(QStringLiteral("学生"), codes.code, codes.shortCode));
        // Escape and Return neither close the window nor end the test.
        QTest::keyClick(box, Qt::Key_Escape);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(w->test().runState(), TypingSession::RunState::Running);
        // Two commits and six keys.
        QCOMPARE(record.keyCount, 8);
        // Typed without an input method: the key and the character.
        QTest::keyClick(box, Qt::Key_A);
        QCOMPARE(record.keyCount, 9);
        QCOMPARE(record.wrongCount, 1);
    }

    void theOverlaysFollowEveryChange() {
        // The overlays are rebuilt piece by piece: judgements changed in
        // pieces typed long ago, and new colours, must show as well.
        auto w = loaded();
        QVERIFY(w);
        // 48 characters, so several overlay pieces exist and some of them were typed long before
        // the later changes.
        const QString text = kText.repeated(4);
        w->showOpenedText(text, kTags.repeated(4), {});
        CHILD(QTextEdit, mainText, w.get(), "mainText");
        CHILD(QLineEdit, box, w.get(), "tmpText");
        // Each character's own colour, taken before the test starts, is the expectation for
        // characters that have no judgement.
        std::vector<QColor> own;
        for (int i = 0; i < text.size(); ++i)
            own.push_back(colourAt(mainText, i));
        child<QPushButton>(w.get(), QStringLiteral("CmdStartTest"))->click();
        std::vector<int> judged(size_t(text.size()), 0); // 0 none, 1 right, 2 wrong
        // Returns the first character whose colour differs from its expectation, -1 if the cursor
        // mark is wrong, or text.size() when everything matches.
        auto check = [&] {
            for (int i = 0; i < text.size(); ++i) {
                const int j = judged[size_t(i)];
                const QColor expected = j == 1   ? setting(&CleaveSettings::RightColor)
                                        : j == 2 ? setting(&CleaveSettings::WrongColor)
                                                 : own[size_t(i)];
                if (colourAt(mainText, i) != expected)
                    return i;
            }
            // The mark: underlined, over the cursor, in the colour shown there.
            const auto overlays = mainText->extraSelections();
            // The mark is expected as the last overlay. colourAt takes the first overlay that
            // covers a position, so the mark's colour must equal whatever judgement colour lies
            // beneath it.
            const auto& mark = overlays.last();
            const int at = w->test().cursor();
            if (!mark.format.fontUnderline() || mark.cursor.selectionStart() != at ||
                mark.format.foreground().color() != colourAt(mainText, at))
                return -1;
            return int(text.size());
        };
        // Moves back with Left only when needed, then commits. A character counts as right only if
        // it equals the text at that position.
        auto typeAt = [&](int position, QChar c) {
            while (w->test().cursor() > position)
                QTest::keyClick(box, Qt::Key_Left);
            commit(box, QString(c));
            judged[size_t(position)] = c == text.at(position) ? 1 : 2;
        };
        // Positions 0 to 35 in order, with wrong characters at 3, 17 and 33, which fall in
        // different parts of the text.
        for (int i = 0; i < 36; ++i)
            typeAt(i, i == 3 || i == 17 || i == 33 ? QChar(u'x') : text.at(i));
        QCOMPARE(check(), int(text.size()));
        // Going back from 36 to 17 takes nineteen Left presses, and from 18 to 3 takes fifteen.
        // Each retype replaces an old judgement: 17 and 3 become right and 4 becomes wrong.
        typeAt(17, text.at(17));
        typeAt(3, text.at(3));
        typeAt(4, QChar(u'x'));
        QCOMPARE(check(), int(text.size()));
        // Other colours for the next change: every judged character follows.
        m_context->state.settings.RightColor = 0x808000;
        typeAt(5, text.at(5));
        QCOMPARE(check(), int(text.size()));
    }

    void theCountdownRunsOnItsTimer() {
        // The time limit is switched on in the stored settings before the window loads.
        SettingsStore& store = m_context->state.settingsStore();
        store.LoadSettings();
        store.storeSwitch(SettingKeys::LimitTime, true);
        auto w = loaded();
        QVERIFY(w);
        w->showOpenedText(kText, kTags, {});
        child<QPushButton>(w.get(), QStringLiteral("CmdStartTest"))->click();
        CHILD(QTimer, timer1, w.get(), "Timer1");
        CHILD(QTimer, limit, w.get(), "tmrLimitTime");
        // While the countdown runs, the clock timer that shows the time of day is stopped.
        QVERIFY(!timer1->isActive() && limit->isActive());
        // Emitting the timeout signal by hand makes one tick, one second, without waiting. From
        // the limit of 300 s, one tick shows 0:4:59.
        QMetaObject::invokeMethod(limit, "timeout");
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_2"))->text(),
                 QStringLiteral("0:4:59"));
        child<QPushButton>(w.get(), QStringLiteral("CmdPauTest"))->click();
        QVERIFY(!limit->isActive());
        child<QPushButton>(w.get(), QStringLiteral("CmdPauTest"))->click();
        QVERIFY(limit->isActive());
        // 1 + 299 ticks use up the 300 s. The limit stops, the time-of-day timer restarts, and the
        // test ends with the result.
        for (int i = 0; i < 299; ++i)
            QMetaObject::invokeMethod(limit, "timeout");
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_2"))->text(),
                 QStringLiteral("0:0:0"));
        QVERIFY(timer1->isActive() && !limit->isActive());
        QTRY_COMPARE(m_modal.count(QStringLiteral("DlgResult")), 1);
    }

    void theResultDialogAndTheOptions() {
        auto w = loaded();
        QVERIFY(w);
        QVERIFY(!child<QAction>(w.get(), QStringLiteral("mnuStaInfo"))->isEnabled());
        // 100 characters: 10 symbols, 5 letters and digits.
        QString text;
        QString tags;
        for (int i = 0; i < 17; ++i) {
            text += QStringLiteral("我们是学生");
            tags += i % 2 ? QStringLiteral("11011") : QStringLiteral("00100");
        }
        text += QStringLiteral("。。。。。，，，，，abc12");
        tags += QStringLiteral("222222222244444");
        w->showOpenedText(text, tags, {});
        // Before any test: the text's counts and zeros.
        child<QAction>(w.get(), QStringLiteral("mnuStaInfo"))->trigger();
        QCOMPARE(m_result, (QStringList{QStringLiteral("100"), QStringLiteral("85"),
                                        QStringLiteral("10"), QStringLiteral("5"),
                                        QStringLiteral("0:00:00"), QStringLiteral("0.00%"),
                                        QStringLiteral("0字/分"), QStringLiteral("0字/分")}));
        // Built directly and never shown, only to check its captions and its more-info button.
        TestResultDialog dialog(*m_context, {});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("统计信息"));
        for (const auto& [name, caption] :
             QList<std::pair<const char*, const char*>>{{"Label1", "总字数﹕"},
                                                        {"Label3", "汉字数﹕"},
                                                        {"Label5", "标点数﹕"},
                                                        {"Label8", "字母数字数﹕"},
                                                        {"Label2", "用    时﹕"},
                                                        {"Label4", "正 确 率﹕"},
                                                        {"Label6", "输入速度﹕"},
                                                        {"Label7", "有效速度﹕"}})
            QCOMPARE(child<QLabel>(&dialog, QString::fromLatin1(name))->text(),
                     QString::fromUtf8(caption));
        QCOMPARE(child<QPushButton>(&dialog, TestResultDialogNames::cmdOK)->text(),
                 QStringLiteral("退   出(&X)"));
        dialogs().clearMessages();
        // Answering No to the long-running question leaves the text statistics not done.
        dialogs().setNextAnswer(QMessageBox::No);
        child<QPushButton>(&dialog, TestResultDialogNames::cmdMorInfo)->click();
        QCOMPARE(messageTexts(), QStringList{TestResultDialog::mayTakeLongQuestion()});
        QVERIFY(!m_context->state.record.textStatsDone);

        // The options confirmed three times with a display switch changed:
        // the display is painted again, the counts stay.
        int confirmed = 0;
        // Each time, the options dialog toggles the code-hint box and confirms. Three toggles
        // leave the opposite of the starting value, and the text's counts must survive each
        // repaint.
        m_onModal = [&](QDialog& d) {
            if (d.objectName() == QStringLiteral("frmOptions")) {
                auto* hints = child<QCheckBox>(&d, QStringLiteral("ckJmTips"));
                hints->setChecked(!hints->isChecked());
                child<QPushButton>(&d, TestResultDialogNames::cmdOK)->click();
                ++confirmed;
            } else if (d.objectName() == QStringLiteral("DlgResult")) {
                m_result = resultValues(d);
            }
        };
        for (int i = 0; i < 3; ++i)
            child<QPushButton>(w.get(), QStringLiteral("CmdSetting"))->click();
        QCOMPARE(confirmed, 3);
        // Three toggles leave the opposite of the starting value, so this also shows that the
        // setting began switched on.
        QVERIFY(!m_context->state.settings.NeedShortCodeHint);
        m_result.clear();
        child<QAction>(w.get(), QStringLiteral("mnuStaInfo"))->trigger();
        // Only the four counts are compared, as the rest depend on the test state.
        QCOMPARE(m_result.mid(0, 4), (QStringList{QStringLiteral("100"), QStringLiteral("85"),
                                                  QStringLiteral("10"), QStringLiteral("5")}));
    }

    void examplesAndFiles() {
        auto w = loaded();
        QVERIFY(w);
        w->showOpenedText(kText, kTags, {});
        // As an example and as plain text: the name's extension decides, or
        // the filter chosen for a name without one.
        dialogs().setNextAnswer(
            QStringList{m_root->filePath(QStringLiteral("e")), QStringLiteral("分词例文(*.sav)")});
        dialogs().setNextAnswer(
            QStringList{m_root->filePath(QStringLiteral("p")), QStringLiteral("纯文本(*.txt)")});
        dialogs().setNextAnswer(m_root->filePath(QStringLiteral("q.txt")));
        dialogs().setNextAnswer(m_root->filePath(QStringLiteral("w")));
        for (int i = 0; i < 3; ++i)
            child<QAction>(w.get(), QStringLiteral("mnuSaveResult"))->trigger();
        child<QAction>(w.get(), QStringLiteral("mnuSaveTestFile"))->trigger();
        // Saving as an example writes two files: the tags, quoted with a CRLF, beside the RTF
        // text.
        QCOMPARE(readFile(m_root->filePath(QStringLiteral("e.ext"))),
                 QByteArray("\"001002110112\"\r\n"));
        QVERIFY(readFile(m_root->filePath(QStringLiteral("e.sav"))).startsWith("{\\rtf"));
        // Plain text is GBK with the words separated by spaces and ends in CRLF; p gets it from
        // its filter and q.txt from its extension.
        const QByteArray plain =
            GbkText::encode(QStringLiteral("我们 是 学生 。 我们 是 学生 。\r\n")).value();
        QCOMPARE(readFile(m_root->filePath(QStringLiteral("p.txt"))), plain);
        QCOMPARE(readFile(m_root->filePath(QStringLiteral("q.txt"))), plain);
        // The test-file save writes each word once, quoted, one per CRLF line, under the .fcr
        // extension.
        QCOMPARE(readFile(m_root->filePath(QStringLiteral("w.fcr"))),
                 GbkText::encode(QStringLiteral("\"是\"\r\n\"学生\"\r\n\"我们\"\r\n")).value());

        // An example without its companion: the message, nothing changes.
        w->showOpenedText(QStringLiteral("他是学生。"), QStringLiteral("01002"), {});
        // A copy of the example without its tags file beside it.
        QVERIFY(QFile::copy(m_root->filePath(QStringLiteral("e.sav")),
                            m_root->filePath(QStringLiteral("lone.sav"))));
        dialogs().clearMessages();
        dialogs().setNextAnswer(m_root->filePath(QStringLiteral("lone.sav")));
        child<QAction>(w.get(), QStringLiteral("mnuOpenExample"))->trigger();
        QCOMPARE(messageTexts(), QStringList{QStringLiteral("辅助文件不存在，不能打开此文件！")});
        QCOMPARE(dialogs().messages()[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(dialogs().messages()[0].caption, CleaveContext::title());
        CHILD(QTextEdit, mainText, w.get(), "mainText");
        QCOMPARE(mainText->toPlainText(), QStringLiteral("他是学生。"));
        QCOMPARE(m_context->state.textTags, QStringLiteral("01002"));
        // With it: the example, its tags, the box ready.
        dialogs().setNextAnswer(m_root->filePath(QStringLiteral("e.sav")));
        child<QAction>(w.get(), QStringLiteral("mnuOpenExample"))->trigger();
        // Opening a whole example replaces both the text and its tags and makes the box ready.
        QCOMPARE(mainText->toPlainText(), kText);
        QCOMPARE(m_context->state.textTags, kTags);
        QVERIFY(child<QLineEdit>(w.get(), QStringLiteral("tmpText"))->isVisibleTo(w.get()));
        QVERIFY(!child<QAction>(w.get(), QStringLiteral("mnuSaveTestFile"))->isEnabled());
        // Zero pending answers shows every queued answer was used, so no save or open asked for a
        // file name more or less often than expected.
        QCOMPARE(dialogs().pendingAnswers(), 0);
    }

    void theDisplayTakesNoClicks() {
        auto w = loaded();
        QVERIFY(w);
        w->showOpenedText(kText, kTags, {});
        // Shown so the clicks reach the viewport.
        w->show();
        CHILD(QTextEdit, mainText, w.get(), "mainText");
        QTest::mouseClick(mainText->viewport(), Qt::LeftButton, {}, QPoint(20, 15));
        QTest::mouseDClick(mainText->viewport(), Qt::LeftButton, {}, QPoint(20, 15));
        // Neither a click nor a double click leaves a selection on the display.
        QVERIFY(!mainText->textCursor().hasSelection());
        QVERIFY(messageTexts().isEmpty());
        // Only the right button answers, with the welcome message.
        QTest::mouseClick(mainText->viewport(), Qt::RightButton, {}, QPoint(20, 15));
        QCOMPARE(messageTexts(), QStringList{QStringLiteral("欢迎使用Tessel输入法2006分词测试！")});
        QCOMPARE(dialogs().messages()[0].caption, QStringLiteral("欢迎信息"));
        QCOMPARE(dialogs().messages()[0].icon, DialogService::Icon::Information);
    }

    void closingCleansUp() {
        auto w = loaded();
        QVERIFY(w);
        w->showOpenedText(kText, kTags, {});
        child<QPushButton>(w.get(), QStringLiteral("CmdStartTest"))->click();
        child<QPushButton>(w.get(), QStringLiteral("CmdEndTest"))->click();
        QTRY_COMPARE(m_modal.count(QStringLiteral("DlgResult")), 1);
        // Ending a test leaves a temporary file, which quitting must remove along with an old
        // filter file.
        QVERIFY(QFile::exists(app(QStringLiteral("temp.qx"))));
        writeFile(app(QStringLiteral("OldFilter.dat")), "x");
        child<QPushButton>(w.get(), QStringLiteral("CmdQuit"))->click();
        QVERIFY(!QFile::exists(app(QStringLiteral("temp.qx"))));
        QVERIFY(!QFile::exists(app(QStringLiteral("OldFilter.dat"))));
        // After quitting, the window no longer receives texts from the shared state.
        QCOMPARE(m_context->state.textReceiver(), nullptr);
        // A missing picture ends the program from the main window.
        w.reset();
        CleaveMainWindow main(*m_context);
        QVERIFY(main.load());
        QFile::remove(app(QStringLiteral("102.jpg")));
        dialogs().clearMessages();
        // With the background picture removed, opening the test from the main window shows the
        // message and ends the program with code 1.
        child<QAction>(&main, QStringLiteral("mnuFcTest"))->trigger();
        QCOMPARE(messageTexts(),
                 QStringList{QStringLiteral("背景图片文件不完整，请重新启动程序！")});
        QCOMPARE(m_ends, std::vector<int>{1});
    }
};

// Defines main() so that it runs the private slots. The moc include below is needed because this
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestTypingWindow)
#include "TestTypingWindow.moc"

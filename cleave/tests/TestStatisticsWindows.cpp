#include "logic/Statistics.h"
#include "tests/CleaveWindowTest.h"
#include "windows/AddWordDialog.h"
#include "windows/CustomWordListDialog.h"
#include "windows/CustomWordListDialogNames.h"
#include "windows/DetailedStatisticsDialog.h"
#include "windows/KeyCountsDialog.h"
#include "windows/TestResultDialog.h"
#include "windows/TestResultDialogNames.h"
#include "windows/TypingWindow.h"
#include "windows/TypingWindowNames.h"

#include "platform/ChineseUi.h"
#include "platform/GbkText.h"

#include <QAction>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

using namespace CleaveTestSupport;

namespace {

// Whether the input method may compose text in the box.
bool takesComposedText(QWidget* box) {
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(box, &query);
    return query.value(Qt::ImEnabled).toBool();
}

} // namespace

class TestStatisticsWindows : public CleaveWindowTest {
    Q_OBJECT

    // A text as the test window holds it, with the example code database.
    void useExampleText() {
        QFile::remove(app(QStringLiteral("jtdb.dat")));
        makeCodeDb(app(QStringLiteral("jtdb.dat")), exampleRows());
        CleaveState& state = m_context->state;
        state.testText = QStringLiteral("我们是学生。我们ab");
        state.textTags = QStringLiteral("0010021144");
        state.record.newText();
        state.record.hanziCount = 7;
        state.record.symbolCount = 1;
        state.record.alnumCount = 2;
    }

    static int shown(const QString& caption) {
        if (!caption.startsWith(QLatin1Char(' ')))
            return -1;
        return caption.mid(1).toInt();
    }

    void verifyDialogTotals(KeyCountsDialog& d) {
        for (int s = 0; s < KeyCounts::kScenarios; ++s) {
            const auto& rows = KeyCounts::rows(s);
            int sum = 0;
            for (size_t i = 1; i < rows.size(); ++i) {
                QVERIFY(shown(d.value(rows[i])) >= 0);
                sum += shown(d.value(rows[i]));
            }
            QCOMPARE(shown(d.value(rows[0])), sum);
        }
    }

private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void init() { setUpWindows(); }
    void cleanup() { tearDownWindows(); }

    void detailedStatisticsAndKeyCounts() {
        useExampleText();
        CleaveState& state = m_context->state;
        // The result dialog asks first, then builds the tables once.
        TestResultDialog result(*m_context, {});
        dialogs().setNextAnswer(QMessageBox::Yes);
        QStringList opened;
        m_onModal = [&](QDialog& d) {
            opened << d.objectName();
            if (d.objectName() != QStringLiteral("DlgMoreInfo"))
                return;
            CHILD(QTabBar, tabs, &d, "tspWords");
            QCOMPARE(tabs->count(), 5);
            QCOMPARE(tabs->tabText(4), QStringLiteral("多字词"));
            auto* grid0 = child<QTableWidget>(&d, QStringLiteral("fgwords_0"));
            auto* grid1 = child<QTableWidget>(&d, QStringLiteral("fgwords_1"));
            QVERIFY(grid0 && grid1);
            QCOMPARE(grid0->rowCount(), 1); // 是
            QCOMPARE(grid1->rowCount(), 2); // 我们 (twice, first), 学生
            QCOMPARE(grid1->item(0, 0)->text(), QStringLiteral("我们"));
            QCOMPARE(grid1->item(0, 1)->text(), QStringLiteral("2"));
            QCOMPARE(grid1->item(1, 3)->text(), QStringLiteral("32"));
            QCOMPARE(child<QTableWidget>(&d, QStringLiteral("fgwords_4"))->rowCount(), 0);
            QCOMPARE(grid1->horizontalHeaderItem(0)->text(), QStringLiteral("文   字"));
            tabs->setCurrentIndex(1);
            QCOMPARE(d.findChild<QStackedWidget*>()->currentWidget(), grid1);
            QCOMPARE(child<QLabel>(&d, QStringLiteral("lblTotalWord"))->text(),
                     QStringLiteral("0"));
        };
        child<QPushButton>(&result, TestResultDialogNames::cmdMorInfo)->click();
        QCOMPARE(opened, QStringList{QStringLiteral("DlgMoreInfo")});
        QVERIFY(state.record.textStatsDone && state.record.keyStatsDone);
        QCOMPARE(state.charTable.size(), size_t(6));
        // A second time: no question, the same tables.
        child<QPushButton>(&result, TestResultDialogNames::cmdMorInfo)->click();
        QCOMPARE(messageTexts().size(), 1);

        // The whole-text key counts: one blank before every value, the
        // totals the sums of their parts.
        KeyCountsDialog keys(*m_context, KeyCountsDialog::Kind::WholeText);
        QCOMPARE(keys.windowTitle(), QStringLiteral("全文键数统计"));
        QCOMPARE(child<QPushButton>(&keys, QStringLiteral("OKButton"))->text(),
                 QStringLiteral("退   出(&X)"));
        for (const char* f : {"Frame1", "Frame2", "Frame3", "Frame4", "Frame5", "Frame6"})
            QVERIFY2(keys.findChild<QWidget*>(QString::fromLatin1(f)), f);
        QVERIFY(keys.findChild<KeyChart*>());
        verifyDialogTotals(keys);
        QCOMPARE(keys.value(22), QStringLiteral(" 2"));
        QVERIFY(state.record.textKeysDone);

        // Nothing typed: zeros without a blank, nothing kept.
        KeyCountsDialog none(*m_context, KeyCountsDialog::Kind::TypedText);
        QCOMPARE(none.objectName(), QStringLiteral("DlgUserKeys"));
        QCOMPARE(none.value(0), QStringLiteral("0"));
        QVERIFY(!state.record.userKeysDone);

        // Typed: counted, and the learner's figures with the open unit.
        state.record.passedText = QStringLiteral("我们是学生");
        state.record.rightCount = 5;
        state.record.unitCounts = {1, 1, 0, 0, 0};
        state.record.keyCount = 12;
        KeyCountsDialog typed(*m_context, KeyCountsDialog::Kind::TypedText);
        verifyDialogTotals(typed);
        QVERIFY(state.record.userKeysDone);
        DetailedStatisticsDialog more(*m_context);
        QCOMPARE(child<QLabel>(&more, QStringLiteral("lblWordLen_1"))->text(), QStringLiteral("2"));
        QCOMPARE(child<QLabel>(&more, QStringLiteral("lblAvrKeys"))->text(),
                 QStringLiteral("2.40"));
    }

    void theReportFromTheTestWindow() {
        useExampleText();
        TypingWindow w(*m_context);
        QVERIFY(w.load());
        w.showOpenedText(m_context->state.testText, m_context->state.textTags, {});
        // Right after opening: no statistics yet.
        child<QAction>(&w, TypingWindowNames::mnuStaSave)->trigger();
        QCOMPARE(messageTexts(), QStringList{QStringLiteral("请先进行统计再保存统计结果！")});
        // After the result dialog: the report, ending after line 11.
        TestResultDialog result(*m_context, {});
        const QString path = m_root->filePath(QStringLiteral("统计"));
        dialogs().setNextAnswer(path);
        child<QAction>(&w, TypingWindowNames::mnuStaSave)->trigger();
        const QString report = GbkText::decode(readFile(path + QStringLiteral(".txt")));
        QVERIFY(report.startsWith(QStringLiteral("以下是关于文本和用户技术的基本信息：\r\n\r\n")));
        QVERIFY(report.endsWith(QStringLiteral("有效速度：0字/分\r\n"
                                               "**************************************\r\n\r\n")));
        // Cancelling the save dialog ends silently.
        dialogs().clearMessages();
        child<QAction>(&w, TypingWindowNames::mnuStaSave)->trigger();
        QCOMPARE(messageTexts(), QStringList());
        w.reject();
    }

    void addingACustomWord() {
        AddWordDialog d(*m_context);
        CHILD(QLineEdit, word, &d, "txtWord");
        CHILD(QLineEdit, code, &d, "txtCode");
        CHILD(QPushButton, add, &d, "cmdAddWord");
        CHILD(QPlainTextEdit, list, &d, "txtResult");
        QVERIFY(!add->isEnabled());
        QVERIFY(list->isHidden());
        QVERIFY(!child<QLabel>(&d, QStringLiteral("lblTips"))->isHidden());
        // The input method that typed the word composes nothing in the code
        // box; letters and blanks are refused there; backspace works.
        QVERIFY(takesComposedText(word));
        QVERIFY(!takesComposedText(code));
        QTest::keyClicks(code, QStringLiteral("1a 2"));
        QCOMPARE(code->text(), QStringLiteral("12"));
        QTest::keyClick(code, Qt::Key_Backspace);
        QCOMPARE(code->text(), QStringLiteral("1"));
        // The automatic code is proposed; emptying the word keeps it.
        word->setText(QStringLiteral("学习"));
        QVERIFY(!code->text().isEmpty());
        QVERIFY(add->isEnabled());
        word->clear();
        QVERIFY(!code->text().isEmpty());
        QVERIFY(!add->isEnabled());
        // A character without a code (丂, outside GB2312): no code is
        // proposed, and the code box says which character lacks one.
        word->setText(QStringLiteral("学丂"));
        QCOMPARE(code->text(), QString());
        QCOMPARE(code->placeholderText(), QStringLiteral("“丂”字没有编码"));
        QVERIFY(!add->isEnabled());
        // 仅 has a worked-out code: 不 109, 仅 2724, two digits of each.
        word->setText(QStringLiteral("不仅仅"));
        QCOMPARE(code->text(), QStringLiteral("102727"));
        QCOMPARE(code->placeholderText(), QString());
        word->clear();

        // A word list: selections are joined without blanks.
        const QString fcr =
            writeText(QStringLiteral("w.fcr"),
                      GbkText::encodeLossy(QStringLiteral("\"我们\"\r\n\"天天\"\r\n\"向上\"\r\n")));
        // /dev/zero in its place is refused at once, with the reason.
        d.loadWordList(QStringLiteral("/dev/zero"));
        QCOMPARE(messageTexts().back(),
                 QStringLiteral("无法读取文件“zero”：这不是普通文件（而是设备、管道或套接字），"
                                "不能读取。"));
        d.loadWordList(fcr);
        QVERIFY(!list->isHidden());
        QCOMPARE(list->toPlainText(), QStringLiteral("我们 天天 向上 "));
        QTextCursor c = list->textCursor();
        c.setPosition(3);
        c.setPosition(8, QTextCursor::KeepAnchor);
        list->setTextCursor(c);
        d.takeSelection();
        QCOMPARE(word->text(), QStringLiteral("天天向上"));

        // A word longer than 20 characters is refused, not cut.
        word->setText(QString(21, QChar(u'学')));
        code->setText(QStringLiteral("9"));
        add->click();
        QCOMPARE(dialogs().messages().back().icon, DialogService::Icon::Warning);
        QCOMPARE(word->text().size(), 21);

        // Added, then the same again, then with a second code.
        word->setText(QStringLiteral("天天向上"));
        code->setText(QStringLiteral("5555"));
        add->click();
        QCOMPARE(messageTexts().back(), QStringLiteral("自定义词：天天向上  成功加入自定义词库！"));
        QCOMPARE(word->text(), QString());
        QCOMPARE(code->text(), QString());
        QVERIFY(!add->isEnabled());
        word->setText(QStringLiteral("天天向上"));
        code->setText(QStringLiteral("5555"));
        add->click();
        QCOMPARE(messageTexts().back(), QStringLiteral("自定义词：天天向上  已经存在！"));
        word->setText(QStringLiteral("天天向上"));
        code->setText(QStringLiteral("5556"));
        add->click();
        QCOMPARE(messageTexts().back(), QStringLiteral("自定义词：天天向上  成功加入自定义词库！"));
        QCOMPARE(m_context->state.wordSeg().customCode(QStringLiteral("天天向上")),
                 QStringLiteral("5555"));

        // The next segmentation takes the new word as one.
        const auto tags = m_context->state.wordSeg().divideSentence(m_context->state.appFolder,
                                                                    QStringLiteral("我们天天向上"));
        QVERIFY(tags);
        QCOMPARE(tags->mid(2), QString(4, tags->at(2)));
    }

    void anEmptyCustomWordList() {
        // No text and no saved example: nothing to list, and the list says so.
        CustomWordListDialog d(*m_context);
        QCOMPARE(child<QTableWidget>(&d, CustomWordListDialogNames::gridWordList)->rowCount(), 0);
        QVERIFY(!child<QLabel>(&d, CustomWordListDialogNames::lblEmpty)->isHidden());
        QVERIFY(!child<QPushButton>(&d, CustomWordListDialogNames::cmdDelete)->isEnabled());
        child<QPushButton>(&d, QStringLiteral("OKButton"))->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(messageTexts(), QStringList());
    }

    void theCustomWordList() {
        useExampleText();
        m_context->state.unknownWords = QStringLiteral("学我 是学 学我 学丂 不仅仅 ");
        CustomWordListDialog d(*m_context);
        CHILD(QTableWidget, grid, &d, "gridWordList");
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("学我"));
        // A word with an uncoded character gets no code but says which
        // character lacks one.
        QCOMPARE(grid->item(2, 1)->text(), QStringLiteral("“丂”字没有编码"));
        QCOMPARE(grid->item(3, 1)->text(), QStringLiteral("102727"));
        // A click opens the code editor; its code goes into the row.
        m_onModal = [](QDialog& code) {
            auto* box = child<QLineEdit>(&code, QStringLiteral("txtCode"));
            QVERIFY(!takesComposedText(box));
            QTest::keyClicks(box, QStringLiteral("77x7"));
            code.accept();
        };
        d.editCode(0);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("777"));
        QCOMPARE(m_modal.last(), QStringLiteral("dlgZdyCode"));
        grid->setCurrentCell(1, 0);
        d.deleteRow();
        QCOMPARE(grid->rowCount(), 3);
        QVERIFY(child<QLabel>(&d, CustomWordListDialogNames::lblEmpty)->isHidden());
        child<QPushButton>(&d, QStringLiteral("OKButton"))->click();
        QCOMPARE(messageTexts().back(),
                 QStringLiteral("2 条自定义词成功加入自定义词库！\n"
                                "以下的词编码不是1到6位数字，没有加入：学丂"));
        QCOMPARE(m_context->state.wordSeg().customCode(QStringLiteral("学我")),
                 QStringLiteral("777"));
        QCOMPARE(m_context->state.wordSeg().customCode(QStringLiteral("不仅仅")),
                 QStringLiteral("102727"));
        QCOMPARE(m_context->state.wordSeg().customCode(QStringLiteral("学丂")), QString());
    }
};

QTEST_MAIN(TestStatisticsWindows)
#include "TestStatisticsWindows.moc"

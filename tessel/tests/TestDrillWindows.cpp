#include "TestSupport.h"
#include "logic/drills/DrillScreens.h"
#include "logic/results/ResultStore.h"
#include "windows/drills/DrillForms.h"
#include "windows/drills/DrillWindowNames.h"

#include "platform/Help.h"
#include "platform/KeyboardFilters.h"

#include <QApplication>
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

using namespace TesselTest;

namespace {

// What fcitx5 sends when the input method commits text into a box.
void commit(QWidget* box, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

void tick(QWidget* window) {
    auto* timer = window->findChild<QTimer*>(DrillWindowNames::Timer1);
    QVERIFY(timer && timer->isActive());
    QMetaObject::invokeMethod(timer, "timeout");
}

QString box(int i) {
    return QStringLiteral("Text1_%1").arg(i);
}

// Stands in for fcitx5's Qt front end: a code being typed shows as pre-edit
// in the focused box, and when that box loses the focus the front end
// commits the pre-edit into it. A box whose pre-edit is cleared (an input
// method event without pre-edit) has nothing pending any more.
class FakeInputMethod final : public QObject {
public:
    void typeCode(QLineEdit* box, const QString& digits) {
        if (!m_boxes.contains(box)) {
            m_boxes.insert(box);
            box->installEventFilter(this);
        }
        m_pending[box] += digits;
        QInputMethodEvent preedit(m_pending[box], {});
        QApplication::sendEvent(box, &preedit);
    }
    QString pending(QLineEdit* box) const { return m_pending.value(box); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::InputMethod) {
            if (static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty())
                m_pending.remove(watched);
        } else if (event->type() == QEvent::FocusOut) {
            const QString code = m_pending.take(watched);
            if (!code.isEmpty()) {
                QInputMethodEvent commit;
                commit.setCommitString(code);
                QApplication::sendEvent(watched, &commit);
            }
        }
        return false;
    }

private:
    QSet<QObject*> m_boxes;
    QHash<QObject*, QString> m_pending;
};

// A mouse click as the learner makes it: press, the events that follow,
// release.
void clickLikeALearner(QWidget* button) {
    QTest::mousePress(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseRelease(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}
QString label(int i) {
    return QStringLiteral("Label3_%1").arg(i);
}

// Picture rows whose pictures are real PNG files of 60 × 60 pixels, each in
// its own shade, with the codes of pictureRows.
std::vector<std::pair<QString, QByteArray>> pngRows(int n) {
    auto rows = pictureRows(n);
    for (size_t i = 0; i < rows.size(); ++i) {
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(int(i * 7 % 360), 160, 230));
        QBuffer buffer(&rows[i].second);
        rows[i].second.clear();
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    return rows;
}

// The key the numeric keypad sends for a digit with NumLock off.
Qt::Key keypadKeyWithoutNumLock(QChar digit) {
    static const Qt::Key keys[10] = {Qt::Key_Insert, Qt::Key_End,   Qt::Key_Down,  Qt::Key_PageDown,
                                     Qt::Key_Left,   Qt::Key_Clear, Qt::Key_Right, Qt::Key_Home,
                                     Qt::Key_Up,     Qt::Key_PageUp};
    return keys[digit.digitValue()];
}

} // namespace

class TestDrillWindows : public QObject {
    Q_OBJECT

private:
    ContextEnvironment m_env;

    // Code book with every table the drills read.
    void fillCodeBook() {
        const QString path = m_env.codeBookPath();
        addTable(path, QStringLiteral("Ci2"), phraseRows(40, 2));
        addTable(path, QStringLiteral("Ci3"), phraseRows(40, 3));
        addTable(path, QStringLiteral("Ci4"), phraseRows(40, 4));
        Rows mixed = phraseRows(10, 5);
        for (const auto& row : phraseRows(10, 7))
            mixed.push_back(row);
        addTable(path, QStringLiteral("Cid"), mixed);
        addTable(path, QStringLiteral("Ci1jm"), phraseRows(40, 2));
        addTable(path, QStringLiteral("ci2jm"), phraseRows(40, 2));
        for (const char* t : {"less4", "equal4", "more4", "Zi1jm", "Zi2jm"})
            addTable(path, QString::fromLatin1(t), phraseRows(60, 1));
        addPictureTable(path, QStringLiteral("bixing"), pngRows(60));
        addPictureTable(path, QStringLiteral("ColorZi"), pngRows(60));
        m_env.openCodeBook(*m_env.context);
    }

    std::unique_ptr<QDialog> open(const QString& form, const QString& exercise) {
        m_env.context->exerciseName = exercise;
        return createDrillWindow(form, *m_env.context);
    }

    static DrillModel& modelOf(QDialog* w) { return static_cast<DrillWindow*>(w)->model(); }

    // A drill window on screen and active, so that the focus moves as it
    // does for the learner.
    std::unique_ptr<QDialog> openOnScreen(const QString& form, const QString& exercise) {
        auto w = open(form, exercise);
        if (!w)
            return w;
        w->setWindowState(Qt::WindowNoState);
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the drill window did not become active");
        return w;
    }

    static QPushButton* button(QDialog* w, const char* name) {
        return child<QPushButton>(w, QString::fromLatin1(name));
    }
    static QLineEdit* boxOf(QDialog* w, int i) { return child<QLineEdit>(w, box(i)); }

    int resultRows() {
        auto rows = ResultStore::history(m_env.context->appFolder, m_env.context->exerciseName);
        return rows ? int(rows->size()) : -1;
    }

private Q_SLOTS:
    void init() {
        m_env.setUp();
        fillCodeBook();
        makeResultDb(ResultStore::fileName(m_env.context->appFolder));
    }
    void cleanup() { m_env.tearDown(); }

    void everyControlByName_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("exercise");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("limit");
        const struct {
            const char* form;
            const char* exercise;
            int rows, columns, limit;
        } forms[] = {
            {"Frmcizu2", "二字词组训练", 4, 4, 6},
            {"Frmcizu2800", "二字词组训练", 5, 5, 6},
            {"Frmcizu3", "三字词组训练", 4, 3, 6},
            {"Frmcizu3800", "三字词组训练", 5, 4, 6},
            {"Frmcizu4", "四字词组训练", 4, 2, 0},
            {"Frmcizu4800", "四字词组训练", 5, 3, 0},
            {"Frmcizu5", "多字词组训练", 4, 1, 0},
            {"Frmcizu5800", "多字词组训练", 6, 2, 0},
            {"Frmcijm", "词一键简码", 4, 4, 6},
            {"Frmcijm800", "词二键简码", 5, 5, 6},
            {"frmwubushou", "小于四码汉字训练", 4, 9, 6},
            {"frmwubushou800", "字一键简码", 5, 10, 6},
        };
        for (const auto& f : forms)
            QTest::newRow(f.form) << QString::fromLatin1(f.form) << QString::fromUtf8(f.exercise)
                                  << f.rows << f.columns << f.limit;
    }

    void everyControlByName() {
        QFETCH(QString, form);
        QFETCH(QString, exercise);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, limit);
        auto w = open(form, exercise);
        QVERIFY(w);
        QCOMPARE(w->objectName(), form);
        const auto config = *DrillScreens::config(form, exercise);
        QCOMPARE(w->windowTitle(), form.startsWith(QStringLiteral("Frmcizu2"))
                                       ? QStringLiteral("二字词组训练")
                                       : exercise);

        for (const char* name : {"Picture1", "Picture3", "Image1", "UpDown1"})
            QVERIFY2(child<QWidget>(w.get(), QString::fromLatin1(name)), name);
        QVERIFY(child<QLineEdit>(w.get(), config.hintBoxName)->isHidden());
        QCOMPARE(child<QLineEdit>(w.get(), config.hintBoxName)->objectName(),
                 form.startsWith(QStringLiteral("frmwubushou")) ? QStringLiteral("Text2")
                                                                : QStringLiteral("TxtHelp"));
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("Label6"))->text(), config.instruction);
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("Label4"))->text(),
                 QStringLiteral("请输入本次练习的时间："));
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("Label5"))->text(), QStringLiteral("分"));
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("Label1"))->text(),
                 QStringLiteral("正确率"));
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("Label2"))->text(), QStringLiteral("0%"));
        auto* time = child<QLineEdit>(w.get(), QStringLiteral("TxtTime"));
        QCOMPARE(time->text(), QStringLiteral("10"));
        QCOMPARE(time->maxLength(), 2);
        QCOMPARE(time->toolTip(), QStringLiteral("(1-60)"));

        const struct {
            const char* name;
            const char* caption;
            bool enabled;
        } buttons[] = {{"CmdStart", "开始", true},
                       {"Command3", "暂停", false},
                       {"Command1", "结束", false},
                       {"Command4", "退出", true},
                       {"cmdView", "成绩", true}};
        for (const auto& b : buttons) {
            auto* button = child<QPushButton>(w.get(), QString::fromLatin1(b.name));
            QVERIFY2(button, b.name);
            QCOMPARE(button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(button->isEnabled(), b.enabled);
        }
        QVERIFY(child<QPushButton>(w.get(), QStringLiteral("CmdStart"))->isDefault());

        QVERIFY(child<QStatusBar>(w.get(), QStringLiteral("StatusBar1")));
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_1"))->text(), config.welcome);
        for (int p = 2; p <= 4; ++p)
            QVERIFY(child<QLabel>(w.get(), QStringLiteral("StatusBar1_%1").arg(p)));
        auto* timer = w->findChild<QTimer*>(DrillWindowNames::Timer1);
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 995);
        QVERIFY(!timer->isActive());

        // The slots, row by row from the top left, each label above its box.
        const int n = rows * columns;
        QVERIFY(!w->findChild<QLabel*>(label(n)));
        for (int i = 0; i < n; ++i) {
            auto* l = child<QLabel>(w.get(), label(i));
            auto* b = child<QLineEdit>(w.get(), box(i));
            QVERIFY(l && b);
            QVERIFY(l->geometry().bottom() < b->geometry().top());
            QCOMPARE(b->maxLength(), limit ? limit : 32767);
            QCOMPARE(l->font().pointSize() >= 8, true);
            if (i % columns)
                QVERIFY(l->x() > w->findChild<QLabel*>(label(i - 1))->x());
            if (i >= columns)
                QVERIFY(l->y() > w->findChild<QLabel*>(label(i - columns))->y());
        }
        QCOMPARE(child<QLabel>(w.get(), label(0))->font().pointSize(), 36);
    }

    void typingThroughTheInputMethod() {
        auto w = open(QStringLiteral("Frmcizu3"), QStringLiteral("三字词组训练"));
        QVERIFY(w);
        DrillModel& m = modelOf(w.get());
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("CmdStart")), Qt::LeftButton);
        QVERIFY(!child<QWidget>(w.get(), QStringLiteral("Picture3"))->isVisibleTo(w.get()));
        QCOMPARE(child<QPushButton>(w.get(), QStringLiteral("Command3"))->isEnabled(), true);
        QVERIFY(w->findChild<QTimer*>(DrillWindowNames::Timer1)->isActive());
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_4"))->text(),
                 QStringLiteral("10:00"));

        // A phrase committed character by character, then one at once.
        const QString first = child<QLabel>(w.get(), label(0))->text();
        QCOMPARE(child<QLabel>(w.get(), label(0))->toolTip(), m.slots()[0].code);
        auto* box0 = child<QLineEdit>(w.get(), box(0));
        QVERIFY(box0->isEnabled());
        for (QChar c : first)
            commit(box0, QString(c));
        QVERIFY(!box0->isEnabled());
        QCOMPARE(box0->property("wrong").toBool(), false);
        auto* box1 = child<QLineEdit>(w.get(), box(1));
        QVERIFY(box1->isEnabled());
        commit(box1, QStringLiteral("一二三"));
        QCOMPARE(box1->property("wrong").toBool(), true);
        QCOMPARE(box1->text(), QStringLiteral("一二三"));
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_2"))->text(),
                 QStringLiteral("正确/总计: 3 / 6字"));
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("Label2"))->text(), QStringLiteral("50%"));

        // F2 lays the hint over the current box; releasing it hides the box.
        auto* box2 = child<QLineEdit>(w.get(), box(2));
        QTest::keyPress(box2, Qt::Key_F2);
        auto* hint = child<QLineEdit>(w.get(), QStringLiteral("TxtHelp"));
        QVERIFY(hint->isVisibleTo(w.get()));
        QCOMPARE(hint->text(), m.slots()[2].code);
        QCOMPARE(hint->pos(), box2->pos());
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_1"))->text(),
                 m.slots()[2].target + QStringLiteral(" 的Tessel码为 ") + m.slots()[2].code);
        QTest::keyRelease(box2, Qt::Key_F2);
        QVERIFY(!hint->isVisibleTo(w.get()));

        // Pause and resume through the button.
        auto* pause = child<QPushButton>(w.get(), QStringLiteral("Command3"));
        QTest::mouseClick(pause, Qt::LeftButton);
        QCOMPARE(pause->text(), QStringLiteral("继续"));
        QVERIFY(!child<QWidget>(w.get(), QStringLiteral("Picture1"))->isEnabled());
        QVERIFY(!child<QPushButton>(w.get(), QStringLiteral("Command1"))->isEnabled());
        QVERIFY(!w->findChild<QTimer*>(DrillWindowNames::Timer1)->isActive());
        QTest::mouseClick(pause, Qt::LeftButton);
        QCOMPARE(pause->text(), QStringLiteral("暂停"));
        QVERIFY(box2->isEnabled());
        QVERIFY(child<QWidget>(w.get(), QStringLiteral("Picture1"))->isEnabled());
    }

    void thePhraseDrillHintTakesTheBoxWidth() {
        auto w = open(QStringLiteral("Frmcizu5800"), QStringLiteral("多字词组训练"));
        QVERIFY(w);
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("CmdStart")), Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            commit(child<QLineEdit>(w.get(), box(i)),
                   QString(modelOf(w.get()).slots()[size_t(i)].target.size(), QChar(0x4E00)));
        auto* box3 = child<QLineEdit>(w.get(), box(3));
        QVERIFY(box3->isEnabled());
        QTest::keyPress(box3, Qt::Key_F2);
        auto* hint = child<QLineEdit>(w.get(), QStringLiteral("TxtHelp"));
        QCOMPARE(hint->geometry().topLeft(), box3->geometry().topLeft());
        QCOMPARE(hint->width(), box3->width());
    }

    void aFullRunStoresOneResult_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("exercise");
        for (const QString& form : DrillScreens::formNames()) {
            const QString screen = DrillScreens::screenOf(form);
            // The stroke-shape drill is typed and judged its own way
            // (theStrokeDrillTypedByKeys).
            if (screen == QStringLiteral("Frmbixing"))
                continue;
            for (const QString& exercise : DrillScreens::exerciseNames()) {
                if (DrillScreens::screenForExercise(exercise) != screen)
                    continue;
                QTest::newRow(qPrintable(form + QLatin1Char(' ') + exercise)) << form << exercise;
                // One exercise per form keeps the run short; the others of a
                // multi-exercise screen differ only in table and texts.
                break;
            }
        }
        QTest::newRow("frmwubushou 字二键简码")
            << QStringLiteral("frmwubushou") << QStringLiteral("字二键简码");
        QTest::newRow("Frmcijm800 词二键简码")
            << QStringLiteral("Frmcijm800") << QStringLiteral("词二键简码");
    }

    void aFullRunStoresOneResult() {
        QFETCH(QString, form);
        QFETCH(QString, exercise);
        auto w = open(form, exercise);
        QVERIFY(w);
        DrillModel& m = modelOf(w.get());
        const auto config = m.config();
        QCOMPARE(resultRows(), 0);

        child<QLineEdit>(w.get(), QStringLiteral("TxtTime"))->setText(QStringLiteral("1"));
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("CmdStart")), Qt::LeftButton);
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("t")});

        // Right, wrong, right.
        int typed = 0;
        int right = 0;
        for (int i = 0; i < 3; ++i) {
            const QString target = m.slots()[size_t(i)].target;
            const int amount = config.rule == JudgeRule::AnyText ? 1 : int(target.size());
            typed += amount;
            if (i == 1) {
                commit(child<QLineEdit>(w.get(), box(i)), QString(target.size(), QChar(0x4E00)));
            } else {
                commit(child<QLineEdit>(w.get(), box(i)), target);
                right += amount;
            }
        }
        QCOMPARE(m.totalChars(), typed);

        for (int t = 0; t < 60; ++t)
            tick(w.get());

        // 00:00: the end sound, the result window, one stored row.
        QCOMPARE(m_env.context->sounds().played(), QStringList{config.endSound});
        QCOMPARE(m_env.shownNames(), QStringList{QStringLiteral("FrmResult")});
        const auto rows = ResultStore::history(m_env.context->appFolder, exercise);
        QVERIFY(rows);
        QCOMPARE(rows->size(), size_t(1));
        const ResultRow& row = rows->front();
        QCOMPARE(row.frmName, exercise);
        QCOMPARE(row.userTime, QStringLiteral("1.0"));
        QCOMPARE(row.correctness, QString::number(right * 100 / typed) + QLatin1Char('%'));
        QCOMPARE(row.typeSpeed, QString::number(typed));
        QCOMPARE(row.validity, QString::number(right));
        QVERIFY(row.startTime.contains(QStringLiteral("  ")));

        // Back to idle with the welcome text; the keyboard back to US.
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_1"))->text(), config.welcome);
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_2"))->text(), QString());
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("Label2"))->text(), QStringLiteral("0%"));
        QVERIFY(child<QPushButton>(w.get(), QStringLiteral("CmdStart"))->isEnabled());
        QVERIFY(!w->findChild<QTimer*>(DrillWindowNames::Timer1)->isActive());
        QCOMPARE(m_env.switches.last(), QStringLiteral("keyboard-us"));
        // The single-character screens empty the page; the phrase screens keep it.
        auto* firstLabel = child<QLabel>(w.get(), label(0));
        QCOMPARE(firstLabel->isVisibleTo(w.get()), !config.clearAfterEnd);

        // The history of this exercise.
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("cmdView")), Qt::LeftButton);
        QCOMPARE(m_env.shownNames().last(), QStringLiteral("frmHistory"));
        // Closing an idle window asks nothing.
        QVERIFY(w->close());
        QVERIFY(m_env.context->dialogs().messages().empty());
        QCOMPARE(resultRows(), 1);
    }

    void theStrokeDrillTypedByKeys_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("exercise");
        QTest::newRow("Frmbixing 笔形训练")
            << QStringLiteral("Frmbixing") << QStringLiteral("笔形训练");
        QTest::newRow("Frmbixing800 彩色汉字")
            << QStringLiteral("Frmbixing800") << QStringLiteral("彩色汉字");
    }

    void theStrokeDrillTypedByKeys() {
        QFETCH(QString, form);
        QFETCH(QString, exercise);
        const bool small = form == QStringLiteral("Frmbixing");
        auto w = open(form, exercise);
        QVERIFY(w);
        DrillModel& m = modelOf(w.get());
        const DrillConfig config = m.config();
        QCOMPARE(w->windowTitle(), exercise);
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("Label6"))->text(), config.instruction);
        // The targets are the Image1 array; the decoration is Image5.
        const int n = small ? 32 : 45;
        QVERIFY(child<QLabel>(w.get(), QStringLiteral("Image5")));
        QVERIFY(!w->findChild<QLabel*>(label(0)));
        QVERIFY(!w->findChild<QLabel*>(QStringLiteral("Image1_%1").arg(n)));
        auto image = [&](int i) {
            return child<QLabel>(w.get(), QStringLiteral("Image1_%1").arg(i));
        };

        // The time box takes digits only; the stepper steps it.
        auto* time = child<QLineEdit>(w.get(), QStringLiteral("TxtTime"));
        QTest::keyClicks(time, QStringLiteral("a"));
        QCOMPARE(time->text(), QStringLiteral("10"));
        auto* upDown = child<QWidget>(w.get(), QStringLiteral("UpDown1"));
        QTest::mouseClick(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, 2));
        QCOMPARE(time->text(), QStringLiteral("11"));
        // Leaving the time box corrects nothing; Start does.
        time->setText(QStringLiteral("0"));
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(time, &out);
        QCOMPARE(time->text(), QStringLiteral("0"));
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_1"))->text(), config.welcome);
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("CmdStart")), Qt::LeftButton);
        QCOMPARE(time->text(), QStringLiteral("10"));
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_1"))->text(),
                 small ? QStringLiteral("请在文本框中输入对应的数字")
                       : QStringLiteral("请在文本框输入对应的数字"));
        // Digits typed directly: the input method is never switched on.
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("keyboard-us")});

        // Every slot shows its picture, its code as tool tip, a box as long as the code.
        for (int i = 0; i < n; ++i) {
            const auto& s = m.slots()[size_t(i)];
            QVERIFY(image(i)->isVisibleTo(w.get()));
            QVERIFY(!image(i)->pixmap().isNull());
            QCOMPARE(image(i)->toolTip(), s.code);
            QCOMPARE(child<QLineEdit>(w.get(), box(i))->maxLength(), int(s.code.size()));
            QVERIFY(image(i)->geometry().bottom() < child<QLineEdit>(w.get(), box(i))->y());
        }

        // Box 0: the code on the main keys, judged when the last key comes up.
        auto* box0 = child<QLineEdit>(w.get(), box(0));
        QTest::keyClicks(box0, m.slots()[0].code);
        QVERIFY(!box0->isEnabled());
        QCOMPARE(box0->property("wrong").toBool(), false);
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("Label2"))->text(), QStringLiteral("100%"));

        // Box 1 on the keypad with NumLock off: two wrong tries empty the box,
        // the third try is right and counts as right.
        auto* box1 = child<QLineEdit>(w.get(), box(1));
        const QString code1 = m.slots()[1].code;
        const QString wrong1(code1.size(),
                             code1[0] == QLatin1Char('9') ? QLatin1Char('8') : QLatin1Char('9'));
        for (const QString& attempt : {wrong1, wrong1, code1}) {
            QVERIFY(box1->isEnabled());
            QCOMPARE(box1->text(), QString());
            for (QChar digit : attempt)
                QTest::keyClick(box1, keypadKeyWithoutNumLock(digit), Qt::KeypadModifier);
        }
        QVERIFY(!box1->isEnabled());
        QCOMPARE(box1->text(), code1);
        QCOMPARE(box1->property("wrong").toBool(), false);

        // Box 2: F2 shows the code just inside the box; Space gives the target
        // up: red, its code shown, counted as typed.
        auto* box2 = child<QLineEdit>(w.get(), box(2));
        const QString code2 = m.slots()[2].code;
        QTest::keyPress(box2, Qt::Key_F2);
        auto* hint = child<QLineEdit>(w.get(), QStringLiteral("TxtHelp"));
        QVERIFY(hint->isVisibleTo(w.get()));
        QCOMPARE(hint->text(), code2);
        QCOMPARE(hint->geometry(), box2->geometry().translated(1, 1));
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_1"))->text(),
                 QStringLiteral("Tessel码为 ") + code2);
        QTest::keyRelease(box2, Qt::Key_F2);
        QVERIFY(!hint->isVisibleTo(w.get()));
        QTest::keyClick(box2, Qt::Key_Space);
        QVERIFY(!box2->isEnabled());
        QCOMPARE(box2->text(), code2);
        QCOMPARE(box2->property("wrong").toBool(), true);
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("Label2"))->text(), QStringLiteral("66%"));
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_2"))->text(), QString());
        QVERIFY(child<QLineEdit>(w.get(), box(3))->isEnabled());

        // 00:00 after ten minutes of ticks: "complete", the result, one row
        // counting targets.
        for (int t = 0; t < 600; ++t)
            tick(w.get());
        QCOMPARE(m_env.context->sounds().played(), QStringList{QStringLiteral("COMPLETE")});
        QCOMPARE(m_env.shownNames(), QStringList{QStringLiteral("FrmResult")});
        const auto rows = ResultStore::history(m_env.context->appFolder, exercise);
        QVERIFY(rows);
        QCOMPARE(rows->size(), size_t(1));
        QCOMPARE(rows->front().correctness, QStringLiteral("66%"));
        QCOMPARE(rows->front().userTime, QStringLiteral("10.0"));
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("keyboard-us")});

        // After End: the compact form hides its page, the larger one shows it
        // emptied under the panel with the current box ready.
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_1"))->text(), config.welcome);
        QCOMPARE(image(0)->isVisibleTo(w.get()), !small);
        for (int i = 0; i < 3; ++i) {
            auto* b = child<QLineEdit>(w.get(), box(i));
            QCOMPARE(b->text(), QString());
            QCOMPARE(b->property("wrong").toBool(), false);
            QVERIFY(!b->isEnabled());
        }
        QCOMPARE(child<QLineEdit>(w.get(), box(3))->isEnabled(), !small);
        QVERIFY(w->close());
        QVERIFY(m_env.messages().empty());
    }

    void exitDuringARunAsks() {
        auto w = open(QStringLiteral("Frmcizu2800"), QStringLiteral("二字词组训练"));
        QVERIFY(w);
        DrillModel& m = modelOf(w.get());
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("CmdStart")), Qt::LeftButton);
        commit(child<QLineEdit>(w.get(), box(0)), m.slots()[0].target);
        tick(w.get());
        // "退出", No: the run goes on, the keyboard is already back to US.
        m_env.answerNext(int(QMessageBox::No));
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("Command4")), Qt::LeftButton);
        const auto& messages = m_env.messages();
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages[0].text, QStringLiteral("确信要退出本练习？"));
        QCOMPARE(messages[0].caption, QStringLiteral("二字词组训练"));
        QCOMPARE(messages[0].icon, DialogService::Icon::Question);
        QCOMPARE(messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(m.state(), DrillModel::State::Running);
        QVERIFY(w->findChild<QTimer*>(DrillWindowNames::Timer1)->isActive());
        QCOMPARE(m_env.switches.last(), QStringLiteral("keyboard-us"));
        // Esc is the cancel button; Yes closes without a result.
        m_env.context->dialogs().setNextAnswer(QMessageBox::Yes);
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QCOMPARE(m_env.context->dialogs().messages().size(), size_t(2));
        QVERIFY(!w->findChild<QTimer*>(DrillWindowNames::Timer1)->isActive());
        QVERIFY(m_env.shown.empty());
        QCOMPARE(resultRows(), 0);
    }

    // A click on a drill button while a code is still pending in the input
    // method judges nothing, and the button always does what it says.
    void aButtonClickedWhileACodeIsPendingJudgesNothing() {
        auto w = openOnScreen(QStringLiteral("Frmcizu2"), QStringLiteral("二字词组训练"));
        QVERIFY(w);
        DrillModel& m = modelOf(w.get());
        QTest::mouseClick(button(w.get(), "CmdStart"), Qt::LeftButton);
        QLineEdit* box0 = boxOf(w.get(), 0);
        QTRY_VERIFY(box0->hasFocus());
        FakeInputMethod ime;
        ime.typeCode(box0, QStringLiteral("12"));

        clickLikeALearner(button(w.get(), "Command3"));
        QCOMPARE(m.state(), DrillModel::State::Paused);
        QCOMPARE(button(w.get(), "Command3")->text(), QStringLiteral("继续"));
        QCOMPARE(m.totalChars(), 0);
        QCOMPARE(box0->text(), QString());
        QCOMPARE(box0->property("wrong").toBool(), false);
        QVERIFY(ime.pending(box0).isEmpty());

        // Resumed, the same box takes the code again.
        clickLikeALearner(button(w.get(), "Command3"));
        QCOMPARE(m.state(), DrillModel::State::Running);
        QTRY_VERIFY(box0->hasFocus());
        ime.typeCode(box0, QStringLiteral("3"));
        // "结束" with a code pending: the run ends with nothing judged, so no
        // result.
        clickLikeALearner(button(w.get(), "Command1"));
        QCOMPARE(m.state(), DrillModel::State::Idle);
        QVERIFY(m_env.shown.empty());
        QCOMPARE(resultRows(), 0);
    }

    // During a run Tab and Shift+Tab keep the focus among the answer boxes,
    // and Space never presses a drill button.
    void tabAndSpaceStayInTheAnswerBoxes() {
        auto w = openOnScreen(QStringLiteral("Frmcijm800"), QStringLiteral("词一键简码"));
        QVERIFY(w);
        DrillModel& m = modelOf(w.get());
        QTest::mouseClick(button(w.get(), "CmdStart"), Qt::LeftButton);
        QLineEdit* box0 = boxOf(w.get(), 0);
        QTRY_VERIFY(box0->hasFocus());
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Tab}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(QApplication::focusWidget(), box0);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QCOMPARE(m.state(), DrillModel::State::Running);
        }
        QCOMPARE(box0->text(), QString());
        // No button takes the focus at all.
        for (const char* name : {"CmdStart", "Command3", "Command1", "Command4", "cmdView"})
            QCOMPARE(button(w.get(), name)->focusPolicy(), Qt::NoFocus);
    }

    // A code pending in a one-character drill: Tab goes to no input method
    // while an answer box has the focus (the window's Tab stopper applies
    // there and only there), and a Tab or Shift+Tab that reaches the box
    // judges nothing and leaves the code pending for Space to commit.
    void tabWithACodePendingJudgesNothing() {
        auto w = openOnScreen(QStringLiteral("frmwubushou800"), QStringLiteral("字二键简码"));
        QVERIFY(w);
        DrillModel& m = modelOf(w.get());
        auto* stopper = w->findChild<TabKeyStopper*>(DrillWindowNames::tabKeyStopper);
        QVERIFY(stopper);
        QVERIFY(!stopper->stopsTab());
        QTest::mouseClick(button(w.get(), "CmdStart"), Qt::LeftButton);
        QLineEdit* box0 = boxOf(w.get(), 0);
        QTRY_VERIFY(box0->hasFocus());
        QVERIFY(stopper->stopsTab());

        FakeInputMethod ime;
        ime.typeCode(box0, QStringLiteral("27"));
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            QTest::keyClick(box0, key);
            QCOMPARE(QApplication::focusWidget(), box0);
            QCOMPARE(ime.pending(box0), QStringLiteral("27"));
            QCOMPARE(box0->text(), QString());
            QCOMPARE(m.totalChars(), 0);
        }
        commit(box0, m.slots()[0].target);
        QCOMPARE(m.totalChars(), 1);
        QCOMPARE(m.correctChars(), 1);
        QTRY_VERIFY(boxOf(w.get(), 1)->hasFocus());
        QVERIFY(stopper->stopsTab());
    }

    // After a box is judged the focus goes straight to the next box: the
    // judged box is never disabled while it holds the focus, and nothing
    // else takes the focus in between.
    void theFocusGoesStraightFromBoxToBox() {
        auto w = openOnScreen(QStringLiteral("Frmcijm"), QStringLiteral("词二键简码"));
        QVERIFY(w);
        DrillModel& m = modelOf(w.get());
        QTest::mouseClick(button(w.get(), "CmdStart"), Qt::LeftButton);
        QTRY_VERIFY(boxOf(w.get(), 0)->hasFocus());
        struct DisabledWhileFocused : QObject {
            bool eventFilter(QObject* watched, QEvent* event) override {
                auto* widget = static_cast<QWidget*>(watched);
                if (event->type() == QEvent::EnabledChange && !widget->isEnabled() &&
                    widget->hasFocus())
                    names << widget->objectName();
                return false;
            }
            QStringList names;
        } watch;
        const int n = int(m.slots().size());
        for (int i = 0; i < n; ++i)
            boxOf(w.get(), i)->installEventFilter(&watch);
        QStringList moves;
        connect(qApp, &QApplication::focusChanged, this, [&moves](QWidget* from, QWidget* to) {
            moves << (from ? from->objectName() : QStringLiteral("-")) + QStringLiteral(">") +
                         (to ? to->objectName() : QStringLiteral("-"));
        });
        // Two boxes, then the last one of the page, which turns it.
        for (int i = 0; i < n; ++i) {
            if (i < 2 || i == n - 1) {
                moves.clear();
                commit(boxOf(w.get(), i), m.slots()[size_t(i)].target);
                const int next = (i + 1) % n;
                QCOMPARE(moves, QStringList{box(i) + QStringLiteral(">") + box(next)});
            } else {
                commit(boxOf(w.get(), i), m.slots()[size_t(i)].target);
            }
        }
        QCOMPARE(watch.names, QStringList());
        QCOMPARE(m.totalChars(), 2 * n);
        disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    }

    // The last box is cleared when the focus moves on in the window, not when
    // the learner turns to another window or a menu.
    void theLastBoxKeepsItsTextWhenTheFocusLeavesTheWindow() {
        auto w = open(QStringLiteral("Frmcizu4"), QStringLiteral("四字词组训练"));
        QVERIFY(w);
        DrillModel& m = modelOf(w.get());
        QTest::mouseClick(button(w.get(), "CmdStart"), Qt::LeftButton);
        const int last = int(m.slots().size()) - 1;
        for (int i = 0; i < last; ++i)
            commit(boxOf(w.get(), i), m.slots()[size_t(i)].target);
        QLineEdit* lastBox = boxOf(w.get(), last);
        QVERIFY(lastBox->isEnabled());
        commit(lastBox, m.slots()[size_t(last)].target.left(2));
        for (Qt::FocusReason reason :
             {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::MenuBarFocusReason}) {
            QFocusEvent out(QEvent::FocusOut, reason);
            QApplication::sendEvent(lastBox, &out);
            QCOMPARE(lastBox->text(), m.slots()[size_t(last)].target.left(2));
        }
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(lastBox, &out);
        QCOMPARE(lastBox->text(), QString());
    }

    // The stepper beside the time box shows its two arrows, up above down,
    // and counts up and down within 1 to 60, in both window sets and at any
    // size.
    void theTimeStepperCountsUpAndDown_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("small") << QStringLiteral("Frmcizu2");
        QTest::newRow("large") << QStringLiteral("Frmcizu2800");
    }

    void theTimeStepperCountsUpAndDown() {
        QFETCH(QString, form);
        auto w = openOnScreen(form, QStringLiteral("二字词组训练"));
        QVERIFY(w);
        auto* stepper = child<QWidget>(w.get(), QStringLiteral("UpDown1"));
        auto* time = child<QLineEdit>(w.get(), QStringLiteral("TxtTime"));
        for (double scale : {1.0, 1.4}) {
            const QSize design = DrillWindow::designSize(form == QStringLiteral("Frmcizu2"));
            w->resize(int(design.width() * scale), int(design.height() * scale));
            // The upper half steps up and the lower half down, at any size.
            const QPoint up(stepper->width() / 2, 2);
            const QPoint down(stepper->width() / 2, stepper->height() - 3);
            time->setText(QStringLiteral("10"));
            QTest::mouseClick(stepper, Qt::LeftButton, {}, up);
            QCOMPARE(time->text(), QStringLiteral("11"));
            QTest::mouseClick(stepper, Qt::LeftButton, {}, down);
            QTest::mouseClick(stepper, Qt::LeftButton, {}, down);
            QCOMPARE(time->text(), QStringLiteral("9"));
            time->setText(QStringLiteral("60"));
            QTest::mouseClick(stepper, Qt::LeftButton, {}, up);
            QCOMPARE(time->text(), QStringLiteral("60"));
            time->setText(QStringLiteral("1"));
            QTest::mouseClick(stepper, Qt::LeftButton, {}, down);
            QCOMPARE(time->text(), QStringLiteral("1"));
        }
    }

    // Keys that end or select a code, and blanks, typed into an empty box
    // (they arrive as plain keys when no code is pending) are dropped.
    void strayKeysInAnEmptyBoxAreDropped_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("exercise");
        QTest::newRow("frmwubushou800")
            << QStringLiteral("frmwubushou800") << QStringLiteral("字一键简码");
        QTest::newRow("Frmcizu2") << QStringLiteral("Frmcizu2") << QStringLiteral("二字词组训练");
    }

    void strayKeysInAnEmptyBoxAreDropped() {
        QFETCH(QString, form);
        QFETCH(QString, exercise);
        auto w = open(form, exercise);
        QVERIFY(w);
        DrillModel& m = modelOf(w.get());
        QTest::mouseClick(button(w.get(), "CmdStart"), Qt::LeftButton);
        QLineEdit* box0 = boxOf(w.get(), 0);
        const struct {
            Qt::Key key;
            const char* text;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {
            {Qt::Key_Space, " ", Qt::NoModifier},        {Qt::Key_Slash, "/", Qt::KeypadModifier},
            {Qt::Key_Asterisk, "*", Qt::KeypadModifier}, {Qt::Key_Minus, "-", Qt::KeypadModifier},
            {Qt::Key_Plus, "+", Qt::KeypadModifier},     {Qt::Key_Period, ".", Qt::KeypadModifier},
            {Qt::Key_Slash, "/", Qt::NoModifier}};
        for (const auto& k : keys) {
            QTest::sendKeyEvent(QTest::Click, box0, k.key, QString::fromLatin1(k.text),
                                k.modifiers);
            QCOMPARE(box0->text(), QString());
        }
        // The same keys as the input method may pass them on, and a wide blank.
        commit(box0, QStringLiteral("/"));
        commit(box0, QStringLiteral("\u3000"));
        QCOMPARE(box0->text(), QString());
        QCOMPARE(m.totalChars(), 0);
        // The target still goes in and is judged right.
        commit(box0, m.slots()[0].target);
        QCOMPARE(m.correctChars(), m.totalChars());
        QVERIFY(m.totalChars() > 0);
    }

    // While the result window of a run that timed out is up, the clock reads
    // 00:00.
    void theClockReadsZeroUnderTheResultWindow() {
        auto w = open(QStringLiteral("Frmcizu3800"), QStringLiteral("三字词组训练"));
        QVERIFY(w);
        DrillModel& m = modelOf(w.get());
        QString clockUnderResult;
        m_env.context->setModalRunner([&](QDialog& window) {
            m_env.shown.push_back({window.objectName(), m_env.context->exerciseName, {}});
            clockUnderResult = child<QLabel>(w.get(), QStringLiteral("StatusBar1_4"))->text();
            return 0;
        });
        child<QLineEdit>(w.get(), QStringLiteral("TxtTime"))->setText(QStringLiteral("1"));
        QTest::mouseClick(button(w.get(), "CmdStart"), Qt::LeftButton);
        commit(boxOf(w.get(), 0), m.slots()[0].target);
        for (int t = 0; t < 60; ++t)
            tick(w.get());
        QCOMPARE(m_env.shownNames(), QStringList{QStringLiteral("FrmResult")});
        QCOMPARE(clockUnderResult, QStringLiteral("00:00"));
    }

    // A drill window has a fixed border: no minimise or maximise button, and
    // opened maximised it keeps that size.
    void theBorderIsFixed() {
        auto w = open(QStringLiteral("frmwubushou"), QStringLiteral("四码汉字训练"));
        QVERIFY(w);
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY(w->isMaximized());
        QTRY_COMPARE(w->minimumSize(), w->size());
        QCOMPARE(w->maximumSize(), w->size());
        // Its icon is its menu item's picture.
        QCOMPARE(modelOf(w.get()).config().icon, 140);
    }

    // F1 opens the help book over the drill window, except while the F2 hint
    // is shown.
    void f1OpensTheHelpBookUnlessTheHintShows() {
        writeFile(m_env.context->appFolder + QStringLiteral("help/qxcaihelp2002/index.html"),
                  "<html><head><title>帮助</title></head><body>目录</body></html>");
        auto w = openOnScreen(QStringLiteral("Frmcijm800"), QStringLiteral("词二键简码"));
        QVERIFY(w);
        DrillModel& m = modelOf(w.get());
        QTest::mouseClick(button(w.get(), "CmdStart"), Qt::LeftButton);
        QLineEdit* box0 = boxOf(w.get(), 0);
        QTRY_VERIFY(box0->hasFocus());
        QTest::keyPress(box0, Qt::Key_F2);
        // The hint names the key that selects the word: the second candidate.
        auto* hint = child<QLineEdit>(w.get(), QStringLiteral("TxtHelp"));
        QCOMPARE(hint->text(), m.slots()[0].code + QStringLiteral(" -"));
        QTest::keyClick(box0, Qt::Key_F1);
        QVERIFY(!w->findChild<HelpWindow*>());
        QTest::keyRelease(box0, Qt::Key_F2);
        QTest::keyClick(box0, Qt::Key_F1);
        auto* help = w->findChild<HelpWindow*>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY(m_env.messages().empty());
        QCOMPARE(m.state(), DrillModel::State::Running);
    }

    void startWithAnEmptyTableSaysSo() {
        m_env.context->codeBookDb.execute(QStringLiteral("DELETE FROM Ci3"));
        auto w = open(QStringLiteral("Frmcizu3"), QStringLiteral("三字词组训练"));
        QVERIFY(w);
        m_env.answerNext(int(QMessageBox::Ok));
        QTest::mouseClick(button(w.get(), "CmdStart"), Qt::LeftButton);
        QCOMPARE(m_env.messages().size(), size_t(1));
        QCOMPARE(m_env.messages()[0].text, QStringLiteral("读取数据库错误，请重新安装本软件"));
        QCOMPARE(m_env.messages()[0].caption, TesselContext::title());
        QVERIFY(button(w.get(), "CmdStart")->isEnabled());
        QVERIFY(child<QWidget>(w.get(), QStringLiteral("Picture3"))->isVisibleTo(w.get()));
        QVERIFY(m_env.switches.isEmpty());
    }

    void aSingleCharacterDrillWithoutItsTableStops() {
        m_env.context->codeBookDb.execute(QStringLiteral("DROP TABLE equal4"));
        m_env.answerNext(int(QMessageBox::Ok));
        auto w = open(QStringLiteral("frmwubushou800"), QStringLiteral("四码汉字训练"));
        QVERIFY(w);
        const auto& messages = m_env.context->dialogs().messages();
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages[0].text, QStringLiteral("读取数据库错误，请重新安装本软件"));
        QCOMPARE(messages[0].caption, TesselContext::title());
        QCOMPARE(messages[0].icon, DialogService::Icon::Information);
        QVERIFY(static_cast<DrillWindow*>(w.get())->loadFailed());
        QCOMPARE(w->exec(), int(QDialog::Rejected));
    }

    void resizingScalesPlacesAndFonts() {
        auto w = open(QStringLiteral("Frmcizu4"), QStringLiteral("四字词组训练"));
        QVERIFY(w);
        w->setWindowState(Qt::WindowNoState);
        const QSize design = DrillWindow::designSize(true);
        w->resize(design);
        w->show(); // a hidden window gets its resize events only when shown
        auto* box0 = child<QLineEdit>(w.get(), box(0));
        const QRect before = box0->geometry();
        const int boxPoints = box0->font().pointSize();
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("CmdStart")), Qt::LeftButton);
        commit(box0, modelOf(w.get()).slots()[0].target);

        w->resize(design.width() * 3 / 2, design.height() * 3 / 2);
        QCOMPARE(m_env.context->layoutScaleX, 1.5);
        QCOMPARE(child<QLabel>(w.get(), label(0))->font().pointSize(), 36 + 20);
        QCOMPARE(box0->font().pointSize(), boxPoints + 10);
        QCOMPARE(box0->geometry().x(), qRound(before.x() * 1.5));
        // The run's current box has the input again, the others do not.
        QVERIFY(!box0->isEnabled());
        QVERIFY(child<QLineEdit>(w.get(), box(1))->isEnabled());
    }

    void aLateCommitWhileTheWindowGoesAway() {
        // The input method commits its pending text when the focused box
        // loses the focus, also while the window is being destroyed.
        auto w = open(QStringLiteral("Frmcizu2"), QStringLiteral("二字词组训练"));
        QVERIFY(w);
        w->setWindowState(Qt::WindowNoState);
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("CmdStart")), Qt::LeftButton);
        auto* box0 = child<QLineEdit>(w.get(), box(0));
        box0->setFocus();
        QTRY_VERIFY(box0->hasFocus());
        struct CommitOnFocusOut : QObject {
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() == QEvent::FocusOut) {
                    auto* box = static_cast<QLineEdit*>(watched);
                    commit(box, QStringLiteral("一二"));
                    committed = box->text();
                }
                return false;
            }
            QString committed;
        } imeCommit;
        box0->installEventFilter(&imeCommit);
        // The commit lands in the box while the window is torn down; it must
        // not reach the destroyed model (the sanitizer build sees any use
        // after free). The commit did happen, so the test went that way.
        w.reset();
        QCOMPARE(imeCommit.committed, QStringLiteral("一二"));
    }

    void factoriesCoverEveryForm() {
        QStringList names;
        TesselWindows windows;
        registerDrillWindows(windows);
        for (const DrillScreenFactory& screen : drillScreenFactories()) {
            const QString smallName = screen.smallName;
            const QString largeName = screen.largeName;
            QCOMPARE(largeName, smallName + QStringLiteral("800"));
            QCOMPARE(windows.find(smallName)->smallSet, std::optional<bool>(true));
            QCOMPARE(windows.find(largeName)->smallSet, std::optional<bool>(false));
            const WindowFactory factory = windows.find(smallName)->factory;
            // The first exercise the screen serves.
            const QStringList exercises = DrillScreens::exerciseNames();
            m_env.context->exerciseName =
                *std::find_if(exercises.begin(), exercises.end(), [&](const QString& exercise) {
                    return DrillScreens::screenForExercise(exercise) == smallName;
                });
            for (bool small : {true, false}) {
                auto w = factory(*m_env.context, small);
                QVERIFY(w);
                QCOMPARE(w->objectName(), small ? smallName : largeName);
                names << w->objectName();
            }
        }
        QCOMPARE(windows.names().size(), 14);
        names.sort();
        QStringList all = DrillScreens::formNames();
        all.sort();
        QCOMPARE(names, all);
        QVERIFY(!createDrillWindow(QStringLiteral("Frmplay800"), *m_env.context));
        // A screen never runs an exercise it does not serve.
        m_env.context->exerciseName = QStringLiteral("三字词组训练");
        QTest::ignoreMessage(QtWarningMsg, "Frmcizu2 does not serve the exercise \"三字词组训练\"");
        QVERIFY(!createDrillWindow(QStringLiteral("Frmcizu2"), *m_env.context));
    }
};

QTEST_MAIN(TestDrillWindows)
#include "TestDrillWindows.moc"

/*
 * Tests the keypad practice window through its named child controls, using real Qt key, mouse and
 * focus events. `open` fills the code book and shows the window. Tests then fill the groups box,
 * press start and type into the answer box, while `KeypadPracticeWindow::keyOf` turns each key
 * event into a `KeypadKey` for the practice logic. Key and digit pictures are small generated
 * images whose red channel encodes their number, so `pictureOf` can tell which picture a label
 * shows. Message boxes go through `ContextEnvironment`, which records each one and answers with
 * the value queued by `answerNext` before the action that shows it.
 */
#include "TestSupport.h"
#include "windows/drills/KeypadPracticeWindow.h"
#include "windows/drills/KeypadPracticeWindowNames.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

using namespace TesselTest;

namespace {

// Every picture file the window reads, each a plain square whose red channel
// is its number less 100, so a test can tell which one a control shows.
void writePictures(const QString& folder) {
    // The picture numbers run from 109 to 157, covering every normal and lit key picture and the
    // digit pictures the window loads.
    for (int id = 109; id <= 157; ++id) {
        QImage image(8, 8, QImage::Format_RGB32);
        // A picture's red channel holds its number minus 100: picture 123 is filled with red 23.
        image.fill(qRgb(id - 100, 0, 0));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The data is PNG even though the file name ends in ".jpg".
        writeFile(folder + QStringLiteral("%1.jpg").arg(id), bytes);
    }
}

// The number of the picture a label shows (0 when it shows none).
int pictureOf(QWidget* label) {
    const QPixmap p = static_cast<QLabel*>(label)->pixmap();
    // This reverses `writePictures`: red 23 at the top-left pixel reads back as picture 123.
    return p.isNull() ? 0 : qRed(p.toImage().pixel(0, 0)) + 100;
}

QString key(int k) {
    // The keypad key labels are named by index, so key 7 is "Image1_7".
    return QStringLiteral("Image1_%1").arg(k);
}

} // namespace

class TestKeypadWindow : public QObject {
    Q_OBJECT

private:
    ContextEnvironment m_env;

    // Codes start at 200000 + i, with an empty second column, so they stay six digits whatever the
    // row count.
    std::unique_ptr<KeypadPracticeWindow> open(bool smallSet, int rows = 20) {
        Rows groups;
        for (int i = 0; i < rows; ++i)
            groups.push_back({QString::number(200000 + i), QString()});
        addTable(m_env.codeBookPath(), QStringLiteral("skeyboard"), groups);
        m_env.openCodeBook(*m_env.context);
        // `smallSet` chooses which of the two window variants is built; the tests check where
        // their names and texts differ.
        auto w = std::make_unique<KeypadPracticeWindow>(*m_env.context, smallSet);
        w->show();
        return w;
    }

    static QLineEdit* answerBox(QWidget* w) {
        return child<QLineEdit>(w, KeypadPracticeWindowNames::Text2);
    }

    static void start(QWidget* w, const QString& groups) {
        auto* box = child<QLineEdit>(w, KeypadPracticeWindowNames::Text1);
        box->setText(groups);
        QTest::mouseClick(child<QPushButton>(w, KeypadPracticeWindowNames::cmdstart),
                          Qt::LeftButton);
    }

    // Types a group on the keypad (NumLock on) and ends it with `end`.
    static void typeGroup(QWidget* box, const QString& digits, Qt::Key end = Qt::Key_Slash,
                          Qt::KeyboardModifiers endModifiers = Qt::KeypadModifier) {
        // Sending digits with KeypadModifier mimics the keypad with NumLock on.
        for (QChar c : digits)
            QTest::keyClick(box, Qt::Key(Qt::Key_0 + c.digitValue()), Qt::KeypadModifier);
        QTest::keyClick(box, end, endModifiers);
    }

private Q_SLOTS:
    void init() {
        m_env.setUp();
        // The pictures are written again after each `setUp`, so every test finds them in a fresh
        // app folder.
        writePictures(m_env.appFolder());
    }
    void cleanup() { m_env.tearDown(); }

    void everyControlByName_data() {
        QTest::addColumn<bool>("smallSet");
        // Each row name is the object name the window is expected to take for that set.
        QTest::newRow("frmkeypad11000") << false;
        QTest::newRow("frmkeypad1800") << true;
    }
    void everyControlByName() {
        QFETCH(bool, smallSet);
        auto w = open(smallSet);
        QCOMPARE(w->objectName(),
                 smallSet ? QStringLiteral("frmkeypad1800") : QStringLiteral("frmkeypad11000"));
        QCOMPARE(w->windowTitle(), QStringLiteral("小键盘练习"));

        auto* groups = child<QLineEdit>(w.get(), QStringLiteral("Text1"));
        QCOMPARE(groups->text(), QStringLiteral("10"));
        // The groups box takes two characters and the answer box six, matching group counts and
        // code length.
        QCOMPARE(groups->maxLength(), 2);
        QVERIFY(groups->isVisible());
        QVERIFY(child<QWidget>(w.get(), QStringLiteral("UpDown1"))->isVisible());
        QCOMPARE(answerBox(w.get())->maxLength(), 6);
        // The answer box stays hidden until a run starts.
        QVERIFY(!answerBox(w.get())->isVisible());

        const struct {
            const char* name;
            QString text;
        } labels[] = {
            {"Label12", QStringLiteral("小 键 盘 练 习 欢 迎 你")},
            {"Label13", KeypadPractice::instruction()},
            {"Label9", QStringLiteral("欢迎进入小键盘练习！")},
            {"Label1", QStringLiteral("请先选择本次练习的组数，\n也可以直接输入。")},
            {"Label6", QStringLiteral("正 确 率:")},
            {"Label7", QStringLiteral("击键速度:")},
            {"Label8", smallSet ? QStringLiteral("用去时间:") : QStringLiteral("使用时间:")},
        };
        for (const auto& l : labels)
            QCOMPARE(child<QLabel>(w.get(), QString::fromLatin1(l.name))->text(), l.text);
        QVERIFY(KeypadPractice::instruction().startsWith(QStringLiteral(
            "    本练习帮助您熟悉小键盘。练习中每组有六个数字，输入时每组以“/”、“*”或"
            "空格键结束。首先输入练习的组数（1-99），然后点“开始”按钮开始练习。每次"
            "练习结束后，将会显示您的成绩。")));
        for (const char* name : {"Label6", "Label7", "Label8", "Label3", "Label4", "Label5"})
            QVERIFY2(!child<QLabel>(w.get(), QString::fromLatin1(name))->isVisible(), name);
        for (const char* name : {"Shape3", "Shape4", "Picture8", "Image4"})
            QVERIFY2(child<QWidget>(w.get(), QString::fromLatin1(name)), name);

        auto* startButton = child<QPushButton>(w.get(), QStringLiteral("cmdstart"));
        QCOMPARE(startButton->text(), QStringLiteral("开  始"));
        QVERIFY(startButton->isDefault());
        QCOMPARE(child<QPushButton>(w.get(), QStringLiteral("Cmdend"))->text(),
                 QStringLiteral("退  出"));
        QVERIFY(child<QStatusBar>(w.get(), QStringLiteral("StatusBar1")));
        QVERIFY(child<QLabel>(w.get(), QStringLiteral("StatusBar1_2")));

        // The digits hidden between runs; every key shows its normal picture,
        // inside the keypad picture.
        for (int p = 0; p < 6; ++p)
            QVERIFY(!child<QLabel>(w.get(), QStringLiteral("Image2_%1").arg(p))->isVisible());
        auto* keypad = child<QWidget>(w.get(), QStringLiteral("Picture8"));
        // `normal[k]` is the picture of key k when it is not held. A held key shows the next
        // number up: key 7 goes from 123 to 124.
        const int normal[17] = {141, 111, 113, 115, 117, 119, 121, 123, 125,
                                127, 109, 129, 131, 133, 135, 137, 139};
        for (int k = 0; k < 17; ++k) {
            auto* image = child<QLabel>(keypad, key(k));
            QCOMPARE(pictureOf(image), normal[k]);
            QVERIFY(keypad->rect().contains(image->geometry()));
        }
        // The last key is checked as a direct child of the keypad picture.
        QCOMPARE(child<QLabel>(keypad, key(16))->parentWidget(), keypad);
    }

    void aRunTypedOnTheKeypad() {
        auto w = open(false);
        start(w.get(), QStringLiteral("3"));
        const KeypadPractice& p = w->practice();
        QVERIFY(p.running());
        QLineEdit* box = answerBox(w.get());
        QVERIFY(box->isVisible() && box->isEnabled());
        QVERIFY(!child<QWidget>(w.get(), QStringLiteral("Text1"))->isVisible());
        // During a run, Enter no longer triggers start, because start is not the default button.
        QVERIFY(!child<QPushButton>(w.get(), QStringLiteral("cmdstart"))->isDefault());
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_2"))->text(),
                 QStringLiteral("第 1 个共 3 个"));
        const QString first = p.groupCodes()[0];
        for (int i = 0; i < 6; ++i) {
            auto* digit = child<QLabel>(w.get(), QStringLiteral("Image2_%1").arg(i));
            QVERIFY(digit->isVisible());
            // Each digit d of the current code shows picture 143 + d, so a "0" shows 143 and a "9"
            // shows 152.
            QCOMPARE(pictureOf(digit), 143 + first[i].digitValue());
        }

        // A keypad digit lights its key while held and types itself.
        QTest::keyPress(box, Qt::Key_7, Qt::KeypadModifier);
        QCOMPARE(pictureOf(child<QLabel>(w.get(), key(7))), 124);
        QTest::keyRelease(box, Qt::Key_7, Qt::KeypadModifier);
        QCOMPARE(pictureOf(child<QLabel>(w.get(), key(7))), 123);
        QCOMPARE(box->text(), QStringLiteral("7"));
        // The same key with NumLock off arrives as Home: a digit, nothing lit.
        QTest::keyPress(box, Qt::Key_Home, Qt::KeypadModifier);
        // Home with the keypad modifier still types the digit 7 but lights no key.
        QCOMPARE(box->text(), QStringLiteral("77"));
        QCOMPARE(pictureOf(child<QLabel>(w.get(), key(7))), 123);
        QTest::keyRelease(box, Qt::Key_Home, Qt::KeypadModifier);
        // "/" lights while held and ends the group; it never stays in the box.
        QTest::keyPress(box, Qt::Key_Slash, Qt::KeypadModifier);
        QCOMPARE(pictureOf(child<QLabel>(w.get(), key(11))), 130);
        // The slash is taken out of the box as soon as it ends the group.
        QCOMPARE(box->text(), QString());
        QTest::keyRelease(box, Qt::Key_Slash, Qt::KeypadModifier);
        QCOMPARE(pictureOf(child<QLabel>(w.get(), key(11))), 129);
        // "77" is kept as the first answer even though it does not match the code.
        QCOMPARE(p.groupAnswers()[0], QStringLiteral("77"));
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("StatusBar1_2"))->text(),
                 QStringLiteral("第 2 个共 3 个"));

        // Space and the main keyboard's "*" end groups as well; the last one
        // sounds and shows the score.
        typeGroup(box, p.groupCodes()[1], Qt::Key_Space, Qt::NoModifier);
        QCOMPARE(box->text(), QString());
        typeGroup(box, p.groupCodes()[2], Qt::Key_Asterisk, Qt::NoModifier);
        QVERIFY(!p.running());
        // Finishing the run plays exactly one sound.
        QCOMPARE(m_env.context->sounds().played(), QStringList{QStringLiteral("SOUND")});
        QVERIFY(!box->isVisible());
        QVERIFY(child<QWidget>(w.get(), QStringLiteral("Text1"))->isVisible());
        QVERIFY(child<QPushButton>(w.get(), QStringLiteral("cmdstart"))->isDefault());
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("Label9"))->text(),
                 QStringLiteral("这是你的练习成绩。继续努力啊！"));
        // Two of the three groups were typed right, so the accuracy is 2 / 3, shown as 67%.
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("Label3"))->text(), QStringLiteral("67%"));
        for (const char* name : {"Label6", "Label7", "Label8", "Label3", "Label4", "Label5"})
            QVERIFY2(child<QLabel>(w.get(), QString::fromLatin1(name))->isVisible(), name);
        for (int i = 0; i < 6; ++i)
            QVERIFY(!child<QLabel>(w.get(), QStringLiteral("Image2_%1").arg(i))->isVisible());
        // 14 keys is the 2 characters of "77" plus 6 for each of the other two groups.
        QCOMPARE(p.keysTyped(), 14);
    }

    void aHeldTerminatorEndsOneGroup() {
        auto w = open(false);
        start(w.get(), QStringLiteral("5"));
        QLineEdit* box = answerBox(w.get());
        // The key events are built by hand so the timestamp and the auto-repeat flag can be set
        // for each one.
        auto send = [box](QEvent::Type type, quint64 time, bool autoRepeat = false) {
            QKeyEvent event(type, Qt::Key_Slash, Qt::KeypadModifier, QStringLiteral("/"),
                            autoRepeat);
            event.setTimestamp(time);
            QApplication::sendEvent(box, &event);
        };
        // The first press ends group 0, so the index moves to 1.
        send(QEvent::KeyPress, 100);
        QCOMPARE(w->practice().groupIndex(), 1);
        // Repeats while the key is held: flagged, or only told by their time.
        send(QEvent::KeyRelease, 700, true);
        send(QEvent::KeyPress, 700, true);
        send(QEvent::KeyRelease, 733);
        // This unflagged press comes at the same timestamp as the release before it, and it is
        // still treated as a repeat.
        send(QEvent::KeyPress, 733);
        QCOMPARE(w->practice().groupIndex(), 1);
        QCOMPARE(box->text(), QString());
        send(QEvent::KeyRelease, 760);
        // After a real release at 760, a press at 1200 counts as a new key and ends the next
        // group.
        send(QEvent::KeyPress, 1200);
        QCOMPARE(w->practice().groupIndex(), 2);
    }

    void otherKeysTypeAtTheEndAndEnterDoesNothing() {
        auto w = open(true);
        start(w.get(), QStringLiteral("10"));
        QLineEdit* box = answerBox(w.get());
        // Main-keyboard digits map to `KeypadKey::Other`, which does not end a group.
        QTest::keyClicks(box, QStringLiteral("12"));
        box->setCursorPosition(0);
        // With the caret moved to the start, the "3" still lands at the end, through `caretToEnd`.
        QTest::keyClick(box, Qt::Key_3);
        QCOMPARE(box->text(), QStringLiteral("123"));
        // Return, keypad Enter and Tab leave the text alone and do not end the group.
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(box->text(), QStringLiteral("123"));
        QVERIFY(w->practice().running());
        QCOMPARE(w->practice().groupIndex(), 0);
    }

    void keysFromTheKeypad_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<int>("expected");
        const int keypad = int(Qt::KeypadModifier);
        QTest::newRow("keypad 5") << int(Qt::Key_5) << keypad << 0u << int(KeypadKey::Digit0) + 5;
        QTest::newRow("main 5") << int(Qt::Key_5) << 0 << 0u << int(KeypadKey::Other);
        // After the input method only the keysym (KP_5, KP_Divide) remains.
        QTest::newRow("KP_5") << int(Qt::Key_5) << 0 << 0xffb5u << int(KeypadKey::Digit0) + 5;
        QTest::newRow("KP_Divide") << int(Qt::Key_Slash) << 0 << 0xffafu << int(KeypadKey::Divide);
        QTest::newRow("main /") << int(Qt::Key_Slash) << 0 << 0x2fu << int(KeypadKey::Slash);
        QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << keypad << 0u
                                  << int(KeypadKey::Multiply);
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << keypad << 0u << int(KeypadKey::Plus);
        QTest::newRow("keypad -") << int(Qt::Key_Minus) << keypad << 0u << int(KeypadKey::Minus);
        QTest::newRow("keypad .") << int(Qt::Key_Period) << keypad << 0u << int(KeypadKey::Decimal);
        QTest::newRow("NumLock") << int(Qt::Key_NumLock) << 0 << 0u << int(KeypadKey::NumLock);
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << 0u << int(KeypadKey::Space);
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << keypad << 0u << int(KeypadKey::Editing);
        QTest::newRow("Delete") << int(Qt::Key_Delete) << keypad << 0u << int(KeypadKey::Editing);
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << 0u << int(KeypadKey::Other);
    }
    void keysFromTheKeypad() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(quint32, keysym);
        QFETCH(int, expected);
        // The keysym is passed as the event's native virtual key; the scan code and native
        // modifiers are zero.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), 0, keysym,
                              0);
        QCOMPARE(int(KeypadPracticeWindow::keyOf(event)), expected);
    }

    void theGroupsBox() {
        auto w = open(false);
        auto* groups = child<QLineEdit>(w.get(), QStringLiteral("Text1"));
        // Letters are refused.
        QTest::keyClicks(groups, QStringLiteral("a"));
        QCOMPARE(groups->text(), QStringLiteral("10"));

        // The stepper.
        auto* upDown = child<QWidget>(w.get(), QStringLiteral("UpDown1"));
        // A click near the top of the stepper raises the count by one.
        QTest::mouseClick(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, 2));
        QCOMPARE(groups->text(), QStringLiteral("11"));
        // Two clicks near the bottom lower it from 11 to 9.
        QTest::mouseClick(upDown, Qt::LeftButton, {},
                          QPoint(upDown->width() / 2, upDown->height() - 3));
        QTest::mouseClick(upDown, Qt::LeftButton, {},
                          QPoint(upDown->width() / 2, upDown->height() - 3));
        QCOMPARE(groups->text(), QStringLiteral("9"));

        // Leaving the box with 0 in it: the message, "10" and the focus back.
        groups->setText(QStringLiteral("0"));
        // The answer is queued before the focus-out event, because the message is shown while that
        // event is handled.
        m_env.answerNext(int(QMessageBox::Ok));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(groups, &out);
        QCOMPARE(m_env.messages().size(), size_t(1));
        QCOMPARE(m_env.messages().back().text, QStringLiteral("请输入1-100之间的数字"));
        QCOMPARE(m_env.messages().back().caption, QStringLiteral("小键盘练习"));
        QCOMPARE(m_env.messages().back().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(groups->text(), QStringLiteral("10"));

        // Start (Enter in the box) with 0: the same message, no run.
        groups->setText(QStringLiteral("0"));
        m_env.answerNext(int(QMessageBox::Ok));
        // Invoking `click` presses the button the way Enter would, without moving focus.
        QMetaObject::invokeMethod(child<QPushButton>(w.get(), QStringLiteral("cmdstart")), "click");
        QCOMPARE(m_env.messages().size(), size_t(2));
        QVERIFY(!w->practice().running());
        QCOMPARE(groups->text(), QStringLiteral("10"));
    }

    void exitDuringARun_data() {
        QTest::addColumn<bool>("smallSet");
        QTest::addColumn<bool>("yes");
        QTest::newRow("large, no") << false << false;
        QTest::newRow("large, yes") << false << true;
        QTest::newRow("small, yes") << true << true;
    }
    void exitDuringARun() {
        QFETCH(bool, smallSet);
        QFETCH(bool, yes);
        auto w = open(smallSet);
        start(w.get(), QStringLiteral("5"));
        QLineEdit* box = answerBox(w.get());
        typeGroup(box, w->practice().groupCodes()[0]);
        // "12" is a second group started but not finished, so the "No" path can check that it
        // survives the question.
        QTest::keyClicks(box, QStringLiteral("12"));

        m_env.answerNext(int(yes ? QMessageBox::Yes : QMessageBox::No));
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("Cmdend")), Qt::LeftButton);
        QCOMPARE(m_env.messages().size(), size_t(1));
        const auto& question = m_env.messages().front();
        QCOMPARE(question.text, smallSet ? QStringLiteral("是否退出正在进行的练习?")
                                         : QStringLiteral("是否退出正在进行的练习？"));
        QCOMPARE(question.caption, QStringLiteral("小键盘练习"));
        QCOMPARE(question.icon, DialogService::Icon::Question);
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);

        const KeypadPractice& p = w->practice();
        // Answering Yes closes the window and ends the run; answering No leaves both as they were.
        QCOMPARE(w->isVisible(), !yes);
        QCOMPARE(p.running(), !yes);
        if (yes) {
            // The run finished with the rest counted wrong; nothing was stored.
            QCOMPARE(p.accuracyText(), QStringLiteral("20%"));
            QVERIFY(!QFile::exists(m_env.path(QStringLiteral("resultDB.dat"))));
        } else {
            // After No, the half-typed "12" stays in the box and the run is still at its second
            // group.
            QCOMPARE(box->text(), QStringLiteral("12"));
            QCOMPARE(p.groupIndex(), 1);
        }
    }

    void closingBetweenRunsAsksNothing() {
        auto w = open(false);
        // With no run in progress, closing asks no question.
        w->close();
        QVERIFY(!w->isVisible());
        QVERIFY(m_env.messages().empty());
    }

    void tooFewGroupsCloseTheWindowWithAMessage() {
        // The answer is queued before `open`, because the error message appears while the window
        // is being built.
        m_env.answerNext(int(QMessageBox::Ok));
        auto w = open(true, 5);
        QVERIFY(w->loadFailed());
        QCOMPARE(m_env.messages().size(), size_t(1));
        QCOMPARE(m_env.messages().front().text, QStringLiteral("读取数据库错误，请重新安装本软件"));
        QVERIFY(!child<QPushButton>(w.get(), QStringLiteral("cmdstart"))->isEnabled());
        // The failed window ends its dialog rejected.
        QCOMPARE(w->exec(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestKeypadWindow)
#include "TestKeypadWindow.moc"

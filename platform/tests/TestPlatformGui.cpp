#include "platform/Colours.h"
#include "platform/ControlLayout.h"
#include "platform/DialogService.h"
#include "platform/Help.h"
#include "platform/KeyboardFilters.h"
#include "platform/Screen.h"
#include "platform/Sounds.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xproto.h>

class TestPlatformGui : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keypadKeysWithNumLockOffTypeDigits_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<QString>("typed");
        const int kp = int(Qt::KeypadModifier);
        QTest::newRow("keypad 0") << int(Qt::Key_Insert) << kp << false << QStringLiteral("0");
        QTest::newRow("keypad 5") << int(Qt::Key_Clear) << kp << false << QStringLiteral("5");
        QTest::newRow("keypad 9") << int(Qt::Key_PageUp) << kp << false << QStringLiteral("9");
        QTest::newRow("keypad 5 repeating") << int(Qt::Key_Clear) << kp << true << QString();
        QTest::newRow("cursor-block Insert") << int(Qt::Key_Insert) << 0 << false << QString();
        QTest::newRow("keypad digit NumLock on") << int(Qt::Key_7) << kp << false << QString();
    }

    void keypadKeysWithNumLockOffTypeDigits() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(QString, typed);
        QLineEdit box;
        KeypadDigitFilter::installOn(&box);
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(),
                        autoRepeat);
        QApplication::sendEvent(&box, &event);
        QCOMPARE(box.text(), typed);
    }

    void keypadFilterCanBeRemoved() {
        QLineEdit box;
        KeypadDigitFilter::installOn(&box);
        KeypadDigitFilter::removeFrom(&box);
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Clear, Qt::KeypadModifier);
        QApplication::sendEvent(&box, &event);
        QCOMPARE(box.text(), QString());
    }

    // X key events as the application's event dispatcher hands them to its
    // native filters, with a keymap where key code 23 is Tab and 65 Space.
    void tabAloneIsStoppedBeforeTheInputMethod_data() {
        QTest::addColumn<QByteArray>("eventType");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("keycode");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<bool>("stopped");
        const QByteArray xcb("xcb_generic_event_t");
        const int press = XCB_KEY_PRESS;
        const int locks = XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK; // NumLock, CapsLock
        QTest::newRow("Tab pressed") << xcb << press << 23 << 0 << true << true;
        QTest::newRow("Tab released") << xcb << int(XCB_KEY_RELEASE) << 23 << 0 << true << true;
        QTest::newRow("Tab with the locks on") << xcb << press << 23 << locks << true << true;
        QTest::newRow("Tab where it does not apply") << xcb << press << 23 << 0 << false << false;
        QTest::newRow("Shift+Tab")
            << xcb << press << 23 << int(XCB_MOD_MASK_SHIFT) << true << false;
        QTest::newRow("Ctrl+Tab") << xcb << press << 23 << int(XCB_MOD_MASK_CONTROL) << true
                                  << false;
        QTest::newRow("Space") << xcb << press << 65 << 0 << true << false;
        QTest::newRow("a button, not a key")
            << xcb << int(XCB_BUTTON_PRESS) << 23 << 0 << true << false;
        QTest::newRow("another platform")
            << QByteArray("windows_generic_MSG") << press << 23 << 0 << true << false;
    }

    void tabAloneIsStoppedBeforeTheInputMethod() {
        QFETCH(QByteArray, eventType);
        QFETCH(int, type);
        QFETCH(int, keycode);
        QFETCH(int, state);
        QFETCH(bool, applies);
        QFETCH(bool, stopped);
        xcb_key_press_event_t event{};
        event.response_type = quint8(type);
        event.detail = quint8(keycode);
        event.state = quint16(state);
        auto* dispatcher = QAbstractEventDispatcher::instance();
        QVERIFY(dispatcher);
        qintptr result = 0;
        {
            TabKeyStopper stopper([applies] { return applies; });
            stopper.setKeysymLookup([](quint8 code) -> quint32 {
                return code == 23 ? 0xff09 : code == 65 ? 0x20 : 0; // XK_Tab, XK_space
            });
            QCOMPARE(dispatcher->filterNativeEvent(eventType, &event, &result), stopped);
        }
        // Gone with its owner.
        QVERIFY(!dispatcher->filterNativeEvent(eventType, &event, &result));
    }

    void filterKey() {
        const QString digits = QStringLiteral("0123456789");
        QCOMPARE(FilterKey('7', digits, true), int('7'));
        QCOMPARE(FilterKey('a', digits, true), 0);
        QCOMPARE(FilterKey(8, digits, true), 8);
        QCOMPARE(FilterKey(8, digits, false), 0);
        QCOMPARE(FilterKey('y', QStringLiteral("Y"), false), int('y'));

        QLineEdit box;
        box.installEventFilter(new KeyFilter(digits, true, &box));
        QTest::keyClicks(&box, QStringLiteral("1a2"));
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QStringLiteral("1"));
    }

    void smallScreenIsAtMost800Pixels() {
        Screen::setWidthOverride(800);
        QVERIFY(Screen::isSmallScreen());
        Screen::setWidthOverride(801);
        QVERIFY(!Screen::isSmallScreen());
        Screen::setWidthOverride(std::nullopt);
    }

    void windowsAreCentredOnTheScreen() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.resize(301, 200);
        centreOnScreen(window);
        QCOMPARE(window.geometry().center(), area.center());
        centreOnScreen(window, QPoint(0, 11));
        QCOMPARE(window.geometry().center(), area.center() + QPoint(0, 11));
        centreOnScreen(window, {}, ScreenArea::Whole);
        QCOMPARE(window.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    }

    void colours() {
        QCOMPARE(Colours::fromBgr(0x00FF8000), QColor(0x00, 0x80, 0xFF));
        QCOMPARE(Colours::toBgr(QColor(0x12, 0x34, 0x56)), 0x00563412u);
        QCOMPARE(Colours::standard(10), QColor(0, 255, 0));
        QCOMPARE(Colours::standard(12), QColor(255, 0, 0));
        QCOMPARE(Colours::standard(14), QColor(255, 255, 0));
    }

    void controlsScaleWithTheWindow() {
        QWidget window;
        window.resize(400, 300);
        auto* box = new QLineEdit(&window);
        box->setGeometry(40, 30, 100, 20);
        ControlLayout layout;
        layout.save(&window);
        window.resize(800, 450);
        QCOMPARE(layout.rescale(&window), 2.0);
        QCOMPARE(box->geometry(), QRect(80, 45, 200, 30));
    }

    void theHelpWindowOpensCentredOverItsOwner() {
        QTemporaryDir dir;
        QFile index(dir.filePath(QStringLiteral("index.html")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("<html><head><title>帮助</title></head><body>Tessel</body></html>");
        index.close();
        QWidget owner;
        owner.setGeometry(40, 30, 720, 540); // within the offscreen 800 × 600 screen
        owner.show();
        DialogService dialogs;
        dialogs.setScripted(true);
        QVERIFY(openHelpBook(dialogs, &owner, dir.path(), QStringLiteral("提示")));
        auto* help = owner.findChild<HelpWindow*>();
        QVERIFY(help);
        QVERIFY(help->isWindow() && help->isVisible());
        // Centred before it had a frame: the frame may shift it a little.
        QVERIFY(
            (help->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <=
            8);
        // Opened again: the same window, where the learner left it.
        help->move(help->pos() + QPoint(15, 10));
        const QPoint moved = help->pos();
        QVERIFY(openHelpBook(dialogs, &owner, dir.path(), QStringLiteral("提示")));
        QCOMPARE(owner.findChildren<HelpWindow*>().size(), qsizetype(1));
        QCOMPARE(help->pos(), moved);
        QVERIFY(dialogs.messages().empty());
    }

    // A notice asks nothing: the program goes on while it is up, and a
    // script records it without an answer.
    void aNoticeDoesNotWait() {
        QWidget owner;
        owner.show();
        DialogService dialogs;
        dialogs.notice(&owner, QStringLiteral("说明"), QStringLiteral("提示"),
                       DialogService::Icon::Warning);
        auto* box = owner.findChild<QMessageBox*>();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowModality(), Qt::NonModal);
        QCOMPARE(box->text(), QStringLiteral("说明"));
        box->close();
        QTRY_VERIFY(!owner.findChild<QMessageBox*>()); // deleted once closed

        DialogService scripted;
        scripted.setScripted(true);
        QStringList unexpected;
        scripted.setUnexpectedDialogHandler([&unexpected](const QString& d) { unexpected << d; });
        scripted.notice(nullptr, QStringLiteral("说明"), QStringLiteral("提示"),
                        DialogService::Icon::Warning);
        QCOMPARE(unexpected, QStringList());
        QCOMPARE(scripted.messages().size(), size_t(1));
        QCOMPARE(scripted.messages()[0].caption, QStringLiteral("提示"));
    }

    void onlyAMutedPlayerRecordsWhatItPlays() {
        // A real player keeps nothing of what it played (it plays for the
        // whole run of the program); the test hook records instead of playing.
        SoundPlayer player(QStringLiteral(":/no-such-folder"));
        for (int i = 0; i < 3; ++i)
            player.play(QStringLiteral("sound"));
        QVERIFY(player.played().isEmpty());
        player.setMuted(true);
        player.play(QStringLiteral("sound"));
        player.play(QStringLiteral("Wav"));
        QCOMPARE(player.played(), (QStringList{QStringLiteral("SOUND"), QStringLiteral("WAV")}));
    }

    void scriptedDialogsAnswerAndRecord() {
        DialogService dialogs;
        dialogs.setScripted(true);
        dialogs.setNextAnswer(int(QMessageBox::Yes));
        QCOMPARE(dialogs.message(nullptr, QStringLiteral("退出？"), QStringLiteral("提示"),
                                 DialogService::Icon::Question, QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::Yes);
        // An unexpected dialog answers as cancelled instead of blocking.
        QCOMPARE(dialogs.message(nullptr, QStringLiteral("再来？"), QStringLiteral("提示"),
                                 DialogService::Icon::Question, QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::No);
        QCOMPARE(dialogs.messages().size(), size_t(2));
        QCOMPARE(dialogs.messages().front().text, QStringLiteral("退出？"));
        dialogs.setNextAnswer(QStringLiteral("/tmp/a.txt"));
        QCOMPARE(dialogs.openFileName(nullptr, {}, {}, {}), QStringLiteral("/tmp/a.txt"));
        QCOMPARE(dialogs.saveFileName(nullptr, {}, {}, {}), QString());
        // A save answer may name the filter chosen in the dialog.
        dialogs.setNextAnswer(
            QStringList{QStringLiteral("/tmp/b"), QStringLiteral("纯文本(*.txt)")});
        QString chosenFilter;
        QCOMPARE(dialogs.saveFileName(nullptr, {}, {}, {}, &chosenFilter),
                 QStringLiteral("/tmp/b"));
        QCOMPARE(chosenFilter, QStringLiteral("纯文本(*.txt)"));
        dialogs.setNextAnswer(QColor(Qt::red));
        QCOMPARE(dialogs.colour(nullptr, Qt::black, {}).value(), QColor(Qt::red));
        QVERIFY(!dialogs.text(nullptr, {}, {}));

        // A strict script hears of every dialog it holds no answer for.
        QStringList unexpected;
        dialogs.setUnexpectedDialogHandler(
            [&unexpected](const QString& dialog) { unexpected << dialog; });
        dialogs.setNextAnswer(int(QMessageBox::Ok));
        dialogs.message(nullptr, QStringLiteral("好"), QStringLiteral("提示"),
                        DialogService::Icon::Information);
        QCOMPARE(unexpected, QStringList());
        QCOMPARE(dialogs.message(nullptr, QStringLiteral("又来？"), QStringLiteral("提示"),
                                 DialogService::Icon::Question, QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::No);
        QVERIFY(!dialogs.colour(nullptr, Qt::black, QStringLiteral("颜色")));
        QCOMPARE(unexpected, (QStringList{QStringLiteral("message \"又来？\" (提示)"),
                                          QStringLiteral("colour \"颜色\"")}));
    }
};

QTEST_MAIN(TestPlatformGui)
#include "TestPlatformGui.moc"

/*
 * Exercises the platform GUI helpers through Qt Test: the keypad and key filters, the key gate
 * placed in front of the input-method module, screen size and centring, colour conversion,
 * proportional control layout, the help window, and the scripted DialogService and muted
 * SoundPlayer that other tests rely on. Most slots build a throwaway widget, send it a synthetic
 * QKeyEvent or call a helper, and compare what results. Data-driven slots pair a _data method that
 * adds rows with a body that QFETCHes one row per run. RecordingInputContext stands in for a real
 * input-method module so the gate's forwarding can be seen. Slots that change process-wide state
 * (QT_IM_MODULE, the screen width override) put it back before they return.
 */
#include "platform/Colours.h"
#include "platform/ControlLayout.h"
#include "platform/DialogService.h"
#include "platform/Help.h"
#include "platform/KeyboardFilters.h"
#include "platform/Screen.h"
#include "platform/Sounds.h"

#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "src/InputContextGate_p.h"

#include <qpa/qplatforminputcontextfactory_p.h>

#include <memory>

namespace {

// An input-method module that records what the key gate hands it.
class RecordingInputContext : public QPlatformInputContext {
public:
    bool isValid() const override { return true; }
    // Records the key code of every event it is handed and returns false, so it never consumes a
    // key. The tests count these codes to see whether the gate let a key through. The static_cast
    // assumes only key events arrive here.
    bool filterEvent(const QEvent* event) override {
        keys << static_cast<const QKeyEvent*>(event)->key();
        return false;
    }
    // Records "focus " followed by the object's class name, e.g. "focus QLineEdit" for a line
    // edit, so the forwarding test can check which object the gate passed on.
    void setFocusObject(QObject* object) override {
        calls << QStringLiteral("focus ") + QLatin1String(object->metaObject()->className());
    }
    // update and reset only record their own names, so the order of forwarded calls can be
    // compared as one list.
    void update(Qt::InputMethodQueries) override { calls << QStringLiteral("update"); }
    void reset() override { calls << QStringLiteral("reset"); }

    // Key codes in arrival order. Tests clear this list between checks.
    QList<int> keys;
    QStringList calls;
};

} // namespace

class TestPlatformGui : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows hold the navigation key code a keypad key sends when NumLock is off, plus
    // Qt::KeypadModifier: Insert types 0, Clear types 5 and PageUp types 9. An auto-repeated key,
    // the cursor-block Insert without the keypad modifier, and Key_7 (which is what the keypad
    // sends with NumLock on) must all type nothing.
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
        // The event carries no text, so QLineEdit inserts nothing by itself. Any digit that
        // appears in the box can only come from KeypadDigitFilter.
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(),
                        autoRepeat);
        QApplication::sendEvent(&box, &event);
        QCOMPARE(box.text(), typed);
    }

    // In a box behind the input method, a keypad key with NumLock off is told
    // (once per key) and goes on as it came.
    void keypadKeysWithNumLockOffAreTold() {
        QLineEdit box;
        box.setText(QStringLiteral("ab"));
        // Unlike KeypadDigitFilter, the watch types nothing. It only emits
        // keypadKeyWithNumLockOff.
        NumLockOffWatch watch;
        watch.watch(&box);
        QSignalSpy told(&watch, &NumLockOffWatch::keypadKeyWithNumLockOff);
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            bool autoRepeat;
            int told;
        } keys[] = {
            {Qt::Key_Home, Qt::KeypadModifier, false, 1}, // keypad 7
            {Qt::Key_Home, Qt::KeypadModifier, true, 0},  // held down
            {Qt::Key_Home, Qt::NoModifier, false, 0},     // the cursor block's Home
            {Qt::Key_7, Qt::KeypadModifier, false, 0},    // NumLock on
            {Qt::Key_Insert, Qt::KeypadModifier, false, 1},
        };
        for (const auto& k : keys) {
            // Cleared for each key so the count belongs to that one event. An auto-repeat of
            // keypad 7 must add no second signal.
            told.clear();
            QKeyEvent event(QEvent::KeyPress, k.key, k.modifiers, QString(), k.autoRepeat);
            QApplication::sendEvent(&box, &event);
            QCOMPARE(told.size(), k.told);
        }
        // setText leaves the cursor at the end, position 2. Position 0 can only come from the Home
        // key reaching the box.
        QCOMPARE(box.cursorPosition(), 0); // the keys went on: Home moved the cursor
    }

    void keypadFilterCanBeRemoved() {
        QLineEdit box;
        KeypadDigitFilter::installOn(&box);
        // After removal, keypad 5 arrives as a bare Key_Clear with no text, so the box stays
        // empty.
        KeypadDigitFilter::removeFrom(&box);
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Clear, Qt::KeypadModifier);
        QApplication::sendEvent(&box, &event);
        QCOMPARE(box.text(), QString());
    }

    // Keys as the platform hands them to the key gate before the chosen
    // input-method module: what a stopper stops never reaches that module.
    void tabAloneIsStoppedBeforeTheInputMethod_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<bool>("stopped");
        // Only a bare Tab is stopped, pressed or released. Qt::KeypadModifier alone does not count
        // as a modifier. Shift, Ctrl or Alt, or a false "applies" predicate, let the key through.
        const int press = QEvent::KeyPress;
        const int keypad = Qt::KeypadModifier;
        QTest::newRow("Tab pressed") << press << int(Qt::Key_Tab) << 0 << true << true;
        QTest::newRow("Tab released")
            << int(QEvent::KeyRelease) << int(Qt::Key_Tab) << 0 << true << true;
        QTest::newRow("Tab on the keypad") << press << int(Qt::Key_Tab) << keypad << true << true;
        QTest::newRow("Tab where it does not apply")
            << press << int(Qt::Key_Tab) << 0 << false << false;
        QTest::newRow("Shift+Tab")
            << press << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true << false;
        QTest::newRow("Tab with Shift")
            << press << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << true << false;
        QTest::newRow("Ctrl+Tab") << press << int(Qt::Key_Tab) << int(Qt::ControlModifier) << true
                                  << false;
        QTest::newRow("Alt+Tab") << press << int(Qt::Key_Tab) << int(Qt::AltModifier) << true
                                 << false;
        QTest::newRow("Space") << press << int(Qt::Key_Space) << 0 << true << false;
        QTest::newRow("a keypad digit") << press << int(Qt::Key_8) << keypad << true << false;
    }

    void tabAloneIsStoppedBeforeTheInputMethod() {
        QFETCH(int, type);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, applies);
        QFETCH(bool, stopped);
        // A raw pointer is kept so the recorded keys can still be read after the unique_ptr hands
        // ownership of the module to the gate.
        auto* chosen = new RecordingInputContext;
        InputContextGate gate{std::unique_ptr<QPlatformInputContext>(chosen)};
        QKeyEvent event(QEvent::Type(type), key, Qt::KeyboardModifiers(modifiers));
        {
            // The stopper lives only in this block. Its predicate captures "applies" by value and
            // is asked about each key.
            TabKeyStopper stopper([applies] { return applies; });
            // filterEvent returns true for a stopped key, meaning it was consumed before the
            // module. The key count on the next line confirms the module never saw it.
            QCOMPARE(gate.filterEvent(&event), stopped);
            QCOMPARE(chosen->keys.size(), stopped ? 0 : 1);
        }
        // Gone with its owner: the key reaches the module again.
        chosen->keys.clear();
        // The same event again, now with the stopper destroyed, must pass through to the module
        // and not be consumed.
        QVERIFY(!gate.filterEvent(&event));
        QCOMPARE(chosen->keys, QList<int>{key});
    }

    // The gate stands in front of the module QT_IM_MODULE names, through
    // Qt's own module loading, and hands that module what Qt asks of it.
    void theKeyGateHoldsTheChosenModule() {
        // QT_IM_MODULE is process-wide, so its value is saved here and restored before the
        // forwarding checks.
        const QByteArray saved = qgetenv("QT_IM_MODULE");
        qputenv("QT_IM_MODULE", "compose");
        // The gate's key is put in front of the named module, turning "compose" into
        // "tesselgate:compose". Qt's factory then loads the gate, and the gate loads compose.
        placeKeyGateBeforeInputMethod();
        QCOMPARE(qgetenv("QT_IM_MODULE"), QByteArray("tesselgate:compose"));
        placeKeyGateBeforeInputMethod(); // once is enough
        QCOMPARE(qgetenv("QT_IM_MODULE"), QByteArray("tesselgate:compose"));
        // requested() reads the module name from QT_IM_MODULE, so create goes through the same
        // plugin loading the application uses.
        std::unique_ptr<QPlatformInputContext> made(
            QPlatformInputContextFactory::create(QPlatformInputContextFactory::requested()));
        // dynamic_cast gives null unless the created context really is the gate.
        auto* gate = dynamic_cast<InputContextGate*>(made.get());
        QVERIFY(gate);
        QVERIFY(gate->isValid());
        QCOMPARE(gate->chosen()->metaObject()->className(), "QComposeInputContext");
        // From then on the program (and what it starts) sees the module chosen.
        QCOMPARE(qgetenv("QT_IM_MODULE"), QByteArray("compose"));

        // Nothing chosen, no module at all, or one that is no plugin: nothing
        // to stand in front of.
        for (const QByteArray& none : {QByteArray(), QByteArray("none"), QByteArray("wayland")}) {
            qputenv("QT_IM_MODULE", none);
            placeKeyGateBeforeInputMethod();
            QCOMPARE(qgetenv("QT_IM_MODULE"), none);
        }
        qputenv("QT_IM_MODULE", saved);

        auto* chosen = new RecordingInputContext;
        InputContextGate forwarding{std::unique_ptr<QPlatformInputContext>(chosen)};
        QLineEdit box;
        // Each call on the gate must arrive at the module unchanged and in the same order.
        forwarding.setFocusObject(&box);
        forwarding.update(Qt::ImHints);
        forwarding.reset();
        QCOMPARE(chosen->calls, (QStringList{QStringLiteral("focus QLineEdit"),
                                             QStringLiteral("update"), QStringLiteral("reset")}));
    }

    void filterKey() {
        const QString digits = QStringLiteral("0123456789");
        // A key is returned when it is in the allowed set, otherwise 0. Code 8 (Backspace) passes
        // only when the third argument is true. 'y' passing against "Y" shows that letter case is
        // ignored here.
        QCOMPARE(FilterKey('7', digits, true), int('7'));
        QCOMPARE(FilterKey('a', digits, true), 0);
        QCOMPARE(FilterKey(8, digits, true), 8);
        QCOMPARE(FilterKey(8, digits, false), 0);
        QCOMPARE(FilterKey('y', QStringLiteral("Y"), false), int('y'));

        QLineEdit box;
        // The filter is parented to the box, so it is deleted along with the box.
        box.installEventFilter(new KeyFilter(digits, true, &box));
        // "1a2" types "12" because 'a' is dropped. Backspace then removes the "2", leaving "1".
        QTest::keyClicks(&box, QStringLiteral("1a2"));
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QStringLiteral("1"));
    }

    void smallScreenIsAtMost800Pixels() {
        // The threshold is inclusive: a width of 800 counts as small and 801 does not.
        Screen::setWidthOverride(800);
        QVERIFY(Screen::isSmallScreen());
        Screen::setWidthOverride(801);
        QVERIFY(!Screen::isSmallScreen());
        // The override is cleared so later slots see the real screen width.
        Screen::setWidthOverride(std::nullopt);
    }

    void windowsAreCentredOnTheScreen() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        // An odd width puts the exact centre between pixels, so this also checks that the rounding
        // agrees with QRect::center() of the area.
        window.resize(301, 200);
        centreOnScreen(window);
        QCOMPARE(window.geometry().center(), area.center());
        // The second argument shifts the target centre. Here the window ends up 11 pixels below
        // the centre of the area.
        centreOnScreen(window, QPoint(0, 11));
        QCOMPARE(window.geometry().center(), area.center() + QPoint(0, 11));
        // ScreenArea::Whole centres on the full screen geometry, not on availableGeometry().
        centreOnScreen(window, {}, ScreenArea::Whole);
        QCOMPARE(window.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    }

    void colours() {
        // In BGR the low byte is red and the third byte is blue. So 0x00FF8000 gives red 0x00,
        // green 0x80 and blue 0xFF.
        QCOMPARE(Colours::fromBgr(0x00FF8000), QColor(0x00, 0x80, 0xFF));
        QCOMPARE(Colours::toBgr(QColor(0x12, 0x34, 0x56)), 0x00563412u);
        // standard() takes a palette index. Entries 10, 12 and 14 are checked against pure green,
        // red and yellow.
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
        // save records each child's geometry relative to the window's current size of 400×300.
        layout.save(&window);
        window.resize(800, 450);
        // Going to 800×450 scales x by 2 and y by 1.5, so the box at (40,30) 100×20 becomes
        // (80,45) 200×30. rescale reports 2.0 for this resize.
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
        // Scripted dialogs never block. The final check that messages() is empty confirms that
        // opening help raised no message box.
        dialogs.setScripted(true);
        // openHelpBook returns true once the window is shown. It finds the help window later as a
        // child of the owner, even though the help window is a top-level window.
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
        // Opening again must reuse the existing window: there is still only one child, and its
        // position is unchanged.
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
        // A non-modal box lets the owner keep running while the notice is on screen.
        QCOMPARE(box->windowModality(), Qt::NonModal);
        QCOMPARE(box->text(), QStringLiteral("说明"));
        box->close();
        // QTRY_VERIFY keeps processing events until the box is gone or the time runs out, since
        // the box need not vanish at once.
        QTRY_VERIFY(!owner.findChild<QMessageBox*>()); // deleted once closed

        DialogService scripted;
        scripted.setScripted(true);
        QStringList unexpected;
        // A notice counts as answered by nature, so the strict handler hears nothing. The notice
        // is only recorded, with the caption taken from its third argument.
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
        // Names are recorded in upper case, e.g. "Wav" becomes "WAV", in the order they were
        // played.
        QCOMPARE(player.played(), (QStringList{QStringLiteral("SOUND"), QStringLiteral("WAV")}));
    }

    void scriptedDialogsAnswerAndRecord() {
        DialogService dialogs;
        dialogs.setScripted(true);
        // Each answer set here is used up by the next dialog only. The following message gets no
        // answer.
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
        // The file name was used up by openFileName, so this save dialog finds no answer and
        // returns an empty string.
        QCOMPARE(dialogs.saveFileName(nullptr, {}, {}, {}), QString());
        // A save answer may name the filter chosen in the dialog.
        dialogs.setNextAnswer(
            QStringList{QStringLiteral("/tmp/b"), QStringLiteral("纯文本(*.txt)")});
        QString chosenFilter;
        QCOMPARE(dialogs.saveFileName(nullptr, {}, {}, {}, &chosenFilter),
                 QStringLiteral("/tmp/b"));
        QCOMPARE(chosenFilter, QStringLiteral("纯文本(*.txt)"));
        dialogs.setNextAnswer(QColor(Qt::red));
        // colour returns an optional, and an answered dialog holds the scripted colour. text, left
        // unanswered, returns an empty optional.
        QCOMPARE(dialogs.colour(nullptr, Qt::black, {}).value(), QColor(Qt::red));
        QVERIFY(!dialogs.text(nullptr, {}, {}));

        // A strict script hears of every dialog it holds no answer for.
        QStringList unexpected;
        // Once a handler is set, every unanswered dialog is reported as a description: a message
        // as message "text" (caption), a colour dialog as colour "title".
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

// QTEST_MAIN creates the application object the widgets need and runs every private slot in turn.
QTEST_MAIN(TestPlatformGui)
#include "TestPlatformGui.moc"

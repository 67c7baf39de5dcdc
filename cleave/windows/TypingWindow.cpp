/*
 * Runs a typing test over a segmented text: a read-only text editor shows the text, and a small
 * line edit that belongs to no layout floats over it to take each character the input method
 * commits. Key presses and input-method events reach boxEvent through the event filter, and
 * committed text reaches boxChanged, which feeds TypingSession::type one character at a time.
 * After each such change, sync() reads the session and sets the buttons, menu entries, visibility,
 * status panels and timers. load() must succeed before any of this works: it installs the filters,
 * opens the code lookup and sets m_loaded, which sync needs before it touches the timers. unload()
 * runs once, from done() or the destructor, and undoes that work.
 */
#include "windows/TypingWindow.h"
#include "windows/TypingWindowNames.h"

#include "logic/CleavePictures.h"
#include "logic/CodeLookup.h"
#include "logic/Statistics.h"
#include "logic/TypingSession.h"
#include "platform/TextFile.h"
#include "windows/AddWordDialog.h"
#include "windows/CleaveContext.h"
#include "windows/CustomWordListDialog.h"
#include "windows/OpenTextWindow.h"
#include "windows/OptionsWindow.h"
#include "windows/TestOverlays.h"
#include "windows/TestResultDialog.h"
#include "windows/WindowLook.h"

#include "platform/Screen.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace names = TypingWindowNames;

namespace {

// The input box stands this far above the display's lower edge (400 twips).
constexpr int kBoxLift = 27;

} // namespace

// Every widget gets this window or another widget as its parent, so Qt deletes them with the
// window. The style sheet below selects widgets by their object names, so a changed name constant
// must still match its selector there.
TypingWindow::TypingWindow(CleaveContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_LabelFc(new QLabel(QStringLiteral("欢迎进入分词测试！"), this))
    , m_Shape1(new QFrame(this))
    , m_lblTips(new QLabel(m_Shape1))
    , m_mainText(new QTextEdit(this))
    , m_tmpText(new QLineEdit(this))
    , m_CmdStartTest(new QPushButton(QStringLiteral("开始测试"), this))
    , m_CmdPauTest(new QPushButton(TypingSession::pauseText(), this))
    , m_CmdEndTest(new QPushButton(QStringLiteral("结束测试"), this))
    , m_cmdFile(new QPushButton(QStringLiteral("文   件"), this))
    , m_CmdCalc(new QPushButton(QStringLiteral("统计信息"), this))
    , m_CmdSetting(new QPushButton(QStringLiteral("选项设置"), this))
    , m_CmdQuit(new QPushButton(QStringLiteral("退   出"), this))
    , m_StatusBar1(new QStatusBar(this))
    , m_panel1(new QLabel(m_StatusBar1))
    , m_panel2(new QLabel(m_StatusBar1))
    , m_Timer1(new QTimer(this))
    , m_tmrLimitTime(new QTimer(this)) {
    setObjectName(names::frmFcTest);
    setWindowTitle(QStringLiteral("分词测试"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(WindowLook::uiFont(10));
    m_LabelFc->setObjectName(names::LabelFc);
    m_Shape1->setObjectName(names::Shape1);
    m_lblTips->setObjectName(names::lblTips);
    m_mainText->setObjectName(names::mainText);
    m_tmpText->setObjectName(names::tmpText);
    m_CmdStartTest->setObjectName(names::CmdStartTest);
    m_CmdPauTest->setObjectName(names::CmdPauTest);
    m_CmdEndTest->setObjectName(names::CmdEndTest);
    m_cmdFile->setObjectName(names::cmdFile);
    m_CmdCalc->setObjectName(names::CmdCalc);
    m_CmdSetting->setObjectName(names::CmdSetting);
    m_CmdQuit->setObjectName(names::CmdQuit);
    m_StatusBar1->setObjectName(names::StatusBar1);
    m_panel1->setObjectName(names::StatusBar1_1);
    m_panel2->setObjectName(names::StatusBar1_2);
    m_Timer1->setObjectName(names::Timer1);
    m_tmrLimitTime->setObjectName(names::tmrLimitTime);
    // Both timers fire once a second, but neither is started here; sync starts and stops them to
    // follow the session once load has set m_loaded.
    m_Timer1->setInterval(1000);
    m_tmrLimitTime->setInterval(1000);

    m_LabelFc->setFont(WindowLook::kaiFont(20, true));
    m_LabelFc->setAlignment(Qt::AlignCenter);
    m_lblTips->setFont(WindowLook::kaiFont(14));
    m_lblTips->setWordWrap(true);
    m_lblTips->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* shapeLayout = new QVBoxLayout(m_Shape1);
    shapeLayout->setContentsMargins(18, 12, 18, 12);
    shapeLayout->addWidget(m_lblTips);

    // The display: shown, never edited. The learner cannot click or type
    // into it; only the test moves its cursor.
    m_mainText->setReadOnly(true);
    // The editor takes no focus and ignores clicks, so its text cursor moves only when showCursor
    // sets it.
    m_mainText->setTextInteractionFlags(Qt::NoTextInteraction);
    m_mainText->setFocusPolicy(Qt::NoFocus);
    m_mainText->setContextMenuPolicy(Qt::NoContextMenu);
    m_mainText->setAcceptRichText(false);
    m_mainText->setFont(WindowLook::kaiFont(18));
    m_mainText->document()->setDefaultFont(WindowLook::kaiFont(18));
    // Hidden until sync finds that the session has text to show.
    m_mainText->setVisible(false);

    m_tmpText->setFont(WindowLook::uiFont(16));
    // placeInputBox positions the box from this fixed size, so the box always keeps the same
    // offset from the display's edges.
    m_tmpText->setFixedSize(150, 38);
    m_tmpText->setAlignment(Qt::AlignCenter);
    m_tmpText->setPlaceholderText(QStringLiteral("在此输入"));
    m_tmpText->setVisible(false);
    // Disabled and hidden until a session reports the box as shown; startTest enables it before
    // the session starts.
    m_tmpText->setEnabled(false);

    m_StatusBar1->setSizeGripEnabled(true);
    m_StatusBar1->addWidget(m_panel1, 1);
    m_StatusBar1->addPermanentWidget(m_panel2);
    m_panel1->setContentsMargins(6, 0, 6, 0);
    m_panel2->setContentsMargins(6, 0, 6, 0);
    m_panel2->setMinimumWidth(110);
    m_panel2->setAlignment(Qt::AlignCenter);

    // The button faces have corners in the window colour: they sit on a panel
    // of that colour. A click leaves the focus (and the input method's
    // composition) in the input box; Tab still reaches the buttons.
    auto* panel = new QFrame(this);
    panel->setObjectName(names::fraButtons);
    auto* buttons = new QVBoxLayout(panel);
    buttons->setContentsMargins(12, 14, 12, 14);
    buttons->setSpacing(12);
    for (QPushButton* b : {m_CmdStartTest, m_CmdPauTest, m_CmdEndTest, m_cmdFile, m_CmdCalc,
                           m_CmdSetting, m_CmdQuit}) {
        b->setFixedSize(120, 40);
        // Without auto-default, an Enter that reaches the dialog presses none of these buttons.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        // The stretch goes in just before Quit, so Quit sits at the bottom of the panel and the
        // other buttons stay at the top.
        if (b == m_CmdQuit)
            buttons->addStretch();
        buttons->addWidget(b);
    }

    auto* middle = new QHBoxLayout;
    middle->setSpacing(18);
    middle->addWidget(m_Shape1, 1);
    middle->addWidget(m_mainText, 1);
    middle->addWidget(panel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 16, 22, 0);
    layout->setSpacing(14);
    layout->addWidget(m_LabelFc);
    layout->addLayout(middle, 1);
    layout->addWidget(m_StatusBar1);
    // The box is in no layout; raising it keeps it on top of the display and the button panel,
    // which were created after it.
    m_tmpText->raise();

    setStyleSheet(
        QStringLiteral("QLabel#LabelFc { color: #17543a; background: transparent; }"
                       "QFrame#Shape1 { background: rgba(255, 255, 255, 200);"
                       "  border: 1px solid rgba(60, 140, 110, 90); border-radius: 14px; }"
                       "QLabel#lblTips { color: #23402f; background: transparent; border: none; }"
                       "QFrame#fraButtons { background: #eef4fa; border: 1px solid #c3d6e6;"
                       "  border-radius: 12px; }"
                       "QTextEdit#mainText { background: rgba(255, 255, 255, 240);"
                       "  border: 1px solid #9cc5b1; border-radius: 8px; padding: 6px; }"
                       "QLineEdit#tmpText { background: #fffdf0; border: 2px solid #e0a030;"
                       "  border-radius: 6px; color: #1f3b2d; }"
                       "QStatusBar#StatusBar1 { background: rgba(241, 247, 243, 230);"
                       "  border-top: 1px solid #c9dcd1; }"
                       "QLabel#StatusBar1_1, QLabel#StatusBar1_2 { color: #35503f;"
                       "  background: transparent; }"
                       "QLabel#StatusBar1_2 { border-left: 1px solid #c9dcd1; }"));
    // Smaller than this the window does not go (600 × 533 pixels).
    setMinimumSize(600, 533);
    resize(900, 640);

    // The menus must exist before the first sync, which enables and disables their actions without
    // a null check.
    buildMenus();
    // The session writes into the display's own document, so the display shows whatever the
    // session puts there.
    m_test = std::make_unique<TypingSession>(m_context.state, *m_mainText->document());
    m_overlays = std::make_unique<TestOverlays>();

    connect(m_CmdStartTest, &QPushButton::clicked, this, &TypingWindow::startTest);
    connect(m_CmdPauTest, &QPushButton::clicked, this, &TypingWindow::pauseTest);
    connect(m_CmdEndTest, &QPushButton::clicked, this, &TypingWindow::endTest);
    connect(m_cmdFile, &QPushButton::clicked, this, &TypingWindow::showFileMenu);
    connect(m_CmdCalc, &QPushButton::clicked, this, &TypingWindow::showCalcMenu);
    connect(m_CmdSetting, &QPushButton::clicked, this, &TypingWindow::showOptions);
    connect(m_CmdQuit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tmpText, &QLineEdit::textChanged, this, &TypingWindow::boxChanged);
    // A clock tick only refreshes the right-hand panel; a full sync would also redo the judgement
    // overlays and the box position every second.
    connect(m_Timer1, &QTimer::timeout, this, [this] {
        m_test->clockTick();
        m_panel2->setText(m_test->status2());
    });
    connect(m_tmrLimitTime, &QTimer::timeout, this, &TypingWindow::countdownTick);
}

// unload() does nothing when load never succeeded or the window already closed through done().
TypingWindow::~TypingWindow() {
    unload();
    // The box outlives this part of the window: when it loses the focus on
    // the way out, the input method may still commit text into it. Nothing
    // may reach the test after this point.
    disconnect(m_tmpText, nullptr, this, nullptr);
    m_tmpText->removeEventFilter(this);
}

void TypingWindow::buildMenus() {
    m_mnuFile = new QMenu(QStringLiteral("文件(&F)"), this);
    m_mnuFile->setObjectName(names::mnuFile);
    m_mnuCalc = new QMenu(QStringLiteral("统计(&S)"), this);
    m_mnuCalc->setObjectName(names::mnuCalc);
    // Makes an action in the given menu, gives it an object name for the test hooks, and connects
    // it to a member slot.
    auto add = [this](QMenu* menu, QLatin1StringView name, const QString& text,
                      void (TypingWindow::*slot)()) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_mnuOpenTestFile = add(m_mnuFile, names::mnuOpenTestFile, QStringLiteral("打开测试文件(&O)…"),
                            &TypingWindow::openTestFile);
    // qOverload<> selects the no-argument openExample, the one that asks for a file; the other
    // overload takes a path.
    m_mnuOpenExample = add(m_mnuFile, names::mnuOpenExample, QStringLiteral("打开分词例文(&E)…"),
                           qOverload<>(&TypingWindow::openExample));
    m_mnuAddWord =
        add(m_mnuFile, names::mnuAddWord, QStringLiteral("添加自定义词…"), &TypingWindow::addWord);
    m_mnuZdyWordList = add(m_mnuFile, names::mnuZdyWordList, QStringLiteral("自定义词列表…"),
                           &TypingWindow::customWordList);
    m_mnuFile->addSeparator();
    m_mnuSaveTestFile = add(m_mnuFile, names::mnuSaveTestFile, QStringLiteral("保存分词结果…"),
                            &TypingWindow::saveWordList);
    m_mnuSaveResult = add(m_mnuFile, names::mnuSaveResult, QStringLiteral("保存分词例文(&S)…"),
                          &TypingWindow::saveResult);
    m_mnuStaInfo = add(m_mnuCalc, names::mnuStaInfo, QStringLiteral("统计信息(&C)…"),
                       &TypingWindow::showStatistics);
    m_mnuStaSave = add(m_mnuCalc, names::mnuStaSave, QStringLiteral("保存结果(&S)…"),
                       &TypingWindow::saveStatistics);
}

QString TypingWindow::tipsText() {
    return QStringLiteral(
        "\n\n    本单元根据用户打开的文本文件进行分词测试。系统把用户打开的文本文件"
        "切分成词组，帮助用户练习Tessel输入法的词组输入，并对文本文件包含的词组"
        "信息和用户的输入练习情况提供详细的统计信息。\n    系统还提供保存分词结果"
        "和统计信息的功能，以方便用户对文件进行分析和记录自己的练习成绩。\n\n");
}

// On failure the method returns before the filters are installed and before m_loaded is set, so a
// later unload() has nothing to undo.
bool TypingWindow::load() {
    centreOnScreen(*this);
    CleaveState& state = m_context.state;
    state.loadSettings();
    const QPixmap background(m_context.picture(101));
    // Either a null background or an incomplete picture set refuses the load.
    if (background.isNull() || !CleavePictures::complete(state.appFolder)) {
        m_context.dialogs().message(this, QStringLiteral("背景图片文件不完整，请重新启动程序！"),
                                    CleaveContext::caption(), DialogService::Icon::Critical);
        return false;
    }
    WindowLook::setBackground(this, background);
    WindowLook::setButtonFaces(this, m_context.picture(102), m_context.picture(103));
    m_lblTips->setText(tipsText());
    state.preSplitMode = false;
    // From here on, texts opened elsewhere arrive through showOpenedText; unload() calls
    // forgetReceiver to end this.
    state.setTestReceiver(this);
    state.record.textStatsDone = false;
    state.record.resultShown = false;
    // The display takes no clicks and no typing; the input box reports its
    // keys and the input method's work to the test.
    m_mainText->viewport()->installEventFilter(this);
    m_mainText->installEventFilter(this);
    m_tmpText->installEventFilter(this);

    QString error;
    m_codes = state.openCodeLookup(&error);
    // A missing code lookup is only a warning: the session gets a null lookup through
    // setCodeLookup and the window still opens.
    if (!m_codes) {
        m_context.dialogs().message(
            this, QStringLiteral("代码数据库“jtdb.dat”无法打开，词的编码无法查询：%1").arg(error),
            CleaveContext::caption(), DialogService::Icon::Warning);
    }
    m_test->setCodeLookup(m_codes.get());
    m_test->clockTick();
    // Set before sync so that this first sync already starts any timer the session wants running.
    m_loaded = true;
    sync();
    return true;
}

// --- showing the test --------------------------------------------------------

void TypingWindow::sync() {
    // The whole window state comes from the session each time, so calling sync after any change
    // puts every control back in step.
    const TypingSession& t = *m_test;
    const bool idle = t.runState() == TypingSession::RunState::Idle;
    for (QPushButton* between : {m_CmdStartTest, m_cmdFile, m_CmdCalc, m_CmdSetting, m_CmdQuit})
        between->setEnabled(idle);
    m_mnuOpenTestFile->setEnabled(idle);
    m_mnuOpenExample->setEnabled(idle);
    m_CmdPauTest->setEnabled(!idle);
    m_CmdPauTest->setText(t.pauseCaption());
    // End is enabled only while typing counts, which can be narrower than merely not idle.
    m_CmdEndTest->setEnabled(t.typingCounts());
    m_mnuSaveTestFile->setEnabled(t.exampleSavable());
    m_mnuSaveResult->setEnabled(t.resultSavable());
    m_mnuStaInfo->setEnabled(t.statisticsAvailable());
    m_mnuStaSave->setEnabled(t.statisticsAvailable());

    m_LabelFc->setVisible(t.introShown());
    // The introduction stands where the text will be shown.
    m_Shape1->setVisible(t.introShown() && !t.textShown());
    m_mainText->setVisible(t.textShown());
    m_tmpText->setEnabled(t.inputBoxShown());
    m_tmpText->setVisible(t.inputBoxShown());

    showJudgements();
    m_panel1->setText(m_test->status1());
    m_panel2->setText(m_test->status2());
    if (m_loaded) {
        // The timers change only when their state differs, because starting a QTimer that is
        // already running restarts it and would push the next tick back by up to a second.
        if (m_test->clockRunning() != m_Timer1->isActive())
            m_test->clockRunning() ? m_Timer1->start() : m_Timer1->stop();
        if (m_test->countdownRunning() != m_tmrLimitTime->isActive())
            m_test->countdownRunning() ? m_tmrLimitTime->start() : m_tmrLimitTime->stop();
    }
    // The box moves on every sync because the session chooses the left or the lower-right
    // position.
    placeInputBox();
}

void TypingWindow::showJudgements() {
    m_mainText->setExtraSelections(
        m_overlays->update(*m_test, m_context.state.settings, m_mainText->document()));
}

void TypingWindow::placeInputBox() {
    // Layouts place the display on the next showing; the box follows it.
    if (QLayout* l = layout())
        l->activate();
    // Example: the display at x=200, y=80, size 400×300, and the box 150×38. At the left, the box
    // goes to (200, 80+75=155). At the right, x = 599+1−150 = 450 and y = 379+1−38−27 = 315, so it
    // sits 27 pixels above the bottom edge.
    const QRect d = m_mainText->geometry();
    const QSize box = m_tmpText->size();
    if (m_test->boxAtLeft())
        m_tmpText->move(d.left(), d.top() + d.height() / 4);
    else
        m_tmpText->move(d.right() + 1 - box.width(), d.bottom() + 1 - box.height() - kBoxLift);
    m_tmpText->raise();
}

void TypingWindow::showCursor() {
    QTextCursor c(m_mainText->document());
    // Clamped to the document length, since setPosition past the end would leave the cursor where
    // it was.
    c.setPosition(std::min(m_test->cursor(), m_test->length()));
    m_mainText->setTextCursor(c);
    m_mainText->ensureCursorVisible();
}

void TypingWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeInputBox();
}

// --- input -------------------------------------------------------------------

void TypingWindow::emptyBox() {
    // Without the blocker, clear() would emit textChanged and re-enter boxChanged with an empty
    // string.
    const QSignalBlocker block(m_tmpText);
    m_tmpText->clear();
}

void TypingWindow::boxChanged(const QString& text) {
    // Text that arrives while typing does not count (paused or idle) stays in the box; pauseTest
    // and startTest empty it before typing counts again.
    if (m_discarding || text.isEmpty() || !m_test->typingCounts())
        return;
    // Every character the box received is one typed character, also when
    // the input method committed a whole phrase at once.
    emptyBox();
    // Example: a commit of "分词" calls type('分') and then type('词'). If '分' ends the test, '词' is
    // never typed and testEnded takes over.
    for (const QChar c : text) {
        if (m_test->type(c) == TypingSession::Typed::Ended) {
            testEnded();
            return;
        }
    }
    sync();
    showCursor();
}

void TypingWindow::discardComposition() {
    // A code still being typed is not an answer: the input method drops it
    // (or commits it, which is then thrown away).
    m_discarding = true;
    // While m_discarding is set, boxChanged ignores anything the reset commits and boxEvent counts
    // no keys.
    if (QInputMethod* im = QGuiApplication::inputMethod())
        im->reset();
    // An empty input-method event clears the preedit text still drawn in the box; it is sent only
    // when a composition was showing.
    if (!m_preedit.isEmpty()) {
        QInputMethodEvent none;
        QCoreApplication::sendEvent(m_tmpText, &none);
    }
    m_discarding = false;
    m_preedit.clear();
    emptyBox();
}

bool TypingWindow::boxEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key the session does not take goes on to the line edit and, from there, to the input
        // method.
        if (!m_test->keyDown(key->key()))
            return false;
        // After F2, whatever the box holds is cleared without reaching boxChanged.
        if (key->key() == Qt::Key_F2)
            emptyBox();
        sync();
        showCursor();
        return true;
    }
    case QEvent::InputMethod: {
        // The keys the input method takes (the digits of a code, the key
        // that picks a candidate) never arrive as key presses: each change
        // of its composition or commit is one key.
        const auto* im = static_cast<QInputMethodEvent*>(event);
        // Returning false lets the line edit still apply the event, so a commit becomes text and
        // reaches boxChanged. A repeated event with the same preedit and no commit is not counted
        // twice.
        if (!m_discarding && (!im->commitString().isEmpty() || im->preeditString() != m_preedit))
            m_test->countKey();
        m_preedit = im->preeditString();
        return false;
    }
    default:
        return false;
    }
}

bool TypingWindow::displayEvent(QEvent* event) {
    switch (event->type()) {
    // Every mouse press on the display is consumed, so none of them moves the cursor or selects
    // text.
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The composition is dropped before the modal message box takes the focus, so the
            // input method cannot commit into the box while it is open.
            if (m_test->typingCounts())
                discardComposition();
            m_context.dialogs().message(this, TypingSession::welcomeMessage(),
                                        TypingSession::welcomeCaption(),
                                        DialogService::Icon::Information);
            // The message box has taken the focus; it goes back to the box so typing can go on.
            if (m_tmpText->isVisible())
                m_tmpText->setFocus();
        }
        return true;
    }
    // Double clicks and keys reaching the display are consumed as well, so it stays read-only in
    // practice, not only by its flag.
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        return true;
    default:
        return false;
    }
}

// The box's events go to boxEvent and the display's to displayEvent; anything they do not consume
// goes to the dialog's own filter.
bool TypingWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tmpText)
        return boxEvent(event) || QDialog::eventFilter(watched, event);
    if (watched == m_mainText || watched == m_mainText->viewport())
        return displayEvent(event) || QDialog::eventFilter(watched, event);
    return QDialog::eventFilter(watched, event);
}

// --- the test ----------------------------------------------------------------

void TypingWindow::startTest() {
    if (!m_test->textShown()) {
        m_context.dialogs().message(this, TypingSession::noTextMessage(), CleaveContext::caption(),
                                    DialogService::Icon::Warning);
        return;
    }
    // Any half-typed code from before the start is dropped, so it cannot count as the first
    // answer.
    discardComposition();
    // The box has the focus before the input method is switched: the switch
    // applies to the focused input.
    m_tmpText->setEnabled(true);
    m_tmpText->setVisible(true);
    m_tmpText->setFocus();
    m_test->start();
    emptyBox();
    sync();
    // sync may have reset the box's visibility and enabled state, which can take the focus away,
    // so it is set again.
    m_tmpText->setFocus();
    showCursor();
}

void TypingWindow::pauseTest() {
    // A composition is dropped only when going from running to paused. On resume, the box is
    // emptied instead, just below.
    if (m_test->runState() == TypingSession::RunState::Running)
        discardComposition();
    m_test->pauseOrContinue();
    if (m_test->runState() == TypingSession::RunState::Running) {
        // What was typed while paused is not an answer.
        emptyBox();
        m_tmpText->setFocus();
    }
    sync();
}

void TypingWindow::endTest() {
    // Ending while idle does nothing; End is normally disabled then anyway.
    if (m_test->runState() == TypingSession::RunState::Idle)
        return;
    discardComposition();
    m_test->end();
    testEnded();
}

void TypingWindow::countdownTick() {
    // True means the time limit ran out; the session has then ended the test itself, so end() is
    // not called here.
    if (m_test->countdownTick()) {
        discardComposition();
        testEnded();
        return;
    }
    m_panel2->setText(m_test->status2());
}

void TypingWindow::testEnded() {
    emptyBox();
    sync();
    // After the event that ended the test (an input-method commit, perhaps)
    // has been handled.
    QMetaObject::invokeMethod(this, &TypingWindow::showResult, Qt::QueuedConnection);
}

void TypingWindow::showResult() {
    // The dialog lives on the stack, and runModal returns only after it closes. The closing
    // callback restores the display and resyncs the window however the dialog was closed.
    TestResultDialog result(
        m_context,
        [this] {
            m_test->restoreDisplay();
            sync();
        },
        this);
    m_context.runModal(result);
}

// --- texts and files ---------------------------------------------------------

void TypingWindow::showOpenedText(const QString& text, const QString& tags,
                                  const std::function<void(int, int)>& progress) {
    // The progress callback is passed straight to the session.
    m_test->showText(text, tags, progress);
    sync();
}

void TypingWindow::popUp(QMenu* menu, QPushButton* under) {
    // The menu opens under the middle of the button's lower edge; the point is mapped to global
    // screen coordinates for popup().
    menu->popup(under->mapToGlobal(QPoint(under->width() / 2, under->height())));
}

void TypingWindow::showFileMenu() {
    popUp(m_mnuFile, m_cmdFile);
}

void TypingWindow::showCalcMenu() {
    popUp(m_mnuCalc, m_CmdCalc);
}

void TypingWindow::openTestFile() {
    OpenTextWindow dialog(m_context, this);
    m_context.runModal(dialog);
    sync();
}

void TypingWindow::openExample() {
    const QString path =
        m_context.dialogs().openFileName(this, QStringLiteral("打开分词例文"), m_context.lastFolder,
                                         QStringLiteral("分词例文(*.sav *.SAV)"));
    // An empty path means the learner cancelled; the remembered folder changes only after a file
    // is chosen.
    if (path.isEmpty())
        return;
    m_context.lastFolder = QFileInfo(path).absolutePath();
    openExample(path);
}

void TypingWindow::openExample(const QString& path) {
    QString error;
    switch (m_test->openExample(path, &error)) {
    case TypingSession::ExampleOutcome::NoCompanion:
        // The Ok/Cancel answer is not used; either way, nothing was opened and the window is not
        // resynced.
        m_context.dialogs().message(this, TypingSession::noCompanionMessage(),
                                    CleaveContext::title(), DialogService::Icon::Warning,
                                    QMessageBox::Ok | QMessageBox::Cancel);
        return;
    case TypingSession::ExampleOutcome::Unreadable:
        m_context.dialogs().message(this, error, CleaveContext::caption(),
                                    DialogService::Icon::Warning);
        return;
    case TypingSession::ExampleOutcome::Opened:
        break;
    }
    // The focus goes to the box, although it stays disabled until sync shows it for a session.
    sync();
    m_tmpText->setFocus();
}

void TypingWindow::addWord() {
    AddWordDialog dialog(m_context, this);
    m_context.runModal(dialog);
}

void TypingWindow::customWordList() {
    CustomWordListDialog dialog(m_context, this);
    m_context.runModal(dialog);
}

QString TypingWindow::askSavePath(const QString& caption, const QString& filter,
                                  const QString& suffix) {
    QString path = m_context.dialogs().saveFileName(this, caption, m_context.lastFolder, filter);
    if (path.isEmpty())
        return path;
    // Example: "scores" with suffix "txt" becomes "scores.txt", while "scores.dat" keeps its own
    // extension.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    m_context.lastFolder = QFileInfo(path).absolutePath();
    return path;
}

void TypingWindow::reportNotSaved(const QString& what, const QString& error) {
    m_context.dialogs().message(this, QStringLiteral("%1没有保存：%2").arg(what, error),
                                CleaveContext::caption(), DialogService::Icon::Warning);
}

void TypingWindow::saveWordList() {
    const QString path = askSavePath(QStringLiteral("保存分词结果"),
                                     QStringLiteral("分词结果(*.fcr)"), QStringLiteral("fcr"));
    if (path.isEmpty())
        return;
    QString error;
    if (!m_test->saveWordList(path, &error))
        reportNotSaved(QStringLiteral("分词结果"), error);
}

void TypingWindow::saveResult() {
    const QString exampleFilter = QStringLiteral("分词例文(*.sav)");
    const QString plainFilter = QStringLiteral("纯文本(*.txt)");
    QString chosenFilter = exampleFilter;
    QString path = m_context.dialogs().saveFileName(
        this, QStringLiteral("保存分词例文"), m_context.lastFolder,
        exampleFilter + QStringLiteral(";;") + plainFilter, &chosenFilter);
    if (path.isEmpty())
        return;
    // The name's extension decides; without one, the chosen filter.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool plain = suffix == QStringLiteral("txt") ||
                       (suffix != QStringLiteral("sav") && chosenFilter == plainFilter);
    if (suffix.isEmpty())
        path += plain ? QStringLiteral(".txt") : QStringLiteral(".sav");
    m_context.lastFolder = QFileInfo(path).absolutePath();
    QString error;
    const bool saved =
        plain ? m_test->savePlainText(path, &error) : m_test->saveExample(path, &error);
    if (!saved)
        reportNotSaved(QStringLiteral("分词例文"), error);
}

void TypingWindow::showStatistics() {
    showResult();
}

void TypingWindow::saveStatistics() {
    // Readiness is checked before the save dialog opens, so the learner is never asked for a path
    // for a report that cannot be written.
    if (!Statistics::reportReady(m_context.state)) {
        m_context.dialogs().message(this, Statistics::reportNotReadyMessage(),
                                    CleaveContext::caption(), DialogService::Icon::Warning);
        return;
    }
    const QString path = askSavePath(QStringLiteral("保存统计结果"),
                                     QStringLiteral("统计信息(*.txt)"), QStringLiteral("txt"));
    if (path.isEmpty())
        return;
    QString error;
    if (!TextFile::write(path, Statistics::report(m_context.state), &error))
        reportNotSaved(QStringLiteral("统计结果"), error);
}

void TypingWindow::showOptions() {
    // The callback tells the session the options changed and resyncs the window.
    OptionsWindow options(
        m_context,
        [this] {
            m_test->optionsConfirmed();
            sync();
        },
        this);
    m_context.runModal(options);
}

// --- going away --------------------------------------------------------------

void TypingWindow::unload() {
    // Runs at most once, and only after a successful load(), whether it is reached through done()
    // or the destructor.
    if (m_unloaded || !m_loaded)
        return;
    m_unloaded = true;
    // A running or paused test drops its composition first, so nothing the input method commits
    // afterwards reaches the session.
    if (m_test->runState() != TypingSession::RunState::Idle)
        discardComposition();
    // Only the display's filters come off here; the box keeps its filter until the destructor.
    m_mainText->viewport()->removeEventFilter(this);
    m_mainText->removeEventFilter(this);
    m_Timer1->stop();
    m_tmrLimitTime->stop();
    m_test->unload();
    m_context.state.forgetReceiver(this);
}

void TypingWindow::done(int result) {
    // Quit, the close button and Escape all end in done(), so the timers stop and the session
    // unloads before the dialog closes.
    unload();
    QDialog::done(result);
}

/*
 * Runs the article typing test dialog: a library of articles to pick from, a grid of character
 * labels that the learner retypes, and the controls, timers and status bar around them. Each
 * button handler, key press and committed input-method text goes to m_test, then sync() redraws
 * the buttons, grid colours, marker, scroll bars, status panels and timers from the test's state.
 * The window is built at one of two design sizes chosen by smallSet, and resizeEvent rescales that
 * saved layout and grows the fonts to match. The m_discarding flag, set only inside
 * discardComposition, keeps input-method text that arrives while a pending code is dropped from
 * being judged.
 */
#include "windows/drills/ArticleTestWindow.h"
#include "windows/drills/ArticleTestWindowNames.h"

#include "logic/drills/ArticleImport.h"
#include "logic/drills/DrillScreens.h"
#include "windows/app/HelpBook.h"
#include "windows/app/TesselContext.h"
#include "windows/drills/DrillLook.h"
#include "windows/drills/GridCell.h"
#include "windows/drills/UpDownButtons.h"

#include "platform/KeyboardFilters.h"
#include "platform/Screen.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace names = ArticleTestWindowNames;

namespace {

using DrillLook::kKai;
using DrillLook::kMing;

// Where the controls of one window set stand at design size.
struct FrameGeometry {
    QSize window;
    QRect viewport;  // Picture1, inside a one-pixel frame
    QRect scrollBar; // VScroll2
    QRect input;     // Text1
    int column;      // left of the right-hand column
    int columnWidth;
    int listHeight;
    int buttonHeight;
    // Distance from one button's top to the next, so the gap between buttons is buttonStep minus
    // buttonHeight: 5 pixels in the small set, 7 in the large.
    int buttonStep;
    int statusHeight;
    double buttonPoints;
    double textPoints;
    double greetingPoints;
    double gridPoints; // the characters of the grid (Label1_0)
    double statusPoints;
};

// Returns the design-size placement of every control for one of the two sets. All other geometry
// in the window is derived from these values.
FrameGeometry geometryOf(bool smallSet) {
    FrameGeometry g;
    if (smallSet) {
        g.window = QSize(790, 550);
        g.viewport = QRect(9, 9, 588, 472);
        g.scrollBar = QRect(601, 8, 17, 474);
        g.input = QRect(58, 488, 180, 28);
        g.column = 630;
        g.columnWidth = 150;
        g.listHeight = 176;
        g.buttonHeight = 32;
        g.buttonStep = 37;
        g.statusHeight = 26;
        g.buttonPoints = 11;
        g.textPoints = 11;
        g.greetingPoints = 18;
        g.gridPoints = 17;
        g.statusPoints = 10.5;
    } else {
        g.window = QSize(1000, 700);
        g.viewport = QRect(13, 13, 770, 608);
        g.scrollBar = QRect(787, 12, 18, 610);
        g.input = QRect(68, 630, 220, 32);
        g.column = 822;
        g.columnWidth = 166;
        g.listHeight = 236;
        g.buttonHeight = 38;
        g.buttonStep = 45;
        g.statusHeight = 28;
        g.buttonPoints = 12;
        g.textPoints = 12;
        g.greetingPoints = 22;
        g.gridPoints = 18;
        g.statusPoints = 11;
    }
    return g;
}

const QString kGreeting = QStringLiteral("欢迎进入文章测试部分！");

// Joins its paragraphs with CR LF, and each paragraph begins with four spaces. The label showing
// it wraps words, so the line breaks only separate paragraphs.
QString instructions() {
    const QString lineBreak = QStringLiteral("\r\n");
    return lineBreak +
           QStringLiteral("    请在列表框中选择文章，然后点“开始”按钮，将开始文章测试，"
                          "系统将自动打开Tessel输入法。") +
           lineBreak +
           QStringLiteral("    在输入文章时，可以用方向键控制指示光标，未输入的文字为黑色，"
                          "输入正确的文字显示为蓝色，输入错误的文字显示为红色。"
                          "当时间用完或点“结束”按钮将显示测试成绩。") +
           lineBreak +
           QStringLiteral("    点“导入文章”按钮，可以将用户指定的文本文件导入测试库中。"
                          "选择文章后点“删除文章”可以删除测试库中的文章。");
}

QString tooShortMessage() {
    return QStringLiteral("该文件不满足条件，请另选一篇中文文档！\r\n"
                          "可能是没有汉字，或汉字的数目太少，不适宜练习。");
}

// The colours of a character label: its text is its judgement.
enum Look { Untyped = 0, Right = 1, Wrong = 2 };
// Added to a look when the test has finished.
constexpr int kFinishedLook = 4;
const QColor kCellBackground(0xC0, 0xFF, 0xFF);     // &H00FFFFC0&, pale cyan
const QColor kFinishedBackground(0xC0, 0xC0, 0xFF); // &H00FFC0C0&, pale blue
const QColor kTextColours[3] = {Qt::black, QColor(0, 0, 255), QColor(255, 0, 0)};

// The Untyped case and any other value both end at the final return, so every judgement maps to an
// index from 0 to 2 into kTextColours.
int lookOf(ArticleSession::Judgement judgement) {
    switch (judgement) {
    case ArticleSession::Judgement::Right:
        return Right;
    case ArticleSession::Judgement::Wrong:
        return Wrong;
    case ArticleSession::Judgement::Untyped:
        break;
    }
    return Untyped;
}

} // namespace

// m_test is given this window at construction, and m_progress is set as its observer before
// anything can start a test.
ArticleTestWindow::ArticleTestWindow(TesselContext& context, bool smallSet, QWidget* parent)
    : LoadingDialog(parent)
    , m_context(context)
    , m_smallSet(smallSet)
    , m_results(context)
    , m_progress(context.appFolder, context.clock())
    , m_test(smallSet, context, *this) {
    m_test.setObserver(&m_progress);
    setObjectName(smallSet ? names::Frmtest800 : names::Frmtest1000);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(m_context.exerciseName);
    setWindowIcon(QIcon(QStringLiteral(":/tessel/icons/124.ico")));

    // The icons are numbered 129, 130 and 131. placeMarker and animated subtract 129 from
    // markerIcon() to index these three icons and the pictures drawn from them.
    for (int i = 0; i < 3; ++i)
        m_markerIcons[i] = QIcon(QStringLiteral(":/tessel/icons/%1.ico").arg(129 + i));

    // The controls must exist before the button pictures and design fonts are recorded, because
    // both read the finished widgets.
    buildControls();
    buildInstructions();
    DrillLook::applyButtonPictures(*this, m_context.appFolder, m_smallSet);
    recordDesignFonts();

    // The window is sized to its design size before m_layout saves it. resizeEvent does nothing
    // until m_layoutSaved is set, so the saved layout is the unscaled one.
    resize(designSize(m_smallSet));
    m_layout.save(this);
    m_layoutSaved = true;
    centreOnScreen(*this);

    // Load: the library, its first article selected.
    QString error;
    // When the library fails to open, failLoad records the failure. sync() then keeps Start
    // disabled, and closeEvent lets the window close without consulting the test.
    m_library = ArticleLibrary::open(m_context.codeBookDb, &error);
    if (!m_library) {
        failLoad(m_context, DrillScreens::databaseErrorMessage());
    } else {
        fillList(0);
    }
    // Runs even after a failed load, so the buttons, status panels and timers are set from the
    // start.
    sync();
    // Maximising comes last: the resize it causes goes through resizeEvent and rescales the saved
    // design layout.
    setWindowState(Qt::WindowMaximized);
}

ArticleTestWindow::~ArticleTestWindow() {
    // The input box outlives this part of the window: when it loses the focus
    // on the way out, the input method may still deliver text to it.
    m_timer1->stop();
    m_timer2->stop();
    m_text1->removeEventFilter(this);
    disconnect(m_text1, nullptr, this, nullptr);
    KeypadDigitFilter::removeFrom(m_text1);
}

QSize ArticleTestWindow::designSize(bool smallSet) {
    return geometryOf(smallSet).window;
}

void ArticleTestWindow::buildControls() {
    const FrameGeometry g = geometryOf(m_smallSet);

    // The background picture.
    m_image2 = new QLabel(this);
    m_image2->setObjectName(names::Image2);
    m_image2->setGeometry(QRect(QPoint(0, 0), g.window));
    // A missing or unreadable picture leaves m_background null, and the plain colour below is used
    // instead. showBackground also does nothing while the pixmap is null.
    const QString background = m_context.appFolder + QStringLiteral("155.jpg");
    if (QFile::exists(background))
        m_background = QPixmap(background);
    if (!m_background.isNull())
        showBackground();
    else
        m_image2->setStyleSheet(QStringLiteral("background: #eef4fa;"));

    // The right-hand column stands on a panel of the buttons' own ground.
    auto* column = new QFrame(this);
    column->setObjectName(names::ColumnPanel);
    // The panel reaches 4 pixels past the column on each side and 5 pixels above and below the
    // viewport, so it frames both the list and the buttons.
    column->setGeometry(g.column - 4, g.viewport.top() - 5, g.columnWidth + 8,
                        g.viewport.height() + 10);
    column->setStyleSheet(QStringLiteral("#ColumnPanel { background: #efeef3; "
                                         "border: 1px solid #b8c6d6; border-radius: 6px; }"));

    // The viewport of the grid in its frame, with the instructions below the
    // grid's panels. The frame is a widget of its own so that the grid,
    // clipped to the viewport, never paints over it.
    auto* frame = new QFrame(this);
    frame->setObjectName(names::ViewportFrame);
    // One pixel larger on every side than the viewport, so the one-pixel border lies just outside
    // m_picture1.
    frame->setGeometry(g.viewport.adjusted(-1, -1, 1, 1));
    frame->setStyleSheet(
        QStringLiteral("#ViewportFrame { background: #fdfeff; border: 1px solid #9fb0c4; }"));
    m_picture1 = new QFrame(this);
    m_picture1->setObjectName(names::Picture1);
    m_picture1->setGeometry(g.viewport);
    // The window opens as a child of the main window, whose style sheet
    // would otherwise reach these panels by their names: their own sheets
    // take precedence.
    m_picture1->setStyleSheet(
        QStringLiteral("#Picture1 { background: #fdfeff; border: none; border-radius: 0px; }"));
    // The filter lets a click on the empty viewport return the focus to the input box.
    m_picture1->installEventFilter(this);

    m_picture2 = new QFrame(m_picture1);
    m_picture2->setObjectName(names::Picture2);
    // The blank panel and the grid both start at the viewport's full contents rectangle.
    // scrollGrid later moves and heightens the grid.
    m_picture2->setGeometry(m_picture1->contentsRect());
    m_picture2->setStyleSheet(
        QStringLiteral("#Picture2 { background: #fdfeff; border: none; border-radius: 0px; }"));
    m_picture2->hide();

    // The grid: its font is the template's, which every character label is
    // given.
    m_picture3 = new QWidget(m_picture1);
    m_picture3->setObjectName(names::Picture3);
    m_picture3->setGeometry(m_picture1->contentsRect());
    m_picture3->setFont(DrillLook::font(kKai, g.gridPoints));
    m_picture3->installEventFilter(this);
    m_picture3->hide();
    // The template label fixes the look that every cell starts from. It is never shown, and its
    // font is kept in step with the grid's in scaleFonts.
    m_template = new GridCell(m_picture3);
    m_template->setObjectName(names::Label1_0);
    m_template->setCellFont(m_picture3->font());
    m_template->setColours(kTextColours[Untyped], kCellBackground);
    m_template->hide();
    // The design point size is kept so that scaleFonts can always grow the grid font from the
    // design size, not from an already grown one.
    m_gridPoints = g.gridPoints;

    m_image1 = new QLabel(m_picture3);
    m_image1->setObjectName(names::Image1);
    m_image1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_image1->hide();

    // The input box, and the scroll bars: VScroll1 holds the position,
    // VScroll2 is the one the learner sees.
    m_inputCaption = new QLabel(QStringLiteral("输入："), this);
    m_inputCaption->setObjectName(names::InputCaption);
    m_inputCaption->setFont(DrillLook::font(kMing, g.textPoints));
    m_inputCaption->setStyleSheet(QStringLiteral("color: #223247;"));
    // The caption fills the space from the viewport's left edge to the box and is right-aligned,
    // so it sits against the box in either set.
    m_inputCaption->setGeometry(g.viewport.left(), g.input.top(),
                                g.input.left() - g.viewport.left(), g.input.height());
    m_inputCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(names::Text1);
    m_text1->setGeometry(g.input);
    m_text1->setFont(DrillLook::font(kMing, g.textPoints));
    m_text1->setToolTip(QStringLiteral("在这里用Tessel输入法输入文章"));
    m_text1->installEventFilter(this);
    // Installed last, so it sees a key first: keypad keys with NumLock off
    // become digits before they could move the marker.
    KeypadDigitFilter::installOn(m_text1);
    // Only text that enters the box by other paths reaches typed, because committed input-method
    // text is removed in eventFilter before the box sees it.
    connect(m_text1, &QLineEdit::textChanged, this, &ArticleTestWindow::typed);
    // Tab is no key of the test: with a code pending, the input method would
    // commit its first candidate and the test would judge it. The code stays
    // pending; keyPressed swallows the Tab keys that come past.
    auto* tabStopper =
        new TabKeyStopper([this] { return m_test.running() && m_text1->hasFocus(); }, this);
    tabStopper->setObjectName(names::tabKeyStopper);

    m_vscroll1 = new QScrollBar(Qt::Vertical, this);
    m_vscroll1->setObjectName(names::VScroll1);
    m_vscroll1->hide();
    m_vscroll2 = new QScrollBar(Qt::Vertical, this);
    m_vscroll2->setObjectName(names::VScroll2);
    m_vscroll2->setGeometry(g.scrollBar);
    m_vscroll2->hide();
    // Setting VScroll1 is how the grid scrolls: the new value goes into the test, and then the
    // grid widget is moved.
    connect(m_vscroll1, &QScrollBar::valueChanged, this, [this](int value) {
        m_test.setScroll(value);
        scrollGrid();
    });
    // VScroll2 only forwards a drag to VScroll1; scrollBarMoved puts back any other change.
    connect(m_vscroll2, &QScrollBar::valueChanged, this, &ArticleTestWindow::scrollBarMoved);
    connect(m_vscroll2, &QScrollBar::sliderReleased, this, &ArticleTestWindow::focusText1);

    // The right-hand column: the library, then the test's buttons.
    const int cx = g.column;
    const int cw = g.columnWidth;
    m_list1 = new QListWidget(this);
    m_list1->setObjectName(names::List1);
    m_list1->setGeometry(cx, g.viewport.top(), cw, g.listHeight);
    m_list1->setFont(DrillLook::font(kMing, g.textPoints));
    m_list1->setFocusPolicy(Qt::TabFocus);
    // A long title wraps instead of running out of the list.
    m_list1->setWordWrap(true);
    m_list1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Buttons stack down from 8 pixels below the list. In the small set: Import at 193, Delete at
    // 230, then a 12-pixel gap (37/3), Start at 279, Pause at 316, End at 353, Results at 390 and
    // Exit at 427, ending at 459, inside the viewport's bottom of 481.
    int y = g.viewport.top() + g.listHeight + 8;
    // The lambda captures y by reference and advances it by buttonStep, so the order of the calls
    // below is the order of the buttons on screen.
    auto button = [&](QLatin1StringView name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(cx + 6, y, cw - 12, g.buttonHeight);
        b->setFont(DrillLook::font(kMing, g.buttonPoints, true));
        b->setAutoDefault(false);
        // A click leaves the focus in Text1, where the input method works.
        b->setFocusPolicy(Qt::TabFocus);
        y += g.buttonStep;
        return b;
    };
    m_cmdImport = button(names::CmdImport, QStringLiteral("导入文章"));
    m_cmdDelete = button(names::cmdDelete, QStringLiteral("删除文章"));
    y += g.buttonStep / 3;
    m_cmdStart = button(names::CmdStart, QStringLiteral("开  始"));
    m_cmdPause = button(names::CmdPause, QStringLiteral("暂  停"));
    m_cmdCheck = button(names::CmdCheck, QStringLiteral("结  束"));
    m_cmdView = button(names::Cmdview, QStringLiteral("成  绩"));
    m_cmdExit = button(names::CmdExit, QStringLiteral("退  出"));

    connect(m_cmdStart, &QPushButton::clicked, this, &ArticleTestWindow::startClicked);
    connect(m_cmdPause, &QPushButton::clicked, this, &ArticleTestWindow::pauseClicked);
    connect(m_cmdCheck, &QPushButton::clicked, this, &ArticleTestWindow::endClicked);
    connect(m_cmdImport, &QPushButton::clicked, this, &ArticleTestWindow::importClicked);
    connect(m_cmdDelete, &QPushButton::clicked, this, &ArticleTestWindow::deleteClicked);
    connect(m_cmdView, &QPushButton::clicked, this, &ArticleTestWindow::historyClicked);
    connect(m_cmdExit, &QPushButton::clicked, this, &ArticleTestWindow::reject);

    // The status bar: a message, the clock.
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(names::StatusBar1);
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setGeometry(0, g.window.height() - g.statusHeight, g.window.width(),
                             g.statusHeight);
    m_statusBar->setFont(DrillLook::font(kMing, g.statusPoints));
    m_statusBar->setStyleSheet(
        QStringLiteral("QStatusBar { background: #e8eef5; border-top: 1px solid #b8c6d6; }"
                       "QStatusBar::item { border: none; }"
                       "QStatusBar QLabel { color: #1f2d3d; padding: 0px 6px; "
                       "border-right: 1px solid #c2cfdd; }"));
    // The first panel takes the stretch and holds messages. The second holds the clock, and
    // scaleFonts sets its minimum width.
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(m_statusBar);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i + 1));
        m_statusBar->addPermanentWidget(m_panels[i], i == 0 ? 1 : 0);
    }
    m_panels[1]->setAlignment(Qt::AlignCenter);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(names::Timer1);
    // Each tick advances the test's clock through m_test.tick and redraws. sync() starts and stops
    // this timer from timersOn().
    m_timer1->setInterval(995);
    connect(m_timer1, &QTimer::timeout, this, &ArticleTestWindow::ticked);
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(names::Timer2);
    // Drives the marker animation. Its picture changes only while the test's timers are on.
    m_timer2->setInterval(400);
    connect(m_timer2, &QTimer::timeout, this, &ArticleTestWindow::animated);

    // A code half typed is dropped before the help book takes the focus.
    HelpBook::offerOnF1(m_context, *this, [this] { discardComposition(); });

    // Controls that act while the learner types: a code half typed is
    // dropped before they take over.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_cmdStart, m_cmdPause, m_cmdCheck, m_cmdImport, m_cmdDelete, m_cmdView, m_cmdExit,
             m_list1->viewport(), m_vscroll2})
        control->installEventFilter(this);
}

void ArticleTestWindow::buildInstructions() {
    const FrameGeometry g = geometryOf(m_smallSet);
    const QRect inner = m_picture1->contentsRect();
    // Margin is the inset of the greeting, the instructions and the time row inside the viewport.
    const int margin = m_smallSet ? 30 : 44;
    const int width = inner.width() - 2 * margin;

    m_label9 = new QLabel(kGreeting, m_picture1);
    m_label9->setObjectName(names::Label9);
    m_label9->setAlignment(Qt::AlignCenter);
    m_label9->setFont(DrillLook::font(kKai, g.greetingPoints, true));
    m_label9->setStyleSheet(QStringLiteral("color: #1d4f91;"));
    m_label9->setGeometry(margin, margin, width, m_smallSet ? 44 : 56);

    m_label4 = new QLabel(instructions(), m_picture1);
    m_label4->setObjectName(names::Label4);
    m_label4->setWordWrap(true);
    m_label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label4->setFont(DrillLook::font(kMing, g.textPoints + 1));
    m_label4->setStyleSheet(QStringLiteral("color: #223247;"));
    // The instructions run from below the greeting down to 16 pixels above the time row, which is
    // anchored to the bottom margin.
    const int top = m_label9->geometry().bottom() + (m_smallSet ? 12 : 20);
    const int rowHeight = m_smallSet ? 28 : 32;
    const int rowTop = inner.height() - margin - rowHeight;
    m_label4->setGeometry(margin, top, width, rowTop - top - 16);

    // The time row.
    const QFont rowFont = DrillLook::font(kMing, g.textPoints);
    m_label2 = new QLabel(QStringLiteral("请输入本次测试的时间(单位：分钟)"), m_picture1);
    m_label2->setObjectName(names::Label2);
    m_label2->setFont(rowFont);
    m_label2->setStyleSheet(QStringLiteral("color: #223247;"));
    // The label is exactly as wide as its text, plus 10 pixels, so the row can be centred.
    const int labelWidth = QFontMetrics(rowFont).horizontalAdvance(m_label2->text()) + 10;
    const int boxWidth = m_smallSet ? 40 : 46;
    // Centres the label, the box and the 20-pixel stepper as one row across the viewport.
    int x = (inner.width() - (labelWidth + boxWidth + 20)) / 2;
    m_label2->setGeometry(x, rowTop, labelWidth, rowHeight);
    x += labelWidth;
    // Starts with the set's initial limit. startClicked replaces the text with its normalised form
    // before the test uses it.
    m_txtTime = new QLineEdit(ArticleSession::frameOf(m_smallSet).initialLimit, m_picture1);
    m_txtTime->setObjectName(names::TxtTime);
    // Two characters and a KeyFilter given only the digits keep typed input to at most two digits.
    // stepTime bounds stepped values to 1 through 60.
    m_txtTime->setMaxLength(2);
    m_txtTime->setToolTip(QStringLiteral("(1-60)"));
    m_txtTime->setAlignment(Qt::AlignCenter);
    m_txtTime->setFont(rowFont);
    m_txtTime->setGeometry(x, rowTop, boxWidth, rowHeight);
    m_txtTime->installEventFilter(new KeyFilter(QStringLiteral("0123456789"), true, m_txtTime));
    x += boxWidth;
    m_upDown = new UpDownButtons(m_picture1);
    m_upDown->setObjectName(names::UpDown1);
    m_upDown->setGeometry(x, rowTop, 20, rowHeight);
    connect(m_upDown, &UpDownButtons::stepped, this, &ArticleTestWindow::stepTime);

    // Above the instructions: the blank panel, then the grid.
    m_picture2->raise();
    m_picture3->raise();
}

// Stores each control's design point size in one of three groups. scaleFonts grows each group by a
// different amount from these values.
void ArticleTestWindow::recordDesignFonts() {
    for (QPushButton* b :
         {m_cmdStart, m_cmdPause, m_cmdCheck, m_cmdImport, m_cmdDelete, m_cmdView, m_cmdExit})
        m_buttonFonts.insert(b, b->font().pointSizeF());
    for (QWidget* w : std::initializer_list<QWidget*>{m_label9, m_label4, m_label2, m_txtTime,
                                                      m_text1, m_list1, m_inputCaption})
        m_textFonts.insert(w, w->font().pointSizeF());
    for (QWidget* w : std::initializer_list<QWidget*>{m_statusBar, m_panels[0], m_panels[1]})
        m_statusFonts.insert(w, w->font().pointSizeF());
}

// Each group grows by the floor of (factor − 1) times its own weight. For factor 1.5, buttons grow
// by 7 points, text by 10, the status bar by 5, and the grid by 10 from its design size. A factor
// of 0.8 shrinks them by 3, 4, 2 and 4. The grid never goes below one point.
void ArticleTestWindow::scaleFonts(double factor) {
    if (factor <= 0)
        return;
    DrillLook::growFonts(m_buttonFonts, std::floor((factor - 1) * 15));
    DrillLook::growFonts(m_textFonts, std::floor((factor - 1) * 20));
    DrillLook::growFonts(m_statusFonts, std::floor((factor - 1) * 10));
    QFont grid = m_picture3->font();
    // Every existing cell and the template get the new grid font, so cells built later match the
    // ones already shown.
    grid.setPointSizeF(std::max(1.0, m_gridPoints + std::floor((factor - 1) * 20)));
    m_picture3->setFont(grid);
    m_template->setCellFont(grid);
    for (GridCell* cell : m_cells)
        cell->setCellFont(grid);
    // Keeps the clock panel wide enough for "00:00" in the grown font, plus 24 pixels for its
    // padding and border.
    m_panels[1]->setMinimumWidth(
        QFontMetrics(m_panels[1]->font()).horizontalAdvance(QStringLiteral("00:00")) + 24);
}

void ArticleTestWindow::fillList(int select) {
    // The blocker keeps the list's signals quiet while it is cleared and refilled.
    const QSignalBlocker block(m_list1);
    m_list1->clear();
    if (!m_library)
        return;
    m_list1->addItems(m_library->titles());
    // A row out of range, including 0 on an empty library, leaves nothing selected. startClicked
    // then asks the learner to choose an article.
    if (select >= 0 && select < m_list1->count())
        m_list1->setCurrentRow(select);
}

// --- what the test asks ------------------------------------------------------

void ArticleTestWindow::markStart() {
    m_results.markStart();
}

// Stops both timers first, so no tick changes the test while the results are shown.
void ArticleTestWindow::finish(double minutes, int typed, int correct) {
    // The grid shows the finished test behind the result window.
    m_timer1->stop();
    m_timer2->stop();
    // m_showingResult keeps the grid visible in the sync() below even though the test no longer
    // runs, so the finished colours show behind the results.
    m_showingResult = true;
    sync();
    m_results.finish(this, minutes, typed, correct, false);
    m_showingResult = false;
    // The next sync() with no test running moves the focus to Start and clears this flag.
    m_focusStartAfterEnd = true;
}

bool ArticleTestWindow::confirmExit() {
    return m_context.dialogs().message(this, QStringLiteral("是否退出正在进行的文章测试？"),
                                       QStringLiteral("文章测试"), DialogService::Icon::Question,
                                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// --- events --------------------------------------------------------------------

void ArticleTestWindow::discardComposition() {
    // Resetting the input method can commit its pending text. The flag tells eventFilter and typed
    // not to judge that text.
    m_discarding = true;
    if (m_text1->hasFocus())
        QGuiApplication::inputMethod()->reset();
    m_discarding = false;
}

void ArticleTestWindow::focusText1() {
    // While the window is hidden the focus is set anyway, so the box holds it when the window
    // appears. While it is shown, only a visible box takes the focus.
    if (m_text1->isVisible() || !isVisible())
        m_text1->setFocus(Qt::OtherFocusReason);
}

void ArticleTestWindow::startClicked() {
    discardComposition();
    const int row = m_list1->currentRow();
    // Without a library, or with no row selected, the test is not started.
    if (!m_library || row < 0) {
        m_context.dialogs().message(this, QStringLiteral("请先选择测试的文章"), windowTitle(),
                                    DialogService::Icon::Information);
        return;
    }
    QString error;
    const auto article = m_library->text(row, &error);
    // An article that cannot be read, or one that is empty, gets the database error message and
    // starts nothing.
    if (!article || article->isEmpty()) {
        m_context.dialogs().message(this, DrillScreens::databaseErrorMessage(),
                                    TesselContext::title(), DialogService::Icon::Information);
        return;
    }
    const QString limit = ArticleSession::normalisedLimit(m_txtTime->text());
    m_txtTime->setText(limit);
    // The title is kept for the status bar, because sync() shows it while the test runs.
    m_testTitle = m_library->titles().at(row);
    m_test.start(*article, limit);
    // The grid is built after start, because buildGrid reads the new test's length and characters.
    buildGrid();
    m_text1->clear();
    sync();
    focusText1();
}

void ArticleTestWindow::pauseClicked() {
    discardComposition();
    m_test.pauseOrContinue();
    sync();
    // The focus goes back to the box only when the test's timers are on again. A paused test
    // leaves the focus where the click put it.
    if (m_test.timersOn())
        focusText1();
}

void ArticleTestWindow::endClicked() {
    discardComposition();
    m_test.end();
    sync();
}

void ArticleTestWindow::importClicked() {
    discardComposition();
    DialogService& dialogs = m_context.dialogs();
    const QString caption = m_context.exerciseName;
    const QString path = dialogs.openFileName(this, QStringLiteral("导入文章"), QDir::homePath(),
                                              QStringLiteral("Text(*.txt)"));
    // An empty path means the file dialog was cancelled, and nothing is imported.
    if (!path.isEmpty()) {
        QString error;
        const auto kept = ArticleImport::readFile(path, &error);
        if (!kept) {
            dialogs.message(this, error, caption, DialogService::Icon::Warning);
        } else if (!ArticleImport::longEnough(*kept)) {
            dialogs.message(this, tooShortMessage(), caption, DialogService::Icon::Information);
        } else {
            const auto title = dialogs.text(this, QStringLiteral("Tessel文章测试"),
                                            QStringLiteral("请输入测试文章的别名"));
            // A cancelled or blank title adds nothing.
            if (title && !title->trimmed().isEmpty() && m_library) {
                // After adding, a list that had rows keeps its selection (row 0 if none was
                // selected). An empty list selects the new last article; for example, a count of 1
                // selects row 0.
                if (m_library->add(*title, *kept, &error))
                    fillList(m_list1->count() > 0 ? std::max(0, m_list1->currentRow())
                                                  : m_library->count() - 1);
                else
                    dialogs.message(this, QStringLiteral("文章未能保存：") + error, caption,
                                    DialogService::Icon::Warning);
            }
        }
    }
    sync();
    focusText1();
}

void ArticleTestWindow::deleteClicked() {
    discardComposition();
    DialogService& dialogs = m_context.dialogs();
    const QString caption = m_context.exerciseName;
    const int row = m_list1->currentRow();
    // The confirmation shows the selected row's title, and only Yes deletes it.
    if (row < 0 || !m_library) {
        dialogs.message(this, QStringLiteral("请先在列表框中选择文件"), caption,
                        DialogService::Icon::Warning);
    } else if (dialogs.message(this,
                               QStringLiteral("确实要删除") + m_list1->item(row)->text() +
                                   QStringLiteral("？"),
                               caption, DialogService::Icon::Question,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        QString error;
        // After a successful deletion the first article is selected again.
        if (m_library->remove(row, &error))
            fillList(0);
        else
            dialogs.message(this, QStringLiteral("文章未能删除：") + error, caption,
                            DialogService::Icon::Warning);
    }
    sync();
    focusText1();
}

void ArticleTestWindow::historyClicked() {
    discardComposition();
    m_results.showHistory(this);
    focusText1();
}

void ArticleTestWindow::stepTime(int delta) {
    bool numeric = false;
    const int minutes = m_txtTime->text().toInt(&numeric);
    // Steps the minutes and bounds them to 1 through 60. For example, 60 plus 1 stays 60, and an
    // empty or non-numeric box counts as 0, so +1 gives 1 and −1 gives 1.
    m_txtTime->setText(QString::number(qBound(1, (numeric ? minutes : 0) + delta, 60)));
}

void ArticleTestWindow::ticked() {
    m_test.tick();
    sync();
}

void ArticleTestWindow::animated() {
    m_test.animate();
    // m_image1 shows the picture for the test's current marker icon only while the timers run. A
    // paused test keeps its last picture.
    if (m_test.timersOn())
        m_image1->setPixmap(m_markerPictures[m_test.markerIcon() - 129]);
}

void ArticleTestWindow::scrollBarMoved(int value) {
    // While the thumb is being dragged, the value is copied to VScroll1, which scrolls the test
    // and the grid.
    if (m_vscroll2->isSliderDown()) {
        m_vscroll1->setValue(value);
    } else {
        // Only dragging the thumb scrolls; any other change is put back.
        const QSignalBlocker block(m_vscroll2);
        // The blocker stops this reset from calling scrollBarMoved again.
        m_vscroll2->setValue(m_vscroll1->value());
    }
    focusText1();
}

void ArticleTestWindow::typed(const QString& text) {
    // Text that reaches the box by another way than the input method's
    // commits (pasted, say): judged the same, and the box emptied.
    if (text.isEmpty())
        return;
    // Text arriving during discardComposition is thrown away but still cleared from the box.
    if (!m_discarding)
        m_test.type(text);
    {
        // Blocked so that clearing the box does not call typed again.
        const QSignalBlocker block(m_text1);
        m_text1->clear();
    }
    sync();
}

// Returns true when the key was used by the test and must not reach the box. Outside a running
// test every key passes through.
bool ArticleTestWindow::keyPressed(QKeyEvent* key) {
    if (!m_test.running())
        return false;
    // The focus stays in the box during a test.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return true;
    // Keys with Ctrl, Alt or Meta held are left to normal handling.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Backspace and the four arrow keys become the test's own moves. Backspace never edits the
    // box, which stays empty.
    std::optional<ArticleSession::Key> move;
    switch (key->key()) {
    case Qt::Key_Backspace:
        move = ArticleSession::Key::Backspace;
        break;
    case Qt::Key_Left:
        move = ArticleSession::Key::Left;
        break;
    case Qt::Key_Right:
        move = ArticleSession::Key::Right;
        break;
    case Qt::Key_Up:
        move = ArticleSession::Key::Up;
        break;
    case Qt::Key_Down:
        move = ArticleSession::Key::Down;
        break;
    default:
        break;
    }
    if (move) {
        m_test.press(*move);
        sync();
        return true;
    }
    // A typed character: judged at once, the box stays empty.
    const QString text = key->text();
    // Only printable text is judged. Enter, Escape and other keys without printable text return
    // false and go on to the box or the dialog.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        m_test.type(text);
        sync();
        return true;
    }
    return false;
}

void ArticleTestWindow::reject() {
    // CmdExit and Esc: close, which asks while a test runs.
    close();
}

void ArticleTestWindow::closeEvent(QCloseEvent* event) {
    discardComposition();
    // Unless loading failed, the test decides whether the window may close. When it refuses, the
    // close is ignored and typing resumes.
    if (!loadFailed() && !m_test.closeRequested()) {
        event->ignore();
        sync();
        focusText1();
        return;
    }
    // Both timers stop before the window is accepted as closed, so no tick reaches it after the
    // close.
    m_timer1->stop();
    m_timer2->stop();
    setResult(QDialog::Rejected);
    event->accept();
}

// The base class handles the press first. The focus moves back only during a running test, so the
// library list and time box keep their focus otherwise.
void ArticleTestWindow::mousePressEvent(QMouseEvent* event) {
    // A click on the window's background gives the input box the focus back.
    QDialog::mousePressEvent(event);
    if (m_test.running())
        focusText1();
}

void ArticleTestWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The constructor resizes the window before the design layout is saved. This guard stops that
    // resize from rescaling an unsaved layout.
    if (!m_layoutSaved)
        return;
    // The grid's cells are placed and repainted once, after everything moved.
    const bool gridShown = m_picture3->isVisible();
    m_picture3->setUpdatesEnabled(false);
    m_scale = m_layout.rescale(this);
    showBackground();
    // The scale is stored in the shared context, where other windows can read it.
    m_context.layoutScaleX = m_scale;
    scaleFonts(m_scale);
    // The stepper follows the time box.
    const QRect box = m_txtTime->geometry();
    m_upDown->setGeometry(box.right() + 1, box.top(), m_upDown->width(), box.height());
    m_picture2->setGeometry(m_picture1->contentsRect());
    // Forces the status bar's panels to lay out again at once with the grown fonts.
    if (QLayout* panels = m_statusBar->layout()) {
        panels->invalidate();
        panels->activate();
    }
    if (!m_cells.empty()) {
        placeGrid();
        // Taller rows may have pushed the marker out of view. A finished
        // test stays scrolled to the top behind the result window.
        if (m_test.running())
            m_test.showMarker();
        scrollGrid();
    }
    sync();
    m_picture3->setUpdatesEnabled(true);
    if (gridShown)
        m_picture3->update();
}

// Rescales only when the label's size differs from its pixmap's, so repeated resizes to the same
// size cost nothing.
void ArticleTestWindow::showBackground() {
    // Scaled once for the window's size, not at every paint.
    if (!m_background.isNull() && m_image2->pixmap().size() != m_image2->size())
        m_image2->setPixmap(
            m_background.scaled(m_image2->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// Handles events for the input box (committed text and keys) and mouse presses for the viewport,
// the grid, the buttons, the list's viewport and VScroll2.
bool ArticleTestWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text1) {
        switch (event->type()) {
        case QEvent::InputMethod: {
            // The input method's committed text is judged here and never
            // enters the box; what it is still composing stays visible there.
            auto* ime = static_cast<QInputMethodEvent*>(event);
            const QString committed = ime->commitString();
            if (!committed.isEmpty()) {
                // The commit string is emptied and the event is passed on, so the box still
                // receives the pre-edit text and shows the pending code.
                ime->setCommitString(QString());
                if (!m_discarding) {
                    m_test.type(committed);
                    sync();
                }
            }
            break;
        }
        case QEvent::KeyPress:
            // True means the test consumed the key, and it never reaches the box.
            if (keyPressed(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        default:
            break;
        }
        return QDialog::eventFilter(watched, event);
    }
    // A press only triggers the focus change or the discard. The event itself always passes on, so
    // the control still acts.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_picture1 || watched == m_picture3) {
            focusText1();
        } else {
            // A button, the list or the scroll bar: a half-typed code is
            // dropped before the control acts.
            discardComposition();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- the grid ---------------------------------------------------------------

void ArticleTestWindow::buildGrid() {
    const int n = m_test.length();
    // Labels of an earlier test are reused, the surplus removed.
    while (int(m_cells.size()) > n) {
        delete m_cells.back();
        m_cells.pop_back();
    }
    m_cells.reserve(size_t(n));
    while (int(m_cells.size()) < n) {
        auto* label = new GridCell(m_picture3);
        label->setObjectName(QStringLiteral("Label1_%1").arg(m_cells.size() + 1));
        label->setCellFont(m_picture3->font());
        m_cells.push_back(label);
    }
    // Every look is reset to −1, which matches no real look, so the next showJudgements colours
    // every cell.
    m_cellLooks.assign(size_t(n), -1);
    // The test numbers characters from 1, and m_cells is indexed from 0.
    for (int i = 1; i <= n; ++i) {
        GridCell* label = m_cells[size_t(i - 1)];
        label->setText(m_test.character(i));
        label->show();
    }
    // The marker is raised above any labels created just now.
    m_image1->raise();
    placeGrid();
}

void ArticleTestWindow::placeGrid() {
    const QRect inner = m_picture1->contentsRect();
    // The test computes the grid's layout from the viewport's inner size first, and the cells then
    // take their geometry from it.
    m_test.layOut(inner.width(), inner.height());
    const int n = int(m_cells.size());
    for (int i = 1; i <= n; ++i)
        m_cells[size_t(i - 1)]->setGeometry(m_test.cell(i));
    scrollGrid();
    placeMarker();
}

void ArticleTestWindow::scrollGrid() {
    const QRect inner = m_picture1->contentsRect();
    // Moves the whole grid up by the scroll in rows. For example, a scroll of 3 with 40-pixel rows
    // sets its top 120 pixels above the viewport's inner top.
    m_picture3->setGeometry(inner.left(), inner.top() - m_test.scroll() * m_test.rowHeight(),
                            inner.width(), m_test.gridHeight());
}

void ArticleTestWindow::placeMarker() {
    const QPoint at = m_test.marker();
    m_image1->setGeometry(at.x(), at.y(), m_test.cellWidth(), m_test.rowHeight() / 2);
    // The pictures drawn again only when the rows change height.
    const int side = std::max(8, std::min(m_test.cellWidth(), m_test.rowHeight() / 2));
    if (side != m_markerSide) {
        m_markerSide = side;
        for (int i = 0; i < 3; ++i) {
            // The pictures are small: drawn larger for large rows.
            QPixmap picture = m_markerIcons[i].pixmap(side, side);
            // An icon whose largest image is smaller than the side is scaled up. A null picture is
            // stored as it is.
            if (!picture.isNull() && picture.height() < side)
                picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            m_markerPictures[i] = picture;
        }
    }
    // Always sets the current picture, even when the pictures were not redrawn, so the marker
    // matches the test after each sync.
    m_image1->setPixmap(m_markerPictures[m_test.markerIcon() - 129]);
}

void ArticleTestWindow::showJudgements() {
    const bool finished = m_test.finished();
    for (size_t i = 0; i < m_cells.size(); ++i) {
        // A finished test keeps each judgement's colour on pale blue.
        const int judged = lookOf(m_test.judgement(int(i) + 1));
        // The finished offset of 4 keeps finished looks (4 to 6) apart from running ones (0 to 2).
        // The background then changes even for a cell whose judgement did not change.
        const int look = finished ? kFinishedLook + judged : judged;
        // Cells whose look has not changed are skipped, so each sync repaints only the cells just
        // judged.
        if (m_cellLooks[i] == look)
            continue;
        m_cellLooks[i] = look;
        m_cells[i]->setColours(kTextColours[judged],
                               finished ? kFinishedBackground : kCellBackground);
    }
}

// --- showing the test ---------------------------------------------------------

void ArticleTestWindow::sync() {
    const ArticleSession& t = m_test;
    const bool running = t.running();
    // The grid shows during a test and also while the results of a just-finished test are being
    // shown.
    const bool gridShown = running || m_showingResult;

    // Start stays disabled during a test and for good after a failed load.
    m_cmdStart->setEnabled(!running && !loadFailed());
    m_cmdPause->setEnabled(running);
    m_cmdPause->setText(t.pauseCaption());
    m_cmdCheck->setEnabled(running);
    m_txtTime->setVisible(!running);
    m_upDown->setVisible(!running);
    m_picture2->setVisible(gridShown);
    m_picture3->setVisible(gridShown);
    m_image1->setVisible(running);

    if (gridShown) {
        showJudgements();
        scrollGrid();
        placeMarker();
    }

    // Both bars take the test's range, page and scroll with signals blocked, so setting them does
    // not scroll the test back.
    for (QScrollBar* bar : {m_vscroll1, m_vscroll2}) {
        const QSignalBlocker block(bar);
        bar->setRange(0, t.scrollRange());
        // The page is how many whole rows fit in the viewport, at least 1. For example, a
        // 472-pixel viewport with 40-pixel rows gives 11.
        bar->setPageStep(std::max(1, t.viewportHeight() / std::max(1, t.rowHeight())));
        bar->setValue(t.scroll());
    }
    // VScroll1 stays hidden for good. VScroll2 shows only during a test, and only when the test
    // says the grid overflows.
    m_vscroll2->setVisible(running && t.scrollBarShown());

    if (running)
        m_panels[0]->setText(
            t.paused() ? QStringLiteral("测试已暂停，点“继  续”接着测试")
                       : QStringLiteral("正在测试：%1（共%2字）").arg(m_testTitle).arg(t.length()));
    else
        m_panels[0]->setText(
            m_library ? QStringLiteral("测试库中共有%1篇文章").arg(m_library->count()) : QString());
    m_panels[1]->setText(gridShown ? t.clockText() : QStringLiteral("00:00"));

    // Timers that are already running are not restarted, so a sync does not reset their phase.
    if (t.timersOn()) {
        if (!m_timer1->isActive())
            m_timer1->start();
        if (!m_timer2->isActive())
            m_timer2->start();
    } else {
        m_timer1->stop();
        m_timer2->stop();
    }

    // Runs only once a test has ended, so Start takes the focus after the results are shown.
    if (m_focusStartAfterEnd && !running) {
        m_focusStartAfterEnd = false;
        m_cmdStart->setFocus(Qt::OtherFocusReason);
    }
}

// Registers the small and large window names as twins, with one factory that builds the window for
// whichever set is asked for.
void registerArticleWindows(TesselWindows& windows) {
    windows.registerTwins(QStringLiteral("Frmtest800"), QStringLiteral("Frmtest1000"),
                          [](TesselContext& context, bool smallSet) -> std::unique_ptr<QDialog> {
                              return std::make_unique<ArticleTestWindow>(context, smallSet);
                          });
}

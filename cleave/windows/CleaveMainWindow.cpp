/*
 * Builds and runs the program's main window: four picture tiles with captions and a menu bar that
 * both lead to the typing test, the pre-split window, help and exit, plus a status line that shows
 * each tile's hint. The constructor builds the menus and tiles, load() then does the start-up work
 * that can fail, and resizeEvent places the tiles once the central area has its size. Every action
 * goes through the shared CleaveContext, so its dialog service, modal runner and program ender
 * decide what a message, a child window or a failure does. A close always asks first and, when
 * confirmed, removes the unpacked pictures from the data folder.
 */
#include "windows/CleaveMainWindow.h"
#include "windows/CleaveMainWindowNames.h"

#include "logic/CleavePictures.h"
#include "windows/CleaveAboutBox.h"
#include "windows/CleaveContext.h"
#include "windows/PreSplitWindow.h"
#include "windows/TypingWindow.h"
#include "windows/WindowLook.h"

#include "platform/Help.h"
#include "platform/Screen.h"
#include "platform/StatusPanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>

namespace names = CleaveMainWindowNames;

namespace {

struct ButtonInfo {
    QString caption;
    QString hint;
};

// Tile i in buildButtons, eventFilter and placeButtons uses entry i of this table, so this order
// must match the click actions in eventFilter: test, pre-split, help, exit.
const std::array<ButtonInfo, 4>& buttons() {
    static const std::array<ButtonInfo, 4> table{{
        {QStringLiteral("分词测试"), QStringLiteral("打开文本，按词练习输入并统计成绩")},
        {QStringLiteral("分词结果处理"), QStringLiteral("查看和修改分词结果，保存为分词例文")},
        {QStringLiteral("帮助信息"), QStringLiteral("打开帮助主题（F1）")},
        {QStringLiteral("退出系统"), QStringLiteral("退出Tessel输入法第四版分词教学系统")},
    }};
    return table;
}

const QSize kWindowSize(760, 520);
// Side length of each square tile in pixels; placeButtons derives the row's width and each
// caption's place from it.
constexpr int kTile = 132;

} // namespace

CleaveMainWindow::CleaveMainWindow(CleaveContext& context, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context) {
    setObjectName(names::frmMain);
    setWindowTitle(CleaveContext::title());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    const QPixmap appIcon(QStringLiteral(":/cleave/icons/app.ico"));
    if (!appIcon.isNull())
        setWindowIcon(appIcon);
    setFont(WindowLook::uiFont(10));

    const QPixmap hand(QStringLiteral(":/cleave/icons/127.ico"));
    // Without the icon resource the system's pointing hand is used; otherwise the hotspot is a
    // fixed fraction of the picture's size, e.g. (11, 1) for a 32 by 32 picture.
    m_hand = hand.isNull() ? QCursor(Qt::PointingHandCursor)
                           : QCursor(hand, hand.width() * 11 / 32, hand.height() / 32);

    auto* central = new QWidget(this);
    central->setObjectName(names::centralArea);
    setCentralWidget(central);
    // placeButtons, reached from resizeEvent, dereferences the title and tile pointers without
    // checking them, so they are built here before the window is given its size.
    buildMenus();
    buildButtons();

    m_statusPanel = addStatusPanel(*this, QStringLiteral("欢迎使用") + CleaveContext::title());

    // The selectors reach widgets by object name and by the "tile" and "caption" properties set in
    // buildButtons; the hover rule needs the WA_Hover attribute the tiles get there.
    setStyleSheet(QStringLiteral(
        "QLabel#lblTitle { color: #17543a; background: transparent; }"
        "QLabel[tile=\"true\"] { background: rgba(255, 255, 255, 190);"
        "  border: 1px solid rgba(60, 140, 110, 90); border-radius: 18px; }"
        "QLabel[tile=\"true\"]:hover { background: rgba(255, 255, 255, 235);"
        "  border: 1px solid #3c9a73; }"
        "QLabel[caption=\"true\"] { color: #1c3f31; background: transparent; }"
        "QStatusBar#StatusBar1 { background: #f1f7f3; border-top: 1px solid #c9dcd1; }"
        "QLabel#StatusBar1_1 { color: #35503f; }"
        "QMenuBar { background: #f1f7f3; border-bottom: 1px solid #cfe0d6; }"
        "QMenuBar::item { padding: 4px 10px; background: transparent; }"
        "QMenuBar::item:selected { background: #d7eadf; border-radius: 4px; }"
        "QMenu { background: #ffffff; border: 1px solid #b8cfc2; padding: 4px 0px; }"
        "QMenu::item { padding: 5px 28px 5px 10px; color: #22372b; }"
        "QMenu::item:selected { background: #2f8a62; color: #ffffff; }"
        "QMenu::icon { padding-left: 8px; }"));
    // The window keeps one size, so placeButtons lays out a single arrangement.
    setFixedSize(kWindowSize);
}

CleaveMainWindow::~CleaveMainWindow() = default;

QString CleaveMainWindow::imeMissingMessage() {
    return QStringLiteral("本计算机未安装Tessel输入法第四版，\n本软件大部分功能无法正常使用！");
}

QString CleaveMainWindow::exitQuestion() {
    return QStringLiteral("确定要退出Tessel输入法第四版分词教学系统？");
}

void CleaveMainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(names::MenuBar);
    // Gives an action its object name and hands it back, so one expression can create, name and
    // keep it.
    auto named = [](QAction* action, const QString& name) {
        action->setObjectName(name);
        return action;
    };
    auto icon = [](int n) { return QIcon(QStringLiteral(":/cleave/icons/menu_%1.ico").arg(n)); };

    QMenu* split = bar->addMenu(QStringLiteral("分词训练(&S)"));
    split->setObjectName(names::mnuSplit);
    named(split->menuAction(), QStringLiteral("mnuSplit"));
    named(split->addAction(icon(0), QStringLiteral("分词测试(&T)"), this,
                           &CleaveMainWindow::openTypingTest),
          QStringLiteral("mnuFcTest"));
    named(split->addAction(icon(1), QStringLiteral("分词结果处理(&P)"), this,
                           &CleaveMainWindow::openPreSplit),
          QStringLiteral("mnuPreSplit"));

    QMenu* help = bar->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(names::mnuHelp);
    named(help->menuAction(), QStringLiteral("mnuHelp"));
    QAction* topics = named(
        help->addAction(icon(2), QStringLiteral("帮助主题(&C)"), this, &CleaveMainWindow::openHelp),
        QStringLiteral("mnuHelpTopic"));
    topics->setShortcut(QKeySequence(Qt::Key_F1));
    // WindowShortcut keeps F1 bound to this window only, so it does not fire while a modal window
    // opened from here is the active one.
    topics->setShortcutContext(Qt::WindowShortcut);
    named(help->addAction(QStringLiteral("关于(&A)..."), this, &CleaveMainWindow::showAbout),
          QStringLiteral("mnuAbout"));

    // The exit item goes through close(), so it gets the same confirmation in closeEvent as the
    // title-bar button and the fourth tile.
    named(bar->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close),
          QStringLiteral("mnuExit"));

    // The small pictures of the three menu items, kept as the window's own.
    for (int n = 0; n < 3; ++n) {
        auto* holder = new QLabel(this);
        holder->setObjectName(QStringLiteral("picMenuIcons_%1").arg(n));
        holder->setPixmap(icon(n).pixmap(16, 16));
        holder->hide();
    }
}

void CleaveMainWindow::buildButtons() {
    QWidget* central = centralWidget();
    m_title = new QLabel(CleaveContext::title(), central);
    m_title->setObjectName(names::lblTitle);
    m_title->setFont(WindowLook::kaiFont(24, true));
    m_title->setAlignment(Qt::AlignCenter);

    // Each tile is a picture label with its caption label as a child; both have this window as
    // event filter, so a click on either part counts as a click on the tile.
    for (int i = 0; i < 4; ++i) {
        auto* picture = new QLabel(central);
        picture->setObjectName(QStringLiteral("Image1_%1").arg(i));
        picture->setProperty("tile", true);
        picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        picture->setContentsMargins(0, 18, 0, 0);
        const QPixmap face(QStringLiteral(":/cleave/icons/image1_%1.ico").arg(i));
        if (!face.isNull())
            picture->setPixmap(face);
        picture->setCursor(m_hand);
        picture->setAttribute(Qt::WA_Hover);
        picture->setToolTip(buttons()[size_t(i)].hint);
        picture->installEventFilter(this);
        m_pictures[size_t(i)] = picture;

        // The caption is a child of the picture, so its geometry in placeButtons is relative to
        // the tile.
        auto* caption = new QLabel(buttons()[size_t(i)].caption, picture);
        caption->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        caption->setProperty("caption", true);
        caption->setFont(WindowLook::uiFont(11, true));
        caption->setAlignment(Qt::AlignCenter);
        caption->setCursor(m_hand);
        caption->installEventFilter(this);
        m_captions[size_t(i)] = caption;
    }
}

void CleaveMainWindow::placeButtons() {
    const QWidget* central = centralWidget();
    const int width = central->width();
    const int height = central->height();
    // The title spans the full width, its top one tenth of the way down.
    m_title->setGeometry(0, height / 10, width, 56);
    const int gap = 28;
    // Worked example: total = 4 × 132 + 3 × 28 = 612, so a central area 760 wide gives left = 74
    // and tiles at x = 74, 234, 394, 554; a height of 460 gives top = 253 − 66 = 187, centring the
    // tiles 55% of the way down.
    const int total = 4 * kTile + 3 * gap;
    const int left = (width - total) / 2;
    const int top = height * 11 / 20 - kTile / 2;
    for (int i = 0; i < 4; ++i) {
        m_pictures[size_t(i)]->setGeometry(left + i * (kTile + gap), top, kTile, kTile);
        // The caption sits in a band near the bottom of its tile: x 4, y 92, 124 wide and 28 high.
        m_captions[size_t(i)]->setGeometry(4, kTile - 40, kTile - 8, 28);
    }
}

void CleaveMainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Runs on every resize, so the tiles follow the central area's real size, which is smaller
    // than the fixed window by the menu bar and status bar.
    placeButtons();
}

bool CleaveMainWindow::load() {
    centreOnScreen(*this);
    // The input-method check only warns; a missing input method does not stop loading.
    DetectInputMethod();
    // The pictures must be unpacked into the data folder before the background, picture 101, can
    // be read from there; a false return here makes runCleave end with 1.
    if (!CleavePictures::unpack(m_context.state.appFolder)) {
        m_context.dialogs().message(this,
                                    QStringLiteral("请检查硬盘是否写保护，或者硬盘空间已满！"),
                                    CleaveContext::title(), DialogService::Icon::Critical,
                                    QMessageBox::Ok | QMessageBox::Cancel);
        return false;
    }
    const QPixmap background(m_context.picture(101));
    // A null pixmap, from a missing or unreadable file, is fatal too.
    if (background.isNull()) {
        m_context.dialogs().message(this, QStringLiteral("背景图片文件不完整，请重新启动程序！"),
                                    CleaveContext::caption(), DialogService::Icon::Critical);
        return false;
    }
    WindowLook::setBackground(centralWidget(), background);
    return true;
}

void CleaveMainWindow::DetectInputMethod() {
    const auto detection = m_context.state.inputMethod.detect(Fcitx5Catalog(m_context.imeFolders));
    // Only NotInstalled gives a message; any other detection result passes silently.
    if (detection == InputMethodLayer::Detection::NotInstalled) {
        m_context.dialogs().message(this, imeMissingMessage(), kTesselImeName,
                                    DialogService::Icon::Critical);
    }
}

// For a tile's picture or caption, entering shows the tile's hint, and a left-button release
// inside that widget's own rectangle runs the tile's action; a press dragged off the widget before
// release does nothing. The handled release returns true; every other event goes on to
// QMainWindow.
bool CleaveMainWindow::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 4; ++i) {
        if (watched != m_pictures[size_t(i)] && watched != m_captions[size_t(i)])
            continue;
        if (event->type() == QEvent::Enter) {
            m_statusPanel->setText(buttons()[size_t(i)].hint);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            auto* widget = static_cast<QWidget*>(watched);
            if (mouse->button() == Qt::LeftButton &&
                widget->rect().contains(mouse->position().toPoint())) {
                switch (i) {
                case 0:
                    openTypingTest();
                    break;
                case 1:
                    openPreSplit();
                    break;
                case 2:
                    openHelp();
                    break;
                // The exit tile closes the window, which still asks for confirmation in
                // closeEvent.
                default:
                    close();
                    break;
                }
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CleaveMainWindow::openTypingTest() {
    // The child window lives on this stack frame and is destroyed when runModal returns; a failed
    // load ends the whole program through the context instead of returning to the main window.
    TypingWindow window(m_context, this);
    if (!window.load()) {
        m_context.endProgram(1);
        return;
    }
    m_context.runModal(window);
}

void CleaveMainWindow::openPreSplit() {
    PreSplitWindow window(m_context, this);
    if (!window.load()) {
        m_context.endProgram(1);
        return;
    }
    m_context.runModal(window);
}

void CleaveMainWindow::openHelp() {
    // The help book's path comes from the context, inside the data folder.
    openHelpBook(m_context.dialogs(), this, m_context.helpBook(), CleaveContext::title());
}

void CleaveMainWindow::showAbout() {
    CleaveAboutBox about(this);
    m_context.runModal(about);
}

void CleaveMainWindow::closeEvent(QCloseEvent* event) {
    const auto answer = m_context.dialogs().message(this, exitQuestion(), CleaveContext::caption(),
                                                    DialogService::Icon::Question,
                                                    QMessageBox::Yes | QMessageBox::No);
    // Any answer but Yes, including a message closed another way, keeps the window open.
    if (answer != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    // A help window opened as a direct child of this window closes with it.
    if (auto* help = findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly))
        help->close();
    // Only the pictures this program unpacked: other files of the folder are
    // the user's.
    CleavePictures::deleteUnpacked(m_context.state.appFolder);
    event->accept();
}

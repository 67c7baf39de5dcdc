/*
 * Builds the main window: a left column of four section buttons, each a face picture plus a
 * caption, and a right panel that shows the menu items of one group at a time, under a menu bar
 * and above a status panel. Section clicks go through selectSection, which resets every face,
 * highlights the chosen one, plays a sound and then switches group or closes the window. Item
 * clicks and menu entries end in startExercise or openTool, which ask the ExerciseLauncher and
 * show a message for any missing window. Layout is redone by placeItems on each resize of the
 * central widget, and closing asks for confirmation before tidying the context.
 */
#include "windows/app/MainWindow.h"
#include "windows/app/MainWindowNames.h"

#include "logic/app/StartupSteps.h"
#include "windows/app/HelpBook.h"
#include "windows/app/MenuPicture.h"
#include "windows/app/TesselAboutBox.h"
#include "windows/app/TesselContext.h"
#include "windows/progress/ExportResults.h"

#include "platform/ChineseUi.h"
#include "platform/Help.h"
#include "platform/Screen.h"
#include "platform/StatusPanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>

namespace names = MainWindowNames;

namespace {

// Rows of each group, top to bottom, by item index.
const std::vector<std::vector<int>>& arrangement(MainWindow::Group group) {
    // Training has three rows of 5, 5 and 3 items, so thirteen item indices; Keypad and Test share
    // the single row {0, 1}. placeItems expects every index listed here to exist as an item of
    // that group.
    static const std::vector<std::vector<int>> pair{{0, 1}};
    static const std::vector<std::vector<int>> training{
        {0, 10, 1, 11, 12}, {2, 3, 6, 7, 8}, {9, 4, 5}};
    return group == MainWindow::Group::Training ? training : pair;
}

// showFace reads faces from this table by Section value and showGroup reads title and note by
// Group value, so one row serves both.
struct SectionInfo {
    QString name;
    QString caption;
    QString normalFace; // relative to the images folder
    QString selectedFace;
    // Chooses the folder in showFace for the selected picture only; the normal picture always
    // comes from the images folder.
    bool selectedInImages; // else the picture unpacked into the data folder
    QString hint;
    QString title; // heading over the section's items
    QString note;
};

// Built on first use; the exit row has no title or note because it never selects a group.
const std::array<SectionInfo, 4>& sections() {
    static const std::array<SectionInfo, 4> table{{
        {QStringLiteral("ImgPad"), QStringLiteral("小键盘训练"), QStringLiteral("101.gif"),
         QStringLiteral("102.gif"), false, QStringLiteral("单击此按钮将进入小键盘练习"),
         QStringLiteral("小键盘训练"), QStringLiteral("熟悉小键盘的键位，打好数字输入的基础")},
        {QStringLiteral("ImgTrain"), QStringLiteral("Tessel汉字训练"), QStringLiteral("103.gif"),
         QStringLiteral("104.gif"), true, QStringLiteral("单击此按钮将进入Tessel汉字训练"),
         QStringLiteral("Tessel汉字训练"),
         QStringLiteral("从笔形到单字、简码和词组，循序渐进地练习")},
        {QStringLiteral("ImgTest_0"), QStringLiteral("Tessel汉字测试"), QStringLiteral("105.gif"),
         QStringLiteral("106.gif"), false, QStringLiteral("单击此按钮将进入Tessel汉字测试"),
         QStringLiteral("Tessel汉字测试"),
         QStringLiteral("限时录入文章或参加游戏测试，检验学习成果")},
        {QStringLiteral("ImgExit"), QStringLiteral("退 出 系 统"), QStringLiteral("107.gif"),
         QStringLiteral("108.gif"), false, QStringLiteral("单击此按钮将退出系统"), QString(),
         QString()},
    }};
    return table;
}

// Sizes of the two designs, in pixels.
struct Metrics {
    QSize window;
    int leftWidth;
    QSize face;
    int sectionGap;
    int margin;
    int logoHeight;
    int itemsTop;
    int itemWidth;
    qreal captionPoints;
};

// Small design: a 632×452 window, a 118-pixel left column and 88×67 faces; large design: 740×500,
// 134 and 100×76.
Metrics metricsFor(bool small) {
    if (small)
        return {QSize(632, 452), 118, QSize(88, 67), 8, 10, 60, 92, 92, 9.5};
    return {QSize(740, 500), 134, QSize(100, 76), 12, 12, 72, 108, 104, 10.5};
}

// Side of every item picture; showItemPicture scales into this square and placeItems lays out
// around it.
constexpr int kIconSize = 48;

QFont headingFont(qreal points) {
    // Latin letters from a sans face, Chinese from the Kai face.
    QFont font = chineseKaiFont(points, true);
    // The Kai families stay behind the sans face as fallbacks, so any glyph it lacks is taken from
    // them.
    font.setFamilies(QStringList{QStringLiteral("DejaVu Sans")} + font.families());
    return font;
}

// Message saying the named entry is not provided in this version yet.
QString notAvailableText(const QString& caption) {
    return QStringLiteral("“%1”在此版本中尚未提供，暂时无法打开。").arg(caption);
}

} // namespace

// The build order matters: showGroup at the end needs m_items and the title labels, and the status
// panel is added after the menus and panels exist.
MainWindow::MainWindow(TesselContext& context, bool smallSet, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_small(smallSet)
    , m_launcher(context)
    , m_images(context.appFolder + QStringLiteral("images/")) {
    // The object name tells the two designs apart.
    setObjectName(smallSet ? names::frmmain2 : names::frmmain);
    setWindowTitle(TesselContext::title());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    const QPixmap appIcon(QStringLiteral(":/tessel/icons/app.ico"));
    if (!appIcon.isNull())
        setWindowIcon(appIcon);
    setFont(chineseUiFont(m_small ? 9.5 : 10));

    const QPixmap hand(QStringLiteral(":/tessel/icons/127.ico"));
    // For a 32×32 icon the hotspot is (11, 1); if the resource fails to load the standard pointing
    // hand is used instead.
    m_hand = hand.isNull() ? QCursor(Qt::PointingHandCursor)
                           : QCursor(hand, hand.width() * 11 / 32, hand.height() / 32);

    buildMenus();
    buildPanels();
    buildSectionButtons();
    buildItems();

    m_statusPanel = addStatusPanel(*this, QStringLiteral("欢迎使用") + TesselContext::title());

    // Items are not placed here; placeItems runs from the central widget's resize events caught by
    // eventFilter.
    setFixedSize(metricsFor(m_small).window);
    centreOnScreen(*this);
    // Shows the Keypad group without selecting a section, so no face is highlighted and no sound
    // plays.
    showGroup(Group::Keypad);
}

MainWindow::~MainWindow() = default;

QString MainWindow::helpBook() const {
    return HelpBook::folder(m_context);
}

QPixmap MainWindow::picture(const QString& path) const {
    // A missing or unreadable file gives a null picture: the caption alone shows.
    return QPixmap(path);
}

void MainWindow::buildPanels() {
    auto* central = new QWidget(this);
    central->setObjectName(names::centralArea);
    setCentralWidget(central);
    // Resize events of this widget drive placeItems.
    central->installEventFilter(this);

    m_left = new QFrame(central);
    m_left->setObjectName(names::Picture1);
    m_right = new QFrame(central);
    m_right->setObjectName(names::Picture2);
    // Filtered for entering (status hint) and right-clicking (training menu).
    m_right->installEventFilter(this);

    m_logo = new QLabel(m_right);
    m_logo->setObjectName(names::ImgVmrk);
    const Metrics m = metricsFor(m_small);
    const QPixmap logo = picture(m_images + QStringLiteral("logo.png"));
    // Without the logo picture the program title is shown as text in the heading font.
    if (!logo.isNull()) {
        m_logo->setPixmap(logo.scaledToHeight(m.logoHeight, Qt::SmoothTransformation));
    } else {
        m_logo->setText(TesselContext::title());
        m_logo->setFont(headingFont(m_small ? 14 : 16));
    }
    // adjustSize fixes the logo width, which placeItems uses to put the group title beside it.
    m_logo->adjustSize();

    m_groupTitle = new QLabel(m_right);
    m_groupTitle->setObjectName(names::lblGroupTitle);
    m_groupTitle->setFont(headingFont(m_small ? 13 : 15));
    m_groupTitle->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_groupNote = new QLabel(m_right);
    m_groupNote->setObjectName(names::lblGroupNote);
    m_groupNote->setFont(chineseUiFont(m_small ? 8.5 : 9));
    m_groupNote->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_groupNote->setWordWrap(true);

    // The selectors match the object names and the dynamic properties set in buildSectionButtons
    // and buildItems; a property changed later takes effect only after the widget is repolished,
    // as showFace does.
    setStyleSheet(QStringLiteral(
        "QWidget#centralArea { background: #e6edf5; }"
        "QFrame#Picture1 { background: #ffffff; border: none;"
        "  border-right: 1px solid #cfd9e5; }"
        "QFrame#Picture2 { border: 1px solid #b7c9dd; border-radius: 14px;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff,"
        "  stop:0.55 #f6f9fd, stop:1 #e9f1fa); }"
        "QLabel#lblGroupTitle { color: #1d4f86; background: transparent; }"
        "QLabel#lblGroupNote { color: #5f7288; background: transparent; }"
        "QLabel#ImgVmrk { background: transparent; color: #1d4f86; }"
        "QLabel[sectionCaption=\"true\"] { color: #34475c; background: transparent; }"
        "QLabel[sectionCaption=\"true\"][selected=\"true\"] { color: #1764b5; }"
        "QLabel[menuItem=\"true\"] { color: #22364d; background: transparent;"
        "  border: 1px solid transparent; border-radius: 10px; }"
        "QLabel[menuItem=\"true\"]:hover { background: rgba(70, 140, 215, 26);"
        "  border: 1px solid rgba(70, 140, 215, 70); color: #0f5aa6; }"
        "QLabel[menuItem=\"true\"][tile=\"true\"] { background: rgba(255, 255, 255, 215);"
        "  border: 1px solid #d2deeb; border-radius: 16px; }"
        "QLabel[menuItem=\"true\"][tile=\"true\"]:hover { background: #f1f7fe;"
        "  border: 1px solid #8fb6df; }"
        "QLabel[menuPicture=\"true\"] { background: transparent; }"
        "QStatusBar#StatusBar1 { background: #f3f6fa; border-top: 1px solid #cfd9e5; }"
        "QLabel#StatusBar1_1 { color: #3a4d63; }"
        "QMenuBar#MenuBar { background: #f3f6fa; border-bottom: 1px solid #d3dce7; }"
        "QMenuBar#MenuBar::item { padding: 4px 10px; background: transparent; }"
        "QMenuBar#MenuBar::item:selected { background: #dce8f5; border-radius: 4px; }"
        "QMenu { background: #ffffff; border: 1px solid #b9c8d9; padding: 4px 0px; }"
        "QMenu::item { padding: 5px 28px 5px 22px; color: #22364d; }"
        "QMenu::item:selected { background: #2f7bc8; color: #ffffff; }"
        "QMenu::item:disabled { color: #9aa8b8; }"
        "QMenu::separator { height: 1px; background: #d5dde7; margin: 4px 10px; }"));
}

void MainWindow::buildSectionButtons() {
    const Metrics m = metricsFor(m_small);
    // Four rows, matching the size of sections(), m_faces and m_sectionCaptions.
    for (int s = 0; s < 4; ++s) {
        const SectionInfo& info = sections()[size_t(s)];
        auto* face = new MenuPicture(m_left);
        face->setObjectName(info.name);
        face->setFixedSize(m.face);
        face->setScaledContents(true);
        face->setCursor(m_hand);
        m_faces[size_t(s)] = face;

        auto* caption = new MenuPicture(m_left);
        caption->setObjectName(info.name + names::Caption);
        caption->setText(info.caption);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(chineseUiFont(m_small ? 9.5 : 10.5, true));
        caption->setProperty("sectionCaption", true);
        caption->setCursor(m_hand);
        m_sectionCaptions[size_t(s)] = caption;

        // The cast ties table position s to Section value s.
        const auto section = static_cast<Section>(s);
        for (MenuPicture* w : {face, caption}) {
            connect(w, &MenuPicture::clicked, this, [this, section] { selectSection(section); });
            // The hint is copied into the lambda, so each face and caption shows its own section's
            // hint.
            connect(w, &MenuPicture::entered, this,
                    [this, hint = info.hint] { setStatusHint(hint); });
        }
    }
    // Loads the normal picture into every face and clears the selection to -1.
    resetFaces();

    // The faces are drawn on a backdrop of their own; the panel takes its
    // colour so that they sit on it without a visible edge.
    const QImage face(m_images + sections()[0].normalFace);
    if (!face.isNull()) {
        m_left->setStyleSheet(QStringLiteral("QFrame#Picture1 { background: %1; border: none;"
                                             " border-right: 1px solid #cfd9e5; }")
                                  .arg(face.pixelColor(0, 0).name()));
    }
}

void MainWindow::buildItems() {
    const Metrics m = metricsFor(m_small);
    QFont captionFont = chineseUiFont(m.captionPoints);
    const QString pictureNames[] = {QStringLiteral("Image1"), QStringLiteral("ImageTrain"),
                                    QStringLiteral("IconTest")};
    const QString labelNames[] = {QStringLiteral("LblPad"), QStringLiteral("LblTrain"),
                                  QStringLiteral("lblTest")};
    for (const ExerciseCatalogue::MenuItem& info : ExerciseCatalogue::menuItems()) {
        // The Item keeps a pointer to the catalogue entry, read later for group, index, picture
        // number, exercise and rule.
        Item item{&info};
        const int group = int(info.group);
        // The caption label covers its picture; the two line breaks put the
        // text below it.
        item.label = new MenuPicture(m_right);
        item.label->setObjectName(labelNames[group] + QStringLiteral("_%1").arg(info.index));
        item.label->setText(QStringLiteral("\n\n") + info.caption);
        item.label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        item.label->setFont(captionFont);
        item.label->setProperty("menuItem", true);
        // Keypad and Test items are drawn as tiles; Training items are plain.
        item.label->setProperty("tile", info.group != Group::Training);
        item.label->setAttribute(Qt::WA_Hover);
        item.label->setCursor(m_hand);
        item.label->setToolTip(info.caption);

        // The picture is a child of the label, so it moves and hides together with it.
        item.picture = new MenuPicture(item.label);
        item.picture->setObjectName(pictureNames[group] + QStringLiteral("_%1").arg(info.index));
        item.picture->setFixedSize(kIconSize, kIconSize);
        item.picture->setAlignment(Qt::AlignCenter);
        item.picture->setProperty("menuPicture", true);
        item.picture->setCursor(m_hand);
        // The first picture is the program's own icon; the two newest items
        // read theirs from the images folder.
        const QString initial = info.picture >= 140
                                    ? m_images + QStringLiteral("ICO%1.ico").arg(info.picture)
                                    : QStringLiteral(":/tessel/icons/%1.ico").arg(info.picture);
        showItemPicture(item, initial);
        m_items.push_back(item);
    }
    // Wired only after every item is pushed, and each lambda looks its item up by index i, so
    // growth of m_items cannot move an Item under a connection.
    for (size_t i = 0; i < m_items.size(); ++i) {
        MenuPicture* pic = m_items[i].picture;
        MenuPicture* label = m_items[i].label;
        // Only the picture swaps to its pressed image on press and back on release; a click on
        // either the picture or the caption starts the exercise.
        connect(pic, &MenuPicture::pressed, this, [this, i] { itemPressed(m_items[i]); });
        connect(pic, &MenuPicture::released, this, [this, i] { itemReleased(m_items[i]); });
        for (MenuPicture* w : {pic, label})
            connect(w, &MenuPicture::clicked, this, [this, i] { itemClicked(m_items[i]); });
    }
}

void MainWindow::showItemPicture(Item& item, const QString& path) {
    const QPixmap file = picture(path);
    // A null picture stays null, leaving the caption alone; a loaded one is scaled to fit 48×48
    // keeping its aspect ratio.
    item.picture->showPicture(file.isNull() ? file
                                            : file.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
    // Records which file was asked for, whether or not it loaded.
    item.picture->setProperty("picturePath", path);
}

void MainWindow::placeItems() {
    const Metrics m = metricsFor(m_small);
    const QWidget* central = centralWidget();
    const int height = central->height();
    const int width = central->width();

    m_left->setGeometry(0, 0, m.leftWidth, height);
    const int captionHeight = m_sectionCaptions[0]->sizeHint().height();
    // One section block is face, 2-pixel gap and caption; four blocks plus three gaps are centred
    // vertically, never starting above 6. Example, large design with an 18-pixel caption: block
    // 96, used 420, and a 460-pixel area gives y = 20.
    const int block = m.face.height() + captionHeight + 2;
    const int used = 4 * block + 3 * m.sectionGap;
    int y = std::max(6, (height - used) / 2);
    for (int s = 0; s < 4; ++s) {
        const int x = (m.leftWidth - m.face.width()) / 2;
        m_faces[size_t(s)]->move(x, y);
        m_sectionCaptions[size_t(s)]->setGeometry(0, y + m.face.height() + 2, m.leftWidth,
                                                  captionHeight);
        y += block + m.sectionGap;
    }

    // The right panel is inset by the margin on every side, starting just right of the left
    // column.
    const QRect panel(m.leftWidth + m.margin, m.margin, width - m.leftWidth - 2 * m.margin,
                      height - 2 * m.margin);
    m_right->setGeometry(panel);
    const int inner = m.margin + 6;
    m_logo->move(inner, inner - 4);
    // The title starts 12 pixels right of the logo and runs to the inner right edge.
    const int titleLeft = inner + m_logo->width() + 12;
    const int titleWidth = panel.width() - titleLeft - inner;
    const int titleHeight = m_groupTitle->fontMetrics().height() + 4;
    m_groupTitle->setGeometry(titleLeft, inner, titleWidth, titleHeight);
    // The note fills the space between the title and itemsTop, less 8 pixels.
    m_groupNote->setGeometry(titleLeft, inner + titleHeight + 2, titleWidth,
                             m.itemsTop - inner - titleHeight - 8);

    // Items: rows evenly spaced from top to bottom, the items of a row evenly
    // spaced on the grid of the widest row (shorter rows centred on it). The
    // two-item groups show their items as larger tiles in the middle.
    const int lineHeight = m_items.front().label->fontMetrics().height();
    const int areaLeft = inner;
    const int areaWidth = panel.width() - 2 * inner;
    const int areaTop = m.itemsTop;
    const int areaHeight = panel.height() - areaTop - inner;
    for (Group group : {Group::Keypad, Group::Training, Group::Test}) {
        const bool tiles = group != Group::Training;
        // Tiles are 1.5 times the item width: 156 pixels in the large design.
        const int labelWidth = tiles ? m.itemWidth * 3 / 2 : m.itemWidth;
        // A tile is the icon, one caption line and 68 (small: 56) pixels of padding; a training
        // label is 4 + 48 + 6 + one line + 8 pixels.
        const int labelHeight = tiles ? kIconSize + lineHeight + (m_small ? 56 : 68)
                                      : 4 + kIconSize + 6 + lineHeight + 8;
        const int pictureTop = tiles ? (labelHeight - kIconSize - lineHeight - 10) / 2 : 4;
        const auto& rows = arrangement(group);
        size_t columns = 0;
        for (const auto& row : rows)
            columns = std::max(columns, row.size());
        // Example with a 740-pixel central area in the large design: panel width 582, inner 18,
        // areaWidth 546; Training has 5 columns of 109 pixels, while a two-item group gets
        // min(273, 312) = 273.
        const int cellWidth =
            tiles ? std::min(areaWidth / int(columns), labelWidth * 2) : areaWidth / int(columns);
        const int gridLeft = areaLeft + (areaWidth - cellWidth * int(columns)) / 2;
        // Rows share the area height evenly and each label is centred vertically in its row pitch.
        const int rowPitch = areaHeight / int(rows.size());
        // A lone row sits a little above the middle, where the eye expects it.
        const int lift = rows.size() == 1 ? rowPitch / 10 : 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            // Shorter rows are centred on the widest one: Training's 3-item row shifts by 2 × 109
            // / 2 = 109 pixels.
            const int offset = int(columns - rows[r].size()) * cellWidth / 2;
            const int rowTop = areaTop + int(r) * rowPitch + (rowPitch - labelHeight) / 2 - lift;
            for (size_t c = 0; c < rows[r].size(); ++c) {
                // Each index in the arrangement must match an item of this group, since the result
                // is used directly.
                Item& item = *std::find_if(m_items.begin(), m_items.end(), [&](const Item& it) {
                    return it.info->group == group && it.info->index == rows[r][c];
                });
                const int cellLeft = gridLeft + offset + int(c) * cellWidth;
                // Keeps at least 6 pixels between neighbours; a 273-pixel tile cell holds a
                // min(267, 156) = 156-pixel tile, centred.
                const int width = std::min(cellWidth - 6, labelWidth);
                item.label->setGeometry(cellLeft + (cellWidth - width) / 2, rowTop, width,
                                        labelHeight);
                // The caption is bottom-aligned, so this bottom margin makes the caption line
                // start 8 pixels below a tile's picture.
                item.label->setContentsMargins(
                    0, 0, 0, tiles ? labelHeight - pictureTop - kIconSize - 8 - lineHeight : 0);
                // Centres the picture horizontally in its label at the row's picture offset.
                item.picture->move((width - kIconSize) / 2, pictureTop);
            }
        }
    }
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(names::MenuBar);
    // Gives an action an object name and returns it, so the names can be set in the same
    // expression that adds the action.
    auto named = [](QAction* action, const QString& name) {
        action->setObjectName(name);
        return action;
    };
    // Names both the submenu and its menu action, so either can be found by the same name.
    auto subMenu = [&named](QMenu* parent, const QString& caption, const QString& name) {
        QMenu* menu = parent->addMenu(caption);
        menu->setObjectName(name);
        named(menu->menuAction(), name);
        return menu;
    };

    QMenu* file = bar->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(names::FileMenu);
    named(file->menuAction(), QStringLiteral("FileMenu"));
    named(file->addAction(
              QStringLiteral("码本批量管理"), this,
              [this] { openTool(QStringLiteral("frmmaintcmd"), QStringLiteral("码本批量管理")); }),
          QStringLiteral("FileMenuCmd"));
    named(file->addAction(
              QStringLiteral("管理码本"), this,
              [this] { openTool(QStringLiteral("frmmaint"), QStringLiteral("管理码本")); }),
          QStringLiteral("FileMenufrmmaint"));
    named(file->addAction(QStringLiteral("导出成绩…"), this,
                          [this] { ExportResults::run(m_context, this); }),
          QStringLiteral("mnuExportResults"));
    file->addSeparator();
    named(file->addAction(QStringLiteral("退出(&E)"), this, &QWidget::close),
          QStringLiteral("FileMenuExit"));

    m_trainMenu = bar->addMenu(QStringLiteral("训练(&T)"));
    m_trainMenu->setObjectName(names::TrainMenu);
    named(m_trainMenu->menuAction(), QStringLiteral("TrainMenu"));

    // An entry that launches an exercise: which one, and whether a sound and
    // NumLock go before, the catalogue says by the entry's name.
    auto exercise = [this, &named](QMenu* menu, const QString& caption, const QString& name) {
        named(menu->addAction(caption, this,
                              [this, name, caption] {
                                  const auto* command = ExerciseCatalogue::findCommand(name);
                                  if (command)
                                      startExercise(command->exercise, caption, command->rule);
                                  else
                                      reportNotAvailable(caption);
                              }),
              name);
    };

    QMenu* keypad =
        subMenu(m_trainMenu, QStringLiteral("小键盘训练"), QStringLiteral("KeyboardPad"));
    exercise(keypad, QStringLiteral("小键盘练习"), QStringLiteral("skeyboard"));
    exercise(keypad, QStringLiteral("小键盘游戏"), QStringLiteral("playkeyboard"));
    named(m_trainMenu->addSeparator(), QStringLiteral("Splite1"));

    QMenu* base =
        subMenu(m_trainMenu, QStringLiteral("Tessel汉字训练(&B)"), QStringLiteral("QXBase"));
    // Builds the names VrxTestMenu_0 up to VrxTestMenu_10 for the base training entries.
    auto vrx = [](int i) { return QStringLiteral("VrxTestMenu_%1").arg(i); };
    exercise(base, QStringLiteral("笔形训练"), vrx(0));
    exercise(base, QStringLiteral("彩色汉字"), vrx(1));
    QMenu* single = subMenu(base, QStringLiteral("单字训练"), vrx(2));
    // The small design uses shorter captions for the three single-character entries.
    const QStringList singleCaptions =
        m_small ? QStringList{QStringLiteral("小于四码汉字"), QStringLiteral("四码汉字"),
                              QStringLiteral("进阶汉字")}
                : QStringList{QStringLiteral("小于四码汉字训练"), QStringLiteral("四码汉字训练"),
                              QStringLiteral("进阶汉字训练")};
    // These entries are named menuDanZi_0 to menuDanZi_2.
    for (int i = 0; i < 3; ++i)
        exercise(single, singleCaptions[i], QStringLiteral("menuDanZi_%1").arg(i));
    exercise(base, QStringLiteral("字一键简码"), vrx(3));
    exercise(base, QStringLiteral("字二键简码"), vrx(4));
    exercise(base, QStringLiteral("二字词组训练"), vrx(5));
    exercise(base, QStringLiteral("三字词组训练"), vrx(6));
    exercise(base, QStringLiteral("四字词组训练"), vrx(7));
    exercise(base, QStringLiteral("多字词组训练"), vrx(8));
    exercise(base, QStringLiteral("词一键简码"), vrx(9));
    exercise(base, QStringLiteral("词二键简码"), vrx(10));
    named(m_trainMenu->addSeparator(), QStringLiteral("splite2"));

    QMenu* test =
        subMenu(m_trainMenu, QStringLiteral("Tessel汉字测试"), QStringLiteral("vmrktest"));
    exercise(test, QStringLiteral("文章测试"), QStringLiteral("hanzhitest"));
    exercise(test, QStringLiteral("游戏测试"), QStringLiteral("playtest"));
    named(m_trainMenu->addSeparator(), QStringLiteral("spliteProgress"));
    named(m_trainMenu->addAction(
              QStringLiteral("薄弱字词"), this,
              [this] { openTool(QStringLiteral("frmWeakItems"), QStringLiteral("薄弱字词")); }),
          QStringLiteral("mnuWeakItems"));

    QMenu* help = bar->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(names::HelpMenu);
    named(help->menuAction(), QStringLiteral("HelpMenu"));
    QAction* topics =
        named(help->addAction(QStringLiteral("主题与索引"), this, &MainWindow::openHelp),
              QStringLiteral("help"));
    // A window-wide F1 shortcut on the help entry opens the book from anywhere in the main window.
    topics->setShortcut(QKeySequence(Qt::Key_F1));
    topics->setShortcutContext(Qt::WindowShortcut);
    named(help->addAction(QStringLiteral("关于Tessel输入法第四版教学系统"), this,
                          &MainWindow::showAbout),
          QStringLiteral("AboutQXSystem"));
}

void MainWindow::showFace(Section section, bool selected) {
    const SectionInfo& info = sections()[size_t(section)];
    // The selected picture comes from the images folder or from the application folder, depending
    // on the table row.
    const QString path = !selected               ? m_images + info.normalFace
                         : info.selectedInImages ? m_images + info.selectedFace
                                                 : m_context.appFolder + info.selectedFace;
    MenuPicture* face = m_faces[size_t(section)];
    face->showPicture(picture(path));
    face->setProperty("facePath", path);
    MenuPicture* caption = m_sectionCaptions[size_t(section)];
    caption->setProperty("selected", selected);
    // Repolishing makes the style sheet's [selected="true"] rule follow the changed property.
    caption->style()->unpolish(caption);
    caption->style()->polish(caption);
}

void MainWindow::resetFaces() {
    for (int s = 0; s < 4; ++s)
        showFace(static_cast<Section>(s), false);
    // -1 stands for no section selected.
    m_selected = -1;
}

void MainWindow::selectSection(Section section) {
    // Resetting first leaves only the new face highlighted.
    resetFaces();
    showFace(section, true);
    m_selected = section;
    m_context.sounds().play(QStringLiteral("WAV"));
    switch (section) {
    case Pad:
        showGroup(Group::Keypad);
        break;
    case Train:
        showGroup(Group::Training);
        break;
    case Test:
        showGroup(Group::Test);
        break;
    case Exit:
        // close() goes through closeEvent, which may refuse and reset the faces again.
        close();
        break;
    }
}

void MainWindow::showGroup(Group group) {
    m_shownGroup = group;
    // Hiding a label hides its picture too, since the picture is its child.
    for (Item& item : m_items)
        item.label->setVisible(item.info->group == group);
    // The table is indexed by Group value here, so the first three rows must line up with the
    // groups.
    const SectionInfo& info = sections()[size_t(group)];
    m_groupTitle->setText(info.title);
    m_groupNote->setText(info.note);
}

void MainWindow::setStatusHint(const QString& text) {
    m_statusPanel->setText(text);
}

void MainWindow::itemPressed(Item& item) {
    // The pressed image is the numbered icon with "_1" added, read from the images folder.
    showItemPicture(item, m_images + QStringLiteral("ICO%1_1.ico").arg(item.info->picture));
}

void MainWindow::itemReleased(Item& item) {
    // After a release the picture is read from the images folder, even for items whose first
    // picture came from the resources.
    showItemPicture(item, m_images + QStringLiteral("ICO%1.ico").arg(item.info->picture));
}

void MainWindow::itemClicked(const Item& item) {
    startExercise(item.info->exercise, item.info->caption, item.info->rule);
}

void MainWindow::startExercise(const QString& exerciseName, const QString& caption,
                               ExerciseCatalogue::LaunchRule rule) {
    const ExerciseCatalogue::Exercise* exercise = ExerciseCatalogue::find(exerciseName);
    // Availability is checked before any sound or NumLock change, so a missing window shows only
    // the message.
    if (!exercise || !m_launcher.isAvailable(*exercise)) {
        reportNotAvailable(caption);
        return;
    }
    if (rule.sound)
        m_context.sounds().play(QStringLiteral("SOUND"));
    if (rule.numLock)
        m_launcher.turnNumLockOn();
    // launch can still fail after the check if the factory builds no window.
    if (!m_launcher.launch(*exercise, this))
        reportNotAvailable(caption);
}

void MainWindow::openTool(const QString& windowName, const QString& caption) {
    if (!m_launcher.openWindow(windowName, this))
        reportNotAvailable(caption);
}

void MainWindow::reportNotAvailable(const QString& caption) {
    m_context.dialogs().message(this, notAvailableText(caption), TesselContext::title(),
                                DialogService::Icon::Information);
}

void MainWindow::openHelp() {
    HelpBook::open(m_context, this);
}

// The box lives on the stack while runModal runs, which returns once it is closed.
void MainWindow::showAbout() {
    TesselAboutBox about(this);
    HelpBook::offerOnF1(m_context, about);
    m_context.runModal(about);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        placeItems();
    } else if (watched == m_right) {
        if (event->type() == QEvent::Enter) {
            setStatusHint(m_small ? QStringLiteral("按F1键开启帮助窗口")
                                  : QStringLiteral("按F1键打开帮助窗口"));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // A right click anywhere on the right panel pops up the training menu at the cursor.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                m_trainMenu->popup(mouse->globalPosition().toPoint());
                // Returning true keeps the release from reaching the panel.
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    const auto answer = m_context.dialogs().message(
        this, QStringLiteral("是否退出Tessel输入法第四版教学系统？"), TesselContext::title(),
        DialogService::Icon::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        // Refusing keeps the window open and clears the face highlighted by Exit.
        event->ignore();
        resetFaces();
        return;
    }
    // Only a help window that is a direct child of the main window is closed here.
    if (auto* help = findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly))
        help->close();
    // Runs only after the user confirms; the pictures that showFace reads from the application
    // folder are among those deleted.
    StartupSteps::deleteUnpackedPictures(m_context.appFolder, true);
    m_context.codeBookDb.close();
    m_context.ActivateUsLayout();
    event->accept();
}

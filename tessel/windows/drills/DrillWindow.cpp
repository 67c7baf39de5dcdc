#include "windows/drills/DrillWindow.h"
#include "windows/drills/DrillWindowNames.h"

#include "logic/results/Scores.h"
#include "windows/app/HelpBook.h"
#include "windows/app/TesselContext.h"

#include "windows/drills/DrillLook.h"
#include "windows/drills/NumberBoxFilter.h"
#include "windows/drills/UpDownButtons.h"

#include "platform/Colours.h"
#include "platform/KeyboardFilters.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <cmath>

namespace names = DrillWindowNames;

namespace {

// Side of the picture drills' target pictures.
constexpr int kPictureSide = 72;

using DrillLook::kKai;
using DrillLook::kMing;

QFont makeFont(const QString& family, double points, bool bold = false) {
    return DrillLook::font(family, points, bold);
}

// Where the controls of one window set stand at design size.
struct FrameGeometry {
    QSize window;
    QRect page;       // Picture1 and Picture3
    int column;       // left of the right-hand column
    int columnWidth;  // its width
    int buttonHeight; // and the height of its buttons
    int statusHeight;
    double boxPoints;  // input boxes
    double textPoints; // buttons, labels, time box
    double instructionPoints;
};

FrameGeometry geometryOf(bool smallSet) {
    if (smallSet)
        return {QSize(790, 550), QRect(10, 10, 620, 500), 642, 138, 36, 26, 12, 11, 14};
    return {QSize(1000, 700), QRect(12, 12, 806, 640), 832, 156, 40, 28, 14, 12, 16};
}

// Text that is only keys that end or select a code ("/", "*", "-", "+",
// ".") and blanks: none of them occurs in a target.
bool isStrayInput(const QString& text) {
    static const QString stray = QStringLiteral("/*-+. \u3000");
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!stray.contains(c))
            return false;
    }
    return true;
}

void setFlag(QWidget* w, const char* name, bool value) {
    if (w->property(name).toBool() == value)
        return;
    w->setProperty(name, value);
    w->style()->unpolish(w);
    w->style()->polish(w);
}

} // namespace

DrillWindow::DrillWindow(const DrillConfig& config, TesselContext& context, QWidget* parent)
    : LoadingDialog(parent)
    , m_config(config)
    , m_context(context)
    , m_results(context)
    , m_progress(context.appFolder, context.clock()) {
    setObjectName(m_config.formName);
    // A fixed border without minimise and maximise buttons; the window opens
    // maximised and keeps that size (resizeEvent).
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    DrillOwner& owner = *this;
    m_model = std::make_unique<DrillModel>(m_config, m_context, owner);
    m_model->setObserver(&m_progress);

    // Load.
    buildFrame();
    buildSlots();
    applyButtonPictures();
    recordDesignFonts();

    const QSize design = designSize(m_config.smallSet);
    resize(design);
    m_layout.save(this);
    m_layoutSaved = true;
    centreOnScreen(*this);

    m_label6->setText(m_model->instruction());
    m_icon = QIcon(QStringLiteral(":/tessel/icons/%1.ico").arg(m_config.icon));
    setWindowIcon(m_icon);
    scaleFonts(1.0); // design sizes, the clock's room and the picture
    setWindowTitle(m_config.caption);

    m_model->setTimerListener([this](bool on) {
        if (on)
            m_timer->start();
        else
            m_timer->stop();
    });
    if (m_model->load() == DrillModel::LoadResult::DatabaseError) {
        failLoad(m_context, DrillScreens::databaseErrorMessage());
        // The single-character drills cannot go on without their table and
        // end the program; the others just close.
        if (m_config.databaseErrorEndsProgram)
            QCoreApplication::exit(1);
    }
    HelpBook::offerOnF1(m_context, *this);
    sync();
    setWindowState(Qt::WindowMaximized);
}

DrillWindow::~DrillWindow() {
    // The boxes outlive this part of the window: when the focused one loses
    // the focus on the way out, the input method may still commit text into
    // it. Nothing may reach the model after this point.
    m_model->setTimerListener({});
    m_timer->stop();
    for (QLineEdit* box : m_boxes) {
        box->removeEventFilter(this);
        disconnect(box, nullptr, this, nullptr);
    }
    m_txtTime->removeEventFilter(this);
    disconnect(m_txtTime, nullptr, this, nullptr);
}

QSize DrillWindow::designSize(bool smallSet) {
    return geometryOf(smallSet).window;
}

void DrillWindow::buildFrame() {
    const FrameGeometry g = geometryOf(m_config.smallSet);
    const QString folder = m_context.appFolder;
    const bool small = m_config.smallSet;

    setStyleSheet(QStringLiteral(
        "DrillWindow { background: #eef4fa; }"
        "#Picture1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #fbfdff, "
        "stop:1 #eef4fb); border: 1px solid #aebfd3; border-radius: 8px; }"
        "#Picture1:disabled { background: #e6eaef; }"
        "QLabel[target=\"true\"] { color: #000080; background: #fffef8; "
        "border: 1px solid #9fb0c4; border-radius: 5px; }"
        "QLabel[target=\"true\"]:disabled { color: #5a6a88; background: #f1f2f4; }"
        "QLabel[picture=\"true\"] { background: #ffffff; border: 1px solid #9fb0c4; }"
        "QLineEdit[answer=\"true\"] { background: #ffffff; color: #1d2a3a; "
        "border: 1px solid #8ea2ba; border-radius: 3px; padding: 0px 2px; }"
        "QLineEdit[answer=\"true\"]:focus { border: 2px solid #3d7fd1; }"
        "QLineEdit[answer=\"true\"][wrong=\"true\"] { background: #ff5555; color: #ffffff; }"
        "#Label2 { color: #b0301e; }"
        "#Label1 { color: #2a3d57; }"
        "QStatusBar { background: #e8eef5; border-top: 1px solid #b8c6d6; }"
        "QStatusBar::item { border: none; }"
        "QStatusBar QLabel { color: #1f2d3d; padding: 0px 6px; border-right: 1px solid #c2cfdd; "
        "}"));

    // The page.
    m_picture1 = new QFrame(this);
    m_picture1->setObjectName(names::Picture1);
    m_picture1->setGeometry(g.page);

    // The hint box, over the page, in red type.
    m_hintBox = new QLineEdit(m_picture1);
    m_hintBox->setObjectName(m_config.hintBoxName);
    m_hintBox->setReadOnly(true);
    m_hintBox->setFocusPolicy(Qt::NoFocus);
    m_hintBox->setAlignment(Qt::AlignCenter);
    m_hintBox->setStyleSheet(QStringLiteral(
        "QLineEdit { color: #ff0000; background: #fffbe0; border: 1px solid #d9a400; }"));
    m_hintBox->hide();

    // The instruction panel over the page.
    m_picture3 = new QFrame(this);
    m_picture3->setObjectName(names::Picture3);
    m_picture3->setGeometry(g.page);
    const QString panelPicture = folder + QStringLiteral("156.jpg");
    if (QFile::exists(panelPicture))
        m_picture3->setStyleSheet(
            QStringLiteral("#Picture3 { border-image: url(%1) 0 0 0 0 stretch stretch; }")
                .arg(panelPicture));
    else
        m_picture3->setStyleSheet(QStringLiteral(
            "#Picture3 { background: #fffdf4; border: 1px solid #c9b98a; border-radius: 14px; }"));

    const int pw = g.page.width();
    const int ph = g.page.height();
    const int margin = small ? 46 : 60;
    m_label6 = new QLabel(m_picture3);
    m_label6->setObjectName(names::Label6);
    m_label6->setWordWrap(true);
    m_label6->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label6->setFont(makeFont(kMing, g.instructionPoints));
    m_label6->setStyleSheet(QStringLiteral("color: #223247; background: transparent;"));
    m_label6->setGeometry(margin, margin, pw - 2 * margin, ph - 2 * margin - 70);

    const int rowTop = ph - margin - 50;
    const int rowHeight = small ? 30 : 34;
    const int boxWidth = small ? 44 : 50;
    const QFont rowFont = makeFont(kMing, g.textPoints);
    const QFontMetrics metrics(rowFont);
    m_label4 = new QLabel(QStringLiteral("请输入本次练习的时间："), m_picture3);
    m_label4->setObjectName(names::Label4);
    m_label4->setFont(rowFont);
    m_label4->setStyleSheet(QStringLiteral("color: #223247; background: transparent;"));
    const int label4Width = metrics.horizontalAdvance(m_label4->text()) + 8;
    const int rowWidth = label4Width + boxWidth + 20 + 34;
    int x = (pw - rowWidth) / 2;
    m_label4->setGeometry(x, rowTop, label4Width, rowHeight);
    x += label4Width;
    m_txtTime = new QLineEdit(QStringLiteral("10"), m_picture3);
    m_txtTime->setObjectName(names::TxtTime);
    m_txtTime->setMaxLength(2);
    m_txtTime->setToolTip(QStringLiteral("(1-60)"));
    m_txtTime->setAlignment(Qt::AlignCenter);
    m_txtTime->setFont(rowFont);
    m_txtTime->setGeometry(x, rowTop, boxWidth, rowHeight);
    m_txtTime->installEventFilter(this);
    NumberBoxFilter::installOn(m_txtTime);
    x += boxWidth;
    auto* upDown = new UpDownButtons(m_picture3);
    m_upDown = upDown;
    m_upDown->setObjectName(names::UpDown1);
    m_upDown->setGeometry(x, rowTop, 20, rowHeight);
    x += 26;
    m_label5 = new QLabel(QStringLiteral("分"), m_picture3);
    m_label5->setObjectName(names::Label5);
    m_label5->setFont(rowFont);
    m_label5->setStyleSheet(QStringLiteral("color: #223247; background: transparent;"));
    m_label5->setGeometry(x, rowTop, 30, rowHeight);

    connect(m_txtTime, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_model->setTimeBoxText(text); });
    connect(upDown, &UpDownButtons::stepped, this, &DrillWindow::stepTime);

    // The right-hand column: picture, accuracy, buttons.
    const int cx = g.column;
    const int cw = g.columnWidth;
    m_image1 = new QLabel(this);
    // The picture drill's Image1 array holds its targets; its decoration is Image5.
    m_image1->setObjectName(m_config.pictureTargets ? names::Image5 : names::Image1);
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->setGeometry(cx, g.page.top() + 4, cw, small ? 104 : 120);

    int y = m_image1->geometry().bottom() + (small ? 10 : 16);
    m_label1 = new QLabel(QStringLiteral("正确率"), this);
    m_label1->setObjectName(names::Label1);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setFont(makeFont(kMing, g.textPoints, true));
    m_label1->setGeometry(cx, y, cw, 24);
    y += 24;
    m_label2 = new QLabel(QStringLiteral("0%"), this);
    m_label2->setObjectName(names::Label2);
    m_label2->setAlignment(Qt::AlignCenter);
    m_label2->setFont(makeFont(kMing, small ? 20 : 24, true));
    m_label2->setGeometry(cx, y, cw, small ? 40 : 46);
    y += small ? 56 : 70;

    const int bw = cw - 24;
    const int bx = cx + 12;
    const int step = g.buttonHeight + (small ? 12 : 16);
    auto button = [&](QLatin1StringView name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFont(makeFont(kMing, g.textPoints, true));
        b->setGeometry(bx, y, bw, g.buttonHeight);
        b->setAutoDefault(false);
        // The buttons never take the focus from the answer boxes: a click
        // then cannot make the input method commit a half-typed code into a
        // box, and no key the learner types (Space, Tab) can reach a button.
        // Enter and Esc still reach the default and the cancel button.
        b->setFocusPolicy(Qt::NoFocus);
        y += step;
        return b;
    };
    m_cmdStart = button(names::CmdStart, QStringLiteral("开始"));
    m_command3 = button(names::Command3, QStringLiteral("暂停"));
    m_command1 = button(names::Command1, QStringLiteral("结束"));
    m_cmdView = button(names::cmdView, QStringLiteral("成绩"));
    m_command4 = button(names::Command4, QStringLiteral("退出"));
    m_cmdStart->setDefault(true);

    connect(m_cmdStart, &QPushButton::clicked, this, &DrillWindow::startClicked);
    connect(m_command3, &QPushButton::clicked, this, &DrillWindow::pauseClicked);
    connect(m_command1, &QPushButton::clicked, this, &DrillWindow::endClicked);
    connect(m_cmdView, &QPushButton::clicked, this, &DrillWindow::historyClicked);
    connect(m_command4, &QPushButton::clicked, this, &DrillWindow::reject);

    // The status bar: messages, tally, (unused), clock.
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(names::StatusBar1);
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setGeometry(0, g.window.height() - g.statusHeight, g.window.width(),
                             g.statusHeight);
    m_statusBar->setFont(makeFont(kMing, small ? 10.5 : 11));
    const int stretch[4] = {5, 3, 1, 0};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(m_statusBar);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i + 1));
        m_statusBar->addPermanentWidget(m_panels[i], stretch[i]);
    }
    m_panels[3]->setAlignment(Qt::AlignCenter);

    m_timer = new QTimer(this);
    m_timer->setObjectName(names::Timer1);
    m_timer->setInterval(995);
    connect(m_timer, &QTimer::timeout, this, &DrillWindow::ticked);
}

void DrillWindow::buildSlots() {
    const FrameGeometry g = geometryOf(m_config.smallSet);
    const int rows = m_config.rows;
    const int columns = m_config.columns;
    // Pictures keep their own size: the compact page is tight for 8 columns.
    const bool tight = m_config.pictureTargets && m_config.smallSet;
    const int pad = tight ? 4 : m_config.smallSet ? 12 : 16;
    const int gapX = tight ? 2 : m_config.smallSet ? 10 : 12;
    const int gapY = m_config.smallSet ? 12 : 14;
    const int cellW = (g.page.width() - 2 * pad - (columns - 1) * gapX) / columns;
    const int cellH = (g.page.height() - 2 * pad - (rows - 1) * gapY) / rows;
    const int boxH = m_config.smallSet ? 26 : 30;
    const int labelH = m_config.pictureTargets
                           ? std::min({cellH - boxH - 4, cellW, kPictureSide + 2})
                           : std::min(cellH - boxH - 4, m_config.smallSet ? 66 : 74);
    const int blockH = labelH + 4 + boxH;
    const int offsetY = (cellH - blockH) / 2;
    // Single characters need narrow boxes; phrases keep the box a little
    // narrower than the label so the page reads as columns.
    const int boxW = m_config.rule == JudgeRule::AnyText ? cellW - 8 : cellW * 3 / 4;

    const QFont targetFont = makeFont(kKai, 36);
    const QFont boxFont = makeFont(kMing, g.boxPoints);
    for (int i = 0; i < m_config.slotCount; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        const int x = pad + column * (cellW + gapX);
        const int y = pad + row * (cellH + gapY) + offsetY;

        auto* label = new QLabel(m_picture1);
        if (m_config.pictureTargets) {
            // A framed picture, centred over its box.
            label->setObjectName(QStringLiteral("Image1_%1").arg(i));
            label->setProperty("picture", true);
            label->setGeometry(x + (cellW - labelH) / 2, y, labelH, labelH);
        } else {
            label->setObjectName(QStringLiteral("Label3_%1").arg(i));
            label->setProperty("target", true);
            label->setGeometry(x, y, cellW, labelH);
        }
        label->setAlignment(Qt::AlignCenter);
        label->setFont(targetFont);
        m_targets.push_back(label);

        auto* box = new QLineEdit(m_picture1);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setProperty("answer", true);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(boxFont);
        if (m_config.inputLimit > 0)
            box->setMaxLength(m_config.inputLimit);
        box->setGeometry(x + (cellW - boxW) / 2, y + labelH + 4, boxW, boxH);
        box->setEnabled(false);
        box->installEventFilter(this);
        if (!m_config.typesWithIme) {
            // Digits typed directly: no input method, and the keypad types
            // digits with NumLock off too (the filter, installed last, sees
            // the keys first).
            box->setAttribute(Qt::WA_InputMethodEnabled, false);
            KeypadDigitFilter::installOn(box);
        }
        connect(box, &QLineEdit::textChanged, this,
                [this, i](const QString& text) { boxChanged(i, text); });
        m_boxes.push_back(box);
    }
    if (m_config.typesWithIme) {
        // Tab is no drill key: from an answer box it must not reach the
        // input method either, which would commit the first candidate of a
        // code still pending and have it judged. The code stays pending.
        // Shift+Tab, which the input method passes on untouched, and Tab
        // where this does not work, are swallowed by the box's filter.
        auto* stopper = new TabKeyStopper(
            [this] {
                return std::find(m_boxes.begin(), m_boxes.end(), QApplication::focusWidget()) !=
                       m_boxes.end();
            },
            this);
        stopper->setObjectName(names::tabKeyStopper);
    }
    if (!m_boxes.empty()) {
        const QRect first = m_boxes.front()->geometry();
        m_hintBox->setGeometry(first);
        m_hintBox->setFont(boxFont);
        m_hintBox->raise();
    }
}

void DrillWindow::applyButtonPictures() {
    DrillLook::applyButtonPictures(*this, m_context.appFolder, m_config.smallSet);
}

void DrillWindow::recordDesignFonts() {
    for (QLabel* label : m_targets)
        m_targetFonts.insert(label, label->font().pointSizeF());
    QList<QWidget*> others{m_cmdStart,  m_command3, m_command1, m_command4, m_cmdView,
                           m_label1,    m_label2,   m_label4,   m_label5,   m_label6,
                           m_statusBar, m_txtTime,  m_hintBox};
    for (QLabel* panel : m_panels)
        others << panel;
    for (QLineEdit* box : m_boxes)
        others << box;
    for (QWidget* w : others)
        m_otherFonts.insert(w, w->font().pointSizeF());
}

void DrillWindow::scaleFonts(double factor) {
    if (factor <= 0)
        return;
    const double targetGrowth = std::floor((factor - 1) * 40);
    m_targetGrowth = targetGrowth;
    const double otherGrowth = std::floor((factor - 1) * 20);
    DrillLook::growFonts(m_targetFonts, targetGrowth);
    DrillLook::growFonts(m_otherFonts, otherGrowth);
    for (QLabel* label : m_targets)
        fitTarget(label);
    // The clock panel keeps room for "00:00" at any size.
    m_panels[3]->setMinimumWidth(
        QFontMetrics(m_panels[3]->font()).horizontalAdvance(QStringLiteral("00:00")) + 24);
    showIcon();
}

void DrillWindow::showIcon() {
    // The icons are small pictures: grow them at most to twice their size.
    const int side = std::min({m_image1->width(), m_image1->height(), 96});
    if (m_icon.isNull() || side <= 0)
        return;
    const QPixmap picture = m_icon.pixmap(QSize(side, side));
    m_image1->setPixmap(picture.width() >= side ? picture
                                                : picture.scaled(side, side, Qt::KeepAspectRatio,
                                                                 Qt::SmoothTransformation));
}

void DrillWindow::showPicture(size_t slot, const QByteArray& picture) {
    // Pixel for pixel when the picture fits its frame, smaller when not.
    QLabel* label = m_targets[slot];
    const QSize room = label->contentsRect().size();
    const qint64 key = picture.isEmpty() ? 0 : qHashBits(picture.constData(), picture.size());
    if (label->property("shown").toLongLong() == key && label->property("room").toSize() == room)
        return;
    label->setProperty("shown", key);
    label->setProperty("room", room);
    QPixmap p;
    p.loadFromData(picture);
    if (!p.isNull() && (p.width() > room.width() || p.height() > room.height()))
        p = p.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(p);
}

void DrillWindow::fitTarget(QLabel* label) {
    // A long phrase that would overflow its label at the scaled size (or a
    // label squeezed by a flat window) is set smaller, in whole points, until
    // it fits.
    const double wanted = m_targetFonts.value(label) + m_targetGrowth;
    QFont f = label->font();
    double points = std::max(1.0, wanted);
    f.setPointSizeF(points);
    const int room = label->width() - 6;
    const int headroom = label->height() - 4;
    auto overflows = [&] {
        const QFontMetrics metrics(f);
        // The glyphs' em square must fit; the font's line spacing may not.
        return metrics.horizontalAdvance(label->text()) > room ||
               QFontInfo(f).pixelSize() > headroom;
    };
    while (points > 8 && overflows()) {
        points -= 1;
        f.setPointSizeF(points);
    }
    if (label->font().pointSizeF() != points)
        label->setFont(f);
}

// --- what the model asks --------------------------------------------------

void DrillWindow::markStart() {
    m_results.markStart();
}

void DrillWindow::finish(int correct, int total, int seconds) {
    // The window shows the run as it ended (the clock at 00:00) while the
    // result window is up.
    sync();
    Scores::ComputeScores(m_context, correct, total, seconds);
    // The drills write every count of the summary line with a blank before it.
    m_results.finish(this, seconds / 60.0, total, correct, true);
}

void DrillWindow::showHistory() {
    m_results.showHistory(this);
}

bool DrillWindow::confirmExit() {
    return m_context.dialogs().message(this, DrillScreens::exitQuestion(), m_config.exerciseName,
                                       DialogService::Icon::Question,
                                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void DrillWindow::playSound(const QString& name) {
    m_context.sounds().play(name);
}

// --- events --------------------------------------------------------------

void DrillWindow::startClicked() {
    if (!m_model->start()) {
        // Nothing to draw a page from.
        m_context.dialogs().message(this, DrillScreens::databaseErrorMessage(),
                                    TesselContext::title(), DialogService::Icon::Information);
    }
    sync();
}

void DrillWindow::pauseClicked() {
    discardPendingInput();
    m_model->pauseOrResume();
    sync();
}

void DrillWindow::endClicked() {
    discardPendingInput();
    m_model->end();
    sync();
}

void DrillWindow::historyClicked() {
    discardPendingInput();
    m_model->showHistory();
}

void DrillWindow::discardPendingInput() {
    // A code the learner is still typing belongs to no answer. Resetting the
    // input method ends it; the text the input method commits on the way
    // (fcitx5 hands its pre-edit to the box) is blanked by the box's filter,
    // and the box's own pre-edit display is cleared.
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!box || std::find(m_boxes.begin(), m_boxes.end(), box) == m_boxes.end())
        return;
    m_discardingInput = true;
    QGuiApplication::inputMethod()->reset();
    QInputMethodEvent nothing;
    QCoreApplication::sendEvent(box, &nothing);
    m_discardingInput = false;
}

void DrillWindow::boxChanged(int slot, const QString& text) {
    m_model->judge(slot, text);
    sync();
}

void DrillWindow::ticked() {
    m_model->tick();
    sync();
}

void DrillWindow::stepTime(int delta) {
    m_model->stepTimeBox(delta);
    sync();
}

void DrillWindow::reject() {
    // Command4 and Esc: back to the US layout, then close (which may ask).
    discardPendingInput();
    m_model->exitPressed();
    close();
}

void DrillWindow::closeEvent(QCloseEvent* event) {
    if (!loadFailed() && !m_model->closeRequested()) {
        event->ignore();
        sync();
        return;
    }
    m_timer->stop();
    for (QLineEdit* box : m_boxes)
        KeypadDigitFilter::removeFrom(box);
    setResult(QDialog::Rejected);
    event->accept();
}

void DrillWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!m_layoutSaved)
        return;
    // The fixed border: once maximised, the window cannot be made smaller
    // or larger by its border.
    if (isMaximized() && (minimumSize() != size() || maximumSize() != size()))
        setFixedSize(size());
    const double factor = m_layout.rescale(this);
    m_context.layoutScaleX = factor;
    scaleFonts(factor);
    // The status bar lays out its own panels.
    if (QLayout* panels = m_statusBar->layout()) {
        panels->invalidate();
        panels->activate();
    }
    m_model->resized();
    sync();
}

bool DrillWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_txtTime) {
        switch (event->type()) {
        case QEvent::FocusOut:
            m_model->setTimeBoxText(m_txtTime->text());
            if (m_config.timeBoxCheckedOnLeave)
                m_model->timeBoxLeft();
            sync();
            break;
        default:
            break;
        }
        return QDialog::eventFilter(watched, event);
    }

    const auto it = std::find(m_boxes.begin(), m_boxes.end(), watched);
    if (it == m_boxes.end())
        return QDialog::eventFilter(watched, event);
    const int slot = int(it - m_boxes.begin());
    auto* box = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::InputMethod: {
        auto* ime = static_cast<QInputMethodEvent*>(event);
        if (ime->commitString().isEmpty())
            break;
        // While a button discards a half-typed code, or when what arrives
        // is only keys that end or select a code, the box keeps its text:
        // the commit becomes an empty one (which also clears the pre-edit).
        if (m_discardingInput || (box->text().isEmpty() && isStrayInput(ime->commitString()))) {
            QInputMethodEvent nothing;
            QCoreApplication::sendEvent(box, &nothing);
            return true;
        }
        break;
    }
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && m_model->swallowsF1()) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2) {
            m_model->hintDown(slot);
            sync();
            return true;
        }
        if (key->key() == Qt::Key_F1 && m_model->swallowsF1())
            return true;
        // Tab and Shift+Tab stay among the answer boxes; as only the current
        // box takes input, the focus stays where it is. (Behind an input
        // method Tab alone does not get this far: see the window's TabKeyStopper.)
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return true;
        // The picture drills take Space as "give up" when it comes up; it
        // types nothing.
        if (key->key() == Qt::Key_Space && m_config.rule == JudgeRule::CodeTries)
            return true;
        // A key that ends or selects a code arrives as a plain key when no
        // code is pending (after a six-digit code committed by itself, or
        // "-" typed twice); a blank likewise. No target holds one of these,
        // and in an empty box it would block the judging unseen.
        if (box->text().isEmpty() && isStrayInput(key->text()))
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2 && !key->isAutoRepeat()) {
            m_model->hintUp();
            sync();
            return true;
        }
        if (m_config.rule == JudgeRule::CodeTries && !key->isAutoRepeat()) {
            m_model->keyReleased(slot, m_boxes[size_t(slot)]->text(), key->key() == Qt::Key_Space);
            sync();
        }
        break;
    }
    case QEvent::FocusOut: {
        // The last box is cleared when the focus moves on inside the
        // window, not when the learner turns to another window or opens a
        // menu or a context menu.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool leavesTheWindow = reason == Qt::ActiveWindowFocusReason ||
                                     reason == Qt::PopupFocusReason ||
                                     reason == Qt::MenuBarFocusReason;
        if (slot == int(m_boxes.size()) - 1 && !leavesTheWindow) {
            m_model->lastSlotLeft();
            sync();
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// --- showing the model -----------------------------------------------------

void DrillWindow::sync() {
    const DrillModel& m = *m_model;
    const auto& slots = m.slots();

    // The box that is to have the focus gets it first, before the judged box
    // is disabled: the focus then goes straight from box to box. A focused
    // box that is disabled hands the focus to some other control first, and
    // the input method, seeing the focus leave and come back, loses the
    // first key the learner types for the next target.
    const std::optional<int> focus = m_model->takeFocusRequest();
    if (focus && *focus >= 0 && *focus < int(m_boxes.size()) && *focus < int(slots.size()) &&
        slots[size_t(*focus)].enabled) {
        if (m.pageEnabled())
            m_picture1->setEnabled(true);
        QLineEdit* next = m_boxes[size_t(*focus)];
        next->setVisible(slots[size_t(*focus)].visible);
        next->setEnabled(true);
        next->setFocus(Qt::OtherFocusReason);
    }

    for (size_t i = 0; i < slots.size() && i < m_boxes.size(); ++i) {
        const auto& s = slots[i];
        QLabel* label = m_targets[i];
        if (m_config.pictureTargets)
            showPicture(i, s.picture);
        else if (label->text() != s.target) {
            label->setText(s.target);
            fitTarget(label);
        }
        if (label->toolTip() != s.code)
            label->setToolTip(s.code);
        label->setVisible(s.visible);

        QLineEdit* box = m_boxes[i];
        // A picture's box takes as many characters as its code.
        if (m_config.pictureTargets)
            box->setMaxLength(s.code.isEmpty() ? 32767 : int(s.code.size()));
        if (box->text() != s.input) {
            const QSignalBlocker block(box);
            box->setText(s.input);
        }
        box->setEnabled(s.enabled);
        box->setVisible(s.visible);
        setFlag(box, "wrong", s.wrong);
    }

    m_picture1->setEnabled(m.pageEnabled());
    m_picture3->setVisible(m.setupPanelVisible());
    if (m.setupPanelVisible())
        m_picture3->raise();
    m_cmdStart->setEnabled(m.startEnabled());
    m_command3->setText(m.pauseCaption());
    m_command3->setEnabled(m.pauseEnabled());
    m_command1->setEnabled(m.endEnabled());
    m_label2->setText(m.accuracyText());
    for (int i = 0; i < 4; ++i)
        m_panels[i]->setText(m.status(i + 1));
    if (m_txtTime->text() != m.timeBoxText()) {
        const QSignalBlocker block(m_txtTime);
        m_txtTime->setText(m.timeBoxText());
    }
    placeHint();
}

void DrillWindow::placeHint() {
    const DrillModel& m = *m_model;
    if (!m.hintShown() || m.hintSlot() < 0 || m.hintSlot() >= int(m_boxes.size())) {
        m_hintBox->hide();
        return;
    }
    const QRect box = m_boxes[size_t(m.hintSlot())]->geometry();
    QRect r = m_hintBox->geometry();
    switch (m_config.hintPlacement) {
    case HintPlacement::LeftTop:
        r.moveTopLeft(box.topLeft());
        break;
    case HintPlacement::TopWidth:
        r.moveTop(box.top());
        r.setWidth(box.width());
        break;
    case HintPlacement::LeftTopWidth:
        r.moveTopLeft(box.topLeft());
        r.setWidth(box.width());
        break;
    case HintPlacement::OffsetSize:
        // 20 twips right and down: one pixel.
        r = box.translated(1, 1);
        break;
    }
    m_hintBox->setGeometry(r);
    m_hintBox->setText(m.hintText());
    m_hintBox->show();
    m_hintBox->raise();
}

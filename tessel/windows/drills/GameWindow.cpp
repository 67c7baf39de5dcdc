/*
 * Builds the keypad game's dialog and shows a GameModel on it. The constructor makes three
 * QTimers, wraps each in a StepTimer (from the factory, or a QtStepTimer by default) and hands
 * them to the model. It then builds the controls at design size and lets the model load its code
 * book. Button clicks, difficulty changes, timer ticks and terminator keys in the answer box go to
 * the model, and most handlers then call sync, which copies the model's visibility flags, enabled
 * states, score and prompt position onto the controls. The model calls back through GameOwner for
 * the keyboard layout, the score box and the exit question. Sizes exchanged with the model are in
 * twips.
 */
#include "windows/drills/GameWindow.h"
#include "windows/drills/GameWindowNames.h"

#include "logic/drills/DrillScreens.h"
#include "windows/app/HelpBook.h"
#include "windows/app/TesselContext.h"
#include "windows/drills/DrillLook.h"
#include "windows/drills/GameField.h"

#include "platform/KeyboardFilters.h"
#include "platform/Screen.h"

#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace names = GameWindowNames;

namespace {

// Every size handed to the model, and the prompt margin it works with, is in twips; one pixel is
// counted as 15 twips.
constexpr int kTwipsPerPixel = 15;

// The difficulty bar reads "容易" (800) at the top and "困难" (200) at the
// bottom. A Qt scroll bar keeps its minimum at the top, so the bar shows its
// range upside down and turns the arrow, page, key and wheel steps round to
// move the handle the way they point.
class DifficultyBar final : public QScrollBar {
public:
    // The slider position already holds the action's result when actionTriggered fires, but
    // value() still holds the old value. Setting the position from value() therefore replaces Qt's
    // step with its reverse.
    explicit DifficultyBar(QWidget* parent)
        : QScrollBar(Qt::Vertical, parent) {
        // With the appearance inverted, the maximum (easiest) end is drawn at the top.
        setInvertedAppearance(true);
        // Controls stay uninverted; the handler below turns the steps round itself, so inverting
        // them here too would turn them back again.
        setInvertedControls(false);
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
            // Example with a single step of 20 at value 500: SliderSingleStepAdd sets the position
            // to 480, and SliderSingleStepSub sets it to 520.
            int delta = 0;
            switch (action) {
            case SliderSingleStepAdd:
                delta = -singleStep();
                break;
            case SliderSingleStepSub:
                delta = singleStep();
                break;
            case SliderPageStepAdd:
                delta = -pageStep();
                break;
            case SliderPageStepSub:
                delta = pageStep();
                break;
            default:
                // Moves, drags and the other actions keep Qt's own handling.
                return;
            }
            // The reversed step can pass an end, so it is clamped: at 790 with a step of 20 and a
            // maximum of 800 the position becomes 800.
            setSliderPosition(std::clamp(value() + delta, minimum(), maximum()));
        });
    }
};

// Where the controls stand in the large design (1000 x 700); the small
// design is the same arrangement at 79 %.
struct Place {
    // Pixels in the large design; build multiplies each by the set's scale.
    int x, y, w, h;
};

} // namespace

// m_progress is declared before m_model, so it is built first and destroyed last, and the model
// can keep it as its observer for its whole life.
GameWindow::GameWindow(const GameExercise& exercise, TesselContext& context, bool smallSet,
                       QWidget* parent, const TimerFactory& timers)
    : LoadingDialog(parent)
    , m_smallSet(smallSet)
    , m_context(context)
    , m_progress(context.appFolder, context.clock()) {
    setObjectName(formName(smallSet));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    // Timer1 drives the falling items, Timer2 the sliding prompt and Timer3 the stars, as build
    // connects them. The QTimers are owned through Qt parenting; the StepTimers over them are the
    // ones the model starts and stops.
    static const char* const timerNames[] = {"Timer1", "Timer2", "Timer3"};
    for (size_t i = 0; i < m_qtimers.size(); ++i) {
        m_qtimers[i] = new QTimer(this);
        m_qtimers[i]->setObjectName(QString::fromLatin1(timerNames[i]));
        m_timers[i] = timers ? timers(*m_qtimers[i]) : std::make_unique<QtStepTimer>(*m_qtimers[i]);
    }
    // The stars move every 10 ms: as even as the system allows.
    m_qtimers[2]->setTimerType(Qt::PreciseTimer);
    // GameOwner is a private base, so the conversion is only possible inside the class; the model
    // calls back through this reference.
    GameOwner& owner = *this;
    // The model must exist before build, because the playfield widget is constructed over
    // *m_model.
    m_model =
        std::make_unique<GameModel>(exercise, smallSet, owner, m_context.random(),
                                    GameModel::Timers{*m_timers[0], *m_timers[1], *m_timers[2]});
    m_model->setObserver(&m_progress);

    // Load.
    build();
    // This window's filter is installed after KeypadDigitFilter; Qt runs the newest filter first,
    // so this one sees the terminator keys before the keypad filter does.
    KeypadDigitFilter::installOn(m_text1);
    m_text1->installEventFilter(this);
    DrillLook::applyButtonPictures(*this, m_context.appFolder, m_smallSet);
    // Fonts are recorded after the button pictures and before any rescaling, so they hold the
    // design sizes that scaleFonts grows from.
    recordDesignFonts();
    resize(designSize(smallSet));
    // The layout is saved at design size. Until m_layoutSaved is set, resizeEvent returns early,
    // so resize events that arrive earlier move nothing.
    m_layout.save(this);
    m_layoutSaved = true;
    // Large set: the window can shrink to 750 x 525.
    setMinimumSize(designSize(smallSet) * 3 / 4);
    centreOnScreen(*this);

    setWindowTitle(exercise.name);
    setWindowIcon(QIcon(QStringLiteral(":/tessel/icons/%1.ico").arg(exercise.icon)));
    m_label9->setText(exercise.greeting);
    m_label6->setText(exercise.instructions);

    // Large set example: the 744 x 552 pixel playfield reaches the model as 11160 x 8280 twips.
    m_model->setPlayfield(m_picture3->size() * kTwipsPerPixel);
    // Measures use the item font at growth 0, so an item's size stays at design size whatever the
    // window's scale.
    m_model->setItemMeasure([this](const QString& text) { return measureItem(text); });
    // The frame's width and the prompt's design width, both in twips: 548 pixels in the large set
    // become 8220.
    m_model->setPromptTrack(m_shape3->width() * kTwipsPerPixel,
                            m_promptDesignWidth * kTwipsPerPixel);
    QString error;
    // On a failed load the error is logged and failLoad shows the database message. Construction
    // still continues, scaling fonts and syncing the controls.
    if (!m_model->load(m_context.codeBookDb, &error)) {
        qWarning("game: %s", qPrintable(error));
        failLoad(m_context, DrillScreens::databaseErrorMessage());
    }
    // A factor of 1.0 gives growth 0; this also gives the playfield its item font for the first
    // time.
    scaleFonts(1.0);
    sync();
}

// The timers stop first, so no tick reaches the model while the members are destroyed. The answer
// box's filters come off before its widget goes.
GameWindow::~GameWindow() {
    for (QTimer* timer : m_qtimers)
        timer->stop();
    m_text1->removeEventFilter(this);
    KeypadDigitFilter::removeFrom(m_text1);
}

// Returns nullptr when GameExercise::forName knows no exercise of the context's name, so callers
// must check the result.
std::unique_ptr<GameWindow> GameWindow::create(TesselContext& context, bool smallSet,
                                               const TimerFactory& timers) {
    const auto exercise = GameExercise::forName(context.exerciseName);
    if (!exercise)
        return nullptr;
    return std::make_unique<GameWindow>(*exercise, context, smallSet, nullptr, timers);
}

QString GameWindow::formName(bool smallSet) {
    return smallSet ? QStringLiteral("Frmplay800") : QStringLiteral("Frmplay1000");
}

QSize GameWindow::designSize(bool smallSet) {
    return smallSet ? QSize(790, 550) : QSize(1000, 700);
}

// The at helper rounds each scaled design value: in the small set, Place {20, 62, 744, 552}
// becomes 16, 49, 588, 436.
void GameWindow::build() {
    const double s = m_smallSet ? 0.79 : 1.0;
    auto at = [s](QWidget* w, Place p) {
        w->setGeometry(int(std::lround(p.x * s)), int(std::lround(p.y * s)),
                       int(std::lround(p.w * s)), int(std::lround(p.h * s)));
    };
    // Type is a little larger in the small set than its 79 % would give.
    const double f = m_smallSet ? 0.86 : 1.0;
    auto font = [f](const QString& family, double points, bool bold = false) {
        // Points are rounded to the nearest half. Example: 15 points in the small set give 15 x
        // 0.86 = 12.9, doubled 25.8, rounded 26, halved 13.
        return DrillLook::font(family, std::round(points * f * 2) / 2, bold);
    };
    using DrillLook::kKai;
    using DrillLook::kMing;

    // The rules select controls by object name, so the names set below must match them.
    setStyleSheet(QStringLiteral(
        "Frmplay { background: #e9f1fa; }"
        "#Label9 { color: #17406d; background: transparent; }"
        "#Label6 { color: #1e3048; background: rgba(255, 255, 255, 218); "
        "border: 1px solid #9db4cf; border-radius: 12px; padding: 6px 26px; }"
        "#Shape3 { background: rgba(255, 255, 255, 200); border: 2px solid #5f87b5; "
        "border-radius: 8px; }"
        "#Label2 { color: #b3361d; background: transparent; }"
        "#Text1 { background: #ffffff; color: #10243e; border: 2px solid #3d7fd1; "
        "border-radius: 5px; padding: 0px 4px; }"
        "#Text1:disabled { background: #e4e8ee; color: #8090a0; border-color: #a8b6c8; }"
        "#Label1, #Label5 { color: #17406d; background: transparent; }"
        "#LblMark { color: #c0392b; background: rgba(255, 255, 255, 200); "
        "border: 1px solid #9db4cf; border-radius: 10px; }"
        "#Label3, #Label4 { color: #2a4a70; background: transparent; }"
        "#fieldRim { background: #1d3352; border: 1px solid #0c1a2c; border-radius: 6px; }"
        "#columnPanel { background: rgba(238, 244, 250, 236); border: 1px solid #b3c6dc; "
        "border-radius: 14px; }"));

    // The background picture behind everything.
    m_image1 = new QLabel(this);
    m_image1->setObjectName(names::Image1);
    at(m_image1, {0, 0, 1000, 700});
    m_image1->setScaledContents(true);
    setBackground();

    // Decoration: a dark rim round the playfield, a panel under the column.
    m_fieldRim = new QFrame(this);
    m_fieldRim->setObjectName(names::fieldRim);
    at(m_fieldRim, {15, 57, 754, 562});
    // The rim is hidden at first; sync shows it together with the playfield.
    m_fieldRim->hide();
    // The panel is created before the column's labels, bar and buttons. Later siblings stack above
    // earlier ones, so it stays beneath them.
    auto* column = new QFrame(this);
    column->setObjectName(names::columnPanel);
    at(column, {778, 54, 212, 624});

    m_label9 = new QLabel(this);
    m_label9->setObjectName(names::Label9);
    m_label9->setAlignment(Qt::AlignCenter);
    m_label9->setFont(font(kKai, 22, true));
    at(m_label9, {20, 10, 744, 46});

    m_picture3 = new GameField(*m_model, this);
    m_picture3->setObjectName(names::Picture3);
    // The playfield and the instructions share one rectangle; sync sets each one's visibility from
    // its own model flag.
    at(m_picture3, {20, 62, 744, 552});
    m_picture3->hide();

    m_label6 = new QLabel(this);
    m_label6->setObjectName(names::Label6);
    m_label6->setWordWrap(true);
    m_label6->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label6->setFont(font(kMing, 15));
    at(m_label6, {20, 62, 744, 552});

    // The prompt slides inside its frame; the answer box stands to its right.
    m_shape3 = new QFrame(this);
    m_shape3->setObjectName(names::Shape3);
    at(m_shape3, {20, 628, 548, 52});
    // Label2 is a child of Shape3, so its geometry is relative to the frame and it is clipped at
    // the frame's edges.
    m_label2 = new QLabel(QStringLiteral("请在右边的文本框内输入数字->"), m_shape3);
    m_label2->setObjectName(names::Label2);
    m_label2->setFont(font(kMing, 14, true));
    m_label2->setAlignment(Qt::AlignCenter);
    // The width is measured once, at the design font, with 12 pixels of padding. placePrompt
    // measures again at the current font.
    m_promptDesignWidth = QFontMetrics(m_label2->font()).horizontalAdvance(m_label2->text()) + 12;
    // kPromptMargin is in twips; integer division turns it into whole pixels.
    m_label2->setGeometry(GameModel::kPromptMargin / kTwipsPerPixel, 2, m_promptDesignWidth,
                          m_shape3->height() - 4);

    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(names::Text1);
    m_text1->setMaxLength(20);
    m_text1->setAlignment(Qt::AlignCenter);
    m_text1->setFont(font(kMing, 20, true));
    // Codes are digits: typed keys go straight into the box, never through
    // an input method's composition.
    m_text1->setAttribute(Qt::WA_InputMethodEnabled, false);
    at(m_text1, {584, 630, 180, 48});

    // The right-hand column: score, difficulty, buttons.
    m_label1 = new QLabel(QStringLiteral("成绩:"), this);
    m_label1->setObjectName(names::Label1);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setFont(font(kMing, 16, true));
    at(m_label1, {786, 62, 196, 32});
    m_lblMark = new QLabel(QStringLiteral("0"), this);
    m_lblMark->setObjectName(names::LblMark);
    m_lblMark->setAlignment(Qt::AlignCenter);
    m_lblMark->setFont(font(kMing, 30, true));
    at(m_lblMark, {806, 96, 156, 62});

    m_label5 = new QLabel(QStringLiteral("难度"), this);
    m_label5->setObjectName(names::Label5);
    m_label5->setAlignment(Qt::AlignCenter);
    m_label5->setFont(font(kMing, 15, true));
    at(m_label5, {786, 176, 196, 30});
    m_label3 = new QLabel(QStringLiteral("容易"), this);
    m_label3->setObjectName(names::Label3);
    m_label3->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_label3->setFont(font(kMing, 13));
    at(m_label3, {786, 212, 84, 26});
    m_vscroll1 = new DifficultyBar(this);
    m_vscroll1->setObjectName(names::VScroll1);
    // The range runs from kHardest to kEasiest; DifficultyBar draws it inverted so the easy end is
    // at the top.
    m_vscroll1->setRange(GameModel::kHardest, GameModel::kEasiest);
    m_vscroll1->setSingleStep(GameModel::kDifficultySmallStep);
    m_vscroll1->setPageStep(GameModel::kDifficultyLargeStep);
    m_vscroll1->setValue(GameModel::kInitialDifficulty);
    // With no focus, the bar never takes the keyboard from the answer box.
    m_vscroll1->setFocusPolicy(Qt::NoFocus);
    at(m_vscroll1, {878, 212, 24, 190});
    m_label4 = new QLabel(QStringLiteral("困难"), this);
    m_label4->setObjectName(names::Label4);
    m_label4->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_label4->setFont(font(kMing, 13));
    at(m_label4, {786, 376, 84, 26});

    // The buttons stack 58 pixels apart: tops at 434, 492, 550 and 608, each 44 high.
    int y = 434;
    auto button = [&](QLatin1StringView name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFont(font(kMing, 14, true));
        b->setAutoDefault(false);
        // A click leaves the keyboard in the answer box; Tab still reaches
        // the buttons.
        b->setFocusPolicy(Qt::TabFocus);
        at(b, {808, y, 152, 44});
        y += 58;
        return b;
    };
    m_cmdStart = button(names::CmdStart, QStringLiteral("开  始"));
    m_cmdPause = button(names::cmdpause, QStringLiteral("暂  停"));
    m_cmdStop = button(names::Cmdstop, QStringLiteral("结  束"));
    m_cmdEnd = button(names::CmdEnd, QStringLiteral("退  出"));
    // Start is the default button, but Return and Enter typed in the answer box never reach it,
    // because eventFilter eats them.
    m_cmdStart->setDefault(true);

    connect(m_cmdStart, &QPushButton::clicked, this, &GameWindow::startClicked);
    connect(m_cmdPause, &QPushButton::clicked, this, &GameWindow::pauseClicked);
    connect(m_cmdStop, &QPushButton::clicked, this, &GameWindow::stopClicked);
    // CmdEnd goes through reject, and therefore through closeEvent, which lets the model ask
    // first.
    connect(m_cmdEnd, &QPushButton::clicked, this, &GameWindow::reject);
    // Connected after setValue, so the initial difficulty does not reach the model through this
    // slot.
    connect(m_vscroll1, &QScrollBar::valueChanged, this, &GameWindow::difficultyChanged);
    connect(m_qtimers[0], &QTimer::timeout, this, &GameWindow::fallTick);
    connect(m_qtimers[1], &QTimer::timeout, this, &GameWindow::slideTick);
    connect(m_qtimers[2], &QTimer::timeout, this, &GameWindow::starTick);

    HelpBook::offerOnF1(m_context, *this);
}

void GameWindow::setBackground() {
    // 155.jpg from the app folder if it exists, otherwise a vertical gradient.
    const QString picture = m_context.appFolder + QStringLiteral("155.jpg");
    if (QFile::exists(picture))
        m_image1->setPixmap(QPixmap(picture));
    else
        m_image1->setStyleSheet(
            QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f5f9fe, "
                           "stop:1 #dde9f6);"));
}

void GameWindow::recordDesignFonts() {
    // Only the fonts of these controls follow the window's scale; the playfield's item font is set
    // separately through itemFont.
    const QList<QWidget*> captioned{m_label9,   m_label6,  m_label2, m_text1,  m_label1,
                                    m_lblMark,  m_label5,  m_label3, m_label4, m_cmdStart,
                                    m_cmdPause, m_cmdStop, m_cmdEnd};
    for (QWidget* w : captioned)
        m_designFonts.insert(w, w->font().pointSizeF());
}

QFont GameWindow::itemFont(double growth) const {
    // Codes in a plain sans face, characters and phrases in Kai.
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), DrillLook::kKai});
    f.setBold(true);
    // growth is added to the exercise's itemPoints, with a floor of 1 point: itemPoints 12 with
    // growth -14 gives 1, not a size of zero or less.
    f.setPointSizeF(std::max(1.0, m_model->exercise().itemPoints + growth));
    return f;
}

QSize GameWindow::measureItem(const QString& text) const {
    // A label sized to its text at the design size, with a little margin.
    const QFontMetrics metrics(itemFont(0));
    // Example: text 40 pixels wide and 20 high gives 48 x 22 pixels, or 720 x 330 twips.
    return QSize(metrics.horizontalAdvance(text) + 8, metrics.height() + 2) * kTwipsPerPixel;
}

void GameWindow::scaleFonts(double factor) {
    if (factor <= 0)
        return;
    // As the drills: every caption grows by 20 points per unit of scale.
    const double growth = std::floor((factor - 1) * 20);
    DrillLook::growFonts(m_designFonts, growth);
    m_picture3->setItemFont(itemFont(growth));
}

// --- what the game asks ----------------------------------------------------

void GameWindow::activateUsLayout() {
    m_context.ActivateUsLayout();
}

void GameWindow::showScore(const QString& text, const QString& caption) {
    // The items are gone and the buttons reset before the box shows.
    sync();
    m_context.dialogs().message(this, text, caption, DialogService::Icon::Information);
}

// Only Yes returns true. No is the default button, so pressing Enter in the box answers no.
bool GameWindow::confirmExit(const QString& question, const QString& caption) {
    return m_context.dialogs().message(this, question, caption, DialogService::Icon::Question,
                                       QMessageBox::Yes | QMessageBox::No,
                                       QMessageBox::No) == QMessageBox::Yes;
}

// --- events ------------------------------------------------------------------

void GameWindow::startClicked() {
    // The model refuses to start when its code book is empty. The window then shows the database
    // message and leaves the controls as they are.
    if (!m_model->start()) {
        // An empty code book: nothing to play with.
        m_context.dialogs().message(this, DrillScreens::databaseErrorMessage(),
                                    TesselContext::title(), DialogService::Icon::Information);
        return;
    }
    // The box is cleared so an answer typed before the run does not carry into it.
    m_text1->clear();
    sync();
}

void GameWindow::pauseClicked() {
    m_model->pauseOrContinue();
    sync();
}

void GameWindow::stopClicked() {
    m_model->end();
    sync();
}

void GameWindow::difficultyChanged(int value) {
    m_model->setDifficulty(value);
    sync();
}

void GameWindow::fallTick() {
    // A fall step can change the score, the visible items and the button states, so the whole
    // window is synced.
    m_model->fallStep();
    sync();
}

void GameWindow::slideTick() {
    // Only the prompt moves; a full sync is not needed on each slide tick.
    m_model->slidePrompt();
    placePrompt();
}

void GameWindow::starTick() {
    // Stars move every 10 ms, so only the playfield is repainted.
    m_model->moveStars();
    m_picture3->update();
}

// Overriding reject makes Esc and CmdEnd close the window instead of only hiding the dialog, so
// closeEvent runs.
void GameWindow::reject() {
    // CmdEnd and Esc: close, which asks while a game runs.
    close();
}

void GameWindow::closeEvent(QCloseEvent* event) {
    // After a failed load, or once closing has begun, the window closes without asking. Otherwise
    // the model decides, and a refused exit keeps the window open and resyncs it.
    if (!loadFailed() && !m_closing) {
        if (!m_model->exitRequested()) {
            event->ignore();
            sync();
            return;
        }
    }
    // Setting m_closing first lets any later close pass straight through.
    m_closing = true;
    m_model->close();
    setResult(QDialog::Rejected);
    event->accept();
}

void GameWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!m_layoutSaved)
        return;
    // The controls move in proportion and the playfield shows the same game
    // larger or smaller: the items keep their places on it.
    const double scale = m_layout.rescale(this);
    // The horizontal scale is shared through the context.
    m_context.layoutScaleX = scale;
    scaleFonts(scale);
    placePrompt();
}

// Asterisk, slash and space end an answer: the box's text goes to the model and the key never
// reaches the line edit. Return and Enter only clear the box; returning true keeps them from the
// dialog's default button.
bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_text1)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Asterisk:
        case Qt::Key_Slash:
        case Qt::Key_Space:
            // The answer ends here; the terminator never enters the box.
            m_model->answer(m_text1->text());
            m_text1->clear();
            sync();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_text1->clear();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- showing the game ----------------------------------------------------------

void GameWindow::sync() {
    // Visibility, enabled states, the score, the pause caption and the prompt's place all come
    // from the model on every call, so each handler only needs to change the model and call this.
    const GameModel& m = *m_model;
    m_picture3->setVisible(m.playfieldVisible());
    m_fieldRim->setVisible(m.playfieldVisible());
    m_picture3->update();
    m_label6->setVisible(m.instructionsVisible());
    m_shape3->setVisible(m.promptVisible());
    m_text1->setVisible(m.answerBoxVisible());
    m_text1->setEnabled(m.answerBoxEnabled());
    m_lblMark->setText(m.scoreText());
    m_cmdStart->setEnabled(m.startEnabled());
    m_cmdPause->setEnabled(m.pauseEnabled());
    m_cmdPause->setText(m.pauseCaption());
    m_cmdStop->setEnabled(m.stopEnabled());
    placePrompt();
    // What the playfield shows, for tools that read the window's state (the
    // end-to-end tests): "index:code" of every item in view, lowest index
    // first. The items themselves are painted, not controls.
    QStringList inView;
    // An item's index is its position in m.items() at this call.
    for (size_t i = 0; i < m.items().size(); ++i) {
        if (m.inView(m.items()[i]))
            inView << QStringLiteral("%1:%2").arg(i).arg(m.items()[i].code);
    }
    m_picture3->setProperty("itemsInView", inView.join(QLatin1Char(' ')));
    // takeFocusRequest is evaluated first, so a pending request is used up even when the box is
    // hidden or disabled.
    if (m_model->takeFocusRequest() && m_text1->isVisible() && m_text1->isEnabled())
        m_text1->setFocus(Qt::OtherFocusReason);
}

void GameWindow::placePrompt() {
    // The prompt as wide as its text at the current font; its place along
    // the frame is the model's place along the design track, so it turns at
    // the frame's ends at any size.
    const int margin = GameModel::kPromptMargin / kTwipsPerPixel;
    // The width is capped so the prompt never runs past the frame's far edge.
    const int width =
        std::min(QFontMetrics(m_label2->font()).horizontalAdvance(m_label2->text()) + 12,
                 m_shape3->width() - margin);
    const int track = m_model->promptEnd() - GameModel::kPromptMargin;
    // A track of zero or less gives 0, placing the prompt at the margin and avoiding a division by
    // zero.
    const double along =
        track > 0 ? double(m_model->promptLeft() - GameModel::kPromptMargin) / track : 0.0;
    // Example with a 150-twip margin (10 px), promptEnd 3150 and promptLeft 1650: the track is
    // 3000 and along is 0.5. With a 548-pixel frame and a 300-pixel prompt, left = 10 + round(0.5
    // x 238) = 129.
    const int left = margin + int(std::lround(along * (m_shape3->width() - width - margin)));
    m_label2->setGeometry(left, 2, width, m_shape3->height() - 4);
}

void registerGameWindows(TesselWindows& windows) {
    // One factory serves both sets; it passes smallSet through and can return nullptr when the
    // exercise is unknown.
    windows.registerTwins(GameWindow::formName(true), GameWindow::formName(false),
                          [](TesselContext& context, bool smallSet) -> std::unique_ptr<QDialog> {
                              return GameWindow::create(context, smallSet);
                          });
}

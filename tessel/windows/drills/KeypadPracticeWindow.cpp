/*
 * Shows the keypad practice held in a KeypadPractice object: a row of digit pictures to type, a
 * picture keypad whose keys look pressed while held, the answer box, the group count box with its
 * stepper, and the results. The constructor builds every control at the set's design geometry,
 * loads the pictures, saves the layout and then loads the practice. Keys in the answer box reach
 * the practice through eventFilter as KeypadKey values. After each change, sync copies the
 * practice's state onto the controls, setting a picture only where its cached index differs.
 * Resizing rescales the layout, fonts, background and message frame.
 */
#include "windows/drills/KeypadPracticeWindow.h"
#include "windows/app/HelpBook.h"
#include "windows/drills/KeypadPracticeWindowNames.h"

#include "logic/drills/DrillModel.h"
#include "logic/drills/DrillScreens.h"
#include "windows/drills/DrillLook.h"
#include "windows/drills/NumberBoxFilter.h"
#include "windows/drills/UpDownButtons.h"

#include "platform/KeyboardFilters.h"
#include "platform/Screen.h"

#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>

#include <cmath>

namespace names = KeypadPracticeWindowNames;

using DrillLook::kKai;
using DrillLook::kMing;

// Where the controls of one window set stand at design size. The pictures
// keep their own sizes (digits 64 × 84, keys on a 52-pixel grid), so they are
// shown crisp, pixel for pixel, at design size.
struct KeypadPracticeWindow::Geometry {
    // Inner window size at design; the background label and the status bar are placed from it.
    QSize window;
    // Height of the status bar at the bottom; the background label stops above it.
    int statusHeight;
    QRect title;       // Label12
    QRect instruction; // Label13
    QRect keypad;      // Picture8
    // Digit p stands at digits.x + p x digitStep: in the large set at 89, 167, 245, 323, 401 and
    // 479.
    QPoint digits;     // Image2_0; the others follow
    int digitStep;
    QRect messageIdle;     // Shape4 with Label9: before the first run
    QRect messageRunning;  // left of the answer box
    QRect messageFinished; // centred over the results
    QRect answer;          // Text2
    QRect hints;           // Shape3 with Label1
    QRect groups;          // Text1; UpDown1 right of it
    // Result row r has its top at resultTop + r x resultRow: 246, 286 and 326 in the large set.
    int resultTop;         // first row of the results
    int resultRow;
    // Only x, width and height count; build moves it down to each row's top.
    QRect resultCaption; // Label6 (x, width, height); the others below
    QRect resultValue;   // Label3
    QRect start;         // cmdstart
    QRect exit;          // Cmdend
    // Point sizes before any scaling: title, body text, message, answer box, results and status
    // bar.
    double titlePoints, textPoints, messagePoints, answerPoints, resultPoints, statusPoints;
};

namespace {

// A key spanning n units is n x 52 - 4 pixels: the zero key, two columns wide, is 100 pixels.
constexpr int kKeyUnit = 52; // key pictures: 48 pixels and a 4-pixel gap
// Pixels between Picture8's edge and the first key.
constexpr int kKeypadMargin = 10;

// Column, row and span of each key on the keypad (Image1_0 .. Image1_16).
struct KeyPlace {
    int column, row, columns, rows;
};
// Indexed by key number, the same k that keyPicture uses. Enter, at column 3 and row 3 and
// spanning two rows, is placed at 166, 166 and is 48 x 100.
constexpr KeyPlace kKeyPlaces[KeypadPractice::kKeys] = {
    {0, 4, 2, 1},                             // 0
    {0, 3, 1, 1}, {1, 3, 1, 1}, {2, 3, 1, 1}, // 1 2 3
    {0, 2, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}, // 4 5 6
    {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}, // 7 8 9
    {0, 0, 1, 1},                             // NumLock
    {1, 0, 1, 1},                             // /
    {2, 0, 1, 1},                             // *
    {3, 0, 1, 1},                             // −
    {3, 1, 1, 2},                             // +
    {3, 3, 1, 2},                             // Enter
    {2, 4, 1, 1},                             // .
};

// X keysyms of the keypad (KP_Space .. KP_9).
constexpr quint32 kKeypadKeysymFirst = 0xff80;
// Both ends are included in the check in keyOf.
constexpr quint32 kKeypadKeysymLast = 0xffb9;

QLabel* pictureLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Exact at design size; smoothly scaled when the window is resized.
    label->setScaledContents(true);
    return label;
}

QPixmap picture(const QString& file) {
    QPixmap p;
    // A missing file or an empty name gives a null pixmap; sync tests isNull before showing a
    // pressed key.
    if (!file.isEmpty() && QFile::exists(file))
        p.load(file);
    return p;
}

} // namespace

KeypadPracticeWindow::KeypadPracticeWindow(TesselContext& context, bool smallSet, QWidget* parent)
    : LoadingDialog(parent)
    , m_context(context)
    , m_smallSet(smallSet)
    , m_practice(std::make_unique<KeypadPractice>(context)) {
    setObjectName(formName(smallSet));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(KeypadPractice::caption());
    HelpBook::offerOnF1(m_context, *this);
    setWindowIcon(QIcon(QStringLiteral(":/tessel/icons/101.ico")));

    build();
    // loadPictures comes after build because showBackground sizes the picture to m_image4.
    loadPictures();
    // 157.jpg for a disabled button in both sets, as the small drill frame.
    DrillLook::applyButtonPictures(*this, m_context.appFolder, true);
    // Fonts are recorded before the first rescale, so they keep their design sizes.
    recordDesignFonts();
    resize(designSize(smallSet));
    m_layout.save(this);
    m_layoutSaved = true;
    centreOnScreen(*this);

    // Neither -2 nor -1 is an index sync can produce, so the first sync sets every digit and key
    // picture.
    m_shownDigits.fill(-2);
    m_shownKeys.fill(-1);
    // Only a database error fails the load; any other result leaves the window usable.
    if (m_practice->load() == KeypadPractice::LoadResult::DatabaseError) {
        failLoad(m_context, DrillScreens::databaseErrorMessage());
    }
    sync();
    // The groups box has the focus until a run starts.
    m_text1->setFocus(Qt::OtherFocusReason);
}

KeypadPracticeWindow::~KeypadPracticeWindow() {
    // Nothing may reach the practice while the boxes go away.
    for (QObject* box : {static_cast<QObject*>(m_text1), static_cast<QObject*>(m_text2)}) {
        // Both the event filter and every connection from the box to this window are removed.
        box->removeEventFilter(this);
        disconnect(box, nullptr, this, nullptr);
    }
    KeypadDigitFilter::removeFrom(m_text2);
}

QString KeypadPracticeWindow::formName(bool smallSet) {
    return smallSet ? QStringLiteral("frmkeypad1800") : QStringLiteral("frmkeypad11000");
}

QSize KeypadPracticeWindow::designSize(bool smallSet) {
    return smallSet ? QSize(760, 450) : QSize(900, 520);
}

// Normal pictures: k = 0 gives 141, digits 1 to 9 give 111, 113, up to 127, k = 10 gives 109, and
// 11 to 16 give 129 up to 139. A pressed picture is the next number (k = 3: 115 and 116). Key 15
// has no pressed picture and any other k has none at all; the empty name becomes a null pixmap.
QString KeypadPracticeWindow::keyPicture(int k, bool pressed) {
    int normal = 0;
    if (k == 0)
        normal = 141;
    else if (k >= 1 && k <= 9)
        normal = 111 + 2 * (k - 1);
    else if (k == 10)
        normal = 109;
    else if (k >= 11 && k <= 16)
        normal = 129 + 2 * (k - 11);
    else
        return QString();
    if (pressed && k == 15)
        return QString();
    return QStringLiteral("%1.jpg").arg(pressed ? normal + 1 : normal);
}

KeypadKey KeypadPracticeWindow::keyOf(const QKeyEvent& event) {
    const int key = event.key();
    // NumLock is checked first, since it counts as a keypad key whether or not its modifier is
    // set.
    if (key == Qt::Key_NumLock)
        return KeypadKey::NumLock;
    // After a round trip through the input method only the keysym may still
    // say that the key is on the keypad.
    const quint32 keysym = event.nativeVirtualKey();
    // Either the keypad modifier or a keysym in the keypad range marks the key as a keypad key.
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier) ||
                        (keysym >= kKeypadKeysymFirst && keysym <= kKeypadKeysymLast);
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return KeypadKey(int(KeypadKey::Digit0) + key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Plus:
            return KeypadKey::Plus;
        case Qt::Key_Minus:
            return KeypadKey::Minus;
        case Qt::Key_Period:
        // A keypad comma maps to Decimal as well as the period.
        case Qt::Key_Comma:
            return KeypadKey::Decimal;
        case Qt::Key_Slash:
            return KeypadKey::Divide;
        case Qt::Key_Asterisk:
            return KeypadKey::Multiply;
        default:
            break;
        }
    }
    // Keypad keys that are not matched above fall through to here, so keypad Enter becomes
    // Editing.
    switch (key) {
    case Qt::Key_Slash:
        return KeypadKey::Slash;
    case Qt::Key_Asterisk:
        return KeypadKey::Asterisk;
    case Qt::Key_Space:
        return KeypadKey::Space;
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_CapsLock:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Delete:
    case Qt::Key_ScrollLock:
        return KeypadKey::Editing;
    default:
        return KeypadKey::Other;
    }
}

// --- building --------------------------------------------------------------------

void KeypadPracticeWindow::build() {
    static const Geometry large{QSize(900, 520),
                                26,
                                QRect(20, 14, 860, 52),
                                QRect(36, 74, 560, 92),
                                QRect(628, 84, 224, 276),
                                QPoint(89, 190),
                                78,
                                QRect(116, 246, 400, 56),
                                QRect(36, 304, 340, 52),
                                QRect(116, 184, 400, 48),
                                QRect(392, 304, 204, 52),
                                QRect(36, 390, 330, 64),
                                QRect(382, 402, 64, 40),
                                246,
                                40,
                                QRect(140, 0, 150, 36),
                                QRect(300, 0, 220, 36),
                                QRect(628, 396, 106, 44),
                                QRect(746, 396, 106, 44),
                                26,
                                12,
                                14,
                                24,
                                16,
                                11};
    static const Geometry small{QSize(760, 450),
                                24,
                                QRect(16, 10, 728, 44),
                                QRect(24, 58, 470, 96),
                                QRect(516, 68, 224, 276),
                                QPoint(42, 166),
                                74,
                                QRect(84, 214, 350, 52),
                                QRect(24, 270, 290, 48),
                                QRect(84, 160, 350, 44),
                                QRect(326, 270, 168, 48),
                                QRect(24, 340, 290, 62),
                                QRect(326, 352, 56, 38),
                                214,
                                36,
                                QRect(100, 0, 130, 32),
                                QRect(238, 0, 200, 32),
                                QRect(516, 356, 106, 42),
                                QRect(634, 356, 106, 42),
                                22,
                                11,
                                13,
                                20,
                                14,
                                10.5};
    // Every control below is placed from this one table; the small table is not a scaled copy of
    // the large one.
    const Geometry& g = m_smallSet ? small : large;

    setStyleSheet(QStringLiteral(
        "frmkeypad1 { background: #eef4fa; }"
        "#Label12 { color: #1b3a6b; background: transparent; }"
        "#Label13, #Label9, #Label1 { color: #223247; background: transparent; }"
        "#Shape3, #Shape4 { background: rgba(255, 255, 255, 170); border: 1px solid #9fb4cc; "
        "border-radius: 8px; }"
        "#Label6, #Label7, #Label8 { color: #223247; background: transparent; }"
        "#Label3, #Label4, #Label5 { color: #c0281a; background: transparent; }"
        "#Text2 { color: #ff0000; background: #ffffff; border: 2px solid #7f9cc0; "
        "border-radius: 6px; }"
        "#Text2:focus { border: 2px solid #3d7fd1; }"
        // The keypad's panel has the colour the key pictures are drawn on.
        "#Picture8 { background: #dde6f0; border: 1px solid #b4c3d4; border-radius: 10px; }"
        "#buttonPanel { background: #eef4fa; border: 1px solid #c8d5e3; border-radius: 10px; }"
        "QStatusBar { background: #e8eef5; border-top: 1px solid #b8c6d6; }"
        "QStatusBar::item { border: none; }"
        "QStatusBar QLabel { color: #1f2d3d; padding: 0px 6px; border-right: 1px solid #c2cfdd; "
        "}"));

    // The background picture behind everything, shown at its own size.
    m_image4 = new QLabel(this);
    m_image4->setObjectName(names::Image4);
    m_image4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label covers the window above the status bar; showBackground fills it.
    m_image4->setGeometry(0, 0, g.window.width(), g.window.height() - g.statusHeight);

    m_label12 = new QLabel(KeypadPractice::title(), this);
    m_label12->setObjectName(names::Label12);
    m_label12->setAlignment(Qt::AlignCenter);
    m_label12->setFont(DrillLook::font(kKai, g.titlePoints, true));
    m_label12->setGeometry(g.title);

    m_label13 = new QLabel(KeypadPractice::instruction(), this);
    m_label13->setObjectName(names::Label13);
    m_label13->setWordWrap(true);
    m_label13->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label13->setFont(DrillLook::font(kMing, g.textPoints));
    m_label13->setGeometry(g.instruction);

    // The six digits of the group.
    for (int p = 0; p < KeypadPractice::kDigits; ++p) {
        m_digits[size_t(p)] = pictureLabel(this, QStringLiteral("Image2_%1").arg(p));
        m_digits[size_t(p)]->setGeometry(g.digits.x() + p * g.digitStep, g.digits.y(), 64, 84);
    }

    // The message line in its frame; it moves beside the answer box in a run.
    m_shape4 = new QFrame(this);
    m_shape4->setObjectName(names::Shape4);
    m_shape4->setGeometry(g.messageIdle);
    m_label9 = new QLabel(this);
    m_label9->setObjectName(names::Label9);
    m_label9->setAlignment(Qt::AlignCenter);
    m_label9->setWordWrap(true);
    m_label9->setFont(DrillLook::font(kMing, g.messagePoints, true));
    // The text sits 6 pixels in from the frame's sides and 2 from its top and bottom; both are the
    // window's children, so placeMessage moves both with the same inset.
    m_label9->setGeometry(g.messageIdle.adjusted(6, 2, -6, -2));
    // Indexes 0, 1 and 2 are idle, running and finished, the order placeMessage uses.
    m_messagePlaces = {g.messageIdle, g.messageRunning, g.messageFinished};

    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(names::Text2);
    m_text2->setMaxLength(6);
    m_text2->setAlignment(Qt::AlignCenter);
    m_text2->setFont(DrillLook::font(kMing, g.answerPoints, true));
    m_text2->setGeometry(g.answer);
    m_text2->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The practice's own keys first; the keypad filter, installed last, sees
    // every key before it and turns keypad keys without NumLock into digits.
    m_text2->installEventFilter(this);
    KeypadDigitFilter::installOn(m_text2);

    // The results, in the place of the digits.
    const QString captions[3] = {QStringLiteral("Label6"), QStringLiteral("Label7"),
                                 QStringLiteral("Label8")};
    const QString values[3] = {QStringLiteral("Label3"), QStringLiteral("Label4"),
                               QStringLiteral("Label5")};
    // Large set: rows at 246, 286 and 326, captions right-aligned up to x 290, values starting at
    // 300.
    for (int row = 0; row < 3; ++row) {
        const int y = g.resultTop + row * g.resultRow;
        // The caption text depends on the window set.
        auto* caption = new QLabel(KeypadPractice::resultCaption(row, m_smallSet), this);
        caption->setObjectName(captions[row]);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setFont(DrillLook::font(kMing, g.resultPoints, true));
        caption->setGeometry(g.resultCaption.translated(0, y));
        m_resultCaptions[size_t(row)] = caption;
        auto* value = new QLabel(this);
        value->setObjectName(values[row]);
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        value->setFont(DrillLook::font(kMing, g.resultPoints, true));
        value->setGeometry(g.resultValue.translated(0, y));
        m_resultValues[size_t(row)] = value;
    }

    // The hint line in its frame, and the groups box with its stepper.
    m_shape3 = new QFrame(this);
    m_shape3->setObjectName(names::Shape3);
    m_shape3->setGeometry(g.hints);
    m_label1 = new QLabel(this);
    m_label1->setObjectName(names::Label1);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setFont(DrillLook::font(kMing, g.textPoints));
    m_label1->setGeometry(g.hints.adjusted(6, 2, -6, -2));

    // The box starts with the practice's groups text; sync keeps the two equal afterwards.
    m_text1 = new QLineEdit(m_practice->groupsText(), this);
    m_text1->setObjectName(names::Text1);
    m_text1->setMaxLength(2);
    m_text1->setAlignment(Qt::AlignCenter);
    m_text1->setFont(DrillLook::font(kMing, g.resultPoints));
    m_text1->setGeometry(g.groups);
    m_text1->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_text1->installEventFilter(this);
    // The number filter comes last and so sees keys before this window's filter.
    NumberBoxFilter::installOn(m_text1);
    m_upDown = new UpDownButtons(this);
    m_upDown->setObjectName(names::UpDown1);
    // The stepper is 22 pixels wide, 2 pixels right of the box and as tall as it.
    m_upDown->setGeometry(g.groups.right() + 2, g.groups.top(), 22, g.groups.height());
    // Every edit reaches the practice as text; the range check waits for leaving the box, Start or
    // a step.
    connect(m_text1, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_practice->setGroupsText(text); });
    connect(m_upDown, &UpDownButtons::stepped, this, &KeypadPracticeWindow::step);

    // The keypad.
    m_picture8 = new QFrame(this);
    m_picture8->setObjectName(names::Picture8);
    m_picture8->setGeometry(g.keypad);
    for (int k = 0; k < KeypadPractice::kKeys; ++k) {
        const KeyPlace& place = kKeyPlaces[k];
        // Keys are children of Picture8, so their places are relative to the panel.
        QLabel* key = pictureLabel(m_picture8, QStringLiteral("Image1_%1").arg(k));
        // Example: the decimal key (k = 16, column 2, row 4) stands at 114, 218 and is 48 x 48.
        key->setGeometry(kKeypadMargin + place.column * kKeyUnit,
                         kKeypadMargin + place.row * kKeyUnit, place.columns * kKeyUnit - 4,
                         place.rows * kKeyUnit - 4);
        m_keys[size_t(k)] = key;
    }

    // The button pictures are drawn on the window colour: a plain panel
    // under them keeps their corners from showing on the background picture.
    auto* buttonPanel = new QFrame(this);
    buttonPanel->setObjectName(names::buttonPanel);
    // Large set: the panel spans both buttons with 8 pixels around them, at 620, 388, 240 x 60.
    buttonPanel->setGeometry(g.start.united(g.exit).adjusted(-8, -8, 8, 8));

    auto button = [this](QLatin1StringView name, const QString& caption, const QRect& r,
                         double points) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(r);
        b->setFont(DrillLook::font(kMing, points, true));
        b->setAutoDefault(false);
        // A click leaves the focus where it is: the groups box is checked
        // when the learner leaves it, not when a button is pressed.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    // Button captions are one point larger than the body text.
    m_cmdstart = button(names::cmdstart, QStringLiteral("开  始"), g.start, g.textPoints + 1);
    m_cmdend = button(names::Cmdend, QStringLiteral("退  出"), g.exit, g.textPoints + 1);
    connect(m_cmdstart, &QPushButton::clicked, this, &KeypadPracticeWindow::startClicked);
    connect(m_cmdend, &QPushButton::clicked, this, &KeypadPracticeWindow::reject);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(names::StatusBar1);
    m_statusBar->setSizeGripEnabled(false);
    // The bar is placed by hand at the window's bottom, not through a layout; the saved layout
    // rescales it like the other controls.
    m_statusBar->setGeometry(0, g.window.height() - g.statusHeight, g.window.width(),
                             g.statusHeight);
    m_statusBar->setFont(DrillLook::font(kMing, g.statusPoints));
    // The panels share the bar's width 3 to 2; sync writes only the second.
    const int stretch[2] = {3, 2};
    for (int i = 0; i < 2; ++i) {
        m_panels[size_t(i)] = new QLabel(m_statusBar);
        m_panels[size_t(i)]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i + 1));
        m_statusBar->addPermanentWidget(m_panels[size_t(i)], stretch[i]);
    }
    // Lowered so the background stays behind every control created after it.
    m_image4->lower();
}

void KeypadPracticeWindow::loadPictures() {
    const QString folder = m_context.appFolder;
    m_background = picture(folder + QStringLiteral("155.jpg"));
    showBackground();
    // Digits 0 to 9 come from 143.jpg to 152.jpg in the app folder; index 10 holds the blank tile
    // that sync shows for a negative digit.
    for (int d = 0; d <= 9; ++d)
        m_digitPictures[size_t(d)] = picture(folder + QStringLiteral("%1.jpg").arg(143 + d));
    // The blank tile is part of the program itself.
    m_digitPictures[10] = picture(QStringLiteral(":/tessel/jpg/158.jpg"));
    for (int k = 0; k < KeypadPractice::kKeys; ++k) {
        // Index 0 holds the normal picture and index 1 the pressed one, possibly null.
        for (int pressed = 0; pressed < 2; ++pressed) {
            const QString file = keyPicture(k, pressed != 0);
            m_keyPictures[size_t(k)][size_t(pressed)] =
                file.isEmpty() ? QPixmap() : picture(folder + file);
        }
    }
}

void KeypadPracticeWindow::showBackground() {
    // Pixel for pixel while the picture covers the window; a larger window
    // gets it enlarged to cover, cut at the right and bottom.
    if (m_background.isNull())
        return;
    const QSize room = m_image4->size();
    // At design size the room is 900 x 494 in the large set; a picture at least that big is shown
    // unscaled and cut to the label.
    if (m_background.width() >= room.width() && m_background.height() >= room.height())
        m_image4->setPixmap(m_background);
    else
        m_image4->setPixmap(
            m_background.scaled(room, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
}

// Status bar fonts are kept in a separate hash because they grow at half the rate of the other
// fonts.
void KeypadPracticeWindow::recordDesignFonts() {
    QList<QWidget*> controls{m_label12, m_label13, m_label9,   m_label1,
                             m_text1,   m_text2,   m_cmdstart, m_cmdend};
    for (QLabel* l : m_resultCaptions)
        controls << l;
    for (QLabel* l : m_resultValues)
        controls << l;
    for (QWidget* w : controls)
        m_designFonts.insert(w, w->font().pointSizeF());
    m_statusFonts.insert(m_statusBar, m_statusBar->font().pointSizeF());
    for (QLabel* panel : m_panels)
        m_statusFonts.insert(panel, panel->font().pointSizeF());
}

void KeypadPracticeWindow::scaleFonts(double factor) {
    if (factor <= 0)
        return;
    // Factor 1.5 gives +10 points for the controls and +5 for the status bar.
    DrillLook::growFonts(m_designFonts, std::floor((factor - 1) * 20));
    DrillLook::growFonts(m_statusFonts, std::floor((factor - 1) * 10));
}

// --- events ------------------------------------------------------------------------

void KeypadPracticeWindow::startClicked() {
    // The box's text goes to the practice first, so start checks what is in the box now.
    m_practice->setGroupsText(m_text1->text());
    if (!m_practice->start()) {
        // After a failed load the learner has already been told, so no second message is shown.
        if (!loadFailed()) {
            sync();
            m_context.dialogs().message(this, KeypadPractice::groupsRangeMessage(),
                                        KeypadPractice::caption(), DialogService::Icon::None);
            m_text1->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    m_text2->clear();
    sync();
    m_text2->setFocus(Qt::OtherFocusReason);
}

void KeypadPracticeWindow::groupsBoxLeft() {
    // A true result means the count is accepted; otherwise the range message is shown and the
    // focus returns to the box.
    m_practice->setGroupsText(m_text1->text());
    if (m_practice->groupsBoxLeft())
        return;
    sync();
    m_context.dialogs().message(this, KeypadPractice::groupsRangeMessage(),
                                KeypadPractice::caption(), DialogService::Icon::None);
    m_text1->setFocus(Qt::OtherFocusReason);
}

void KeypadPracticeWindow::step(int delta) {
    // The step applies to the current text, even one that has not yet been checked.
    m_practice->setGroupsText(m_text1->text());
    m_practice->stepGroups(delta);
    sync();
}

bool KeypadPracticeWindow::answerKeyPressed(QKeyEvent* event) {
    const KeypadKey key = keyOf(*event);
    const bool terminator = key == KeypadKey::Divide || key == KeypadKey::Multiply ||
                            key == KeypadKey::Slash || key == KeypadKey::Asterisk ||
                            key == KeypadKey::Space;
    // A held terminator ends one group, not one per repeat. A repeat comes
    // as a release and a press at the same moment; when the events arrive
    // too far apart, Qt cannot flag the press as a repeat, so the time tells.
    const bool repeat = event->isAutoRepeat() ||
                        (event->key() == m_lastRelease.first &&
                         event->timestamp() == m_lastRelease.second && event->timestamp() != 0);
    // The repeated terminator is swallowed and not passed on to the practice.
    if (terminator && repeat)
        return true;
    // The filter runs before the line edit handles the key, so the practice gets the text as it
    // was before this key.
    const KeypadPractice::KeyResult result = m_practice->keyDown(key, m_text2->text());
    if (result.caretToEnd)
        m_text2->end(false);
    if (result.groupEnded)
        m_text2->clear();
    // At the end of the run a sound plays and the focus goes back to the groups box.
    if (result.finished)
        m_context.sounds().play(QStringLiteral("SOUND"));
    sync();
    if (result.finished)
        m_text1->setFocus(Qt::OtherFocusReason);
    // Enter types nothing and presses no button; Tab does not leave the box.
    const int k = event->key();
    // Returning true keeps the key from the line edit; otherwise it is typed as usual.
    return result.swallow || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab ||
           k == Qt::Key_Backtab;
}

void KeypadPracticeWindow::answerKeyReleased(QKeyEvent* event) {
    // The last release is recorded even for auto-repeats, so the next press can be compared with
    // it.
    m_lastRelease = {event->key(), event->timestamp()};
    if (event->isAutoRepeat())
        return;
    // Only a real release lifts the pictured key.
    m_practice->keyUp();
    sync();
}

void KeypadPracticeWindow::reject() {
    // Cmdend and Esc: closing asks first during a run.
    close();
}

void KeypadPracticeWindow::closeEvent(QCloseEvent* event) {
    // The question is asked only during a run; at any other time the window closes at once.
    if (m_practice->running()) {
        const auto answer = m_context.dialogs().message(
            this, KeypadPractice::exitQuestion(m_smallSet), KeypadPractice::caption(),
            DialogService::Icon::Question, QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            event->ignore();
            m_text2->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The groups not reached count as wrong; nothing is stored.
        m_practice->abandon();
        sync();
    }
    // The keypad filter comes off when the window closes as well as in the destructor.
    KeypadDigitFilter::removeFrom(m_text2);
    setResult(QDialog::Rejected);
    event->accept();
}

void KeypadPracticeWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!m_layoutSaved)
        return;
    const double factor = m_layout.rescale(this);
    m_context.layoutScaleX = factor;
    scaleFonts(factor);
    showBackground();
    // The panels' layout is recomputed right away, so their widths follow the bar's new size.
    if (QLayout* panels = m_statusBar->layout()) {
        panels->invalidate();
        panels->activate();
    }
    // The message frame is placed from its design rectangle for the current state, which the saved
    // layout does not know.
    placeMessage();
}

bool KeypadPracticeWindow::eventFilter(QObject* watched, QEvent* event) {
    // Groups box: only a focus-out is watched. Answer box: presses go to the practice only during
    // a run, and releases always go.
    if (watched == m_text1) {
        switch (event->type()) {
        case QEvent::FocusOut: {
            // Only when the learner moves on inside the window; a message box
            // or another window taking the focus is no reason to complain.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A focus-out while the window or the box is hidden, or for any other reason, is
            // ignored.
            if (isVisible() && m_text1->isVisible() &&
                (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                 reason == Qt::MouseFocusReason))
                groupsBoxLeft();
            break;
        }
        default:
            break;
        }
    } else if (watched == m_text2) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (m_practice->running())
                return answerKeyPressed(static_cast<QKeyEvent*>(event));
            break;
        case QEvent::KeyRelease:
            answerKeyReleased(static_cast<QKeyEvent*>(event));
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- showing the practice -------------------------------------------------------------

QRect KeypadPracticeWindow::scaled(const QRect& design) const {
    // An empty design size returns the rectangle unchanged.
    const QSize d = m_layout.designSize();
    if (d.isEmpty())
        return design;
    const QSize now = contentsRect().size();
    const double sx = double(now.width()) / d.width();
    const double sy = double(now.height()) / d.height();
    // Separate x and y factors. Example: with a 900 x 520 design and contents now 1350 x 780, (36,
    // 304, 340, 52) becomes (54, 456, 510, 78).
    return QRect(int(std::lround(design.x() * sx)), int(std::lround(design.y() * sy)),
                 int(std::lround(design.width() * sx)), int(std::lround(design.height() * sy)));
}

void KeypadPracticeWindow::placeMessage() {
    // Label9 and its frame stand beside the answer box during a run and
    // centred over the results after one.
    const int place = m_practice->running() ? 1 : m_practice->resultsShown() ? 2 : 0;
    const QRect frame = scaled(m_messagePlaces[size_t(place)]);
    m_shape4->setGeometry(frame);
    m_label9->setGeometry(frame.adjusted(6, 2, -6, -2));
}

void KeypadPracticeWindow::sync() {
    const KeypadPractice& p = *m_practice;
    const bool running = p.running();

    m_label9->setText(p.message());
    m_label1->setText(p.prompt());
    placeMessage();

    m_text2->setVisible(running);
    m_text2->setEnabled(running);
    m_text1->setVisible(!running);
    m_upDown->setVisible(!running);
    // The signal is blocked so that setting the text does not feed back into setGroupsText.
    if (m_text1->text() != p.groupsText()) {
        const QSignalBlocker block(m_text1);
        m_text1->setText(p.groupsText());
    }

    const auto& digits = p.digitPictures();
    for (size_t i = 0; i < m_digits.size(); ++i) {
        // A negative digit shows the blank tile at index 10; the property keeps the raw value.
        const int shown = digits[i] < 0 ? 10 : digits[i];
        if (m_shownDigits[i] != shown) {
            m_digits[i]->setPixmap(m_digitPictures[size_t(shown)]);
            // What the picture shows, for the end-to-end tests that read it.
            m_digits[i]->setProperty("digit", digits[i]);
            m_shownDigits[i] = shown;
        }
        m_digits[i]->setVisible(running);
    }
    for (int k = 0; k < KeypadPractice::kKeys; ++k) {
        // A key shows as pressed only when it has a pressed picture, so key 15 always shows its
        // normal picture.
        const bool pressed = p.keyPressed(k) && !m_keyPictures[size_t(k)][1].isNull();
        if (m_shownKeys[size_t(k)] != int(pressed)) {
            m_keys[size_t(k)]->setPixmap(m_keyPictures[size_t(k)][pressed ? 1 : 0]);
            m_keys[size_t(k)]->setProperty("pressed", pressed);
            m_shownKeys[size_t(k)] = int(pressed);
        }
    }

    const bool results = p.resultsShown();
    const QString values[3] = {p.accuracyText(), p.speedText(), p.timeText()};
    for (size_t row = 0; row < 3; ++row) {
        m_resultCaptions[row]->setVisible(results);
        m_resultValues[row]->setVisible(results);
        m_resultValues[row]->setText(values[row]);
    }

    // After a failed load Start stays disabled for good.
    m_cmdstart->setEnabled(!running && !loadFailed());
    // Start is the default button only outside a run.
    m_cmdstart->setDefault(!running);
    m_panels[1]->setText(p.status2());
}

// --- registration ----------------------------------------------------------------------

void registerKeypadWindows(TesselWindows& windows) {
    // One factory serves both sets, passing smallSet through.
    windows.registerTwins(KeypadPracticeWindow::formName(true),
                          KeypadPracticeWindow::formName(false),
                          [](TesselContext& context, bool smallSet) -> std::unique_ptr<QDialog> {
                              return std::make_unique<KeypadPracticeWindow>(context, smallSet);
                          });
}

/*
 * Edits the learner's settings through an OptionsModel built over CleaveState's settings and
 * settings store. Six colour buttons show the model's colours, which are kept as BGR values and
 * converted for display. Each click asks the dialog service for a colour and lets the model accept
 * it or refuse it as a duplicate. The check boxes, the limit radio pair and the minutes box are
 * loaded from the settings and passed to the model only on 确定, where the model decides whether the
 * limit is acceptable and whether the caller's redraw callback must run. The filter button opens
 * FilterListWindow modally on the same context.
 */
#include "windows/OptionsWindow.h"
#include "windows/OptionsWindowNames.h"

#include "windows/CleaveContext.h"
#include "windows/FilterListWindow.h"
#include "windows/WindowLook.h"

#include "platform/Colours.h"
#include "platform/KeyboardFilters.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace names = OptionsWindowNames;

namespace {

// Both arrays are indexed by the OptionsModel::Colour value, so their order must match and each
// must hold at least kColours entries.
const char* const kButtonNames[] = {"cmdSetColor1",     "cmdSetColor2",   "cmdSetRightColor",
                                    "cmdSetErrorColor", "cmdSetSymColor", "cmdSetAlphaColor"};
const char* const kLabels[] = {"交替颜色一",   "交替颜色二",   "正确文字颜色",
                               "错误文字颜色", "标点符号颜色", "英文及数字颜色"};

} // namespace

OptionsWindow::OptionsWindow(CleaveContext& context, std::function<void()> redraw, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_model(context.state.settings, context.state.settingsStore())
    , m_redraw(std::move(redraw))
    , m_cmdResetColor(new QPushButton(QStringLiteral("恢复默认颜色(&D)"), this))
    , m_ckNeedFc(new QCheckBox(QStringLiteral("需要分词"), this))
    , m_ckAutoOpenIme(new QCheckBox(QStringLiteral("自动打开Tessel输入法"), this))
    , m_ckJmTips(new QCheckBox(QStringLiteral("需要简码提示"), this))
    , m_opNoLimitTime(new QRadioButton(QStringLiteral("不限制时间"), this))
    , m_opLimitTime(new QRadioButton(QStringLiteral("限制时间"), this))
    , m_txtLimitTime(new QLineEdit(this))
    , m_cmdDefineFilter(new QPushButton(QStringLiteral("自定义过滤符号(&F)"), this))
    , m_cmdOK(new QPushButton(QStringLiteral("确定(&O)"), this))
    , m_cmdCancel(new QPushButton(QStringLiteral("取消(&C)"), this)) {
    setObjectName(names::frmOptions);
    setWindowTitle(QStringLiteral("选项设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(WindowLook::uiFont(10));

    auto* colours = new QGroupBox(QStringLiteral("颜色设置"), this);
    colours->setObjectName(names::Frame1);
    auto* colourGrid = new QGridLayout(colours);
    colourGrid->setHorizontalSpacing(10);
    colourGrid->setVerticalSpacing(8);
    // Colours go two to a row, with label and button side by side: c=3 lands in row 1, its label
    // in column 2 and its button in column 3.
    for (int c = 0; c < OptionsModel::kColours; ++c) {
        auto* label = new QLabel(QString::fromUtf8(kLabels[c]), colours);
        auto* button = new QPushButton(colours);
        button->setObjectName(QString::fromLatin1(kButtonNames[c]));
        button->setFixedSize(64, 24);
        button->setAutoDefault(false);
        button->setToolTip(QStringLiteral("单击选择%1").arg(label->text()));
        m_colourButtons[size_t(c)] = button;
        colourGrid->addWidget(label, c / 2, (c % 2) * 2);
        colourGrid->addWidget(button, c / 2, (c % 2) * 2 + 1);
        // c is captured by value, so each button passes its own index.
        connect(button, &QPushButton::clicked, this,
                [this, c] { chooseColour(OptionsModel::Colour(c)); });
    }
    m_cmdResetColor->setObjectName(names::cmdResetColor);
    m_cmdResetColor->setAutoDefault(false);
    // Row 3 lies below the three rows of colour pairs; the reset button spans all four columns and
    // sits at the right.
    colourGrid->addWidget(m_cmdResetColor, 3, 0, 1, 4, Qt::AlignRight);

    auto* others = new QGroupBox(QStringLiteral("其他选项设置"), this);
    others->setObjectName(names::Frame2);
    m_ckNeedFc->setObjectName(names::ckNeedFc);
    m_ckAutoOpenIme->setObjectName(names::ckAutoOpenIme);
    m_ckJmTips->setObjectName(names::ckJmTips);
    m_opNoLimitTime->setObjectName(names::opNoLimitTime);
    m_opLimitTime->setObjectName(names::opLimitTime);
    m_txtLimitTime->setObjectName(names::txtLimitTime);
    m_cmdDefineFilter->setObjectName(names::cmdDefineFilter);
    m_cmdDefineFilter->setAutoDefault(false);
    // Two characters cap the minutes at 99. The KeyFilter is given the ten digits and has the edit
    // as its parent, so it is deleted with the edit.
    m_txtLimitTime->setMaxLength(2);
    m_txtLimitTime->setAlignment(Qt::AlignCenter);
    m_txtLimitTime->setFixedWidth(48);
    m_txtLimitTime->installEventFilter(
        new KeyFilter(QStringLiteral("0123456789"), true, m_txtLimitTime));
    // The button group makes the two radios exclusive, so checking one clears the other.
    auto* group = new QButtonGroup(this);
    group->addButton(m_opNoLimitTime);
    group->addButton(m_opLimitTime);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(m_opNoLimitTime);
    limitRow->addSpacing(12);
    limitRow->addWidget(m_opLimitTime);
    limitRow->addWidget(m_txtLimitTime);
    limitRow->addWidget(new QLabel(QStringLiteral("分钟"), others));
    limitRow->addStretch();
    auto* switches = new QHBoxLayout;
    switches->addWidget(m_ckNeedFc);
    switches->addWidget(m_ckAutoOpenIme);
    switches->addWidget(m_ckJmTips);
    switches->addStretch();
    auto* otherLayout = new QVBoxLayout(others);
    otherLayout->addLayout(switches);
    otherLayout->addLayout(limitRow);
    otherLayout->addWidget(m_cmdDefineFilter, 0, Qt::AlignRight);

    m_cmdOK->setObjectName(names::cmdOK);
    m_cmdCancel->setObjectName(names::cmdCancel);
    m_cmdOK->setDefault(true);
    for (QPushButton* b : {m_cmdOK, m_cmdCancel})
        b->setMinimumSize(96, 30);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addWidget(colours);
    layout->addWidget(others);
    layout->addLayout(buttons);
    // SetFixedSize fixes the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdResetColor, &QPushButton::clicked, this, &OptionsWindow::resetColours);
    // Only the limit radio is connected, because it toggles whenever either radio changes.
    connect(m_opLimitTime, &QRadioButton::toggled, this, &OptionsWindow::limitChosen);
    connect(m_cmdDefineFilter, &QPushButton::clicked, this, &OptionsWindow::defineFilters);
    connect(m_cmdOK, &QPushButton::clicked, this, &OptionsWindow::confirm);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Load: the buttons and boxes from the settings.
    const CleaveSettings& s = context.state.settings;
    m_ckNeedFc->setChecked(s.NeedSplitting);
    m_ckAutoOpenIme->setChecked(s.AutoOpenIme);
    m_ckJmTips->setChecked(s.NeedShortCodeHint);
    m_opLimitTime->setChecked(s.LimitTime);
    m_opNoLimitTime->setChecked(!s.LimitTime);
    // Enabling the box explicitly covers the case where setChecked leaves the state unchanged and
    // emits no toggled signal.
    m_txtLimitTime->setEnabled(s.LimitTime);
    m_txtLimitTime->setText(QString::number(s.LimitMinutes));
    showColours();
}

OptionsWindow::~OptionsWindow() = default;

// Each button is painted in the model's colour, converted from BGR, and the same QColor is stored
// in the dynamic property "colour".
void OptionsWindow::showColours() {
    for (int c = 0; c < OptionsModel::kColours; ++c) {
        const QColor colour = Colours::fromBgr(m_model.buttonColour(OptionsModel::Colour(c)));
        m_colourButtons[size_t(c)]->setStyleSheet(
            QStringLiteral(
                "QPushButton { background: %1; border: 1px solid #6b7d72;"
                " border-radius: 3px; } QPushButton:hover { border: 2px solid #2f8a62; }")
                .arg(colour.name()));
        m_colourButtons[size_t(c)]->setProperty("colour", colour);
    }
}

void OptionsWindow::limitChosen() {
    m_txtLimitTime->setEnabled(m_opLimitTime->isChecked());
}

void OptionsWindow::chooseColour(OptionsModel::Colour colour) {
    // The colour dialog opens on the current colour; cancelling it returns nothing and changes
    // nothing.
    const auto chosen = m_context.dialogs().colour(
        this, Colours::fromBgr(m_model.buttonColour(colour)), QStringLiteral("选择颜色"));
    if (!chosen)
        return;
    // A duplicate only triggers a warning here; what the model then holds is left to the model,
    // and showColours repaints from it in every case.
    if (m_model.chooseColour(colour, Colours::toBgr(*chosen)) == OptionsModel::Choice::Duplicate) {
        m_context.dialogs().message(this, OptionsModel::duplicateColourMessage(),
                                    CleaveContext::caption(), DialogService::Icon::Warning);
    }
    showColours();
}

void OptionsWindow::resetColours() {
    m_model.resetColours();
    showColours();
}

void OptionsWindow::defineFilters() {
    // The filter window is a stack object run modally, so it is gone before this returns. Its
    // changes to the filter file do not depend on whether the options are later confirmed or
    // cancelled.
    FilterListWindow filters(m_context, this);
    m_context.runModal(filters);
}

void OptionsWindow::confirm() {
    // The minutes go over as raw text, and checking them is left to the model.
    const auto outcome = m_model.confirm({m_ckNeedFc->isChecked(), m_ckAutoOpenIme->isChecked(),
                                          m_ckJmTips->isChecked(), m_opLimitTime->isChecked(),
                                          m_txtLimitTime->text()});
    // A limit that is too small keeps the dialog open and puts the focus on the minutes box.
    if (outcome == OptionsModel::Outcome::LimitTooSmall) {
        m_context.dialogs().message(this, OptionsModel::limitMessage(), CleaveContext::caption(),
                                    DialogService::Icon::Warning);
        m_txtLimitTime->setFocus();
    } else {
        accept();
    }
    // The redraw check runs after either outcome, including a refused limit, and only when a
    // callback was given.
    if (m_model.redrawNeeded() && m_redraw)
        m_redraw();
}

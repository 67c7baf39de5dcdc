/*
 * Shows the figures of the current test record in two framed grids and offers detailed statistics.
 * The constructor computes a TestResult from the record, copies its rate and speed texts into the
 * shared state and marks the record's result as shown, whichever way the dialog later closes.
 * moreInfo builds the text statistics when the record lacks them, once the learner agrees, then
 * opens the detailed dialog. done runs the closing callback on every way out.
 */
#include "windows/TestResultDialog.h"
#include "windows/TestResultDialogNames.h"

#include "logic/Statistics.h"
#include "logic/TestResult.h"
#include "windows/CleaveContext.h"
#include "windows/DetailedStatisticsDialog.h"
#include "windows/WindowLook.h"

#include "platform/Screen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace names = TestResultDialogNames;

namespace {

// A caption label and its value label. labelName and valueName become object names; caption is the
// shown text.
struct Field {
    const char* labelName;
    const char* caption;
    const char* valueName;
};

// The label pairs of the two frames, in the order shown.
const Field kTextFields[] = {{"Label1", "总字数﹕", "lblTotal"},
                             {"Label3", "汉字数﹕", "lblHz"},
                             {"Label5", "标点数﹕", "lblSym"},
                             {"Label8", "字母数字数﹕", "lblAlpha"}};
const Field kUserFields[] = {{"Label2", "用    时﹕", "lblTime"},
                             {"Label4", "正 确 率﹕", "lblRgtRate"},
                             {"Label6", "输入速度﹕", "lblRate"},
                             {"Label7", "有效速度﹕", "lblEffRate"}};

// Builds one frame of four rows, caption on the left and value on the right. A value missing from
// values shows as an empty label, since QStringList::value gives an empty string past the end.
QGroupBox* frame(QWidget* parent, QLatin1StringView name, const QString& title,
                 const Field (&fields)[4], const QStringList& values) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setFont(WindowLook::kaiFont(14, true));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(18, 16, 18, 14);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromUtf8(fields[i].caption), box);
        label->setObjectName(QString::fromLatin1(fields[i].labelName));
        label->setFont(WindowLook::uiFont(11));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* value = new QLabel(values.value(i), box);
        value->setObjectName(QString::fromLatin1(fields[i].valueName));
        value->setFont(WindowLook::uiFont(12, true));
        value->setMinimumWidth(96);
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(label, i, 0);
        grid->addWidget(value, i, 1);
    }
    // Only the value column takes spare width.
    grid->setColumnStretch(1, 1);
    return box;
}

} // namespace

TestResultDialog::TestResultDialog(CleaveContext& context, std::function<void()> closing,
                                   QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_closing(std::move(closing))
    , m_cmdMorInfo(new QPushButton(QStringLiteral("更多信息(&M)"), this))
    , m_cmdOK(new QPushButton(QStringLiteral("退   出(&X)"), this)) {
    setObjectName(names::DlgResult);
    setWindowTitle(QStringLiteral("统计信息"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(WindowLook::uiFont(10));
    m_cmdMorInfo->setObjectName(names::cmdMorInfo);
    m_cmdOK->setObjectName(names::cmdOK);

    // The figures of the current record; the captions stay for the report.
    CleaveState& state = m_context.state;
    // The figures are computed once here, so the shown labels do not follow later changes to the
    // record.
    const TestResult r = TestResult::of(state.record);
    state.rightRateText = r.rightRateText;
    state.speedText = r.speedText;
    state.effSpeedText = r.effSpeedText;
    state.record.resultShown = true;

    auto* frames = new QHBoxLayout;
    frames->setSpacing(16);
    frames->addWidget(frame(this, names::Frame1, QStringLiteral("文本统计信息"), kTextFields,
                            {r.total, r.hanzi, r.symbols, r.alnum}));
    frames->addWidget(frame(this, names::Frame2, QStringLiteral("用户技术信息"), kUserFields,
                            {r.time, r.rightRateText, r.speedText, r.effSpeedText}));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_cmdMorInfo, m_cmdOK}) {
        b->setMinimumSize(120, 34);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // OK is the only default button, so Enter exits rather than opening more information.
    m_cmdOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(14);
    layout->addLayout(frames);
    layout->addLayout(buttons);
    setStyleSheet(WindowLook::framedDialogStyle());

    connect(m_cmdMorInfo, &QPushButton::clicked, this, &TestResultDialog::moreInfo);
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // The dialog is sized before centring, so the centre is taken from its final size.
    adjustSize();
    centreOnScreen(*this);
}

TestResultDialog::~TestResultDialog() = default;

QString TestResultDialog::mayTakeLongQuestion() {
    return QStringLiteral("统计过程根据文字的多少，可能需要较长时间，要继续吗？");
}

void TestResultDialog::moreInfo() {
    CleaveState& state = m_context.state;
    // Text statistics are built only when the record says they are not done, and only after a Yes
    // to the long-running question. Any other answer returns without showing details.
    if (!state.record.textStatsDone) {
        if (m_context.dialogs().message(this, mayTakeLongQuestion(), CleaveContext::caption(),
                                        DialogService::Icon::Question,
                                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        QString error;
        // The lookup is passed as opened; get() is null when it could not open.
        const auto lookup = state.openCodeLookup(&error);
        Statistics::buildTextStatistics(state, lookup.get());
    }
    DetailedStatisticsDialog details(m_context, this);
    m_context.runModal(details);
}

void TestResultDialog::done(int result) {
    // Closing by the title bar or Escape puts the display back too: a
    // display left in the right and wrong colours would be saved as the
    // next test's starting display.
    if (m_closing) {
        // The callback is moved out and cleared before it runs, so it runs only once even if done
        // is reached again.
        auto closing = std::move(m_closing);
        m_closing = nullptr;
        closing();
    }
    QDialog::done(result);
}

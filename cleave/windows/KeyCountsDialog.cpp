/*
 * Shows 24 key counts, either for the whole test text or for the text the learner typed. They
 * appear as labelled values in four scenario boxes and as a stacked bar chart. The constructor
 * creates one QLabel for each index that KeyCounts::rows lists for a scenario and stores it at
 * m_lblkeys[index]. It then computes the counts once through Statistics and passes them to
 * showCounts, which writes the labels and hands the same array to KeyChart. KeyChart keeps its own
 * optional copy and repaints from it; when it has no counts, it draws only the legend.
 */
#include "windows/KeyCountsDialog.h"
#include "windows/KeyCountsDialogNames.h"

#include "logic/Statistics.h"
#include "windows/CleaveContext.h"
#include "windows/WindowLook.h"

#include "platform/Screen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace names = KeyCountsDialogNames;

namespace {

// name becomes an object name and is read as Latin-1; title and tip are UTF-8 text shown to the
// learner.
struct FrameText {
    const char* name;
    const char* title;
    const char* tip;
};

// Outer frame o holds scenarios 2o and 2o+1 of kScenario, as the constructor's inner loop pairs
// them.
const FrameText kOuter[2] = {{"Frame1", "单字输入", "只使用单字输入时的键数统计信息！"},
                             {"Frame2", "词组输入", "使用词组输入时的键数统计信息！"}};
const FrameText kScenario[KeyCounts::kScenarios] = {
    {"Frame3", "使用标准码", "单字标准码输入时的统计信息！"},
    {"Frame4", "使用简码", "单字简码输入时的统计信息！"},
    {"Frame5", "使用标准码", "词组标准码输入时的统计信息！"},
    {"Frame6", "使用简码", "词组简码输入时的统计信息！"}};

// Both arrays are indexed by KeyCounts::partKind, 0 to 3, so a colour and its legend name share
// one position.
const QColor kPartColours[4] = {QColor(0x2f, 0x7d, 0xc1), QColor(0xe0, 0x8a, 0x2c),
                                QColor(0x6a, 0xa8, 0x4f), QColor(0x9a, 0x9a, 0xa6)};
const char* const kPartNames[4] = {"编码键", "标点键", "字母数字", "功能键"};

} // namespace

KeyChart::KeyChart(QWidget* parent)
    : QWidget(parent) {
    setObjectName(names::KeyChart);
    setMinimumHeight(150);
}

// The counts are stored and a repaint is only scheduled; the drawing happens in paintEvent.
void KeyChart::setCounts(const std::optional<KeyCountArray>& counts) {
    m_counts = counts;
    update();
}

QSize KeyChart::sizeHint() const {
    return {560, 170};
}

void KeyChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0xfb, 0xfd, 0xfc));
    p.setFont(WindowLook::uiFont(9));
    const QFontMetrics fm = p.fontMetrics();
    // The legend along the top.
    int x = 8;
    // Each legend entry is a 12-pixel swatch followed by its name, with a 16-pixel gap before the
    // next entry; for a name 48 pixels wide, x moves from 8 to 8+16+48+16 = 88.
    for (int k = 0; k < 4; ++k) {
        p.fillRect(QRect(x, 8, 12, 12), kPartColours[k]);
        const QString name = QString::fromUtf8(kPartNames[k]);
        p.setPen(QColor(0x23, 0x40, 0x2f));
        p.drawText(x + 16, 8 + fm.ascent() - 1, name);
        x += 16 + fm.horizontalAdvance(name) + 16;
    }
    if (!m_counts)
        return;
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("单字标准码")) + 12;
    const int valueWidth = fm.horizontalAdvance(QStringLiteral(" 000000")) + 6;
    const int top = 30;
    // The height below the 30-pixel top, minus 8, is shared among the scenarios, less an 8-pixel
    // gap each, with a floor of 12; for a height of 170 and four scenarios this gives
    // (170-30-8)/4-8 = 25.
    const int barHeight = std::max(12, (height() - top - 8) / KeyCounts::kScenarios - 8);
    // A scenario's total is taken from its first row. Starting at 1 keeps the scale finite when
    // every total is zero, and one shared maximum keeps the bar lengths comparable.
    int largest = 1;
    for (int s = 0; s < KeyCounts::kScenarios; ++s)
        largest = std::max(largest, (*m_counts)[size_t(KeyCounts::rows(s).front())]);
    // The scale is pixels per key. For a width of 560, a labelWidth of 70 and a valueWidth of 50,
    // each key gets (560-70-50-8)/largest pixels.
    const double scale = double(width() - labelWidth - valueWidth - 8) / double(largest);
    for (int s = 0; s < KeyCounts::kScenarios; ++s) {
        const int y = top + s * (barHeight + 8);
        p.setPen(QColor(0x23, 0x40, 0x2f));
        p.drawText(QRect(4, y, labelWidth - 8, barHeight), Qt::AlignRight | Qt::AlignVCenter,
                   KeyCounts::scenarioName(s));
        // Parts end on whole pixels: fractional edges would leave a faint
        // seam between two parts of the same colour.
        int counted = 0;
        int left = labelWidth;
        // Rows with a negative partKind are skipped. Each right edge is rounded from the running
        // total, not from the part alone, so rounding never builds up; at a scale of 0.5, two
        // parts of 3 end at lround(1.5)=2 and lround(3)=3, giving a total of 3 pixels instead of
        // 2+2.
        for (const int i : KeyCounts::rows(s)) {
            const int kind = KeyCounts::partKind(i);
            if (kind < 0)
                continue;
            counted += (*m_counts)[size_t(i)];
            const int right = labelWidth + int(std::lround(counted * scale));
            p.fillRect(QRect(left, y, right - left, barHeight), kPartColours[kind]);
            left = right;
        }
        // The number sits just past the last part's right edge and shows the scenario's first-row
        // count, the same value used for the scale.
        p.setPen(QColor(0x0b, 0x4f, 0x8a));
        p.drawText(QRect(left + 6, y, valueWidth, barHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number((*m_counts)[size_t(KeyCounts::rows(s).front())]));
    }
}

KeyCountsDialog::KeyCountsDialog(CleaveContext& context, Kind kind, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_chart(new KeyChart(this)) {
    const bool whole = kind == Kind::WholeText;
    setObjectName(whole ? names::DlgKeys : names::DlgUserKeys);
    setWindowTitle(whole ? QStringLiteral("全文键数统计") : QStringLiteral("用户输入内容键数统计"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(WindowLook::uiFont(10));

    auto* outer = new QHBoxLayout;
    outer->setSpacing(12);
    // Two outer group boxes, each holding two scenario boxes side by side, with one caption and
    // value row per count index.
    for (int o = 0; o < 2; ++o) {
        auto* frame = new QGroupBox(QString::fromUtf8(kOuter[o].title), this);
        frame->setObjectName(QString::fromLatin1(kOuter[o].name));
        frame->setToolTip(QString::fromUtf8(kOuter[o].tip));
        frame->setFont(WindowLook::kaiFont(13, true));
        auto* inner = new QHBoxLayout(frame);
        for (int s = 2 * o; s < 2 * o + 2; ++s) {
            auto* box = new QGroupBox(QString::fromUtf8(kScenario[s].title), frame);
            box->setObjectName(QString::fromLatin1(kScenario[s].name));
            box->setToolTip(QString::fromUtf8(kScenario[s].tip));
            box->setFont(WindowLook::kaiFont(11, true));
            auto* grid = new QGridLayout(box);
            grid->setVerticalSpacing(6);
            int row = 0;
            // showCounts and value touch all 24 slots, so the scenarios' rows together must cover
            // every index from 0 to 23.
            for (const int i : KeyCounts::rows(s)) {
                auto* caption = new QLabel(KeyCounts::rowLabel(i), box);
                caption->setFont(WindowLook::uiFont(10));
                caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                auto* value = new QLabel(box);
                value->setObjectName(QStringLiteral("lblkeys_%1").arg(i));
                value->setFont(WindowLook::uiFont(10, true));
                value->setMinimumWidth(56);
                m_lblkeys[i] = value;
                grid->addWidget(caption, row, 0);
                grid->addWidget(value, row, 1);
                ++row;
            }
            // The stretch after the last row keeps the label rows packed at the top of a box when
            // another box has more rows.
            grid->setRowStretch(row, 1);
            inner->addWidget(box);
        }
        outer->addWidget(frame);
    }

    auto* OKButton =
        new QPushButton(whole ? QStringLiteral("退   出(&X)") : QStringLiteral("退 出(&X)"), this);
    OKButton->setObjectName(names::OKButton);
    OKButton->setMinimumSize(110, 32);
    OKButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addLayout(outer);
    layout->addWidget(m_chart, 1);
    layout->addWidget(OKButton, 0, Qt::AlignRight);
    setStyleSheet(WindowLook::framedDialogStyle());
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Load: the computation of this dialog's text.
    CleaveState& state = m_context.state;
    // Whole text: labels are cleared and then always filled from textKeys. Typed text: labels
    // start at "0" and change only if userKeys returns counts; otherwise the chart keeps no counts
    // and shows only its legend.
    if (whole) {
        for (QLabel* l : m_lblkeys)
            l->clear();
        showCounts(Statistics::textKeys(state));
    } else {
        for (QLabel* l : m_lblkeys)
            l->setText(QStringLiteral("0"));
        // A code lookup is opened only while state.record.userKeysDone is false; otherwise
        // userKeys receives a null pointer.
        std::unique_ptr<CodeLookup> lookup;
        if (!state.record.userKeysDone)
            lookup = state.openCodeLookup();
        if (const auto counts = Statistics::userKeys(state, lookup.get()))
            showCounts(*counts);
    }
    // The size is settled before centring, so the centring uses the final size.
    adjustSize();
    centreOnScreen(*this);
}

KeyCountsDialog::~KeyCountsDialog() = default;

// Returns the label text exactly as shown, including the leading space that showCounts adds, or
// "0" or empty if no counts were written.
QString KeyCountsDialog::value(int index) const {
    return m_lblkeys[index]->text();
}

void KeyCountsDialog::showCounts(const KeyCountArray& counts) {
    // Each value is prefixed with one space, so a count of 42 reads " 42".
    for (int i = 0; i < 24; ++i)
        m_lblkeys[i]->setText(QLatin1Char(' ') + QString::number(counts[size_t(i)]));
    m_chart->setCounts(counts);
}

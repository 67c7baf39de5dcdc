/*
 * Shows the stored results of one exercise as a fixed-pitch text list under column headers, next
 * to or above a progress chart. The caller sets the exercise name with setFrmName before showing
 * the window. Titles, rows and chart are filled on the first show, not in the constructor. All
 * widths come from the advance of the digit zero in the list font.
 */
#include "frmHistory.h"

#include "ProgressChart.h"
#include "ResultStore.h"
#include "TesselContext.h"

#include "platform/Screen.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A fixed-pitch font whose Chinese characters are exactly two Latin cells
// wide, so the padded columns line up.
QFont listFont() {
    QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(11.4);
    return font;
}

} // namespace

frmHistory::frmHistory(TesselContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
    , m_context(context)
    , Label1(new QLabel(this))
    , List1(new QListWidget(this))
    , m_chart(new ProgressChart(this))
    , m_exit(new QPushButton(QStringLiteral("退  出"), this)) {
    setObjectName(QStringLiteral("frmHistory"));
    Label1->setObjectName(QStringLiteral("Label1"));
    List1->setObjectName(QStringLiteral("List1"));
    m_exit->setObjectName(QStringLiteral("Command1"));

    QFont title = font();
    title.setPointSize(14);
    title.setBold(true);
    Label1->setFont(title);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: #1d3557; padding: 6px;"));

    const QFont fixed = listFont();
    const QFontMetrics metrics(fixed);
    // Header labels sit over the columns of the padded lines.
    struct Column {
        const char* caption;
        int cells;
    };
    const Column columns[] = {
        {"训练时间", 27}, {"本次用时", 12}, {"正确率", 10}, {"打字速度", 16}, {"有效速度", 14}};
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    // The headers start after the list's frame width plus 4 pixels, so they sit over the item text
    // rather than over the frame.
    header->setContentsMargins(List1->frameWidth() + 4, 0, 0, 0);
    // Header labels are named Label2 to Label6, following Label1 for the title.
    int index = 2;
    for (const Column& column : columns) {
        auto* label = new QLabel(QString::fromUtf8(column.caption), this);
        label->setObjectName(QStringLiteral("Label%1").arg(index++));
        label->setFont(fixed);
        label->setStyleSheet(QStringLiteral("color: #264653; font-weight: bold;"));
        // Each header is as wide as its cell count in zeros, e.g. 27 zero widths for the first
        // column, so it matches the padding of the lines below in this fixed-pitch font.
        label->setFixedWidth(metrics.horizontalAdvance(QLatin1Char('0')) * column.cells);
        header->addWidget(label);
    }
    header->addStretch(1);

    List1->setFont(fixed);
    List1->setCursor(Qt::PointingHandCursor);
    List1->setAlternatingRowColors(true);
    m_exit->setDefault(true);
    m_exit->setAutoDefault(true);
    m_exit->setMinimumHeight(32);

    // The list keeps its width; the chart stands to its right, or below it
    // on a small screen.
    auto* listColumn = new QVBoxLayout;
    listColumn->addLayout(header);
    listColumn->addWidget(List1, 1);
    // The list is 84 zero widths wide, five more than the 79 cells of the five headers, plus 32
    // pixels.
    const int listWidth = metrics.horizontalAdvance(QLatin1Char('0')) * 84 + 32;
    const bool below = context.smallWindowSet;
    auto* body = below ? static_cast<QBoxLayout*>(new QVBoxLayout)
                       : static_cast<QBoxLayout*>(new QHBoxLayout);
    body->addLayout(listColumn, 1);
    body->addWidget(m_chart, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 14);
    layout->addWidget(Label1);
    layout->addLayout(body, 1);
    layout->addWidget(m_exit);
    // The 28 pixels are the layout's left and right margins of 14 each. On a small screen the
    // chart adds 260 pixels of height below the list; otherwise it adds 440 pixels of width beside
    // it.
    if (below)
        setFixedSize(listWidth + 28, 420 + 260);
    else
        setFixedSize(listWidth + 28 + 440, 420);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);

    centreOnScreen(*this);
}

frmHistory::~frmHistory() = default;

void frmHistory::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // m_activated makes sure that showing the window again after it was hidden does not insert the
    // rows a second time.
    if (!m_activated) {
        m_activated = true;
        activate();
    }
}

void frmHistory::activate() {
    setWindowTitle(m_frmName);
    Label1->setText(m_frmName + QStringLiteral("的历史成绩"));
    const auto rows = ResultStore::history(m_context.appFolder, m_frmName);
    // When no rows are available, the chart gets an empty series and the list stays empty.
    m_chart->showSeries(ProgressSeries::fromRows(rows ? *rows : std::vector<ResultRow>()));
    if (!rows)
        return;
    // Each row goes to the top, so the newest ends first.
    for (const ResultRow& row : *rows)
        List1->insertItem(0, ResultStore::historyLine(row));
}

#include "windows/results/HistoryWindow.h"
#include "windows/results/HistoryWindowNames.h"

#include "logic/results/ResultStore.h"
#include "windows/app/TesselContext.h"
#include "windows/progress/ProgressChart.h"
#include "windows/results/ResultWindows.h"

#include "platform/Screen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace names = HistoryWindowNames;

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

HistoryWindow::HistoryWindow(TesselContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
    , m_context(context)
    , Label1(new QLabel(this))
    , List1(new QListWidget(this))
    , m_chart(new ProgressChart(this))
    , m_exit(new QPushButton(QStringLiteral("退  出"), this)) {
    setObjectName(names::frmHistory);
    Label1->setObjectName(names::Label1);
    List1->setObjectName(names::List1);
    m_exit->setObjectName(names::Command1);

    QFont title = font();
    title.setPointSize(14);
    title.setBold(true);
    Label1->setFont(title);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: #1d3557; padding: 6px;"));

    const QFont fixed = listFont();
    const QFontMetrics metrics(fixed);
    // The header labels stand over the columns of the padded lines: each one
    // as far right as the list's text reaches before its column. (The
    // Chinese characters of a line are not always exactly two Latin cells
    // wide, so counting cells drifts.)
    const QString sample = ResultStore::historyLine(
        {QString(), QStringLiteral("2006/05/01  14:23:05"), QStringLiteral("10.5"),
         QStringLiteral("100%"), QStringLiteral("100"), QStringLiteral("100")});
    const int textLeft = List1->frameWidth() +
                         List1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List1) +
                         1;
    const char* captions[] = {"训练时间", "本次用时", "正确率", "打字速度", "有效速度"};
    const std::vector<int> starts = ResultStore::historyColumns();
    auto* header = new QWidget(this);
    int index = 2;
    int headerHeight = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        auto* label = new QLabel(QString::fromUtf8(captions[i]), header);
        label->setObjectName(QStringLiteral("Label%1").arg(index++));
        label->setFont(fixed);
        label->setStyleSheet(QStringLiteral("color: #264653; font-weight: bold;"));
        label->adjustSize();
        label->move(textLeft + metrics.horizontalAdvance(sample.left(starts[i])), 0);
        headerHeight = std::max(headerHeight, label->height());
    }
    header->setFixedHeight(headerHeight);

    List1->setFont(fixed);
    List1->setCursor(Qt::PointingHandCursor);
    List1->setAlternatingRowColors(true);
    // Every line is one line of the same font: the list need not measure a
    // thousand lines one by one before it shows.
    List1->setUniformItemSizes(true);
    m_exit->setDefault(true);
    m_exit->setAutoDefault(true);
    m_exit->setMinimumHeight(32);

    // The list keeps its width; the chart stands to its right, or below it
    // in the small window set and on a screen too narrow for both side by
    // side.
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(header);
    listColumn->addWidget(List1, 1);
    const int listWidth = textLeft + metrics.horizontalAdvance(sample) + 8 +
                          List1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, List1) +
                          List1->frameWidth();
    constexpr int kChartWidth = 440;
    constexpr int kChartHeight = 260;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    const bool below = context.smallWindowSet || listWidth + 28 + kChartWidth + 16 > screenWidth;
    auto* body = below ? static_cast<QBoxLayout*>(new QVBoxLayout)
                       : static_cast<QBoxLayout*>(new QHBoxLayout);
    body->addLayout(listColumn, 1);
    body->addWidget(m_chart, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 14);
    layout->addWidget(Label1);
    layout->addLayout(body, 1);
    layout->addWidget(m_exit);
    if (below)
        setFixedSize(listWidth + 28, 420 + kChartHeight);
    else
        setFixedSize(listWidth + 28 + kChartWidth, 420);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);

    centreOnScreen(*this);
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        activate();
    }
}

void HistoryWindow::activate() {
    setWindowTitle(m_frmName);
    Label1->setText(m_frmName + QStringLiteral("的历史成绩"));
    QString error;
    const auto rows = ResultStore::history(m_context.appFolder, m_frmName, &error);
    m_chart->showSeries(ProgressSeries::fromRows(rows ? *rows : std::vector<ResultRow>()));
    if (!rows) {
        // An empty list would say "no results yet": say they could not be read.
        m_context.dialogs().message(this, ResultWindows::notReadMessage(error),
                                    TesselContext::title(), DialogService::Icon::Warning);
        return;
    }
    // Each row goes to the top, so the newest ends first.
    for (const ResultRow& row : *rows)
        List1->insertItem(0, ResultStore::historyLine(row));
}

/*
 * Shows the weak-items table and starts a drill over those items. refresh reloads the records
 * through WeakItems into m_items, then rebuilds one row per item and the title. It runs once from
 * the constructor and again after each drill. startDrill takes the phrase drill's configuration,
 * swaps in WeakTargets as its source, and runs it modally under this window's exercise name.
 * registerProgressWindows makes the dialog available under "frmWeakItems".
 */
#include "windows/progress/WeakItemsWindow.h"
#include "windows/app/HelpBook.h"
#include "windows/progress/WeakItemsWindowNames.h"

#include "logic/progress/WeakItems.h"
#include "windows/drills/DrillWindow.h"

#include "platform/Screen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace names = WeakItemsWindowNames;

namespace {

// The order must match the header labels set in the constructor; ColumnCount, kept last, gives the
// table its column count.
enum Column { Target, Code, Tries, Misses, ErrorRate, Slowest, Streak, ColumnCount };

// The cell is enabled and selectable but not editable, because ItemIsEditable is left out of the
// flags; text is centred unless another alignment is passed.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

QString WeakItemsWindow::drillExercise() {
    return QStringLiteral("薄弱字词训练");
}

// smallSet picks the smaller window size (600×440 instead of 720×520) and is passed on when
// startDrill chooses the drill form.
WeakItemsWindow::WeakItemsWindow(TesselContext& context, bool smallSet, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_smallSet(smallSet)
    , m_title(new QLabel(QStringLiteral("薄弱字词"), this))
    , m_rule(new QLabel(this))
    , m_list(new QTableWidget(0, ColumnCount, this))
    , m_drill(new QPushButton(QStringLiteral("开始练习"), this))
    , m_exit(new QPushButton(QStringLiteral("退  出"), this)) {
    setObjectName(names::frmWeakItems);
    setWindowTitle(QStringLiteral("薄弱字词"));
    HelpBook::offerOnF1(m_context, *this);
    m_title->setObjectName(names::lblTitle);
    m_rule->setObjectName(names::lblRule);
    m_list->setObjectName(names::lstWeak);
    m_drill->setObjectName(names::cmdDrill);
    m_exit->setObjectName(names::cmdExit);

    QFont title = font();
    title.setPointSize(14);
    title.setBold(true);
    m_title->setFont(title);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: #1d3557; padding: 6px;"));
    m_rule->setWordWrap(true);
    m_rule->setText(QStringLiteral("列出打错过的字词，打错次数多的在前。一个字词在最后一次打错之后"
                                   "连续打对%1次，就离开这张表。")
                        .arg(WeakItems::kLeaveStreak));

    m_list->setHorizontalHeaderLabels({QStringLiteral("字词"), QStringLiteral("编码"),
                                       QStringLiteral("练习次数"), QStringLiteral("打错次数"),
                                       QStringLiteral("错误率"), QStringLiteral("最慢(秒)"),
                                       QStringLiteral("已连对")});
    m_list->verticalHeader()->setVisible(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_list->setAlternatingRowColors(true);

    // The drill button is the default, so Enter starts a drill; the exit button does not become
    // the default when it takes focus.
    m_drill->setDefault(true);
    m_exit->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_drill);
    buttons->addWidget(m_exit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 14);
    layout->addWidget(m_title);
    layout->addWidget(m_rule);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(smallSet ? QSize(600, 440) : QSize(720, 520));

    connect(m_drill, &QPushButton::clicked, this, &WeakItemsWindow::startDrill);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    refresh();
    centreOnScreen(*this);
}

WeakItemsWindow::~WeakItemsWindow() = default;

void WeakItemsWindow::refresh() {
    QString error;
    const auto items = WeakItems::load(m_context.appFolder, &error);
    // A failed load leaves an empty table, and the error text goes into the title below.
    m_items = items ? *items : std::vector<ItemStats>();
    m_list->setRowCount(int(m_items.size()));
    for (int r = 0; r < int(m_items.size()); ++r) {
        const ItemStats& item = m_items[size_t(r)];
        m_list->setItem(r, Target, cell(item.target));
        m_list->setItem(r, Code, cell(item.code));
        m_list->setItem(r, Tries, cell(QString::number(item.tries)));
        m_list->setItem(r, Misses, cell(QString::number(item.misses)));
        m_list->setItem(
            r, ErrorRate,
            cell(QString::number(qRound(WeakItems::errorRate(item) * 100)) + QLatin1Char('%')));
        // Milliseconds become seconds with one decimal, e.g. 2340 shows as 2.3.
        m_list->setItem(r, Slowest, cell(QString::number(double(item.slowestMs) / 1000, 'f', 1)));
        m_list->setItem(r, Streak, cell(QString::number(item.streak)));
    }
    // A target without a code (a punctuation mark of an article) is listed
    // but cannot be drilled.
    m_drill->setEnabled(std::any_of(m_items.begin(), m_items.end(),
                                    [](const ItemStats& item) { return !item.code.isEmpty(); }));
    // The title reports, in this order of precedence, a read error, an empty list, or the item
    // count.
    if (!items)
        m_title->setText(QStringLiteral("薄弱字词（记录读不出：%1）").arg(error));
    else if (m_items.empty())
        m_title->setText(QStringLiteral("薄弱字词：现在没有"));
    else
        m_title->setText(QStringLiteral("薄弱字词：%1个").arg(m_items.size()));
}

void WeakItemsWindow::startDrill() {
    // The ordinary frame of the phrase drill of any length: each box is
    // judged when it holds as many characters as its target.
    const QString form = DrillScreens::formFor(QStringLiteral("Frmcizu5"), m_smallSet);
    auto config = DrillScreens::config(form, QStringLiteral("多字词组训练"));
    // Without a configuration for that form, the button does nothing.
    if (!config)
        return;
    config->formName = QStringLiteral("frmWeakDrill");
    config->exerciseName = drillExercise();
    config->caption = drillExercise();
    config->welcome = QStringLiteral("欢迎你开始薄弱字词训练");
    config->instruction = QStringLiteral("本练习只出你打错过的字词，打错次数多的先出。每个字词在"
                                         "最后一次打错之后连续打对%1次，就不再出现。")
                              .arg(WeakItems::kLeaveStreak);
    config->startStatus = QStringLiteral("请在文本框中输入对应的字词");
    // The configuration's targets are replaced by WeakTargets reading the app folder, so the drill
    // serves the recorded weak items.
    config->targets = std::make_shared<WeakTargets>(m_context.appFolder);

    // The shared exerciseName holds the drill's name only while the drill exists, then is set
    // back, so code reading it sees this exercise only during the drill.
    const QString previous = m_context.exerciseName;
    m_context.exerciseName = drillExercise();
    {
        // The block destroys the drill window before the name is restored and the list refreshed;
        // a drill that failed to load is never shown.
        DrillWindow drill(*config, m_context, this);
        if (!drill.loadFailed())
            m_context.runModal(drill);
    }
    m_context.exerciseName = previous;
    // Reloading shows the records as the drill's runs left them.
    refresh();
}

// The factory builds a new window with the given context and window-set choice each time it is
// called.
void registerProgressWindows(TesselWindows& windows) {
    windows.registerSingle(QStringLiteral("frmWeakItems"),
                           [](TesselContext& context, bool smallSet) -> std::unique_ptr<QDialog> {
                               return std::make_unique<WeakItemsWindow>(context, smallSet);
                           });
}

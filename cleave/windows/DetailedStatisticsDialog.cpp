/*
 * Shows the detailed statistics of the current text and the learner: a tab bar over a stack of
 * read-only grids, one per word class of state.wordTable, beside a column of figures from
 * Statistics::learnerFigures. Tab i shows grid i because the tabs and grids are added in the same
 * order. The two key-count buttons each open a KeyCountsDialog modally through the context, one
 * for the whole text and one for the typed text.
 */
#include "windows/DetailedStatisticsDialog.h"
#include "windows/DetailedStatisticsDialogNames.h"

#include "logic/Statistics.h"
#include "windows/CleaveContext.h"
#include "windows/KeyCountsDialog.h"
#include "windows/WindowLook.h"

#include "platform/Screen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace names = DetailedStatisticsDialogNames;

namespace {

// Builds one row per entry with text, count, standard code and short code; only the first column
// stretches, the other three are 78 pixels wide, and the object name carries the class index.
QTableWidget* wordGrid(QWidget* parent, int index, const std::vector<CodeRecord>& entries) {
    auto* grid = new QTableWidget(int(entries.size()), 4, parent);
    grid->setObjectName(QStringLiteral("fgwords_%1").arg(index));
    grid->setHorizontalHeaderLabels({QStringLiteral("文   字"), QStringLiteral("次 数"),
                                     QStringLiteral("标准码"), QStringLiteral("简 码")});
    grid->verticalHeader()->setVisible(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setAlternatingRowColors(true);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c)
        grid->setColumnWidth(c, 78);
    for (int row = 0; row < int(entries.size()); ++row) {
        const CodeRecord& e = entries[size_t(row)];
        const QString cells[4] = {e.text, QString::number(e.count), e.code, e.shortCode};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Text is left-aligned; counts and codes are centred.
            item->setTextAlignment(c == 0 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                          : Qt::Alignment(Qt::AlignCenter));
            grid->setItem(row, c, item);
        }
    }
    return grid;
}

} // namespace

DetailedStatisticsDialog::DetailedStatisticsDialog(CleaveContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_tspWords(new QTabBar(this))
    , m_grids(new QStackedWidget(this)) {
    setObjectName(names::DlgMoreInfo);
    setWindowTitle(QStringLiteral("详细信息"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(WindowLook::uiFont(10));
    CleaveState& state = m_context.state;

    auto* frame1 = new QGroupBox(QStringLiteral("文本详细统计信息"), this);
    frame1->setObjectName(names::Frame1);
    m_tspWords->setObjectName(names::tspWords);
    for (const char* tab : {"单  字", "二字词", "三字词", "四字词", "多字词"})
        m_tspWords->addTab(QString::fromUtf8(tab));
    // Grids follow the order of wordTable.classes, so a grid's stack index equals its tab index.
    for (int i = 0; i < WordTable::kClasses; ++i)
        m_grids->addWidget(wordGrid(frame1, i, state.wordTable.classes[size_t(i)]));
    auto* cmdKeys = new QPushButton(QStringLiteral("全文键数(&K)…"), frame1);
    cmdKeys->setObjectName(names::cmdKeys);
    cmdKeys->setToolTip(QStringLiteral("统计输入全部文本的键数"));
    auto* left = new QVBoxLayout(frame1);
    left->setSpacing(0);
    left->addWidget(m_tspWords);
    left->addWidget(m_grids, 1);
    left->addSpacing(10);
    left->addWidget(cmdKeys, 0, Qt::AlignRight);

    // The learner's values; without typed characters the others keep their
    // design captions.
    const Statistics::LearnerFigures f = Statistics::learnerFigures(state);
    auto* frame2 = new QGroupBox(QStringLiteral("用户详细技术信息"), this);
    frame2->setObjectName(names::Frame2);
    auto* grid = new QGridLayout(frame2);
    grid->setVerticalSpacing(10);
    const char* const captions[8] = {"总字数﹕", "单  字﹕", "二字词﹕",   "三字词﹕",
                                     "四字词﹕", "多字词﹕", "击键次数﹕", "平均键数﹕"};
    // Slots: 0 the total, 1 to 5 the five word classes, 6 the key strokes, 7 the average keys;
    // only the total always shows its figure, the rest show "0" when f.typed is false.
    QString values[8] = {QString::number(f.total)};
    QString names[8] = {QStringLiteral("lblTotalWord")};
    for (int i = 0; i < 5; ++i) {
        names[1 + i] = QStringLiteral("lblWordLen_%1").arg(i);
        values[1 + i] = f.typed ? QString::number(f.units[size_t(i)]) : QStringLiteral("0");
    }
    names[6] = QStringLiteral("lblUserKeys");
    values[6] = f.typed ? QString::number(f.keys) : QStringLiteral("0");
    names[7] = QStringLiteral("lblAvrKeys");
    // The average arrives as text and is shown as given.
    values[7] = f.typed ? f.average : QStringLiteral("0");
    for (int i = 0; i < 8; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(captions[i]), frame2);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* value = new QLabel(values[i], frame2);
        value->setObjectName(names[i]);
        value->setFont(WindowLook::uiFont(11, true));
        value->setMinimumWidth(70);
        grid->addWidget(caption, i, 0);
        grid->addWidget(value, i, 1);
    }
    auto* cmdUserKeys = new QPushButton(QStringLiteral("用户输入(&U)…"), frame2);
    cmdUserKeys->setObjectName(names::cmdUserKeys);
    cmdUserKeys->setToolTip(QStringLiteral("统计用户输入的文本的键数"));
    // Row 8 takes the spare height, pushing the user-keys button to row 9, where it spans both
    // columns.
    grid->setRowStretch(8, 1);
    grid->addWidget(cmdUserKeys, 9, 0, 1, 2);

    auto* cmdOK = new QPushButton(QStringLiteral("退    出(&X)"), this);
    cmdOK->setObjectName(names::cmdOK);
    for (QPushButton* b : {cmdKeys, cmdUserKeys, cmdOK}) {
        b->setMinimumSize(128, 32);
        b->setAutoDefault(false);
    }
    // Fonts are set after all widgets exist: frame titles in bold kai 13, everything in the left
    // frame uiFont 10, and in the right frame the value labels, whose names start with "lbl", bold
    // 11 while the captions stay plain 11.
    for (QGroupBox* box : {frame1, frame2})
        box->setFont(WindowLook::kaiFont(13, true));
    for (QWidget* w : frame1->findChildren<QWidget*>())
        w->setFont(WindowLook::uiFont(10));
    for (QWidget* w : frame2->findChildren<QLabel*>())
        w->setFont(WindowLook::uiFont(11, w->objectName().startsWith(QLatin1String("lbl"))));
    // The button is not a QLabel, so the loop above misses it; without this it would take the
    // frame's kai font.
    cmdUserKeys->setFont(WindowLook::uiFont(10));

    auto* frames = new QHBoxLayout;
    frames->setSpacing(14);
    // The word grids get three parts of the width, the learner's figures one.
    frames->addWidget(frame1, 3);
    frames->addWidget(frame2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addLayout(frames, 1);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    setStyleSheet(WindowLook::framedDialogStyle());

    connect(m_tspWords, &QTabBar::currentChanged, this, &DetailedStatisticsDialog::showTab);
    connect(cmdKeys, &QPushButton::clicked, this, &DetailedStatisticsDialog::showTextKeys);
    connect(cmdUserKeys, &QPushButton::clicked, this, &DetailedStatisticsDialog::showUserKeys);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // The tabs were added before currentChanged was connected, so this call explicitly matches the
    // stack to the first tab.
    showTab(0);
    resize(760, 480);
    centreOnScreen(*this);
}

DetailedStatisticsDialog::~DetailedStatisticsDialog() = default;

void DetailedStatisticsDialog::showTab(int index) {
    // The tab bar and the stack share indices, so the tab index selects its grid directly.
    m_grids->setCurrentIndex(index);
}

void DetailedStatisticsDialog::showTextKeys() {
    // WholeText counts the keys for the whole text, TypedText only for what the user typed; both
    // run modally through the context.
    KeyCountsDialog dialog(m_context, KeyCountsDialog::Kind::WholeText, this);
    m_context.runModal(dialog);
}

void DetailedStatisticsDialog::showUserKeys() {
    KeyCountsDialog dialog(m_context, KeyCountsDialog::Kind::TypedText, this);
    m_context.runModal(dialog);
}

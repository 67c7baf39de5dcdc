/*
 * Builds a fixed-size result window. Hidden labels hold the row's start time, user time and form
 * name, and visible labels show the summary and three scores. A timer cycles a five-frame icon
 * animation once the window is shown. showResult fills all labels and the title from a ResultRow,
 * and paintEvent stretches the background picture over the window or falls back to a plain colour.
 */
#include "windows/results/ResultDialog.h"
#include "windows/results/ResultDialogNames.h"

#include "logic/results/ResultStore.h"

#include "platform/Screen.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace names = ResultDialogNames;

namespace {

// The label carries a value only under its object name; it is hidden and never added to a layout.
QLabel* hiddenField(QWidget* parent, QLatin1StringView name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

// The font is taken by value, so the caller's font stays unchanged.
QFont scoreFont(QFont base) {
    base.setPointSizeF(14.4);
    base.setBold(true);
    return base;
}

// Frame n comes from an icon resource at 48×48, a little smaller than the 52×52 label that shows
// it.
QPixmap animationFrame(int n) {
    return QIcon(QStringLiteral(":/tessel/icons/%1.ico").arg(n)).pixmap(48, 48);
}

} // namespace

// The background picture is loaded once here; if loading fails, the pixmap is null and paintEvent
// falls back to a plain colour.
ResultDialog::ResultDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_startTime(hiddenField(this, names::startTime))
    , m_userTime(hiddenField(this, names::userTime))
    , m_frmName(hiddenField(this, names::frmName))
    , Label4(new QLabel(this))
    , Label1(new QLabel(this))
    , Label2(new QLabel(this))
    , Label3(new QLabel(this))
    , m_animation(new QLabel(this))
    , m_ok(new QPushButton(QStringLiteral("确  定"), this))
    , Timer1(new QTimer(this))
    , m_background(backgroundPicture()) {
    setObjectName(names::FrmResult);
    Label4->setObjectName(names::Label4);
    Label1->setObjectName(names::Label1);
    Label2->setObjectName(names::Label2);
    Label3->setObjectName(names::Label3);
    m_animation->setObjectName(names::Image1);
    m_ok->setObjectName(names::Command1);
    Timer1->setObjectName(names::Timer1);

    Label4->setFont(scoreFont(font()));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setStyleSheet(QStringLiteral("color: #1d3557;"));
    for (QLabel* score : {Label1, Label2, Label3}) {
        score->setFont(scoreFont(font()));
        score->setStyleSheet(QStringLiteral("color: #d62828;"));
    }
    auto* cheer = new QLabel(QStringLiteral("加油!加油!......."), this);
    cheer->setObjectName(names::Label5);
    cheer->setStyleSheet(QStringLiteral("color: #1f5fbf;"));
    m_animation->setFixedSize(52, 52);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_ok->setMinimumWidth(110);

    auto* scores = new QVBoxLayout;
    scores->setSpacing(10);
    for (QLabel* score : {Label1, Label2, Label3})
        scores->addWidget(score, 0, Qt::AlignLeft);
    auto* scoreRow = new QHBoxLayout;
    scoreRow->addStretch(1);
    scoreRow->addLayout(scores);
    scoreRow->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_animation);
    bottom->addWidget(cheer);
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);
    layout->addWidget(Label4);
    layout->addLayout(scoreRow);
    layout->addStretch(1);
    layout->addLayout(bottom);
    setFixedSize(440, 280);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // At 200 ms a frame, the five frames make one second of animation.
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &ResultDialog::animate);

    // Centred horizontally; vertically centred and moved a little lower.
    centreOnScreen(*this, QPoint(0, 11));
}

ResultDialog::~ResultDialog() = default;

void ResultDialog::showResult(const ResultRow& row, const QString& summary) {
    m_startTime->setText(row.startTime);
    m_userTime->setText(row.userTime);
    m_frmName->setText(row.frmName);
    Label4->setText(summary);
    setWindowTitle(row.frmName + QStringLiteral("成绩"));
    Label1->setText(QStringLiteral("正 确 率：") + row.correctness);
    Label2->setText(QStringLiteral("打字速度：") + row.typeSpeed + QStringLiteral("字/分"));
    Label3->setText(QStringLiteral("有效速度：") + row.validity + QStringLiteral("字/分"));
}

void ResultDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // animate runs once right away so a frame appears without waiting 200 ms; if the timer is
    // already running, a later show changes nothing.
    if (!Timer1->isActive()) {
        animate();
        Timer1->start();
    }
}

void ResultDialog::animate() {
    // m_frame cycles 1 to 5: from 0 the first call gives 1, and after 5 comes 5 % 5 + 1 = 1, so
    // the icons used run from 119 to 123.
    m_frame = m_frame % 5 + 1;
    m_animation->setPixmap(animationFrame(118 + m_frame));
}

QString ResultDialog::backgroundPicture() {
    return QStringLiteral(":/tessel/jpg/result.jpg");
}

void ResultDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_background.isNull()) {
        p.fillRect(rect(), QColor(0xff, 0xfb, 0xf0));
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pixmap is scaled to the whole window rectangle, so its proportions follow the window's
    // rather than the picture's.
    p.drawPixmap(rect(), m_background);
}

/*
 * The result dialog. The constructor builds a fixed 440 by 280 layout, and hidden labels hold the
 * hand-off values that setHandOff sets. The first showEvent calls activate once. activate reads
 * the scores from the context and fills the labels. It appends one row to the results store and
 * passes that row to the classroom hook only if it was stored, otherwise it warns. It then starts
 * a 200 ms animation. setHandOff must come before the dialog is shown, because activate reads the
 * hidden labels when the row is built.
 */
#include "FrmResult.h"

#include "ClassroomHook.h"
#include "ResultStore.h"
#include "Scores.h"
#include "TesselContext.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These labels are never shown; only their text is read back, when the result row is built.
QLabel* hiddenField(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->hide();
    return label;
}

// Takes the dialog's own font so the family follows it; only the size (14.4 points) and the weight
// change.
QFont scoreFont(QFont base) {
    base.setPointSizeF(14.4);
    base.setBold(true);
    return base;
}

// Loads icon number n from the resources at 48 by 48 pixels.
QPixmap animationFrame(int n) {
    return QIcon(QStringLiteral(":/tessel/icons/%1.ico").arg(n)).pixmap(48, 48);
}

} // namespace

FrmResult::FrmResult(TesselContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_context(context)
    , m_startTime(hiddenField(this, "startTime"))
    , m_userTime(hiddenField(this, "userTime"))
    , m_frmName(hiddenField(this, "frmName"))
    , Label4(new QLabel(this))
    , Label1(new QLabel(this))
    , Label2(new QLabel(this))
    , Label3(new QLabel(this))
    , m_animation(new QLabel(this))
    , m_ok(new QPushButton(QStringLiteral("确  定"), this))
    , Timer1(new QTimer(this)) {
    setObjectName(QStringLiteral("FrmResult"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    m_animation->setObjectName(QStringLiteral("Image1"));
    m_ok->setObjectName(QStringLiteral("Command1"));
    Timer1->setObjectName(QStringLiteral("Timer1"));

    // Label4 is centred and dark; the three score labels use the same font in red and are
    // left-aligned in a centred column.
    Label4->setFont(scoreFont(font()));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setStyleSheet(QStringLiteral("color: #1d3557;"));
    for (QLabel* score : {Label1, Label2, Label3}) {
        score->setFont(scoreFont(font()));
        score->setStyleSheet(QStringLiteral("color: #d62828;"));
    }
    auto* cheer = new QLabel(QStringLiteral("加油!加油!......."), this);
    cheer->setObjectName(QStringLiteral("Label5"));
    cheer->setStyleSheet(QStringLiteral("color: #1f5fbf;"));
    m_animation->setFixedSize(52, 52);
    // As the default button, OK is triggered by Enter and closes the dialog with accept.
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
    // The size is fixed before the move below, so the width and height used for centring are the
    // final ones.
    setFixedSize(440, 280);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &FrmResult::animate);

    // Centred horizontally; vertically centred and moved a little lower.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // For example, if the available area's centre is (960, 520), the dialog goes to x 740 and
        // y 391.
        move(area.center().x() - width() / 2, area.center().y() - height() / 2 + 11);
    }
}

FrmResult::~FrmResult() = default;

// After the first show the row is already stored, so later calls only change what is displayed.
void FrmResult::setHandOff(const QString& startTime, const QString& userTime,
                           const QString& frmName, const QString& summary) {
    m_startTime->setText(startTime);
    m_userTime->setText(userTime);
    m_frmName->setText(frmName);
    Label4->setText(summary);
}

void FrmResult::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The guard stops a second show from appending a second row.
    if (!m_activated) {
        m_activated = true;
        activate();
    }
}

void FrmResult::activate() {
    setWindowTitle(m_context.exerciseName + QStringLiteral("成绩"));
    // Each score is formatted once, and the same strings go into both the labels and the stored
    // row, so the window and the history agree.
    const QString correctness = Scores::formatPercent(m_context.correctness);
    const QString speed = Scores::formatWhole(m_context.typingSpeed);
    const QString validity = Scores::formatWhole(m_context.effectiveSpeed);
    Label1->setText(QStringLiteral("正 确 率：") + correctness);
    Label2->setText(QStringLiteral("打字速度：") + speed + QStringLiteral("字/分"));
    Label3->setText(QStringLiteral("有效速度：") + validity + QStringLiteral("字/分"));

    // The fields are listed in ResultRow's declared order: frmName, startTime, userTime,
    // correctness, typeSpeed, validity.
    const ResultRow row{
        m_frmName->text(), m_startTime->text(), m_userTime->text(), correctness, speed, validity};
    QString error;
    m_stored = ResultStore::append(m_context.appFolder, row, &error);
    if (m_stored) // a copy for the class server, when this account has one
        ClassroomHook::resultStored(m_context.appFolder, row, this);
    if (!m_stored) {
        // The learner must know when a result could not be kept.
        m_context.dialogs().message(this, QStringLiteral("成绩未能保存：") + error,
                                    TesselContext::title(), DialogService::Icon::Warning);
    }

    // Drawing the first frame now means the image appears at once rather than after the first 200
    // ms tick.
    animate();
    Timer1->start();
}

void FrmResult::animate() {
    // m_frame goes 1, 2, 3, 4, 5 and then back to 1, so the icons cycle through 119 to 123.
    m_frame = m_frame % 5 + 1;
    m_animation->setPixmap(animationFrame(118 + m_frame));
}

// Fills the whole dialog with a vertical gradient from the top colour to the bottom colour; the
// event itself is not used.
void FrmResult::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0xfd, 0xf6, 0xe3));
    background.setColorAt(1, QColor(0xe3, 0xf2, 0xfd));
    p.fillRect(rect(), background);
}

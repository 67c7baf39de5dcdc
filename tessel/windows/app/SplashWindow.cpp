/*
 * Draws a fixed splash picture and, on a single timer tick 200 ms after construction, hands
 * control to Startup::run, then reports its outcome through finished. The main window comes from
 * the factory passed in, which run calls once the databases are open.
 */
#include "windows/app/SplashWindow.h"
#include "windows/app/SplashWindowNames.h"

#include "windows/app/TesselContext.h"

#include "platform/Screen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace names = SplashWindowNames;

SplashWindow::SplashWindow(Startup& startup, Startup::MainWindowFactory showMainWindow,
                           QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_startup(startup)
    , m_showMainWindow(std::move(showMainWindow))
    , Timer1(new QTimer(this)) {
    setObjectName(names::frmSplash);
    Timer1->setObjectName(names::Timer1);
    setWindowTitle(TesselContext::title());
    setFixedSize(520, 300);
    centreOnScreen(*this, {}, ScreenArea::Whole);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &SplashWindow::runStartup);
    Timer1->start();
}

SplashWindow::~SplashWindow() = default;

void SplashWindow::runStartup() {
    // Stopping first means the timer fires at most once, even if run() is still going when another
    // interval passes.
    Timer1->stop();
    const Startup::Outcome outcome = m_startup.run(m_showMainWindow);
    Q_EMIT finished(outcome);
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x2f, 0x6f, 0xb5));
    sky.setColorAt(1, QColor(0x7f, 0xc4, 0xe8));
    p.fillRect(rect(), sky);

    // A keypad motif on the right: the nine digit keys.
    const int key = 38, gap = 8, left = width() - 3 * (key + gap) - 24, top = 60;
    for (int i = 0; i < 9; ++i) {
        // Three keys per row: i % 3 picks the column and i / 3 the row; with the fixed width of
        // 520 the grid starts at x = 520 - 3 * 46 - 24 = 358.
        const QRectF r(left + (i % 3) * (key + gap), top + (i / 3) * (key + gap), key, key);
        QPainterPath path;
        path.addRoundedRect(r, 8, 8);
        p.fillPath(path, QColor(255, 255, 255, 70));
        p.setPen(QColor(255, 255, 255, 220));
        QFont f = font();
        f.setPointSize(14);
        f.setBold(true);
        p.setFont(f);
        // Rows read 7 8 9, 4 5 6, 1 2 3 like a keypad: i = 0 gives 7, i = 3 gives 4, i = 8 gives
        // 3.
        p.drawText(r, Qt::AlignCenter, QString::number(7 - (i / 3) * 3 + i % 3));
    }

    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(22);
    title.setBold(true);
    p.setFont(title);
    // The text box ends at x = 28 + 300 = 328, left of the keypad at 358.
    p.drawText(QRect(28, 80, width() - 220, 50), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tessel输入法"));
    QFont sub = font();
    sub.setPointSize(15);
    p.setFont(sub);
    p.drawText(QRect(28, 130, width() - 220, 36), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("第四版教学系统"));
    QFont small = font();
    small.setPointSize(10);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRect(28, height() - 46, width() - 56, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("正在启动……"));
}

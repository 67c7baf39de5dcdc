/*
 * Gives cleave's windows their shared look. An event filter paints a picture that covers the
 * window before the window's own paint handling runs. Command buttons get a style sheet with
 * picture faces. The fonts and the dialog style sheet come from fixed helpers. The filter keeps a
 * cropped, scaled copy of the picture and rebuilds it only when the window's size in device pixels
 * changes.
 */
#include "windows/WindowLook.h"

#include "platform/ChineseUi.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

namespace WindowLook {

namespace {

class BackgroundPainter : public QObject {
public:
    // Parented to the window, so the filter is deleted together with it.
    BackgroundPainter(QWidget* window, const QPixmap& picture)
        : QObject(window)
        , m_picture(picture) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_picture.isNull()) {
            auto* window = static_cast<QWidget*>(watched);
            // Example: a 400x300 window at ratio 2 targets 800x600. A 1000x500 picture expands to
            // 1200x600, and the copy starts at x (1200-800)/2 = 200, y 0.
            if (m_scaled.size() != window->size() * window->devicePixelRatioF()) {
                const QSize target = window->size() * window->devicePixelRatioF();
                QPixmap covered = m_picture.scaled(target, Qt::KeepAspectRatioByExpanding,
                                                   Qt::SmoothTransformation);
                m_scaled = covered.copy((covered.width() - target.width()) / 2,
                                        (covered.height() - target.height()) / 2, target.width(),
                                        target.height());
                // Marks the copy as high-density, so that drawing it at 0,0 fills the window's
                // logical size rather than twice that.
                m_scaled.setDevicePixelRatio(window->devicePixelRatioF());
            }
            QPainter painter(window);
            painter.drawPixmap(0, 0, m_scaled);
        }
        // The paint event still reaches the window, so its own painting and its children draw over
        // the picture.
        return false;
    }

private:
    QPixmap m_picture;
    QPixmap m_scaled;
};

} // namespace

void setBackground(QWidget* window, const QPixmap& picture) {
    // Each call adds one more filter.
    window->installEventFilter(new BackgroundPainter(window, picture));
}

void setButtonFaces(QWidget* window, const QString& normal, const QString& disabled) {
    const auto buttons = window->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        // Case-insensitive, so CmdStartTest matches as well as cmdFile. Other buttons keep their
        // default look.
        if (!button->objectName().startsWith(QStringLiteral("cmd"), Qt::CaseInsensitive))
            continue;
        // The two paths are placed inside url("...") as given.
        button->setStyleSheet(
            QStringLiteral(
                "QPushButton { border-image: url(\"%1\") 0 0 0 0 stretch stretch;"
                " border: none; color: #1f3b2d; padding: 4px 10px; }"
                "QPushButton:hover { color: #0b6b3a; }"
                "QPushButton:pressed { padding: 6px 8px 2px 12px; }"
                "QPushButton:disabled { border-image: url(\"%2\") 0 0 0 0 stretch stretch;"
                " color: #8a9a90; }"
                "QPushButton:focus { outline: none; }")
                .arg(normal, disabled));
    }
}

QFont uiFont(qreal points, bool bold) {
    return chineseUiFont(points, bold);
}

QFont kaiFont(qreal points, bool bold) {
    return chineseKaiFont(points, bold);
}

QString framedDialogStyle() {
    return QStringLiteral(
        "QGroupBox { color: #17543a; border: 1px solid #9cc5b1; border-radius: 8px;"
        "  margin-top: 14px; padding-top: 6px; background: #f6faf7; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 12px; padding: 0 4px; }"
        "QLabel { color: #23402f; background: transparent; }"
        "QLabel[objectName^=\"lbl\"] { color: #0b4f8a; }");
}

} // namespace WindowLook

/*
 * Builds the shared fonts and button faces of the exercise windows, and the UpDown stepper, whose
 * two arrow buttons split its height. Fonts put a Latin sans face ahead of the Chinese face,
 * except for Kai. The button faces are one style sheet, given to push buttons chosen by the prefix
 * of their name.
 */
#include "WindowParts.h"

#include <QFile>
#include <QPushButton>
#include <QToolButton>

namespace WindowParts {

QFont font(const QString& family, double points, bool bold) {
    QFont f;
    // Families are tried in order. With DejaVu Sans first, Latin letters and digits come from it,
    // and Chinese characters fall through to the named face.
    f.setFamilies(family == kKai ? QStringList{family}
                                 : QStringList{QStringLiteral("DejaVu Sans"), family});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void applyButtonFaces(QWidget& window, const QString& appFolder, bool smallSet) {
    const QString normal = appFolder + QStringLiteral("153.jpg");
    const QString pressed = appFolder + QStringLiteral("154.jpg");
    // The large set has no picture of its own for disabled buttons, so it reuses the pressed one.
    const QString disabled =
        appFolder + (smallSet ? QStringLiteral("157.jpg") : QStringLiteral("154.jpg"));
    // Only 153.jpg is checked. When it is missing, no button gets a style sheet.
    if (!QFile::exists(normal))
        return;
    const QString sheet =
        QStringLiteral("QPushButton { border-image: url(%1) 0 0 0 0 stretch stretch; border: 0; "
                       "color: #10243e; padding: 0px; }"
                       "QPushButton:pressed { border-image: url(%2) 0 0 0 0 stretch stretch; }"
                       "QPushButton:disabled { border-image: url(%3) 0 0 0 0 stretch stretch; "
                       "color: #7c8a9c; }")
            .arg(normal, pressed, disabled);
    const auto buttons = window.findChildren<QPushButton*>();
    for (QPushButton* b : buttons) {
        // left(3) of a shorter name is the whole name, so a name under three characters never
        // matches. toUpper lets "cmdOk" and "ComStart" both match.
        const QString prefix = b->objectName().left(3).toUpper();
        if (prefix == QStringLiteral("CMD") || prefix == QStringLiteral("COM"))
            b->setStyleSheet(sheet);
    }
}

} // namespace WindowParts

UpDown::UpDown(QWidget* parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this)) {
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
}

void UpDown::resizeEvent(QResizeEvent*) {
    // An odd height gives the extra pixel to the down arrow. For example, a height of 21 gives up
    // 10 and down 11.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

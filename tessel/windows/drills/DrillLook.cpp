/*
 * Shared helpers for the exercise windows' look: building fonts with a Latin fallback, giving
 * command buttons picture faces through a style sheet, and resizing fonts from recorded design
 * sizes.
 */
#include "windows/drills/DrillLook.h"

#include <QFile>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace DrillLook {

QFont font(const QString& family, double points, bool bold) {
    QFont f;
    // Any family other than the Kai face gets DejaVu Sans listed first, so Latin letters and
    // digits come from it and the rest falls through to the named family.
    f.setFamilies(family == kKai ? QStringList{family}
                                 : QStringList{QStringLiteral("DejaVu Sans"), family});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void applyButtonPictures(QWidget& window, const QString& folder, bool smallSet) {
    const QString normal = folder + QStringLiteral("153.jpg");
    const QString pressed = folder + QStringLiteral("154.jpg");
    const QString disabled =
        folder + (smallSet ? QStringLiteral("157.jpg") : QStringLiteral("154.jpg"));
    // Only the normal picture is checked; the pressed and disabled ones are used by name even if
    // absent.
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
        // A name shorter than three letters yields a shorter prefix and never matches.
        const QString prefix = b->objectName().left(3).toUpper();
        if (prefix == QStringLiteral("CMD") || prefix == QStringLiteral("COM"))
            b->setStyleSheet(sheet);
    }
}

void growFonts(const QHash<QWidget*, double>& designPoints, double growth) {
    for (auto it = designPoints.cbegin(); it != designPoints.cend(); ++it) {
        QFont f = it.key()->font();
        // Negative growth shrinks fonts; the floor keeps the size valid, e.g. design 12 with
        // growth -15 gives 1 point, not -3.
        f.setPointSizeF(std::max(1.0, it.value() + growth));
        it.key()->setFont(f);
    }
}

} // namespace DrillLook

#pragma once

#include <QFont>
#include <QString>

class QWidget;

// The look the exercise windows share: their fonts and the button pictures.
namespace DrillLook {

inline const QString kMing = QStringLiteral("AR PL UMing CN");
inline const QString kKai = QStringLiteral("AR PL UKai CN");

// A font of `points` in `family`. Latin letters and digits come from a plain
// sans face before the Ming face ("Tessel" must not read as "Tesse1"); the
// Kai face stands alone.
QFont font(const QString& family, double points, bool bold = false);

// Buttons whose names begin with "CMD" or "COM" (letter case aside) wear the
// pictures 153.jpg (normal), 154.jpg (pressed) and `disabledPicture` from the
// data folder; without 153.jpg they keep the plain look.
void applyButtonPictures(QWidget& window, const QString& appFolder, const QString& disabledPicture);

} // namespace DrillLook

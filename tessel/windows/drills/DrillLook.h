#pragma once

#include <QFont>
#include <QHash>
#include <QString>

class QWidget;

// The look the exercise windows share: their fonts and the faces of their
// buttons.
namespace DrillLook {

inline const QString kMing = QStringLiteral("AR PL UMing CN");
inline const QString kKai = QStringLiteral("AR PL UKai CN");

// A font of `family` at `points`. Latin letters and digits come from a plain
// sans face before the Ming face ("Tessel" must not read as "Tesse1"); the Kai
// face is used as it is.
QFont font(const QString& family, double points, bool bold = false);

// Buttons whose names begin with "CMD" or "COM" (any letter case) get the
// pictures 153.jpg (normal), 154.jpg (pressed) and, when disabled, 157.jpg in
// the small window set or 154.jpg in the large one, from the data folder.
// Nothing changes when the pictures are missing.
void applyButtonPictures(QWidget& window, const QString& folder, bool smallSet);

// Sets each control's font to its design size (the map's value) plus
// `growth` points, never below one point: the windows' fonts follow their
// size this way when they are resized.
void growFonts(const QHash<QWidget*, double>& designPoints, double growth);

} // namespace DrillLook

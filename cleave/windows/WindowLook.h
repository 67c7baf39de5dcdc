#pragma once

#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QString>

class QWidget;

// The look the windows of cleave share: the background picture, the picture
// faces of the command buttons, and the fonts.
namespace WindowLook {

// Paints `picture` over the whole window, scaled to cover it (kept in
// proportion, cut at the edges), behind every control.
void setBackground(QWidget* window, const QPixmap& picture);

// Every push button whose object name begins with "cmd" (any letter case)
// shows the picture `normal`, and `disabled` while it is disabled.
void setButtonFaces(QWidget* window, const QString& normal, const QString& disabled);

// The style of the result and statistics dialogs: rounded green frames,
// value labels ("lbl…") in blue.
QString framedDialogStyle();

// The user-interface font, and the brush-style font of titles and texts.
QFont uiFont(qreal points, bool bold = false);
QFont kaiFont(qreal points, bool bold = false);

} // namespace WindowLook

#pragma once

#include <QFont>

class QCoreApplication;

// Makes the user interface Chinese throughout: Qt's own texts (standard
// buttons of message boxes, the file and colour dialogs, context menus) from
// Qt's Simplified Chinese translation, and the Windows font names the
// programs use ("宋体", "楷体_GB2312") mapped to the AR PL fonts of Debian.
// Call once after the application object exists.
void installChineseUi(QCoreApplication& app);

// The font substitutions alone (tests and tools without translations).
void installFontSubstitutions();

// The user-interface font for Chinese text (a sans face), and the brush-style
// Kai face of titles and texts to read ("楷体_GB2312").
QFont chineseUiFont(qreal points, bool bold = false);
QFont chineseKaiFont(qreal points, bool bold = false);

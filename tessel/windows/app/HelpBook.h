#pragma once

#include <functional>

#include <QString>

class QWidget;
class TesselContext;

// The program's help book (the HTML book "help/qxcaihelp2002" in the data
// folder), shared by the main window and any window that offers F1.
namespace HelpBook {

// AppFolder + "help/qxcaihelp2002".
QString folder(const TesselContext& context);

// Shows the book's contents page in a help window owned by `owner` (reused
// when it is already open). A missing or empty book gives the message
// "帮助文件不存在或已损坏！" instead; returns whether the book was shown.
bool open(TesselContext& context, QWidget* owner);

// F1 anywhere in `window` opens the book over it (a window shortcut; a
// control that takes F1 for itself first, as a drill box showing its hint
// does, keeps it).
void offerOnF1(TesselContext& context, QWidget& window, std::function<void()> beforeOpening = {});

} // namespace HelpBook

#pragma once

#include "windows/app/LoadingDialog.h"
#include "windows/app/TesselContext.h"

#include <QFont>
#include <QString>

class QWidget;

// A maintenance window, which reads the code-book file when it is built. When
// that fails, the window has said why and closes at once instead of showing.
class MaintDialog : public LoadingDialog {
public:
    using LoadingDialog::LoadingDialog;

protected:
    // Reports that the code-book file cannot be opened or read.
    void failDatabase(TesselContext& context, const QString& detail);
};

// What the code-book maintenance windows share.
namespace MaintWindows {

// Registers "frmmaint" and "frmmaintcmd" (one design each, used with both
// window sets) in the main menu's window table.
void registerWindows(TesselWindows& windows);

// The caption of the windows' messages.
inline QString messageCaption() {
    return QStringLiteral("提示信息");
}

// The message when the code-book database cannot be opened or read.
QString databaseErrorText(const QString& detail);

// A font where a Chinese character is exactly two digits wide, so that the
// padded export lines line up.
QFont listFont();

// The look the windows share (light panels, framed lists and grid).
QString styleSheet();

} // namespace MaintWindows

/*
 * Holds what the code-book windows share: reporting a database failure through the loading dialog,
 * registering the two windows by their table names, the error text, the list font and the common
 * style sheet. Each window adds its own rules to the style sheet.
 */
#include "windows/codebook/MaintWindows.h"

#include "windows/codebook/CodeBookBatchWindow.h"
#include "windows/codebook/CodeBookEditor.h"

#include <QKeySequence>
#include <QWidget>

// Reports through failLoad with the shared caption and a critical icon.
void MaintDialog::failDatabase(TesselContext& context, const QString& detail) {
    failLoad(context, MaintWindows::databaseErrorText(detail), MaintWindows::messageCaption(),
             DialogService::Icon::Critical);
}

namespace MaintWindows {

// Each factory ignores its bool argument and builds a new window on the given context.
void registerWindows(TesselWindows& windows) {
    windows.registerSingle(QStringLiteral("frmmaint"),
                           [](TesselContext& context, bool) -> std::unique_ptr<QDialog> {
                               return std::make_unique<CodeBookEditor>(context);
                           });
    windows.registerSingle(QStringLiteral("frmmaintcmd"),
                           [](TesselContext& context, bool) -> std::unique_ptr<QDialog> {
                               return std::make_unique<CodeBookBatchWindow>(context);
                           });
}

// A non-empty detail is added on a new line in parentheses, with CR LF as the line break. An empty
// detail leaves just the main sentence.
QString databaseErrorText(const QString& detail) {
    QString text = QStringLiteral("无法打开码本数据库“qxdb.dat”，请重新安装本软件。");
    if (!detail.isEmpty())
        text += QStringLiteral("\r\n（%1）").arg(detail);
    return text;
}

// The TypeWriter hint lets font matching choose a fixed-pitch font when the named family is not
// installed.
QFont listFont() {
    QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(11);
    return font;
}

// The 14-pixel vertical scroll bar here matches the kScrollBarWidth that CodeBookEditor uses to
// size its grid.
QString styleSheet() {
    return QStringLiteral(
        "QDialog { background: #eef3f8; }"
        "QGroupBox { border: 1px solid #b7c6d8; border-radius: 6px; margin-top: 12px;"
        " padding: 8px 8px 6px 8px; background: #f7fafd; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px;"
        " color: #2a3d57; }"
        "QLabel[heading=\"true\"] { color: #2a3d57; font-weight: bold; }"
        "QListWidget, QTableView { background: #ffffff; border: 1px solid #9fb0c4;"
        " selection-background-color: #3d7fd1; selection-color: #ffffff; }"
        "QListWidget::item { padding: 3px 4px; }"
        "QTableView { gridline-color: #d3dce6; }"
        "QHeaderView::section { background: #e3ebf4; color: #1f2d3d; border: none;"
        " border-right: 1px solid #c2cfdd; border-bottom: 1px solid #c2cfdd; padding: 3px; }"
        "QTableCornerButton::section { background: #e3ebf4; border: none;"
        " border-right: 1px solid #c2cfdd; border-bottom: 1px solid #c2cfdd; }"
        "QScrollBar:vertical { background: #eef2f7; width: 14px; margin: 0; }"
        "QScrollBar:horizontal { background: #eef2f7; height: 14px; margin: 0; }"
        "QScrollBar::handle { background: #b8c6d8; border-radius: 5px; margin: 2px; }"
        "QScrollBar::handle:vertical { min-height: 28px; }"
        "QScrollBar::handle:horizontal { min-width: 28px; }"
        "QScrollBar::handle:hover { background: #94a8c0; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"
        "QPushButton { min-height: 28px; padding: 0 12px; }");
}

} // namespace MaintWindows

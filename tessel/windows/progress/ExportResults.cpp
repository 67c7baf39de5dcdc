/*
 * Runs the results-export command. It asks for a save path, offering 成绩.csv in the home folder.
 * ProgressExport then writes there, and the user sees either the error text or both written paths:
 * the chosen one and the one itemFileName derives from it.
 */
#include "windows/progress/ExportResults.h"

#include "logic/progress/ProgressExport.h"
#include "windows/app/TesselContext.h"

#include <QDir>

namespace ExportResults {

void run(TesselContext& context, QWidget* parent) {
    const QString path = context.dialogs().saveFileName(
        parent, QStringLiteral("导出成绩"), QDir::home().filePath(QStringLiteral("成绩.csv")),
        QStringLiteral("CSV 表格 (*.csv)"));
    // An empty path ends the command: nothing is written and no message is shown.
    if (path.isEmpty())
        return;
    QString error;
    if (!ProgressExport::write(context.appFolder, path, &error)) {
        context.dialogs().message(parent, QStringLiteral("成绩未能导出：") + error,
                                  TesselContext::title(), DialogService::Icon::Warning);
        return;
    }
    context.dialogs().message(
        parent,
        QStringLiteral("成绩已导出到：\n%1\n%2")
            .arg(QDir::toNativeSeparators(path),
                 QDir::toNativeSeparators(ProgressExport::itemFileName(path))),
        TesselContext::title(), DialogService::Icon::Information);
}

} // namespace ExportResults

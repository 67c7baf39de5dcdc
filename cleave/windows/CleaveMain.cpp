#include "windows/CleaveMain.h"

#include "logic/Statistics.h"
#include "windows/CleaveContext.h"
#include "windows/CleaveMainWindow.h"

#include "platform/ChineseUi.h"
#include "platform/DataFolders.h"
#include "platform/KeyboardFilters.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

void printError(const QString& text) {
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

// cleave --report TEXT_FILE REPORT_FILE: the statistics report of a text as
// the test window writes it right after opening the text, without a window.
int runReport(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cleave"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        printError(QStringLiteral("用法：cleave --report 文本文件 统计报告文件"));
        return 2;
    }
    CleaveState state;
    state.appFolder =
        DataFolders::withTrailingSlash(DataFolders::userDataFolder(QStringLiteral("cleave")));
    if (!DataFolders::seed(DataFolders::installedDataFolder(QStringLiteral("cleave")),
                           state.appFolder)) {
        printError(QStringLiteral("cleave：数据文件夹%1无法写入。").arg(state.appFolder));
        return 1;
    }
    QString error;
    if (!Statistics::reportForFile(state, args.at(2), args.at(3), &error)) {
        printError(QStringLiteral("cleave：统计报告没有生成：%1").arg(error));
        return 1;
    }
    return 0;
}

} // namespace

int runCleave(int argc, char* argv[], bool quitWhenShown) {
    if (argc > 1 && std::strcmp(argv[1], "--report") == 0)
        return runReport(argc, argv);
    // The input-method module must be chosen before the application exists;
    // the data folders can only be found after (they hang off the executable).
    InputMethodLayer::prepareEnvironment(Fcitx5Catalog());
    placeKeyGateBeforeInputMethod();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cleave"));
    QApplication::setApplicationDisplayName(CleaveContext::title());
    installChineseUi(app);

    // No single-instance check: two copies may run side by side.
    CleaveContext context;
    context.state.appFolder =
        DataFolders::withTrailingSlash(DataFolders::userDataFolder(QStringLiteral("cleave")));
    // The data folder is the user's copy of the installed data; a folder that
    // cannot be written fails like the unpacking of the pictures.
    if (!DataFolders::seed(DataFolders::installedDataFolder(QStringLiteral("cleave")),
                           context.state.appFolder)) {
        context.dialogs().message(nullptr,
                                  QStringLiteral("请检查硬盘是否写保护，或者硬盘空间已满！"),
                                  CleaveContext::title(), DialogService::Icon::Critical,
                                  QMessageBox::Ok | QMessageBox::Cancel);
        return 1;
    }

    CleaveMainWindow window(context);
    if (!window.load())
        return 1;
    window.show();
    if (quitWhenShown)
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

#include "CleaveMain.h"

#include "CleaveContext.h"
#include "frmMain.h"

#include "platform/ChineseUi.h"
#include "platform/DataFolders.h"

#include <QApplication>
#include <QTimer>

int runCleave(int argc, char* argv[], bool quitWhenShown) {
    // The input-method module must be chosen before the application exists;
    // the data folders can only be found after (they hang off the executable).
    InputMethodLayer::prepareEnvironment(Fcitx5Catalog());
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

    frmMain window(context);
    if (!window.load())
        return 1;
    window.show();
    if (quitWhenShown)
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

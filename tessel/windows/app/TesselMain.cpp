/*
 * Starts the program and runs its event loop. The input-method environment and the key gate are
 * set up before the QApplication exists; the context is built next, and the caller's callback
 * registers its windows. If another copy already holds the single instance, the program ends with
 * 0. A splash window drives start-up: its callback builds the main window and starts sending class
 * results left from earlier runs. Its finished signal ends the loop with 1 on any outcome other
 * than MainWindowShown, or with 0 once shown when quitWhenShown is set.
 */
#include "windows/app/TesselMain.h"

#include "windows/app/MainWindow.h"
#include "windows/app/SplashWindow.h"
#include "windows/app/Startup.h"
#include "windows/app/TesselContext.h"
#include "windows/classroom/ClassroomHook.h"

#include "platform/ChineseUi.h"
#include "platform/KeyboardFilters.h"

#include <QApplication>
#include <QTimer>

void setUpApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("tessel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tessel"));
    installChineseUi(app);
}

int runTessel(int argc, char* argv[], const std::function<void(TesselWindows&)>& registerWindows,
              bool quitWhenShown) {
    // The input-method module must be chosen before the application exists;
    // the data folders can only be found after (they hang off the executable).
    InputMethodLayer::prepareEnvironment(Fcitx5Catalog());
    placeKeyGateBeforeInputMethod();
    QApplication app(argc, argv);
    setUpApplication(app);
    const Startup::Options options = Startup::standardOptions();

    TesselContext context;
    if (registerWindows)
        registerWindows(context.windows());
    Startup startup(context, options);
    if (!startup.claimSingleInstance())
        return 0;

    // Declared in this frame, so the main window outlives the splash callback and is destroyed
    // only after exec returns.
    std::unique_ptr<QWidget> mainWindow;
    SplashWindow splash(startup, [&mainWindow](TesselContext& ctx) -> QWidget* {
        mainWindow = std::make_unique<MainWindow>(ctx, ctx.smallWindowSet);
        mainWindow->show();
        ClassroomHook::uploadWaiting(ctx.appFolder); // results left from earlier runs
        return mainWindow.get();
    });
    QObject::connect(&splash, &SplashWindow::finished, &app, [&](Startup::Outcome outcome) {
        splash.close();
        // With quitWhenShown, the exit is queued for the next turn of the loop rather than made
        // inside the splash's signal.
        if (outcome != Startup::Outcome::MainWindowShown)
            QCoreApplication::exit(1);
        else if (quitWhenShown)
            QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    });
    splash.show();
    return QApplication::exec();
}

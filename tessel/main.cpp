#include "Startup.h"
#include "TesselContext.h"
#include "frmSplash.h"
#include "frmmain.h"

#include <QApplication>
#include <QDialog>

int main(int argc, char* argv[]) {
    Startup::Options options = Startup::standardOptions();
    InputMethodLayer::prepareEnvironment(options.catalog);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessel"));
    QApplication::setApplicationDisplayName(TesselContext::title());

    TesselContext context;
    // Exercise, tool and result windows block the main window until closed.
    context.setModalRunner([](QDialog& window) { return window.exec(); });
    Startup startup(context, options);
    if (!startup.claimSingleInstance())
        return 0;

    std::unique_ptr<QWidget> mainWindow;
    frmSplash splash(startup, [&mainWindow](TesselContext& ctx) -> QWidget* {
        mainWindow = std::make_unique<frmmain>(ctx, ctx.smallWindowSet);
        mainWindow->show();
        return mainWindow.get();
    });
    QObject::connect(&splash, &frmSplash::finished, &app, [&](Startup::Outcome outcome) {
        splash.close();
        if (outcome != Startup::Outcome::MainWindowShown)
            QCoreApplication::exit(1);
    });
    splash.show();
    return QApplication::exec();
}

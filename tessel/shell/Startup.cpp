/*
 * Runs the start-up sequence behind the splash: prepare the data folder, check the input method,
 * open the databases, then build the main window through the given factory. A data folder that
 * cannot be written, or databases or a main window that are missing, end in Failed with a message.
 * A missing input method is only reported, and the sequence goes on.
 */
#include "Startup.h"

#include "TesselContext.h"

#include "platform/Screen.h"

#include <QWidget>

Startup::Startup(TesselContext& context, Options options)
    : m_context(context)
    , m_steps(context, std::move(options)) {}

Startup::~Startup() = default;

Startup::Outcome Startup::run(const MainWindowFactory& showMainWindow) {
    if (!m_steps.prepareDataFolder()) {
        m_context.dialogs().message(nullptr, StartupSteps::diskFullMessage(),
                                    StartupSteps::startupCaption(), DialogService::Icon::Critical,
                                    QMessageBox::Ok | QMessageBox::Cancel);
        return Outcome::Failed;
    }

    const InputMethodLayer::Detection ime = m_steps.detectInputMethod();
    if (ime == InputMethodLayer::Detection::NotInstalled) {
        m_context.dialogs().message(nullptr, StartupSteps::imeMissingMessage(), kTesselImeName,
                                    DialogService::Icon::Critical);
    }

    QWidget* mainWindow = nullptr;
    // The window set is chosen and the factory called only once both databases are open; otherwise
    // mainWindow stays null and the failure branch below runs.
    if (m_steps.openDatabases()) {
        m_context.smallWindowSet = Screen::isSmallScreen();
        mainWindow = showMainWindow(m_context);
    }
    // This branch also catches a factory that returns null. abandon closes both databases and
    // deletes the unpacked GIF files before the message.
    if (!mainWindow) {
        m_steps.abandon();
        m_context.dialogs().message(nullptr, StartupSteps::incompleteDataMessage(),
                                    StartupSteps::startupCaption(), DialogService::Icon::Warning);
        return Outcome::Failed;
    }
    // The framework is checked only when the input method was found; NotInstalled was already
    // reported above.
    if (ime == InputMethodLayer::Detection::Found && !m_steps.frameworkRunning()) {
        // Installed but not running: every digit typed in a drill would be
        // judged as it is. Said once, over the main window, without holding
        // the program up.
        m_context.dialogs().notice(mainWindow, StartupSteps::frameworkNotRunningMessage(),
                                   kTesselImeName, DialogService::Icon::Warning);
    }
    return Outcome::MainWindowShown;
}

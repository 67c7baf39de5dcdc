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

    if (m_steps.detectInputMethod() == InputMethodLayer::Detection::NotInstalled) {
        m_context.dialogs().message(nullptr, StartupSteps::imeMissingMessage(), kTesselImeName,
                                    DialogService::Icon::Critical);
    }

    QWidget* mainWindow = nullptr;
    if (m_steps.openDatabases()) {
        m_context.smallWindowSet = Screen::isSmallScreen();
        mainWindow = showMainWindow(m_context);
    }
    if (!mainWindow) {
        m_steps.abandon();
        m_context.dialogs().message(nullptr, StartupSteps::incompleteDataMessage(),
                                    StartupSteps::startupCaption(), DialogService::Icon::Warning);
        return Outcome::Failed;
    }
    return Outcome::MainWindowShown;
}

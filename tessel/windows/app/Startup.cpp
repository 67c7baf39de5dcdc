/*
 * Runs start-up in a fixed order: data folder, input-method check, databases, window-set choice,
 * main window, then the framework warning. A step that cannot go on shows its message and returns
 * Failed; the input-method and framework checks only warn. Database problems are settled in a loop
 * that reopens after each retry or restore, so one run may meet several problems in turn.
 */
#include "windows/app/Startup.h"

#include "windows/app/TesselContext.h"

#include "platform/Screen.h"

#include <QWidget>

Startup::Startup(TesselContext& context, Options options)
    : m_context(context)
    , m_steps(context, std::move(options)) {}

Startup::~Startup() = default;

Startup::Outcome Startup::run(const MainWindowFactory& showMainWindow) {
    // Without a data folder nothing else can run, so this ends before any database is touched.
    if (!m_steps.prepareDataFolder()) {
        m_context.dialogs().message(nullptr, StartupSteps::diskFullMessage(),
                                    StartupSteps::startupCaption(), DialogService::Icon::Critical,
                                    QMessageBox::Ok | QMessageBox::Cancel);
        return Outcome::Failed;
    }

    const InputMethodLayer::Detection ime = m_steps.detectInputMethod();
    // Only warned about; start-up goes on, and the Found case is checked again once the main
    // window exists.
    if (ime == InputMethodLayer::Detection::NotInstalled) {
        m_context.dialogs().message(nullptr, StartupSteps::imeMissingMessage(), kTesselImeName,
                                    DialogService::Icon::Critical);
    }

    if (!openDatabases()) {
        m_steps.abandon();
        return Outcome::Failed;
    }
    // Set before the factory is called so the window it builds can read the chosen set.
    m_context.smallWindowSet = Screen::isSmallScreen();
    QWidget* mainWindow = showMainWindow(m_context);
    if (!mainWindow) {
        fail(StartupSteps::incompleteDataMessage());
        return Outcome::Failed;
    }
    // This needs the main window as the notice's parent, so it comes after the factory.
    if (ime == InputMethodLayer::Detection::Found && !m_steps.frameworkRunning()) {
        // Installed but not running: every digit typed in a drill would be
        // judged as it is. Said once, over the main window, without holding
        // the program up.
        m_context.dialogs().notice(mainWindow, StartupSteps::frameworkNotRunningMessage(),
                                   kTesselImeName, DialogService::Icon::Warning);
    }
    return Outcome::MainWindowShown;
}

void Startup::fail(const QString& text) {
    // The steps are abandoned before the learner is told, so the message is the last thing
    // start-up does.
    m_steps.abandon();
    m_context.dialogs().message(nullptr, text, StartupSteps::startupCaption(),
                                DialogService::Icon::Warning);
}

bool Startup::openDatabases() {
    using Failure = Database::Failure;
    DialogService& dialogs = m_context.dialogs();
    const QString caption = StartupSteps::startupCaption();
    QStringList restored;
    // Each pass reopens the databases; a problem that converts to false means all of them opened,
    // and the loop ends with true.
    while (const StartupSteps::DatabaseProblem problem = m_steps.openDatabases()) {
        switch (problem.failure) {
        case Failure::InUse:
            // Another program holds the file: nothing is wrong with it.
            if (dialogs.message(nullptr, StartupSteps::inUseMessage(problem), caption,
                                DialogService::Icon::Warning,
                                QMessageBox::Retry | QMessageBox::Cancel,
                                QMessageBox::Retry) == QMessageBox::Retry) {
                // Retry goes round the loop and opens the databases again; Cancel ends start-up.
                continue;
            }
            return false;
        case Failure::Damaged: {
            // The per-user copy is what is damaged; installing the program
            // again would not replace it, the installed copy can.
            if (restored.contains(problem.fileName) || !m_steps.canRestore(problem.fileName)) {
                dialogs.message(nullptr, StartupSteps::damagedBeyondRepairMessage(problem), caption,
                                DialogService::Icon::Warning);
                return false;
            }
            if (dialogs.message(
                    nullptr,
                    StartupSteps::damagedQuestion(problem, m_steps.keptName(problem.fileName)),
                    caption, DialogService::Icon::Warning, QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Yes) != QMessageBox::Yes) {
                return false;
            }
            const StartupSteps::Restored done = m_steps.restoreInstalledCopy(problem.fileName);
            if (!done.done) {
                dialogs.message(nullptr, StartupSteps::notRestoredMessage(problem, done), caption,
                                DialogService::Icon::Warning);
                return false;
            }
            restored << problem.fileName;
            dialogs.message(nullptr, StartupSteps::restoredMessage(problem, done), caption,
                            DialogService::Icon::Information);
            // After the restore the loop reopens every database, so a different file may still
            // report a problem.
            continue;
        }
        case Failure::Missing:
            // Seeding copies every installed file the data folder lacks, so
            // the installed copy is missing as well.
            dialogs.message(nullptr, StartupSteps::incompleteDataMessage(), caption,
                            DialogService::Icon::Warning);
            return false;
        // Any other failure gets no remedy here.
        default:
            dialogs.message(nullptr, StartupSteps::cannotOpenMessage(problem), caption,
                            DialogService::Icon::Warning);
            return false;
        }
    }
    return true;
}

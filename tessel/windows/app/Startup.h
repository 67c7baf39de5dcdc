#pragma once

#include "logic/app/StartupSteps.h"

#include <functional>

class QWidget;
class TesselContext;

// The start-up sequence that runs while the splash window is up: the steps of
// StartupSteps in order, each failure shown as its message, then the window
// set chosen by the screen width and the main window shown.
class Startup {
public:
    using Options = StartupSteps::Options;

    enum class Outcome {
        MainWindowShown,
        AnotherInstanceRunning, // ended silently
        Failed,                 // a message was shown; the program ends
    };

    // Builds and shows the main window of the chosen window set.
    using MainWindowFactory = std::function<QWidget*(TesselContext&)>;

    Startup(TesselContext& context, Options options);
    ~Startup();

    static Options standardOptions() { return StartupSteps::standardOptions(); }

    // Load of the splash: false when another copy is running.
    bool claimSingleInstance() { return m_steps.claimSingleInstance(); }

    // The splash timer's first tick: the rest of the sequence.
    Outcome run(const MainWindowFactory& showMainWindow);

private:
    // Opens the databases, settling what stands in the way with the learner:
    // a file in use is tried again on request, a damaged one is replaced by
    // the installed copy on request. False (with a message shown) when the
    // program must end.
    bool openDatabases();
    // The program ends: the GIF files deleted, the message shown.
    void fail(const QString& text);

    TesselContext& m_context;
    StartupSteps m_steps;
};

#pragma once

#include "logic/catalogue/ExerciseCatalogue.h"

#include <QString>

#include <functional>

class QWidget;
class TesselContext;

// Opens exercise and tool windows by their window names through the context's
// window table (TesselContext::windows()), filled in by the code that provides
// the windows:
//
//   context.windows().registerTwins(QStringLiteral("Frmcizu2"),
//                                   QStringLiteral("Frmcizu2800"), factory);
//
// The factory builds the window of the requested set; the launcher shows it
// modally above the main window through TesselContext::runModal. A window
// nobody has registered yet is reported as not available, never faked.
class ExerciseLauncher {
public:
    explicit ExerciseLauncher(TesselContext& context);

    // The window that `exercise` opens on the current screen (the screen width
    // is asked afresh every time).
    static QString windowFor(const ExerciseCatalogue::Exercise& exercise);
    bool isAvailable(const ExerciseCatalogue::Exercise& exercise) const;

    // Forces NumLock on (before launching from the picture items and the
    // character-training menu); false when it could not be set (Wayland,
    // XWayland), when the window should tell the learner to press NumLock.
    // Test hook: replace the switch to observe it.
    bool turnNumLockOn();
    void setNumLockSwitch(std::function<bool()> numLockSwitch);

    // Stores the exercise name (unless the exercise keeps the current one),
    // builds the window of the current window set and shows it modally, owned
    // by `owner`; returns once it is closed. False (and nothing changed) when
    // the window does not exist.
    bool launch(const ExerciseCatalogue::Exercise& exercise, QWidget* owner);
    // Shows a one-design window (tool, About box) modally; false when missing.
    bool openWindow(const QString& windowName, QWidget* owner);

private:
    bool show(const QString& windowName, bool smallSet, QWidget* owner);

    TesselContext& m_context;
    std::function<bool()> m_numLockSwitch;
};

/*
 * Resolves an exercise or tool to a window name in the context's window table, builds that window
 * through its registered factory and runs it modally. launch and openWindow both check
 * registration first and then go through show, which looks the entry up again, lets an entry's own
 * fixed set override the screen-based one and parents the window to owner. Each launcher holds its
 * own replaceable NumLock switch.
 */
#include "windows/app/ExerciseLauncher.h"

#include "windows/app/TesselContext.h"

#include "platform/NumLock.h"
#include "platform/Screen.h"

#include <QDialog>

ExerciseLauncher::ExerciseLauncher(TesselContext& context)
    : m_context(context)
    , m_numLockSwitch(&TurnNumLockOn) {}

QString ExerciseLauncher::windowFor(const ExerciseCatalogue::Exercise& exercise) {
    return ExerciseCatalogue::formFor(exercise, Screen::isSmallScreen());
}

bool ExerciseLauncher::isAvailable(const ExerciseCatalogue::Exercise& exercise) const {
    return m_context.windows().isRegistered(windowFor(exercise));
}

bool ExerciseLauncher::turnNumLockOn() {
    // An empty switch, for example one cleared through setNumLockSwitch, counts as failure and is
    // not called.
    return m_numLockSwitch && m_numLockSwitch();
}

void ExerciseLauncher::setNumLockSwitch(std::function<bool()> numLockSwitch) {
    m_numLockSwitch = std::move(numLockSwitch);
}

bool ExerciseLauncher::launch(const ExerciseCatalogue::Exercise& exercise, QWidget* owner) {
    // The screen is asked once here, so the window name chosen and the set handed to the factory
    // agree.
    const bool smallSet = Screen::isSmallScreen();
    const QString window = ExerciseCatalogue::formFor(exercise, smallSet);
    if (!m_context.windows().isRegistered(window))
        return false;
    // Before the window is built: windows pick their tables and captions by
    // ExerciseName while they load.
    if (!exercise.keepsExerciseName)
        m_context.exerciseName = exercise.name;
    return show(window, smallSet, owner);
}

bool ExerciseLauncher::openWindow(const QString& windowName, QWidget* owner) {
    if (!m_context.windows().isRegistered(windowName))
        return false;
    return show(windowName, Screen::isSmallScreen(), owner);
}

bool ExerciseLauncher::show(const QString& windowName, bool smallSet, QWidget* owner) {
    const auto entry = m_context.windows().find(windowName);
    if (!entry)
        return false;
    std::unique_ptr<QDialog> window = entry->factory(m_context, entry->smallSet.value_or(smallSet));
    if (!window)
        return false;
    if (owner) {
        // A child window of the main window: centred over it and kept above it.
        window->setParent(owner, window->windowFlags() | Qt::Dialog);
    }
    m_context.runModal(*window);
    return true;
}

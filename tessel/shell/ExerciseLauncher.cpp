/*
 * Maps window names to factories in a process-wide registry. It builds the chosen window, parents
 * it and runs it modally through the context. A paired registration gives the small and large
 * names the same factory but fixes each name's set; a single registration lets the screen decide
 * when the window is shown. launch picks the window by exercise and screen size and sets the
 * context's exercise name before the window is built.
 */
#include "ExerciseLauncher.h"

#include "TesselContext.h"

#include "platform/NumLock.h"
#include "platform/Screen.h"

#include <QDialog>
#include <QHash>

namespace {

struct Registration {
    ExerciseLauncher::WindowFactory factory;
    // Twin windows are built for their own set; a one-design window follows
    // the screen.
    std::optional<bool> smallSet;
};

// The table is created on the first call, so registrations made during static initialisation in
// any order still find it.
QHash<QString, Registration>& registry() {
    static QHash<QString, Registration> table;
    return table;
}

} // namespace

void ExerciseLauncher::registerWindow(const QString& smallName, const QString& largeName,
                                      WindowFactory factory) {
    // insert replaces any earlier entry with the same name. The factory is copied for the small
    // name and then moved into the large one.
    registry().insert(smallName, {factory, true});
    registry().insert(largeName, {std::move(factory), false});
}

void ExerciseLauncher::registerWindow(const QString& name, WindowFactory factory) {
    registry().insert(name, {std::move(factory), std::nullopt});
}

bool ExerciseLauncher::isRegistered(const QString& windowName) {
    const auto it = registry().constFind(windowName);
    // A name registered with an empty factory counts as unregistered.
    return it != registry().cend() && it->factory;
}

void ExerciseLauncher::clearRegistry() {
    registry().clear();
}

ExerciseLauncher::ExerciseLauncher(TesselContext& context)
    : m_context(context)
    , m_numLockSwitch(&TurnNumLockOn) {}

QString ExerciseLauncher::windowFor(const ExerciseCatalogue::Exercise& exercise) {
    return ExerciseCatalogue::formFor(exercise, Screen::isSmallScreen());
}

bool ExerciseLauncher::isAvailable(const ExerciseCatalogue::Exercise& exercise) const {
    return isRegistered(windowFor(exercise));
}

void ExerciseLauncher::turnNumLockOn() {
    // An empty switch makes this a no-op.
    if (m_numLockSwitch)
        m_numLockSwitch();
}

void ExerciseLauncher::setNumLockSwitch(std::function<bool()> numLockSwitch) {
    m_numLockSwitch = std::move(numLockSwitch);
}

bool ExerciseLauncher::launch(const ExerciseCatalogue::Exercise& exercise, QWidget* owner) {
    // The screen is read once here, so the form name and the set passed to show always agree.
    const bool smallSet = Screen::isSmallScreen();
    const QString window = ExerciseCatalogue::formFor(exercise, smallSet);
    if (!isRegistered(window))
        return false;
    // Before the window is built: windows pick their tables and captions by
    // ExerciseName while they load.
    if (!exercise.keepsExerciseName)
        m_context.exerciseName = exercise.name;
    return show(window, smallSet, owner);
}

bool ExerciseLauncher::openWindow(const QString& windowName, QWidget* owner) {
    if (!isRegistered(windowName))
        return false;
    return show(windowName, Screen::isSmallScreen(), owner);
}

bool ExerciseLauncher::show(const QString& windowName, bool smallSet, QWidget* owner) {
    // Copied: the window may register further windows while it runs.
    const Registration registration = registry().value(windowName);
    std::unique_ptr<QDialog> window =
        registration.factory(m_context, registration.smallSet.value_or(smallSet));
    // A factory that returns null gives false with nothing shown, but any exerciseName change made
    // by launch stays in place.
    if (!window)
        return false;
    if (owner) {
        // A child window of the main window: centred over it and kept above it.
        window->setParent(owner, window->windowFlags() | Qt::Dialog);
    }
    m_context.runModal(*window);
    return true;
}

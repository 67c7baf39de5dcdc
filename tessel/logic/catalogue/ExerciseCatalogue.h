#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Every exercise of tessel in one table: the name it runs under, its window in
// the small and in the large window set, the code-book table it reads, its
// window icon and the display name of its code book in the maintenance tools;
// and where the main window launches each one from, with the sound and the
// NumLock switch that go before. The main window, the drill screens and the
// code-book queries read it from here.
namespace ExerciseCatalogue {

struct Exercise {
    QString name;                   // ExerciseName while it runs, e.g. "二字词组训练"
    bool keepsExerciseName = false; // launching leaves ExerciseName as it is
    QString smallForm;              // its window in the small set, e.g. "Frmcizu2"
    QString largeForm;              // and in the large set, e.g. "Frmcizu2800"
    QString table;                  // code-book table in "qxdb.dat", as the window spells it
    int icon = 0;                   // window icon resource (0: the window's own)
    QString bookName;               // its code book's display name, one of the twelve (empty: none)
    // The key that picks a target among the candidates of its code, when the
    // target is not the first candidate (the word owner of a short code is
    // second, "-"); empty when "/" or Space, the first candidate, gives it.
    QString selectionKey;
};

// Every exercise, in the order of the training menu.
const std::vector<Exercise>& exercises();
// The exercise of that name; nullptr for a name the catalogue does not hold.
const Exercise* find(const QString& name);
// An exercise's window for a window set.
QString formFor(const Exercise& exercise, bool smallSet);

// What the main window does before it launches an exercise.
struct LaunchRule {
    bool sound = false;   // plays "SOUND"
    bool numLock = false; // turns NumLock on
};

// The groups of items on the main window's right panel.
enum class MenuGroup { Keypad = 0, Training = 1, Test = 2 };

// An item of the right panel: a picture and a caption label, both clickable.
struct MenuItem {
    MenuGroup group;
    int index;       // index of the picture and label in their group's arrays
    QString caption; // e.g. "二字词组"
    int picture;     // icon number n of the item's pictures
    QString exercise;
    LaunchRule rule;
};
const std::vector<MenuItem>& menuItems();

// A menu entry that launches an exercise, by its action's object name.
struct MenuCommand {
    QString action; // e.g. "VrxTestMenu_5"
    QString exercise;
    LaunchRule rule;
};
const std::vector<MenuCommand>& menuCommands();
// nullptr for an action that launches no exercise.
const MenuCommand* findCommand(const QString& action);

// The display names of the twelve code books, each once, in the order of
// their first exercise.
QStringList bookNames();
// The table behind a code book's display name; empty for another name.
QString bookTable(const QString& bookName);

} // namespace ExerciseCatalogue

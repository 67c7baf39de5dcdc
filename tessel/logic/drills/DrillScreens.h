#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class DrillTargets;

// The character and phrase drills and the stroke-shape drill: which exercise
// opens which screen with which table, and everything a screen sets
// differently from the others. One
// DrillConfig describes one form (plain or larger twin) running one exercise;
// the drill model and the drill window read nothing else.

// When a box is judged.
enum class JudgeRule {
    FixedLength,  // exactly judgeLength characters (two-, three-, four-character phrases)
    TargetLength, // as many characters as the slot's own target (phrases of any length)
    AnyText,      // any non-empty text (single characters: the first commit decides)
    CodeTries,    // the slot's code typed directly, judged on key release, three tries
};

// How the F2 hint box is laid over the current input box.
enum class HintPlacement {
    LeftTop,      // same left and top
    TopWidth,     // same top and width (the boxes span the panel)
    LeftTopWidth, // same left, top and width
    OffsetSize,   // a pixel right of and below the box's corner, the box's size
};

struct DrillConfig {
    QString formName; // object name of the window, e.g. "Frmcizu2800"
    QString screen;   // the plain form's name, e.g. "Frmcizu2"
    bool smallSet = false;

    QString exerciseName; // ExerciseName the window was opened for
    QString caption;      // window title
    QString table;        // code-book table
    int icon = 0;         // icon resource number
    QString welcome;      // status panel 1 when idle
    QString instruction;  // Label6

    int slotCount = 0;
    int rows = 0;
    int columns = 0;

    JudgeRule rule = JudgeRule::FixedLength;
    int judgeLength = 0; // FixedLength: characters judged and counted; AnyText: counted
    int inputLimit = 0;  // maximum characters of an input box, 0 = no limit
    QString endSound;    // "SOUND" or "COMPLETE"
    bool clearAfterEnd = false;
    bool slotsHiddenUntilFirstPage = false;

    QString startStatus; // status panel 1 at Start
    QString hintJoiner;  // between target and code in the F2 hint
    // The key that picks the targets among their code's candidates when it
    // is not the first candidate; the F2 hint names it. Empty: "/" or Space.
    QString selectionKey;
    QString hintBoxName; // "TxtHelp" or "Text2"
    HintPlacement hintPlacement = HintPlacement::LeftTop;

    bool stripBlanks = false;              // remove blanks from the target text
    bool databaseErrorEndsProgram = false; // opening/counting failure: message, end
    bool toleratesErrors = false;          // load/judge/draw failures are passed over
    bool focusBackAfterNo = false;         // exit question answered No: focus to the box
    bool timeBoxCheckedOnLeave = true;     // the time box corrects itself when left

    // The stroke-shape drill: targets are pictures (the `picture` column) whose
    // code is typed as digits without the input method; after End its slots
    // may be emptied but left on show, the current box ready.
    bool pictureTargets = false;
    bool typesWithIme = true;
    bool emptyAfterEnd = false;

    // Pages taken in order from here instead of drawn from `table` (the
    // weak-items drill).
    std::shared_ptr<DrillTargets> targets;
};

namespace DrillScreens {

// The form names: TwoCharacterPhraseDrillWindow, Frmcizu2800, ..., frmwubushou800,
// PictureDrillWindow, Frmbixing800.
QStringList formNames();

// The screen (plain form name) a form belongs to, or empty for an unknown name.
QString screenOf(const QString& formName);

// Whether the form belongs to the small window set (the plain forms).
bool isSmallSetForm(const QString& formName);

// The form of a screen for a window set: "Frmcizu2" + (small ? "" : "800").
QString formFor(const QString& screen, bool smallSet);

// The screen that serves an exercise, or empty when no drill of this kind does.
QString screenForExercise(const QString& exerciseName);

// Every exercise the character and phrase drills serve, in the catalogue's order.
QStringList exerciseNames();

// The configuration of a form running an exercise; nullopt for an unknown
// form, and for an exercise the form's screen does not serve.
std::optional<DrillConfig> config(const QString& formName, const QString& exerciseName);

// Status panel 1 when a time box holds a value outside 1 to 60.
QString timeRangeMessage();
// The exit question.
QString exitQuestion();
// The single-character drills' database failure.
QString databaseErrorMessage();

} // namespace DrillScreens

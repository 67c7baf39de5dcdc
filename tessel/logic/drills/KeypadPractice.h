#pragma once

#include "logic/codebook/CodeBook.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TesselState;

// The keys the keypad practice tells apart. The keypad keys whose picture
// lights up while held carry the index of their picture in the keypad
// (Image1_0 .. Image1_16; the Enter key, 15, never lights).
enum class KeypadKey {
    Digit0 = 0, // keypad digits 0 .. 9 are Digit0 + n
    Digit9 = 9,
    NumLock = 10,
    Divide = 11,   // keypad "/"
    Multiply = 12, // keypad "*"
    Minus = 13,
    Plus = 14,
    Decimal = 16,
    Slash,    // "/" of the main keyboard: ends the group, nothing lights
    Asterisk, // "*" of the main keyboard: ends the group, nothing lights
    Space,
    Editing, // Backspace, Enter, Caps Lock, the arrows, Delete, Scroll Lock: left alone
    Other,   // typed at the end of the box
};

// One run of the numeric keypad practice: the groups box, the draw of the
// group codes from `skeyboard`, the group shown, the answers, the keys held
// down on the keypad picture and the score. The run is timed with the
// program's clock (milliseconds from Start to the last terminator). The
// window shows this state and forwards its events; tests drive it directly.
class KeypadPractice {
public:
    static constexpr int kDigits = 6;      // digits of a group
    static constexpr int kKeys = 17;       // pictures of the keypad
    static constexpr int kMinimumRows = 6; // rows the draw needs (1 .. N − 5)

    enum class LoadResult { Ok, DatabaseError };

    // What the window does with a key that went down in the answer box.
    struct KeyResult {
        bool swallow = false;    // the key types nothing (a terminator)
        bool caretToEnd = false; // move the caret to the end before it types
        bool groupEnded = false; // the box is emptied for the next group
        bool finished = false;   // the last group ended: the sound, the score
    };

    explicit KeypadPractice(TesselState& state);

    // Opens and counts `skeyboard`. A table that cannot be opened, or holds
    // fewer than six rows (the draw could not reach a row), is an error.
    LoadResult load();
    int recordCount() const { return m_recordCount; }

    // --- groups box (Text1 with UpDown1) --------------------------------------
    QString groupsText() const { return m_groupsText; }
    void setGroupsText(const QString& text) { m_groupsText = text; }
    // The number of groups a text asks for: its value rounded half to even.
    static int groupCountOf(const QString& text);
    // The box lost the focus. False when the value is refused: the box then
    // reads "10" and the window shows groupsRangeMessage() and focuses it again.
    bool groupsBoxLeft();
    // The stepper: one up or down within 1 to 99.
    void stepGroups(int delta);

    // --- the run ----------------------------------------------------------------
    // False (nothing started, the box reset as by groupsBoxLeft) when the
    // groups box holds no count from 1 to 100.
    bool start();
    // A key went down in the answer box, which holds `boxText`.
    KeyResult keyDown(KeypadKey key, const QString& boxText);
    // Any key came up: every key picture back to normal.
    void keyUp();
    // The exit question was answered Yes during a run: the groups not reached
    // count as wrong and the run finishes.
    void abandon();

    // --- what the window shows --------------------------------------------------
    bool running() const { return m_running; }
    bool resultsShown() const { return m_resultsShown; }
    int groupCount() const { return m_groupCount; }
    int groupIndex() const { return m_groupIndex; }
    int keysTyped() const { return m_keysTyped; }
    int rightGroups() const;
    const QStringList& groupCodes() const { return m_groupCodes; }
    const QStringList& groupAnswers() const { return m_groupAnswers; }
    // Image2_0 .. Image2_5: the digit each shows, -1 for the blank tile.
    const std::array<int, kDigits>& digitPictures() const { return m_digits; }
    // Image1_k shows its pressed picture.
    bool keyPressed(int k) const { return k >= 0 && k < kKeys && m_pressed[size_t(k)]; }

    // The message over the keypad (Label9) and the line beside the groups box
    // (Label1): greeting, instructions while typing, praise at the end.
    QString message() const { return m_message; }
    QString prompt() const { return m_prompt; }
    QString status2() const { return m_status2; }
    QString accuracyText() const { return m_accuracy; } // Label3
    QString speedText() const { return m_speed; }       // Label4
    QString timeText() const { return m_time; }         // Label5

    // Fixed texts of the window.
    static QString caption();     // "小键盘练习": title of its messages
    static QString title();       // Label12
    static QString instruction(); // Label13
    static QString resultCaption(int row, bool smallSet); // Label6, Label7, Label8
    static QString groupsRangeMessage();
    static QString exitQuestion(bool smallSet);

private:
    void showGroup(int index);
    void finish();

    TesselState& m_program;
    std::optional<CodeBookTable> m_table;
    int m_recordCount = 0;

    QString m_groupsText = QStringLiteral("10");
    bool m_running = false;
    bool m_resultsShown = false;
    int m_groupCount = 0;
    int m_groupIndex = 0;
    int m_keysTyped = 0;
    qint64 m_startTick = 0;
    qint64 m_endTick = 0;
    QStringList m_groupCodes;
    QStringList m_groupAnswers;
    std::array<int, kDigits> m_digits;
    std::array<bool, kKeys> m_pressed{};

    QString m_message;
    QString m_prompt;
    QString m_status2;
    QString m_accuracy;
    QString m_speed;
    QString m_time;
};

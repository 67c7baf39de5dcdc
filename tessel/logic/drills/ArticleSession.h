#pragma once

#include "logic/drills/DrillObserver.h"

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TesselState;

// What an article test asks of the window that shows it.
class ArticleSessionOwner {
public:
    virtual ~ArticleSessionOwner() = default;
    // Start was pressed: the start time of the result.
    virtual void markStart() = 0;
    // The test ended; the state holds its scores. Store the result and show
    // the result window (returns when it is closed).
    virtual void finish(double minutes, int typed, int correct) = 0;
    // "是否退出正在进行的文章测试？": true to leave.
    virtual bool confirmExit() = 0;
};

// One article test: the article laid out in a grid of `columns` characters
// a row, the position of the character to type next (`cursorPos`, 1-based),
// the judgement of every character, the clock counting up in ticks of
// Timer1, pause, the scroll position of the grid, and the end with the
// article test's own score formulas. The window shows this state and
// forwards its events here; tests drive it directly, one tick at a time.
class ArticleSession {
public:
    enum class Judgement { Untyped, Right, Wrong };
    enum class Key { Backspace, Left, Right, Up, Down };

    // At most this many characters of an article are laid out.
    static constexpr int kMaxCharacters = 480;

    // What differs between the two window sets.
    struct Frame {
        int columns;          // characters per row
        int margin;           // taken from the grid's width before dividing
        QString initialLimit; // the time box's first text
    };
    static Frame frameOf(bool smallSet);

    ArticleSession(bool smallSet, TesselState& state, ArticleSessionOwner& owner);

    // The learner's progress record, told of every character as it is
    // judged, under the exercise name of the result, with the character's
    // code when the code book knows one. What was typed stays in the record:
    // a character typed wrong and then erased and typed again is a miss and
    // then a new try. A row of the grid is written when its last character
    // has been typed (and at pause and end).
    void setObserver(DrillObserver* observer) { m_observer = observer; }

    // The time box's text as Start leaves it: "60" when it is not a number
    // or below one minute, otherwise its whole-number part.
    static QString normalisedLimit(const QString& boxText);

    // The code of a character in GBK taken as a signed 16-bit number
    // (nullopt when GBK has no form for it).
    static std::optional<int> ansiCode(const QString& character);
    // A typed character is right when it is the article's character, or when
    // their codes differ by exactly 288.
    static bool matches(const QString& typed, const QString& wanted);

    // --- operations ---------------------------------------------------------
    // Start with an article's text and the time box's text (normalised, see
    // above). The window then lays the grid out.
    void start(const QString& article, const QString& limitText);
    // Lays the grid out for a grid of this width and a viewport of this height
    // (pixels). Keeps the marker, the judgements, the clock and the scroll
    // position (within the new range): the grid moves with the window, the
    // learner's place in it does not.
    void layOut(int gridWidth, int viewportHeight);
    // Scrolls, a row at a time, as far as needed for the marker to be in
    // view (after a new layout has made the rows taller, say).
    void showMarker() { keepMarkerVisible(); }
    // Text delivered into the input box: every character judged in order.
    void type(const QString& text);
    void press(Key key);
    // Timer1: the clock counts up; at the limit the test ends.
    void tick();
    // Timer2: the marker's next picture.
    void animate();
    void pauseOrContinue();
    // "结  束", or the limit reached.
    void end();
    // The window is about to close: asks while a test runs. True when it may
    // close (the keyboard is then back on the US layout).
    bool closeRequested();
    // The scroll bar was dragged to this row.
    void setScroll(int rows);

    // --- state ---------------------------------------------------------------
    bool running() const { return m_running; }
    bool paused() const { return m_paused; }
    // Timer1 and Timer2 run.
    bool timersOn() const { return m_running && !m_paused; }
    // Ended: the grid's cells show the pale blue of a finished test.
    bool finished() const { return m_finished; }
    QString pauseCaption() const;

    int columns() const { return m_frame.columns; }
    int length() const { return int(m_characters.size()); }
    // The laid-out characters, 1-based.
    QString character(int position) const;
    QString text() const { return m_characters.join(QString()); }
    Judgement judgement(int position) const;
    int cursorPos() const { return m_cursorPos; }
    int countOf(Judgement judgement) const;

    int cellWidth() const { return m_cellWidth; }
    int rowHeight() const { return m_rowHeight; }
    // Where the label of a character stands in the grid (1-based): the top
    // half of its row, as wide as a cell.
    QRect cell(int position) const;
    // Where the marker stands: under the character at cursorPos.
    QPoint marker() const;
    int gridHeight() const { return m_gridHeight; }
    int viewportHeight() const { return m_viewportHeight; }
    int scroll() const { return m_scroll; }
    int scrollRange() const { return m_scrollRange; }
    bool scrollBarShown() const { return m_scrollRange > 0; }

    int timeLimit() const { return m_timeLimit; }
    int elapsedMinutes() const { return m_elapsedMinutes; }
    int elapsedSeconds() const { return m_elapsedSeconds; }
    // Status panel 2: "mm:ss".
    QString clockText() const;
    // The marker's picture: icon 129, 130 or 131.
    int markerIcon() const { return 129 + m_markerFrame; }

private:
    int rowOf(int position) const { return (position - 1) / m_frame.columns; }
    void keepMarkerVisible();

    const Frame m_frame;
    TesselState& m_state;
    ArticleSessionOwner& m_owner;
    DrillObserver* m_observer = nullptr;
    QHash<QString, QString> m_codes; // character → code, read at start when recording

    QStringList m_characters;
    std::vector<Judgement> m_judgements;
    int m_cursorPos = 1;
    bool m_running = false;
    bool m_paused = false;
    bool m_finished = false;

    int m_cellWidth = 0;
    int m_rowHeight = 0;
    int m_gridHeight = 0;
    int m_viewportHeight = 0;
    int m_scroll = 0;
    int m_scrollRange = 0;

    int m_timeLimit = 60;
    int m_elapsedMinutes = 0;
    int m_elapsedSeconds = 0;
    int m_markerFrame = 0;
};

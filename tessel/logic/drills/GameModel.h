#pragma once

#include "logic/codebook/CodeBook.h"
#include "logic/drills/DrillObserver.h"

#include "platform/StepTimer.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The two exercises of the game screen: "小键盘游戏" shows the codes and is
// typed with the same digits, "游戏测试" shows the characters and phrases and
// is typed with their codes.
struct GameExercise {
    QString name;         // ExerciseName, the caption and the score box's title
    QString table;        // the code-book table the items come from
    int icon;             // window icon resource
    bool showsCodes;      // falling items show bianma (else wenzhi)
    int itemPoints;       // font size of the falling items
    QString greeting;     // Label9
    QString instructions; // Label6
    QString exitQuestion; // asked when leaving a running game
    QString exitTitle;

    // An exercise of the catalogue that the game screen serves, with its
    // table and icon from there; nullopt for any other name.
    static std::optional<GameExercise> forName(const QString& exerciseName);
};

// What a game asks of the window that shows it: the switch to the US layout
// at Start, the score box at the end and the exit question. The window
// answers with the program's keyboard switch and dialogs; tests record.
class GameOwner {
public:
    virtual ~GameOwner() = default;
    virtual void activateUsLayout() = 0;
    // Information box titled `caption`; returns when it is closed.
    virtual void showScore(const QString& text, const QString& caption) = 0;
    // Yes/No question; true for Yes.
    virtual bool confirmExit(const QString& question, const QString& caption) = 0;
};

// The keypad game as a plain class: fifty items drawn from the game's code
// book fall down a playfield one step per tick of the fall timer; an answer
// that matches an item in view removes it and scores 2; fifty items gone (or
// End) finish the game with a remark. Positions and sizes are in twips of the
// playfield at design size (15 twips a pixel); a window that is resized
// scales them when it paints, so a resize never changes a game. The three
// timers are injected; the window connects their ticks to fallStep(),
// slidePrompt() and moveStars(), tests call those directly.
class GameModel {
public:
    static constexpr int kItemCount = 50;
    static constexpr int kStarCount = 325;
    static constexpr int kFallStep = 250;    // twips per fall tick
    static constexpr int kItemSpacing = 500; // twips between entering items
    static constexpr int kFirstItemRange = 5000;
    static constexpr int kPromptStep = 100;
    static constexpr int kPromptMargin = 20;
    static constexpr int kPoints = 2;
    // The difficulty bar: "容易" at the top (800 ms a step) to "困难" at the
    // bottom (200 ms).
    static constexpr int kEasiest = 800;
    static constexpr int kHardest = 200;
    static constexpr int kInitialDifficulty = 500;
    static constexpr int kDifficultySmallStep = 50;
    static constexpr int kDifficultyLargeStep = 100;
    // Until the bar is moved the timers keep their design intervals.
    static constexpr int kInitialFallInterval = 400;
    static constexpr int kInitialSlideInterval = 200;
    static constexpr int kStarInterval = 10;

    enum class State { Idle, Running, Paused };

    // One falling label, Lblwenzhi(i).
    struct Item {
        QString text; // itemTexts(i)
        QString code; // itemCodes(i)
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        int colour = 15; // standard colour 10 to 15
        bool visible = false;
    };
    // One star of the background: a point and its fall per tick (singles).
    struct Star {
        float x = 0;
        float y = 0;
        float speed = 0;
    };

    struct Timers {
        StepTimer& fall;  // Timer1
        StepTimer& slide; // Timer2
        StepTimer& stars; // Timer3
    };

    GameModel(GameExercise exercise, bool smallSet, GameOwner& owner, RandomSource& random,
              Timers timers);
    ~GameModel();
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    // --- set-up by the window (before load) -------------------------------
    // The playfield's design size in twips.
    void setPlayfield(QSize twips) { m_playfield = twips; }
    QSize playfield() const { return m_playfield; }
    // The size in twips of a label showing `text` at the item font.
    void setItemMeasure(std::function<QSize(const QString&)> measure) {
        m_measure = std::move(measure);
    }
    // The prompt slides inside its frame: both widths in twips.
    void setPromptTrack(int frameWidth, int promptWidth);
    // The learner's progress record, told of every item of "游戏测试" that is
    // typed (right) or falls out unanswered (wrong). Answers that match no
    // item belong to no target and are not told. The keypad game's items
    // are digits typed as themselves, not code-book targets: not recorded.
    void setObserver(DrillObserver* observer) { m_observer = observer; }
    // Judged items are written this many at a time (and at pause and end).
    static constexpr int kRecordBatch = 10;

    // Load: the table opened and counted once, the stars placed. False (with
    // *error) when the table cannot be opened.
    bool load(const Database& codeBook, QString* error = nullptr);

    // --- operations --------------------------------------------------------
    // CmdStart. False (nothing changes) when the table has no rows.
    bool start();
    // Timer1: every item one step down; those that reach the bottom vanish.
    void fallStep();
    // Timer2: the prompt one step along its frame.
    void slidePrompt();
    // Timer3: every star one step down.
    void moveStars();
    // "*", "/" or Space in Text1 with the box's text. True when an item went.
    bool answer(const QString& boxText);
    // VScroll1 moved to `value` (200 to 800).
    void setDifficulty(int value);
    // cmdpause.
    void pauseOrContinue();
    // Cmdstop, and the last item gone.
    void end();
    // CmdEnd, Esc or the close box: asks while a game runs. True when the
    // window may close (the game is then stopped).
    bool exitRequested();
    // The window closes: timers stop, the table is released.
    void close();

    // --- state ---------------------------------------------------------------
    const GameExercise& exercise() const { return m_exercise; }
    State state() const { return m_state; }
    bool gameRunning() const { return m_state != State::Idle; }
    int itemsGone() const { return m_itemsGone; }
    int score() const { return m_score; }
    QString scoreText() const { return QString::number(m_score); } // LblMark
    int recordCount() const { return m_recordCount; }
    int difficulty() const { return m_difficulty; }
    const std::vector<Item>& items() const { return m_items; }
    QStringList itemTexts() const;
    QStringList itemCodes() const;
    const std::vector<Star>& stars() const { return m_stars; }
    // Whether an item shows at least in part inside the playfield.
    bool inView(const Item& item) const;
    // The prompt's left edge in the frame, from kPromptMargin to promptEnd().
    int promptLeft() const { return m_promptLeft; }
    int promptEnd() const { return m_promptEnd; }

    bool startEnabled() const { return m_state == State::Idle; }
    bool pauseEnabled() const { return m_state != State::Idle; }
    bool stopEnabled() const { return m_state != State::Idle; }
    QString pauseCaption() const;
    bool playfieldVisible() const { return m_playfieldVisible; }
    bool answerBoxVisible() const { return m_answerBoxVisible; }
    bool answerBoxEnabled() const { return m_state == State::Running; }
    bool promptVisible() const { return m_answerBoxVisible; }
    bool instructionsVisible() const { return m_instructionsVisible; }

    // Rises whenever a new set of items is dealt (painters rebuild their
    // caches).
    int dealCount() const { return m_dealCount; }

    // The remark for a score, and the text of the score box.
    static QString remark(int score);
    QString scoreMessage(int score) const;

    // Whether the answer box should get the focus now (once).
    bool takeFocusRequest();

private:
    void setTimers(bool on);
    void placeStars();
    QSize measure(const QString& text) const;
    void finishIfAllGone();
    DrillObserver* recorder() const;
    void recordJudged(const Item& item, bool right);

    GameExercise m_exercise;
    bool m_smallSet;
    GameOwner& m_owner;
    RandomSource& m_random;
    Timers m_timers;
    std::optional<CodeBookTable> m_table;
    std::function<QSize(const QString&)> m_measure;
    DrillObserver* m_observer = nullptr;
    int m_judged = 0; // items judged in this game

    QSize m_playfield{10000, 7000};
    State m_state = State::Idle;
    int m_recordCount = 0;
    int m_itemsGone = 0;
    int m_score = 0;
    int m_difficulty = kInitialDifficulty;
    std::vector<Item> m_items;
    std::vector<Star> m_stars;
    int m_dealCount = 0;
    int m_promptLeft = kPromptMargin;
    int m_promptDirection = 1;
    int m_promptEnd = kPromptMargin;
    bool m_playfieldVisible = false;
    bool m_answerBoxVisible = false;
    bool m_instructionsVisible = true;
    bool m_focusRequest = false;
};

#pragma once

#include "logic/drills/GameModel.h"
#include "logic/progress/ProgressRecorder.h"
#include "windows/app/LoadingDialog.h"
#include "windows/app/TesselContext.h"

#include "platform/ControlLayout.h"
#include "platform/StepTimer.h"

#include <QDialog>
#include <QHash>

#include <array>
#include <functional>
#include <memory>

class GameField;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

// The game screen for "小键盘游戏" and "游戏测试": Frmplay1000 in the large
// window set, Frmplay800 in the small one (the object name is the form's).
// A thin window over GameModel: it builds the controls under their own names
// (Picture3 the playfield, Lblwenzhi items painted on it, Text1 the answer box,
// Label2 sliding in Shape3, VScroll1 with Label5, Label3 and Label4, Label1 and
// LblMark, Label9, Label6, Image1, CmdStart, cmdpause, Cmdstop, CmdEnd and
// the timers Timer1, Timer2, Timer3), forwards events and shows the model.
class GameWindow final : public LoadingDialog, private GameOwner {
    Q_OBJECT
public:
    // Makes the StepTimer the game drives over one of the window's QTimers.
    // Test hook: tests hand in timers that never fire by themselves and fire
    // the QTimers' timeout by hand.
    using TimerFactory = std::function<std::unique_ptr<StepTimer>(QTimer&)>;

    GameWindow(const GameExercise& exercise, TesselContext& context, bool smallSet,
               QWidget* parent = nullptr, const TimerFactory& timers = {});
    ~GameWindow() override;

    // The window for the context's ExerciseName; nullptr for an exercise the
    // game screen does not serve.
    static std::unique_ptr<GameWindow> create(TesselContext& context, bool smallSet,
                                              const TimerFactory& timers = {});
    static QString formName(bool smallSet);
    // Inner size of the window set's design.
    static QSize designSize(bool smallSet);

    GameModel& model() { return *m_model; }
    GameField& playfield() { return *m_picture3; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // What the game asks.
    void activateUsLayout() override;
    void showScore(const QString& text, const QString& caption) override;
    bool confirmExit(const QString& question, const QString& caption) override;

    void build();
    void recordDesignFonts();
    void scaleFonts(double factor);
    QFont itemFont(double growth) const;
    QSize measureItem(const QString& text) const;
    void setBackground();

    void startClicked();
    void pauseClicked();
    void stopClicked();
    void difficultyChanged(int value);
    void fallTick();
    void slideTick();
    void starTick();

    // Shows the model's state on the controls.
    void sync();
    void placePrompt();

    const bool m_smallSet;
    TesselContext& m_context;
    std::array<QTimer*, 3> m_qtimers{};
    std::array<std::unique_ptr<StepTimer>, 3> m_timers;
    ProgressRecorder m_progress; // the per-item record; outlives the model
    std::unique_ptr<GameModel> m_model;
    bool m_closing = false;

    QLabel* m_image1 = nullptr;
    QLabel* m_label9 = nullptr;
    QFrame* m_fieldRim = nullptr;
    GameField* m_picture3 = nullptr;
    QLabel* m_label6 = nullptr;
    QFrame* m_shape3 = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_lblMark = nullptr;
    QLabel* m_label5 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    QScrollBar* m_vscroll1 = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QPushButton* m_cmdPause = nullptr;
    QPushButton* m_cmdStop = nullptr;
    QPushButton* m_cmdEnd = nullptr;

    ControlLayout m_layout;
    bool m_layoutSaved = false;
    // Design font sizes of the captioned controls; they grow by 20 points
    // per unit of scale.
    QHash<QWidget*, double> m_designFonts;
    // The prompt's width in pixels at design size.
    int m_promptDesignWidth = 0;
};

// Registers Frmplay800 / Frmplay1000 in the main menu's window table.
void registerGameWindows(TesselWindows& windows);

#pragma once

#include "logic/drills/DrillModel.h"
#include "logic/drills/DrillOwner.h"
#include "logic/drills/DrillScreens.h"
#include "logic/progress/ProgressRecorder.h"
#include "windows/app/LoadingDialog.h"
#include "windows/results/ResultWindows.h"

#include "platform/ControlLayout.h"

#include <QDialog>
#include <QHash>
#include <QIcon>

#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class TesselContext;

// The frame shared by the character and phrase drill windows: the page of
// slots (Label3_i over Text1_i) on Picture1, the instruction panel Picture3
// with the time box, the buttons, the accuracy labels, the status bar and the
// countdown timer Timer1. Every control carries its own name as object name.
// The window forwards its events to a DrillModel and shows the model's state;
// it answers what the model asks of its owner (scores and result windows, the
// exit question, sounds).
class DrillWindow : public LoadingDialog, private DrillOwner {
    Q_OBJECT
public:
    DrillWindow(const DrillConfig& config, TesselContext& context, QWidget* parent = nullptr);
    ~DrillWindow() override;

    // The design size of the window set's forms.
    static QSize designSize(bool smallSet);

    DrillModel& model() { return *m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // DrillOwner
    void markStart() override;
    void finish(int correct, int total, int seconds) override;
    void showHistory() override;
    bool confirmExit() override;
    void playSound(const QString& name) override;

    void buildFrame();
    void buildSlots();
    void applyButtonPictures();
    void recordDesignFonts();
    void scaleFonts(double factor);
    void fitTarget(QLabel* label);
    void showPicture(size_t slot, const QByteArray& picture);
    void showIcon();

    void startClicked();
    void pauseClicked();
    void endClicked();
    void historyClicked();
    void boxChanged(int slot, const QString& text);
    // Before a button acts: a code still pending in the input method is
    // dropped, never committed into a box.
    void discardPendingInput();
    void ticked();
    void stepTime(int delta);

    // Shows the model's state on the controls.
    void sync();
    void placeHint();

    const DrillConfig m_config;
    TesselContext& m_context;
    ResultWindows m_results;
    ProgressRecorder m_progress; // the per-item record; outlives the model
    std::unique_ptr<DrillModel> m_model;
    bool m_discardingInput = false;

    QFrame* m_picture1 = nullptr;
    QFrame* m_picture3 = nullptr;
    QLabel* m_label6 = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_label5 = nullptr;
    QLineEdit* m_txtTime = nullptr;
    QWidget* m_upDown = nullptr;
    QLineEdit* m_hintBox = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command4 = nullptr;
    QPushButton* m_cmdView = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_image1 = nullptr;
    QIcon m_icon;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_panels[4] = {};
    QTimer* m_timer = nullptr;
    std::vector<QLabel*> m_targets;
    std::vector<QLineEdit*> m_boxes;

    ControlLayout m_layout;
    bool m_layoutSaved = false;
    // Design font sizes: target labels grow by 40 points per unit of scale,
    // the other captioned controls by 20.
    QHash<QWidget*, double> m_targetFonts;
    QHash<QWidget*, double> m_otherFonts;
    double m_targetGrowth = 0;
};

#pragma once

#include "logic/drills/ArticleLibrary.h"
#include "logic/drills/ArticleSession.h"
#include "logic/progress/ProgressRecorder.h"
#include "windows/app/LoadingDialog.h"
#include "windows/app/TesselContext.h"
#include "windows/results/ResultWindows.h"

#include "platform/ControlLayout.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QPixmap>

#include <memory>
#include <optional>
#include <vector>

class GridCell;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTimer;
class UpDownButtons;

// The article test, in the large window set (Frmtest1000, 20 characters a
// row) or the small one (Frmtest800, 15 a row). The article library (List1,
// import, delete) on the right; the grid of the article's characters
// (Label1_i on Picture3, scrolled inside the viewport Picture1) with the
// blinking marker Image1 under the character to type next; the input box
// Text1 into which the input method delivers the typed text. The window
// forwards its events to an ArticleSession and shows its state.
class ArticleTestWindow : public LoadingDialog, private ArticleSessionOwner {
    Q_OBJECT
public:
    ArticleTestWindow(TesselContext& context, bool smallSet, QWidget* parent = nullptr);
    ~ArticleTestWindow() override;

    static QSize designSize(bool smallSet);

    ArticleSession& test() { return m_test; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void reject() override;

private:
    // ArticleSessionOwner
    void markStart() override;
    void finish(double minutes, int typed, int correct) override;
    bool confirmExit() override;

    void buildControls();
    void buildInstructions();
    void recordDesignFonts();
    void scaleFonts(double factor);
    void fillList(int select);

    void startClicked();
    void pauseClicked();
    void endClicked();
    void importClicked();
    void deleteClicked();
    void historyClicked();
    void stepTime(int delta);
    void ticked();
    void animated();
    void scrollBarMoved(int value);
    void typed(const QString& text);
    bool keyPressed(QKeyEvent* key);

    // Drops a code the learner has half typed, so that what the input method
    // still holds is not delivered (and judged) when a button takes over.
    void discardComposition();
    void focusText1();

    // The grid: one label a character (created or removed to match the
    // article), then placed for the current size.
    void buildGrid();
    void placeGrid();
    void scrollGrid();
    void showJudgements();
    void placeMarker();
    void showBackground();

    // Shows the test's state on the controls.
    void sync();

    TesselContext& m_context;
    const bool m_smallSet;
    ResultWindows m_results;
    ProgressRecorder m_progress; // the per-item record; outlives the test
    ArticleSession m_test;
    std::optional<ArticleLibrary> m_library;
    QString m_testTitle;

    QLabel* m_image2 = nullptr;
    QFrame* m_picture1 = nullptr;
    QFrame* m_picture2 = nullptr;
    QWidget* m_picture3 = nullptr;
    QLabel* m_label9 = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_txtTime = nullptr;
    UpDownButtons* m_upDown = nullptr;
    GridCell* m_template = nullptr; // Label1_0
    QLabel* m_image1 = nullptr;
    QLabel* m_inputCaption = nullptr;
    QLineEdit* m_text1 = nullptr;
    QScrollBar* m_vscroll1 = nullptr;
    QScrollBar* m_vscroll2 = nullptr;
    QListWidget* m_list1 = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QPushButton* m_cmdPause = nullptr;
    QPushButton* m_cmdCheck = nullptr;
    QPushButton* m_cmdImport = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    QPushButton* m_cmdView = nullptr;
    QPushButton* m_cmdExit = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_panels[2] = {};
    QTimer* m_timer1 = nullptr;
    QTimer* m_timer2 = nullptr;

    std::vector<GridCell*> m_cells; // Label1_1 … Label1_n
    std::vector<int> m_cellLooks;   // what each label shows now (-1: not set)
    QPixmap m_background;           // "155.jpg"
    QIcon m_markerIcons[3];
    QPixmap m_markerPictures[3];
    int m_markerSide = 0;

    ControlLayout m_layout;
    bool m_layoutSaved = false;
    double m_scale = 1.0;
    // Design font sizes: buttons grow by 15 points per unit of scale, the
    // status bar by 10, the other texts (the grid's characters among them)
    // by 20.
    QHash<QWidget*, double> m_buttonFonts;
    QHash<QWidget*, double> m_textFonts;
    QHash<QWidget*, double> m_statusFonts;
    double m_gridPoints = 0;

    bool m_showingResult = false;
    bool m_focusStartAfterEnd = false;
    bool m_discarding = false;
};

// Registers Frmtest800 and Frmtest1000 in the main menu's window table.
void registerArticleWindows(TesselWindows& windows);

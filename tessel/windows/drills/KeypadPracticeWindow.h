#pragma once

#include "logic/drills/KeypadPractice.h"
#include "windows/app/LoadingDialog.h"
#include "windows/app/TesselContext.h"

#include "platform/ControlLayout.h"

#include <QDialog>
#include <QHash>
#include <QPixmap>

#include <array>
#include <memory>
#include <utility>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class UpDownButtons;

// The numeric keypad practice, built for one window set: frmkeypad1800 (the
// small set) or frmkeypad11000 (the large one). Six digit pictures show the
// group to type into the answer box Text2; the keypad picture Picture8 lights
// each key while it is held; the score shows on the screen only. The run
// itself is a KeypadPractice; the window forwards its events and shows it.
class KeypadPracticeWindow final : public LoadingDialog {
    Q_OBJECT
public:
    KeypadPracticeWindow(TesselContext& context, bool smallSet, QWidget* parent = nullptr);
    ~KeypadPracticeWindow() override;

    static QString formName(bool smallSet);
    static QSize designSize(bool smallSet);
    // The picture file of keypad key k (Image1_k), normal or pressed; empty
    // when the key has no such picture (the Enter key is never shown pressed).
    static QString keyPicture(int k, bool pressed);
    // What a key pressed in the answer box is to the practice.
    static KeypadKey keyOf(const QKeyEvent& event);

    KeypadPractice& practice() { return *m_practice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    struct Geometry;

    void build();
    void loadPictures();
    void showBackground();
    void recordDesignFonts();
    void scaleFonts(double factor);

    void startClicked();
    void groupsBoxLeft();
    void step(int delta);
    bool answerKeyPressed(QKeyEvent* event);
    void answerKeyReleased(QKeyEvent* event);

    // Shows the practice's state on the controls.
    void sync();
    void placeMessage();
    QRect scaled(const QRect& design) const;

    TesselContext& m_context;
    const bool m_smallSet;
    std::unique_ptr<KeypadPractice> m_practice;
    // The last key released in the answer box, and when.
    std::pair<int, quint64> m_lastRelease{0, 0};

    QLabel* m_image4 = nullptr;
    QLabel* m_label12 = nullptr;
    QLabel* m_label13 = nullptr;
    QFrame* m_shape4 = nullptr;
    QLabel* m_label9 = nullptr;
    QFrame* m_shape3 = nullptr;
    QLabel* m_label1 = nullptr;
    QLineEdit* m_text1 = nullptr;
    UpDownButtons* m_upDown = nullptr;
    QLineEdit* m_text2 = nullptr;
    std::array<QLabel*, KeypadPractice::kDigits> m_digits{};
    QFrame* m_picture8 = nullptr;
    std::array<QLabel*, KeypadPractice::kKeys> m_keys{};
    std::array<QLabel*, 3> m_resultCaptions{}; // Label6, Label7, Label8
    std::array<QLabel*, 3> m_resultValues{};   // Label3, Label4, Label5
    QPushButton* m_cmdstart = nullptr;
    QPushButton* m_cmdend = nullptr;
    QStatusBar* m_statusBar = nullptr;
    std::array<QLabel*, 2> m_panels{};

    // Pictures: the digits 0-9 and the blank tile (index 10); each key
    // normal and pressed. What each picture control shows now.
    QPixmap m_background; // Image4
    std::array<QPixmap, 11> m_digitPictures;
    std::array<std::array<QPixmap, 2>, KeypadPractice::kKeys> m_keyPictures;
    std::array<int, KeypadPractice::kDigits> m_shownDigits{};
    std::array<int, KeypadPractice::kKeys> m_shownKeys{};

    // Where Label9 and its frame stand at design size: before the first
    // run, in a run, after a run.
    std::array<QRect, 3> m_messagePlaces;

    ControlLayout m_layout;
    bool m_layoutSaved = false;
    QHash<QWidget*, double> m_designFonts; // grow by 20 points per unit of scale
    QHash<QWidget*, double> m_statusFonts; // grow by 10
};

// Registers frmkeypad1800 / frmkeypad11000 in the main menu's window table.
void registerKeypadWindows(TesselWindows& windows);

#pragma once

#include <QDialog>

#include <functional>

class CleaveContext;
class QLabel;
class QPushButton;

// "统计信息": the counts of the text and the learner's time, correctness,
// typing speed and effective speed, from the shared test record. Shown at
// the end of every test and from the test window's statistics menu.
class TestResultDialog : public QDialog {
    Q_OBJECT
public:
    // closing: puts the test display back as it was before the test; run
    // whichever way the dialog closes.
    TestResultDialog(CleaveContext& context, std::function<void()> closing,
                     QWidget* parent = nullptr);
    ~TestResultDialog() override;

    // "更多信息(&M)".
    void moreInfo();

    static QString mayTakeLongQuestion();

protected:
    void done(int result) override;

private:
    CleaveContext& m_context;
    std::function<void()> m_closing;
    QPushButton* m_cmdMorInfo;
    QPushButton* m_cmdOK;
};

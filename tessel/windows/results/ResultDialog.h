#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;
class QTimer;
struct ResultRow;

// The result window of a finished exercise: correctness, typing speed and
// effective speed, titled with the exercise's name. It shows a result that
// has already been stored (ResultWindows stores, then shows); the hand-off
// fields startTime, userTime and frmName hold the row's values.
class ResultDialog : public QDialog {
    Q_OBJECT
public:
    explicit ResultDialog(QWidget* parent = nullptr);
    ~ResultDialog() override;

    // The row's scores, and the summary line in Label4.
    void showResult(const ResultRow& row, const QString& summary);

    // The window's background, stretched to its size (a plain colour when
    // the picture is missing).
    static QString backgroundPicture();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void animate();

    QLabel* m_startTime;
    QLabel* m_userTime;
    QLabel* m_frmName;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* m_animation;
    QPushButton* m_ok;
    QTimer* Timer1;
    QPixmap m_background;
    int m_frame = 0;
};

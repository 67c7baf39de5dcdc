#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class TesselContext;

// The result window of a finished exercise: correctness, typing speed and
// effective speed. The exercise fills the hand-off fields (startTime,
// userTime, frmName, Label4) before showing it; the first time it shows it
// appends exactly one row to "resultDB.dat".
class FrmResult : public QDialog {
    Q_OBJECT
public:
    explicit FrmResult(TesselContext& context, QWidget* parent = nullptr);
    ~FrmResult() override;

    void setHandOff(const QString& startTime, const QString& userTime, const QString& frmName,
                    const QString& summary);

    // Whether the row was stored (false also before the window has shown).
    bool resultStored() const { return m_stored; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void activate();
    void animate();

    TesselContext& m_context;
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
    int m_frame = 0;
    bool m_activated = false;
    bool m_stored = false;
};

#pragma once

#include <QWidget>

class QTimer;

// An up-down stepper beside a number box: an upper half with an up arrow and
// a lower half with a down arrow. A press on a half steps once at once and
// again while it is held; the owner applies the steps to its box.
class UpDownButtons final : public QWidget {
    Q_OBJECT
public:
    explicit UpDownButtons(QWidget* parent = nullptr);

Q_SIGNALS:
    // +1 from the upper half, -1 from the lower half.
    void stepped(int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect half(int delta) const;
    void stop();

    QTimer* m_repeat;
    int m_held = 0; // the half held down: +1, -1, or 0
};

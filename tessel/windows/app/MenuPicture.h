#pragma once

#include <QLabel>

// A picture or caption of the main window that acts like a button: it reports
// the left button going down and up, a click (release over it), the mouse
// entering it, and lets the right button through to its parent (the panel's
// pop-up menu).
class MenuPicture : public QLabel {
    Q_OBJECT
public:
    explicit MenuPicture(QWidget* parent = nullptr);
    ~MenuPicture() override;

    // Shows `picture`, or nothing when it could not be read; the widget keeps
    // its size either way so the caption and the click area stay in place.
    void showPicture(const QPixmap& picture);

Q_SIGNALS:
    void pressed();
    void released();
    void clicked();
    void entered();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    bool m_down = false;
};

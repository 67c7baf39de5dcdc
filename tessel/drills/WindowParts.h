#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class QToolButton;

// Pieces the exercise windows share.
namespace WindowParts {

inline const QString kMing = QStringLiteral("AR PL UMing CN");
inline const QString kKai = QStringLiteral("AR PL UKai CN");

// A font of the named Chinese face. Latin letters and digits come from a
// plain sans face ("Tessel" must not read as "Tesse1"), except in the Kai
// face, whose brush-style Latin letters match its Chinese.
QFont font(const QString& family, double points, bool bold = false);

// The button faces: every push button whose name begins with "CMD" or "COM"
// (any letter case) shows "153.jpg" from the data folder, "154.jpg" when
// pressed, and when disabled "157.jpg" (small window set) or "154.jpg"
// (large set). Without the pictures the buttons keep their plain look.
void applyButtonFaces(QWidget& window, const QString& appFolder, bool smallSet);

} // namespace WindowParts

// The up-down stepper beside a time box: an arrow up and an arrow down that
// repeat while held and never take the focus from the box.
class UpDown final : public QWidget {
public:
    explicit UpDown(QWidget* parent);

    QToolButton* up() const { return m_up; }
    QToolButton* down() const { return m_down; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

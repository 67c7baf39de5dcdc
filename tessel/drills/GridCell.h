#pragma once

#include <QString>
#include <QWidget>

// One character of the article test's grid (Label1_i): its character centred
// on its background, in the colours of its palette (WindowText on Window) and
// the font it inherits from the grid. It paints itself and computes no sizes,
// so a grid of several hundred is built and re-laid in a few milliseconds.
class GridCell final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit GridCell(QWidget* parent = nullptr);
    ~GridCell() override;

    QString text() const { return m_text; }
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

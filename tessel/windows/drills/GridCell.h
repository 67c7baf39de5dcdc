#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// One character of the article test's grid (Label1_i): its character centred
// on its background. The colours and the font are the cell's own, set by the
// grid, not the widget's palette and font: nothing propagates to the cell or
// is resolved for it (under a style sheet, the main window's, a widget keeps
// only what was set on itself), and a change repaints the cell without
// events, so a grid of several hundred is built and re-laid in a few
// milliseconds.
class GridCell final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit GridCell(QWidget* parent = nullptr);
    ~GridCell() override;

    QString text() const { return m_text; }
    void setText(const QString& text);

    QColor textColour() const { return m_textColour; }
    QColor background() const { return m_background; }
    void setColours(const QColor& text, const QColor& background);

    QFont cellFont() const { return m_font; }
    void setCellFont(const QFont& font);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_textColour = Qt::black;
    QColor m_background = Qt::white;
    QFont m_font;
};

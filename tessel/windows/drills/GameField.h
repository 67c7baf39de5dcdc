#pragma once

#include <QFont>
#include <QPointF>
#include <QStaticText>
#include <QWidget>

#include <array>
#include <vector>

class GameModel;

// The playfield Picture3 of the game: black, the stars, the falling items in
// their colours. It paints the model's state at the widget's size (the model
// counts in twips of the design size) in one pass: a fill, three batches of
// points and one prepared text per item in view, cheap enough for every tick
// of the star timer.
class GameField final : public QWidget {
    Q_OBJECT
public:
    GameField(const GameModel& model, QWidget* parent = nullptr);
    ~GameField() override;

    // The font the items are drawn in at the window's current size.
    void setItemFont(const QFont& font);
    QFont itemFont() const { return m_font; }

    // Benchmark hook: the time each paint takes, in nanoseconds, is appended
    // to `times` (nullptr: not measured).
    void setPaintTimes(std::vector<qint64>* times) { m_paintTimes = times; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void prepareTexts();

    const GameModel& m_model;
    QFont m_font;
    std::vector<QStaticText> m_texts;
    int m_preparedDeal = -1;
    // Stars drawn in three shades by speed: slow ones dim, fast ones bright.
    std::array<std::vector<QPointF>, 3> m_starPoints;
    std::vector<qint64>* m_paintTimes = nullptr;
};

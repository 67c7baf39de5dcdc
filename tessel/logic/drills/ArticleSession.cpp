/*
 * Holds one article test as plain state that the window draws and feeds. start cuts the article
 * into at most kMaxCharacters code points, each with a judgement. type and press move the 1-based
 * cursor, tick counts the clock up to the limit, and end turns the judgements into scores. layOut
 * sizes the cells, the grid and the scroll range in rows; keepMarkerVisible runs after each move
 * and does nothing until layOut has set a row height.
 */
#include "logic/drills/ArticleSession.h"

#include "logic/app/TesselState.h"
#include "logic/codebook/CodeBook.h"

#include "platform/GbkText.h"

#include <algorithm>
#include <cmath>

namespace {

// The first `limit` characters of a text, a character being one code point.
QStringList charactersOf(const QString& text, int limit) {
    // A surrogate pair becomes one entry of two QChars; a lone surrogate becomes an entry of its
    // own.
    QStringList characters;
    for (qsizetype i = 0; i < text.size() && characters.size() < limit;) {
        const qsizetype length =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                ? 2
                : 1;
        characters << text.mid(i, length);
        i += length;
    }
    return characters;
}

int roundHalfEven(double value) {
    return int(std::nearbyint(value));
}

} // namespace

ArticleSession::Frame ArticleSession::frameOf(bool smallSet) {
    if (smallSet)
        return {15, 5, QStringLiteral("30")};
    return {20, 10, QStringLiteral("60")};
}

ArticleSession::ArticleSession(bool smallSet, TesselState& state, ArticleSessionOwner& owner)
    : m_frame(frameOf(smallSet))
    , m_state(state)
    , m_owner(owner) {}

QString ArticleSession::normalisedLimit(const QString& boxText) {
    bool numeric = false;
    const double value = boxText.trimmed().toDouble(&numeric);
    // Text that is not a number, NaN, infinity or anything below 1 gives 60; otherwise the value
    // is capped at 1e9 and loses its fraction, so "12.7" gives "12".
    if (!numeric || !std::isfinite(value) || value < 1)
        return QStringLiteral("60");
    return QString::number(qint64(std::floor(std::min(value, 1e9))));
}

std::optional<int> ArticleSession::ansiCode(const QString& character) {
    const auto bytes = GbkText::encode(character);
    if (!bytes || bytes->isEmpty() || bytes->size() > 2)
        return std::nullopt;
    if (bytes->size() == 1)
        return int(quint8(bytes->at(0)));
    // Two bytes are read high byte first as a signed 16-bit value: 0xB0 0xA1 gives 45217 − 65536 =
    // −20319.
    return int(qint16(quint16((quint8(bytes->at(0)) << 8) | quint8(bytes->at(1)))));
}

bool ArticleSession::matches(const QString& typed, const QString& wanted) {
    if (typed == wanted)
        return true;
    const auto a = ansiCode(typed);
    const auto b = ansiCode(wanted);
    return a && b && std::abs(*a - *b) == 288;
}

void ArticleSession::start(const QString& article, const QString& limitText) {
    m_timeLimit = normalisedLimit(limitText).toInt();
    m_characters = charactersOf(article, kMaxCharacters);
    m_judgements.assign(m_characters.size(), Judgement::Untyped);
    m_cursorPos = 1;
    m_scroll = 0;
    m_elapsedMinutes = 0;
    m_elapsedSeconds = 0;
    m_markerFrame = 0;
    m_finished = false;
    m_paused = false;
    m_running = true;
    m_state.ActivateImeLayout();
    m_owner.markStart();
    // The code lookup is read only when an observer is already set, so setObserver must come
    // before start for codes to reach the record.
    if (m_observer) {
        m_codes = CodeBookQueries::characterCodes(m_state.codeBookDb);
        m_observer->runStarted(m_state.exerciseName);
    }
}

void ArticleSession::layOut(int gridWidth, int viewportHeight) {
    // A 610-pixel grid in the small set gives (610 − 5) / 15 = 40.33, so cells are 40 wide and
    // rows 60 high.
    m_cellWidth = std::max(1, roundHalfEven(double(gridWidth - m_frame.margin) / m_frame.columns));
    m_rowHeight = std::max(2, roundHalfEven(m_cellWidth * 3 / 2.0));
    m_viewportHeight = viewportHeight;
    // The grid ends two rows below the top of the last row: 480 characters in 15 columns put that
    // row at 31, giving 1980 pixels. In a 600-pixel view that leaves (1980 − 600) / 60 = 23 rows
    // of scroll.
    const int lastTop = length() > 0 ? rowOf(length()) * m_rowHeight : 0;
    m_gridHeight = lastTop + 2 * m_rowHeight;
    m_scrollRange =
        m_gridHeight > viewportHeight ? (m_gridHeight - viewportHeight) / m_rowHeight : 0;
    m_scroll = std::min(m_scroll, m_scrollRange);
}

void ArticleSession::type(const QString& text) {
    if (!timersOn() || length() == 0)
        return;
    for (const QString& c : charactersOf(text, int(text.size()))) {
        const QString& wanted = m_characters.at(m_cursorPos - 1);
        const bool right = matches(c, wanted);
        m_judgements[size_t(m_cursorPos - 1)] = right ? Judgement::Right : Judgement::Wrong;
        // The observer is told a row has ended when the cursor is on a multiple of columns or on
        // the last character; a character missing from the lookup is passed an empty code.
        if (m_observer)
            m_observer->judged(wanted, m_codes.value(wanted), right,
                               m_cursorPos % m_frame.columns == 0 || m_cursorPos == length());
        // At the last character the marker stays: later input judges it again.
        if (m_cursorPos == length())
            break;
        ++m_cursorPos;
    }
    keepMarkerVisible();
}

void ArticleSession::press(Key key) {
    if (!timersOn() || length() == 0)
        return;
    const int columns = m_frame.columns;
    switch (key) {
    case Key::Backspace:
        if (m_cursorPos >= 2) {
            --m_cursorPos;
            m_judgements[size_t(m_cursorPos - 1)] = Judgement::Untyped;
        }
        break;
    case Key::Left:
        m_cursorPos = std::max(1, m_cursorPos - 1);
        break;
    case Key::Right:
        m_cursorPos = std::min(length(), m_cursorPos + 1);
        break;
    case Key::Up:
        if (rowOf(m_cursorPos) > 0)
            m_cursorPos -= columns;
        break;
    case Key::Down:
        // When fewer than a row of characters follow the cursor, Down sends it to the last
        // character: with 50 characters in rows of 20, 35 goes to 50 and 25 goes to 45.
        if (length() - m_cursorPos < columns)
            m_cursorPos = length();
        else if (rowOf(m_cursorPos) < rowOf(length()))
            m_cursorPos += columns;
        break;
    }
    keepMarkerVisible();
}

void ArticleSession::keepMarkerVisible() {
    if (m_rowHeight <= 0)
        return;
    const int top = marker().y();
    // Down while the marker sits in the last row shown (or below it), up
    // while it sits above the first; one row a step, as far as needed.
    bool movedDown = false;
    // The marker's y is the middle of its row: with rows of 60 in a 600-pixel view at scroll 0, a
    // marker on row 8 (y 510) passes the limit of 480, and one row is scrolled.
    while (top > m_viewportHeight - 2 * m_rowHeight + m_scroll * m_rowHeight &&
           m_scroll < m_scrollRange) {
        ++m_scroll;
        movedDown = true;
    }
    if (movedDown)
        return;
    while (m_scroll * m_rowHeight >= top && m_scroll > 0)
        --m_scroll;
}

void ArticleSession::setScroll(int rows) {
    m_scroll = std::clamp(rows, 0, m_scrollRange);
}

void ArticleSession::tick() {
    if (!timersOn())
        return;
    // At 59 seconds the next tick starts a new minute. The test ends on the tick whose minutes
    // reach the limit, for example 01:00 for a one-minute limit.
    if (++m_elapsedSeconds > 59) {
        m_elapsedSeconds = 0;
        ++m_elapsedMinutes;
    }
    if (m_elapsedMinutes == m_timeLimit)
        end();
}

void ArticleSession::animate() {
    m_markerFrame = (m_markerFrame + 1) % 3;
}

void ArticleSession::pauseOrContinue() {
    if (!m_running)
        return;
    m_paused = !m_paused;
    if (m_observer)
        m_observer->paused(m_paused);
}

QString ArticleSession::pauseCaption() const {
    return m_paused ? QStringLiteral("继  续") : QStringLiteral("暂  停");
}

void ArticleSession::end() {
    if (!m_running)
        return;
    m_state.ActivateUsLayout();
    m_running = false;
    m_paused = false;
    // Written before the result window waits for the learner.
    if (m_observer)
        m_observer->runEnded();

    // With 90 characters typed, 81 of them right, in 120 seconds: correctness is 0.9, typing speed
    // 45 and effective speed 40.5 a minute.
    const int right = countOf(Judgement::Right);
    const int typed = right + countOf(Judgement::Wrong);
    const int seconds = m_elapsedMinutes * 60 + m_elapsedSeconds;
    const double minutes = seconds / 60.0;
    // The article test's own formulas, not truncated: the result window
    // rounds when it shows them.
    m_state.correctness = typed > 0 ? float(right) / float(typed) : 0.0f;
    m_state.typingSpeed = seconds > 0 ? float(double(typed) / seconds * 60) : 0.0f;
    m_state.effectiveSpeed = seconds > 0 ? float(double(right) / seconds * 60) : 0.0f;

    // The characters and judgements are kept, so the finished grid still shows what was right and
    // wrong; the clock is cleared only once finish has returned.
    m_finished = true;
    m_scroll = 0;
    m_owner.finish(minutes, typed, right);
    m_elapsedMinutes = 0;
    m_elapsedSeconds = 0;
}

bool ArticleSession::closeRequested() {
    // Declining leaves the test running untouched. A running test closed here tells the observer
    // it ended but never reaches finish, so no result is passed on.
    if (m_running && !m_owner.confirmExit())
        return false;
    if (m_running && m_observer)
        m_observer->runEnded();
    m_running = false;
    m_paused = false;
    m_state.ActivateUsLayout();
    return true;
}

QString ArticleSession::character(int position) const {
    if (position < 1 || position > length())
        return QString();
    return m_characters.at(position - 1);
}

ArticleSession::Judgement ArticleSession::judgement(int position) const {
    if (position < 1 || position > length())
        return Judgement::Untyped;
    return m_judgements[size_t(position - 1)];
}

int ArticleSession::countOf(Judgement judgement) const {
    return int(std::count(m_judgements.begin(), m_judgements.end(), judgement));
}

QRect ArticleSession::cell(int position) const {
    const int index = position - 1;
    return QRect(m_cellWidth * (index % m_frame.columns), (index / m_frame.columns) * m_rowHeight,
                 m_cellWidth, m_rowHeight / 2);
}

QPoint ArticleSession::marker() const {
    const QRect label = cell(m_cursorPos);
    return QPoint(label.left(), label.top() + m_rowHeight / 2);
}

QString ArticleSession::clockText() const {
    return QStringLiteral("%1:%2")
        .arg(m_elapsedMinutes, 2, 10, QLatin1Char('0'))
        .arg(m_elapsedSeconds, 2, 10, QLatin1Char('0'));
}

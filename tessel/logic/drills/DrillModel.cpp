/*
 * Runs a timed drill of answer boxes. load counts the targets, taken from a target list or from a
 * code-book table, and start checks the time box and draws a page. Each answer goes to judge, or
 * to keyReleased for code tries; these count it and pass the focus to the next box or, after the
 * last one, to a new page. tick counts down and ends the run at 00:00; end hands the counts and
 * the elapsed ticks to the owner, and reset then returns to Idle. Judging and end act only while
 * Running, and pause toggles between Running and Paused.
 */
#include "logic/drills/DrillModel.h"

#include "logic/app/TesselState.h"
#include "logic/drills/DrillObserver.h"
#include "logic/drills/DrillOwner.h"
#include "logic/drills/DrillTargets.h"

#include <cmath>

namespace {

// Characters as the learner sees them (a pair of surrogates is one).
int characterCount(const QString& text) {
    int n = 0;
    for (QChar c : text)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

DrillModel::DrillModel(DrillConfig config, TesselState& state, DrillOwner& owner)
    : m_config(std::move(config))
    , m_program(state)
    , m_owner(owner) {
    // Slots hidden until the first page become visible when a page is drawn from a table or when
    // the window is resized.
    m_slots.resize(size_t(m_config.slotCount));
    for (Slot& s : m_slots)
        s.visible = !m_config.slotsHiddenUntilFirstPage;
    m_status[0] = m_config.welcome;
}

DrillModel::~DrillModel() = default;

DrillModel::LoadResult DrillModel::load() {
    m_status[0] = m_config.welcome;
    if (m_config.targets) {
        m_recordCount = m_config.targets->count();
        return LoadResult::Ok;
    }
    m_table = CodeBookTable::open(m_program.codeBookDb, m_config.table);
    if (!m_table) {
        m_recordCount = 0;
        // A missing table is tolerated only when the config allows it; the count of 0 then makes
        // start refuse to run.
        return m_config.toleratesErrors ? LoadResult::Ok : LoadResult::DatabaseError;
    }
    m_recordCount = m_table->count();
    return LoadResult::Ok;
}

// --- time box ------------------------------------------------------------

bool DrillModel::timeBoxAccepts(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
           c == QChar(8);
}

double DrillModel::numericValue(const QString& text) {
    // Leading digits with at most one decimal point; anything after ends it.
    QString number;
    bool point = false;
    // Only ASCII digits and the first point are kept: "12.5.3" reads as 12.5, "3.5min" as 3.5, and
    // "-4" or "abc" as 0.
    for (QChar c : text.trimmed()) {
        if (c.isDigit() && c.unicode() < 128)
            number += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else
            break;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

int DrillModel::roundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    double result = below;
    // Halves go to the even neighbour (2.5 → 2, 3.5 → 4, 60.5 → 60); anything above 32767 gives
    // 32767.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        result = below + 1;
    if (result > 32767)
        return 32767;
    return int(result);
}

void DrillModel::timeBoxLeft() {
    const int minutes = roundHalfEven(numericValue(m_timeBoxText));
    // A value that rounds outside 1–60 shows the range message and puts "10" back: "0.4" is
    // replaced, while "60.5" rounds to 60 and is kept.
    if (minutes < 1 || minutes > 60) {
        m_status[0] = DrillScreens::timeRangeMessage();
        m_timeBoxText = QStringLiteral("10");
    }
}

void DrillModel::stepTimeBox(int delta) {
    // The current value is pulled into 1–60 first, so an unreadable box counts as 1 and a step of
    // +1 makes it 2.
    int minutes = qBound(1, roundHalfEven(numericValue(m_timeBoxText)), 60);
    minutes = qBound(1, minutes + delta, 60);
    m_timeBoxText = QString::number(minutes);
}

// --- run -----------------------------------------------------------------

void DrillModel::setTimer(bool on) {
    if (m_timerOn == on)
        return;
    m_timerOn = on;
    if (m_timerListener)
        m_timerListener(on);
}

bool DrillModel::start() {
    if (m_state != State::Idle)
        return false;
    // An empty table (or a missing one the error-tolerant screen passed over)
    // would run a page of blank targets, judge every answer wrong and store
    // a 0 % result.
    if (m_recordCount <= 0)
        return false;
    // The check is repeated here, so a box that was never left with a bad value still gives a
    // 10-minute run and shows "10".
    int limit = roundHalfEven(numericValue(m_timeBoxText));
    if (limit < 1 || limit > 60) {
        limit = 10;
        m_timeBoxText = QStringLiteral("10");
    }
    m_timeLimit = limit;
    m_remainingMinutes = limit;
    m_remainingSeconds = 0;

    m_status[3] = twoDigits(limit) + QStringLiteral(":00");
    m_status[0] = m_config.startStatus;

    m_correctChars = 0;
    m_totalChars = 0;
    m_wrongTries = 0;
    m_accuracy = QStringLiteral("0%");

    pickPage();

    setTimer(true);
    m_state = State::Running;
    // Drills typed through the input method switch to it here; the others were put on the US
    // layout by pickPage just above.
    if (m_config.typesWithIme)
        m_program.ActivateImeLayout();
    if (!m_slots.empty())
        m_slots[0].enabled = true;
    requestFocus(0);
    m_currentSlot = 0;

    m_owner.markStart();
    if (m_observer)
        m_observer->runStarted(m_config.exerciseName);
    return true;
}

std::vector<int> DrillModel::drawPositions() {
    const int k = m_config.slotCount;
    const int n = m_recordCount;
    std::vector<int> positions;
    if (n <= 0)
        return positions;
    if (auto page = CodeBookDraw::distinctPositions(n, k, m_program.random()))
        return *page;
    // A table too small for a page of different targets: as many different
    // ones as it has, then repeats drawn the same way.
    const int distinct = std::min(k, CodeBookDraw::distinctCapacity(n));
    if (distinct > 0) {
        if (auto some = CodeBookDraw::distinctPositions(n, distinct, m_program.random()))
            positions = *some;
    }
    while (int(positions.size()) < k)
        positions.push_back(int(std::floor(double(n - 1) * m_program.random().next())));
    return positions;
}

void DrillModel::pickPage() {
    if (m_config.targets) {
        // A target list supplies the page itself: each box becomes a fresh Slot, boxes past the
        // page's end stay blank, and the layout switch below is skipped.
        const std::vector<CodeEntry> page = m_config.targets->page(m_config.slotCount);
        for (size_t i = 0; i < m_slots.size(); ++i) {
            m_slots[i] = Slot();
            if (i < page.size()) {
                m_slots[i].target = page[i].text;
                m_slots[i].code = page[i].code;
            }
        }
        return;
    }
    const std::vector<int> positions = drawPositions();
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& s = m_slots[i];
        s.target.clear();
        s.code.clear();
        s.picture.clear();
        // Picture drills take the code and the picture bytes from the bianma and picture columns
        // and get no target text. Other drills take the entry's text and code, and an unreadable
        // record leaves the box blank.
        if (i < positions.size() && m_table && m_config.pictureTargets) {
            s.code = m_table->valueAt(positions[i], QStringLiteral("bianma")).toString();
            s.picture = m_table->valueAt(positions[i], QStringLiteral("picture")).toByteArray();
        } else if (i < positions.size() && m_table) {
            if (auto entry = m_table->entryAt(positions[i])) {
                s.target = entry->text;
                if (m_config.stripBlanks)
                    s.target.remove(QLatin1Char(' '));
                s.code = entry->code;
            }
        }
        // Every box of a new page starts unjudged, disabled and visible; start or moveOn then
        // enables the first box.
        s.input.clear();
        s.wrong = false;
        s.enabled = false;
        s.visible = true;
    }
    // Answers typed as digits go without the input method, page after page.
    if (!m_config.typesWithIme)
        m_program.ActivateUsLayout();
}

int DrillModel::judgingLength(int slot) const {
    switch (m_config.rule) {
    // This is the length an answer must reach before it is judged; AnyText returns 0 because every
    // change is judged.
    case JudgeRule::FixedLength:
        return m_config.judgeLength;
    case JudgeRule::TargetLength:
        return characterCount(m_slots[size_t(slot)].target);
    case JudgeRule::CodeTries:
        return characterCount(m_slots[size_t(slot)].code);
    case JudgeRule::AnyText:
        break;
    }
    return 0;
}

void DrillModel::judge(int slot, const QString& text) {
    if (slot < 0 || slot >= int(m_slots.size()))
        return;
    Slot& box = m_slots[size_t(slot)];
    box.input = text;
    if (m_state != State::Running || !box.enabled || text.isEmpty() ||
        m_config.rule == JudgeRule::CodeTries)
        return;
    const int length = judgingLength(slot);
    // Partial answers wait: with a four-character target, the third character judges nothing and
    // the fourth judges all four.
    if (m_config.rule != JudgeRule::AnyText && characterCount(text) != length)
        return;
    const int amount = m_config.rule == JudgeRule::AnyText ? m_config.judgeLength : length;

    const bool right = text == box.target;
    if (!right)
        box.wrong = true;

    countJudged(slot, amount, right);
    m_status[1] = QStringLiteral("正确/总计: %1 / %2字").arg(m_correctChars).arg(m_totalChars);
    // Accuracy is a whole percentage, truncated: 7 right out of 9 gives 700 / 9 = 77 %.
    m_accuracy = QString::number(qint64(m_correctChars) * 100 / m_totalChars) + QLatin1Char('%');
    moveOn(slot);
}

void DrillModel::keyReleased(int slot, const QString& text, bool space) {
    if (m_config.rule != JudgeRule::CodeTries || slot < 0 || slot >= int(m_slots.size()))
        return;
    Slot& box = m_slots[size_t(slot)];
    box.input = text;
    if (m_state != State::Running || !box.enabled)
        return;
    // A code try is judged once it reaches the code's length, or at once on space, which gives the
    // target up.
    if (!space && characterCount(text) != judgingLength(slot))
        return;

    if (text == box.code) {
        countJudged(slot, m_config.judgeLength, true);
    } else if (++m_wrongTries < 3 && !space) {
        // Another try at the same target.
        box.input.clear();
        return;
    } else {
        // Given up, or the third wrong try: the right code in a red box.
        box.wrong = true;
        box.input = box.code;
        countJudged(slot, m_config.judgeLength, false);
    }
    m_wrongTries = 0;
    m_accuracy = QString::number(qint64(m_correctChars) * 100 / m_totalChars) + QLatin1Char('%');
    moveOn(slot);
}

void DrillModel::moveOn(int slot) {
    const int last = int(m_slots.size()) - 1;
    if (slot == last) {
        pickPage();
        m_slots[0].enabled = true;
        requestFocus(0);
    } else {
        m_slots[size_t(slot)].enabled = false;
        m_slots[size_t(slot) + 1].enabled = true;
        requestFocus(slot + 1);
    }
    // m_currentSlot wraps to 0 after the last box, as the page does; pause, resize, reset and
    // close use it to pick the box to enable or focus.
    m_currentSlot = m_currentSlot + 1 > last ? 0 : m_currentSlot + 1;
}

void DrillModel::countJudged(int slot, int amount, bool right) {
    // A box already marked wrong never counts as correct, though its amount still goes into the
    // total.
    if (right && !m_slots[size_t(slot)].wrong)
        m_correctChars += amount;
    m_totalChars += amount;
    if (m_observer) {
        const Slot& s = m_slots[size_t(slot)];
        m_observer->judged(s.target, s.code, right && !s.wrong, slot == int(m_slots.size()) - 1);
    }
}

void DrillModel::lastSlotLeft() {
    if (!m_slots.empty())
        m_slots.back().input.clear();
}

void DrillModel::hintDown(int slot) {
    if (slot < 0 || slot >= int(m_slots.size()))
        return;
    const Slot& s = m_slots[size_t(slot)];
    // Panel 1 keeps the hint until something else writes there; hintUp only clears m_hintShown.
    m_status[0] = s.target + m_config.hintJoiner + s.code;
    m_hintText = s.code;
    // A target that is not the first candidate of its code also needs the
    // key that selects it; the hint names that key.
    if (!m_config.selectionKey.isEmpty()) {
        m_status[0] += QStringLiteral("（再按小键盘的 %1 键）").arg(m_config.selectionKey);
        m_hintText += QLatin1Char(' ') + m_config.selectionKey;
    }
    m_hintSlot = slot;
    m_hintShown = true;
}

void DrillModel::hintUp() {
    m_hintShown = false;
}

void DrillModel::tick() {
    if (!m_timerOn)
        return;
    // A minute is borrowed when the seconds are at 0, so 10:00 becomes 09:59 on the first tick.
    if (m_remainingSeconds == 0) {
        m_remainingSeconds = 60;
        --m_remainingMinutes;
    }
    --m_remainingSeconds;
    m_status[3] = twoDigits(m_remainingMinutes) + QLatin1Char(':') + twoDigits(m_remainingSeconds);
    if (m_remainingMinutes == 0 && m_remainingSeconds == 0) {
        m_owner.playSound(m_config.endSound);
        end();
    }
}

void DrillModel::pauseOrResume() {
    if (m_state == State::Running) {
        setTimer(false);
        m_state = State::Paused;
        if (m_observer)
            m_observer->paused(true);
    } else if (m_state == State::Paused) {
        // The observer hears of the resume before the timer restarts; the current box is then
        // enabled and focused again.
        if (m_observer)
            m_observer->paused(false);
        setTimer(true);
        m_state = State::Running;
        if (m_currentSlot < int(m_slots.size())) {
            m_slots[size_t(m_currentSlot)].enabled = true;
            requestFocus(m_currentSlot);
        }
    }
}

QString DrillModel::pauseCaption() const {
    return m_state == State::Paused ? QStringLiteral("继续") : QStringLiteral("暂停");
}

void DrillModel::end() {
    if (m_state != State::Running)
        return;
    // A drill typed without the input method is in the US layout already.
    if (m_config.typesWithIme)
        m_program.ActivateUsLayout();
    setTimer(false);
    if (m_observer)
        m_observer->runEnded();
    // A result goes to the owner only if something was judged and at least one tick has passed: a
    // limit of 10 with 7:15 left gives 600 − 420 − 15 = 165 ticks.
    if (m_totalChars > 0 && m_remainingMinutes < m_timeLimit) {
        // The time used, limit − minutes left − 1 + (60 − seconds left) / 60
        // minutes, counted in whole ticks so that the speeds stay exact.
        const int ticks = m_timeLimit * 60 - m_remainingMinutes * 60 - m_remainingSeconds;
        m_owner.finish(m_correctChars, m_totalChars, ticks);
    }
    reset();
}

void DrillModel::reset() {
    m_totalChars = 0;
    m_remainingMinutes = roundHalfEven(numericValue(m_timeBoxText));
    m_state = State::Idle;
    m_accuracy = QStringLiteral("0%");
    m_status[0] = m_config.welcome;
    m_status[1].clear();
    m_hintShown = false;
    m_wrongTries = 0;
    // Clearing empties, disables and hides every box; emptying leaves the boxes visible, with the
    // current box ready.
    if (m_config.clearAfterEnd || m_config.emptyAfterEnd) {
        for (Slot& s : m_slots) {
            s.input.clear();
            s.wrong = false;
            s.enabled = false;
            s.visible = m_config.emptyAfterEnd;
        }
        // The page left on show keeps the current box ready under the panel.
        if (m_config.emptyAfterEnd && m_currentSlot < int(m_slots.size())) {
            m_slots[size_t(m_currentSlot)].enabled = true;
            requestFocus(m_currentSlot);
        }
    }
}

void DrillModel::exitPressed() {
    m_program.ActivateUsLayout();
}

bool DrillModel::closeRequested() {
    // Only a run in which something was judged asks for confirmation; an idle drill or an
    // untouched run closes at once.
    if (m_state != State::Idle && m_totalChars > 0) {
        if (!m_owner.confirmExit()) {
            if (m_config.focusBackAfterNo && m_state == State::Running)
                requestFocus(m_currentSlot);
            return false;
        }
    }
    // Closing a run that is running or paused tells the observer it ended, but nothing is passed
    // to finish.
    if (m_observer && m_state != State::Idle)
        m_observer->runEnded();
    setTimer(false);
    m_table.reset();
    m_program.ActivateUsLayout();
    return true;
}

void DrillModel::showHistory() {
    m_owner.showHistory();
}

void DrillModel::resized() {
    // A resize disables every box; only a running drill gets its current box back, so a paused one
    // waits for resume.
    for (Slot& s : m_slots) {
        s.enabled = false;
        s.visible = true;
    }
    // Only a running drill hands the focus back; an idle page stays out of
    // reach under the instruction panel.
    if (m_state == State::Running && m_currentSlot < int(m_slots.size())) {
        m_slots[size_t(m_currentSlot)].enabled = true;
        requestFocus(m_currentSlot);
    }
}

// --- state ---------------------------------------------------------------

QString DrillModel::status(int panel) const {
    if (panel < 1 || panel > 4)
        return QString();
    return m_status[panel - 1];
}

std::optional<int> DrillModel::takeFocusRequest() {
    // Taking the request clears it, so each request is acted on once.
    std::optional<int> request = m_focusRequest;
    m_focusRequest.reset();
    return request;
}

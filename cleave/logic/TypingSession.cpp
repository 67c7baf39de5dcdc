/*
 * Runs a typing test on the display document: opening and colouring the text, timing, judging each
 * character, counting units and keys, pausing, counting down and ending, and saving the text in
 * several forms. The shared data (record, tags, text, settings, clock) lives in CleaveState; the
 * members hold the run state, cursor, judgements and timers. A text is opened with showText or
 * openExample, and start then begins a test. type, keyDown and countKey handle each input, and the
 * test ends at the last character, when the countdown runs out, or through end(). start saves an
 * RTF snapshot of the display, restoreDisplay brings it back, and unload removes it.
 */
#include "logic/TypingSession.h"

#include "logic/CleaveState.h"
#include "logic/CodeLookup.h"
#include "logic/PreSplit.h"
#include "logic/RtfText.h"
#include "logic/TextStatistics.h"
#include "platform/TextFile.h"
#include "platform/UserFile.h"

#include "platform/GbkText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <algorithm>

TypingSession::TypingSession(CleaveState& state, QTextDocument& display)
    : m_state(state)
    , m_display(display) {
    // Colouring and marks are not edits anyone undoes.
    m_display.setUndoRedoEnabled(false);
}

QString TypingSession::pauseText() {
    return QStringLiteral("暂停测试");
}

QString TypingSession::pauseCaption() const {
    return m_runState == RunState::Paused ? continueText() : pauseText();
}

QString TypingSession::continueText() {
    return QStringLiteral("继续测试");
}

QString TypingSession::noTextMessage() {
    return QStringLiteral("请先打开测试文件！");
}

QString TypingSession::noCompanionMessage() {
    return QStringLiteral("辅助文件不存在，不能打开此文件！");
}

QString TypingSession::welcomeMessage() {
    return QStringLiteral("欢迎使用Tessel输入法2006分词测试！");
}

QString TypingSession::welcomeCaption() {
    return QStringLiteral("欢迎信息");
}

// Without a standard code, the message says only that there is no code, even when a short code
// exists.
QString TypingSession::hintText(const QString& w, const QString& code, const QString& shortCode) {
    if (code.isEmpty())
        return QStringLiteral("没有'") + w + QStringLiteral("'的编码！");
    QString text = QLatin1Char('\'') + w + QStringLiteral("'的编码为:") + code;
    if (!shortCode.isEmpty())
        text += QStringLiteral(",简码为：") + shortCode;
    return text;
}

// Unlike TestResult::formatTime, there is no zero padding: 125 seconds give "0:2:5".
QString TypingSession::countdownText(int seconds) {
    return QStringLiteral("%1:%2:%3").arg(seconds / 3600).arg(seconds / 60 % 60).arg(seconds % 60);
}

QString TypingSession::snapshotPath() const {
    // The file name is appended to appFolder with no separator added.
    return m_state.appFolder + QStringLiteral("temp.qx");
}

qint64 TypingSession::now() const {
    return m_state.clock().milliseconds();
}

int TypingSession::length() const {
    // Excludes the final paragraph mark and is clamped at 0.
    return std::max(0, m_display.characterCount() - 1);
}

// --- the text ----------------------------------------------------------------

void TypingSession::ColorTestText(const TagColouring::Progress& progress) {
    // The counts from the colouring are copied into the record.
    const auto counts = TagColouring::ColorTestText(m_display, m_state.textTags, m_state.settings,
                                                    m_lookup, progress);
    m_state.record.hanziCount = counts.hanzi;
    m_state.record.symbolCount = counts.symbols;
    m_state.record.alnumCount = counts.alnum;
}

void TypingSession::showText(const QString& text, const QString& tags,
                             const TagColouring::Progress& progress) {
    m_display.setPlainText(text);
    // Judgements from a previous text would no longer match its positions.
    m_judged.clear();
    m_state.textTags = tags;
    m_state.testText = text;
    m_textOpened = true;
    m_exampleSavable = true;
    m_resultSavable = m_state.settings.NeedSplitting;
    ColorTestText(progress);
    m_state.record.newText();
    // The previous text's snapshot is removed so that restoreDisplay cannot bring it back.
    QFile::remove(snapshotPath());
    // An empty text leaves m_textShown false, and start() then refuses.
    m_textShown = length() > 0;
}

TypingSession::ExampleOutcome TypingSession::openExample(const QString& path, QString* error) {
    const QString companionPath = PreSplit::companionPath(path);
    UserFile::Failure failure = UserFile::Failure::None;
    QString why;
    const auto companion =
        UserFile::read(companionPath, PreSplit::kMaxCompanionBytes, &failure, &why);
    // A missing companion file is reported separately from one that cannot be read.
    if (failure == UserFile::Failure::Missing)
        return ExampleOutcome::NoCompanion;
    if (!companion) {
        if (error)
            *error = QStringLiteral("辅助文件“%1”无法读取：%2")
                         .arg(QFileInfo(companionPath).fileName(), why);
        return ExampleOutcome::Unreadable;
    }
    const auto tags = PreSplit::readCompanion(*companion);
    if (!tags) {
        if (error)
            *error = QStringLiteral("辅助文件“%1”中没有分词标记。")
                         .arg(QFileInfo(companionPath).fileName());
        return ExampleOutcome::Unreadable;
    }
    // Read into a document of its own first: a broken example leaves the
    // display as it was.
    QTextDocument example;
    if (!RtfText::load(path, example, error))
        return ExampleOutcome::Unreadable;
    // The text's length must equal the number of tags, and there must be at least one tag; for
    // example, 12 characters with 11 tags are rejected.
    if (example.characterCount() - 1 != tags->size() || tags->isEmpty()) {
        if (error)
            *error = QStringLiteral("分词例文“%1”与它的辅助文件不一致（%2个字，%3个分词标记）。")
                         .arg(QFileInfo(path).fileName())
                         .arg(example.characterCount() - 1)
                         .arg(tags->size());
        return ExampleOutcome::Unreadable;
    }
    // The validated file is read again, this time into the display.
    RtfText::load(path, m_display);
    m_judged.clear();

    m_textShown = true;
    m_state.textTags = *tags;
    m_state.testText = m_display.toPlainText();
    // A new text: its counts, and nothing typed or computed for it yet.
    const auto counts = TagColouring::count(*tags);
    TestRecord& record = m_state.record;
    record.symbolCount = counts.symbols;
    record.alnumCount = counts.alnum;
    record.hanziCount = counts.hanzi;
    record.newText();
    QFile::remove(snapshotPath());
    m_inputBoxShown = true;
    // Unlike showText, an opened example is not offered for saving as an example.
    m_exampleSavable = false;
    m_resultSavable = m_state.settings.NeedSplitting;
    m_textOpened = true;
    return ExampleOutcome::Opened;
}

bool TypingSession::saveExample(const QString& path, QString* error) {
    return PreSplit::writeExample(m_display, m_state.textTags, path, error);
}

bool TypingSession::savePlainText(const QString& path, QString* error) {
    const QString text = m_display.toPlainText();
    const QString& tags = m_state.textTags;
    QString line;
    // Room for each character, one separator after each, and the CR LF.
    line.reserve(text.size() * 2 + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        line += text.at(i);
        // A space marks each change of tag between neighbours: text "ABCD" with tags "0011" gives
        // "AB CD". A space is written only where both positions have tags.
        if (i + 1 < text.size() && i + 1 < tags.size() && tags.at(i) != tags.at(i + 1))
            line += QLatin1Char(' ');
    }
    line += QStringLiteral("\r\n");
    return TextFile::write(path, GbkText::encodeLossy(line), error);
}

bool TypingSession::saveWordList(const QString& path, QString* error) {
    TestRecord& record = m_state.record;
    // This shares keyStatsDone with Statistics::buildTextStatistics, so the word table is built
    // once per text; here it is built from the display's text.
    if (!record.keyStatsDone) {
        record.keyStatsDone = true;
        m_state.wordTable =
            TextStatistics::BuildWordTable(m_display.toPlainText(), m_state.textTags, m_lookup);
    }
    return TextFile::write(path, TextStatistics::wordListFile(m_state.wordTable), error);
}

void TypingSession::optionsConfirmed() {
    if (!m_textShown)
        return;
    m_resultSavable = m_state.settings.NeedSplitting;
    // The text is recoloured with the confirmed settings, and the result's savability follows
    // NeedSplitting again.
    ColorTestText();
    // The snapshot holds the old colours: the result dialog paints afresh
    // instead of bringing them back.
    QFile::remove(snapshotPath());
}

// --- the test ----------------------------------------------------------------

bool TypingSession::start() {
    if (!m_textShown || length() == 0)
        return false;
    const CleaveSettings& settings = m_state.settings;
    // Time is measured from here; pauses are subtracted at the end.
    m_startMs = now();
    if (settings.AutoOpenIme)
        m_state.activateImeLayout();
    // With a time limit, the time-of-day clock stops and the countdown starts from LimitMinutes ×
    // 60 seconds.
    if (settings.LimitTime) {
        m_clockOn = false;
        m_countdownOn = true;
        m_remainingSeconds = settings.LimitMinutes * 60;
    }
    TestRecord& record = m_state.record;
    record.passedText.clear();
    record.userKeysDone = false;
    m_inputBoxShown = true;
    // The display before typing, for the result dialog to bring back. A
    // snapshot that cannot be written only means the display is painted
    // afresh instead.
    RtfText::save(m_display, snapshotPath());
    record.rightCount = record.wrongCount = record.keyCount = 0;
    record.unitCounts = {};
    m_pausedMs = 0;
    // A unit left open by the previous test belongs to that test.
    m_unitLength = 0;
    m_cursor = 0;
    // One judgement per character, all None.
    m_judged.assign(size_t(length()), Judgement::None);
    m_markShown = true;
    m_boxAtLeft = false;
    m_lastTick = now();
    m_introShown = false;
    m_runState = RunState::Running;
    return true;
}

TypingSession::Typed TypingSession::type(QChar typed) {
    // Nothing is judged when typing does not count or the cursor is already past the last
    // character.
    if (!typingCounts() || m_cursor >= length())
        return Typed::Ignored;
    TestRecord& record = m_state.record;
    const qint64 t = now();
    // A gap longer than kUnitGapMs closes the open unit into unitCounts, with its length capped at
    // 5, and this character starts a new unit; otherwise the character extends the open unit. On
    // the first character after start the open length is 0, so nothing is recorded.
    if (t - m_lastTick > kUnitGapMs) {
        m_unitLength = std::min(m_unitLength, 5);
        if (m_unitLength != 0)
            ++record.unitCounts[size_t(m_unitLength - 1)];
        m_unitLength = 1;
    } else {
        ++m_unitLength;
    }

    const QChar shown = m_display.characterAt(m_cursor);
    // The displayed character is appended, not the typed one, so passedText holds the stretch of
    // text the cursor went over.
    record.passedText += shown;
    Judgement& judged = m_judged[size_t(m_cursor)];
    // A position that was judged the other way before is first taken out of that count.
    if (typed == shown) {
        if (judged == Judgement::Wrong)
            --record.wrongCount;
        judged = Judgement::Right;
        ++record.rightCount;
    } else {
        if (judged == Judgement::Right)
            --record.rightCount;
        judged = Judgement::Wrong;
        ++record.wrongCount;
    }

    ++m_cursor;
    // The input box moves to the left once the cursor reaches kBoxMovesAt.
    m_boxAtLeft = m_cursor >= kBoxMovesAt;
    // Judging the last character ends the test at once.
    if (m_cursor >= length()) {
        end();
        return Typed::Ended;
    }
    m_lastTick = now();
    return Typed::Judged;
}

bool TypingSession::keyDown(int key) {
    if (!typingCounts())
        return false;
    // Every key counts while typing counts, navigation keys included; true means the key was
    // handled here.
    ++m_state.record.keyCount;
    switch (key) {
    case Qt::Key_Right:
        // Right stops at the last character; Left and Backspace stop at 0.
        m_cursor = std::min(m_cursor + 1, length() - 1);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Backspace:
        m_cursor = std::max(m_cursor - 1, 0);
        return true;
    case Qt::Key_F2:
        showHint();
        return true;
    // Keys that would leave the box or close the window in the middle of
    // a test.
    case Qt::Key_Tab:
    // These keys are swallowed without any further effect.
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

void TypingSession::countKey() {
    if (typingCounts())
        ++m_state.record.keyCount;
}

void TypingSession::showHint() {
    const QString& tags = m_state.textTags;
    const QString text = m_display.toPlainText();
    const int p = m_cursor;
    if (p >= text.size())
        return;
    QString w(text.at(p));
    // At the start of a tag run the hint covers the whole run; in the middle of a run it covers
    // only the one character. With tags "0011", cursor 2 hints "CD" and cursor 3 hints "D".
    if (p < tags.size()) {
        const QChar t = tags.at(p);
        const bool runStart = p == 0 || tags.at(p - 1) != t;
        if (runStart) {
            qsizetype end = p + 1;
            while (end < tags.size() && end < text.size() && tags.at(end) == t)
                ++end;
            w = text.mid(p, end - p);
        }
    }
    CodeLookup::WordCode codes;
    // Without a lookup the codes stay empty, so the hint says there is no code.
    if (m_lookup)
        codes = m_lookup->GetWordCode(w);
    m_status1 = hintText(w, codes.code, codes.shortCode);
}

void TypingSession::pauseOrContinue() {
    const bool limited = m_state.settings.LimitTime;
    if (m_runState == RunState::Running) {
        // The pause start is recorded, and on continuing the paused span is added to m_pausedMs,
        // which end() subtracts. The countdown is held while paused.
        m_pauseStartMs = now();
        m_state.activateUsLayout();
        if (limited)
            m_countdownOn = false;
        m_runState = RunState::Paused;
    } else if (m_runState == RunState::Paused) {
        if (m_state.settings.AutoOpenIme)
            m_state.activateImeLayout();
        m_pausedMs += now() - m_pauseStartMs;
        if (limited)
            m_countdownOn = true;
        m_runState = RunState::Running;
    }
}

void TypingSession::end() {
    if (m_runState == RunState::Idle)
        return;
    const qint64 endMs = now();
    m_clockOn = true;
    m_countdownOn = false;
    m_status1.clear();
    m_state.activateUsLayout();
    // What a finished test leaves savable: its text as an example, and the
    // segmentation result as the options say.
    m_exampleSavable = true;
    m_resultSavable = m_state.settings.NeedSplitting;
    m_markShown = false;
    // The elapsed time minus the pauses, floored at 0.
    m_state.record.timeUsedMs = std::max<qint64>(0, endMs - m_startMs - m_pausedMs);
    m_runState = RunState::Idle;
}

bool TypingSession::countdownTick() {
    if (!m_countdownOn)
        return false;
    // The shown value never drops below 0. When it reaches 0 the test ends and true is returned;
    // for example, a one-minute limit ends on the 60th tick.
    --m_remainingSeconds;
    m_status2 = countdownText(std::max(0, m_remainingSeconds));
    if (m_remainingSeconds > 0)
        return false;
    end();
    return true;
}

void TypingSession::clockTick() {
    if (m_clockOn)
        m_status2 = m_state.timeOfDay().toString(QStringLiteral("H:mm:ss"));
}

TypingSession::Judgement TypingSession::judgementAt(int position) const {
    return position >= 0 && size_t(position) < m_judged.size() ? m_judged[size_t(position)]
                                                               : Judgement::None;
}

void TypingSession::restoreDisplay() {
    m_judged.clear();
    const QString snapshot = snapshotPath();
    // The snapshot is used when it exists and loads. Otherwise the text is recoloured, but only if
    // something was typed.
    if (QFileInfo::exists(snapshot) && RtfText::load(snapshot, m_display))
        return;
    if (m_state.record.rightCount + m_state.record.wrongCount != 0)
        ColorTestText();
}

void TypingSession::unload() {
    // A test abandoned with the window: no result, the keyboard back to US.
    if (m_runState != RunState::Idle) {
        m_state.activateUsLayout();
        m_runState = RunState::Idle;
    }
    m_clockOn = false;
    m_countdownOn = false;
    QFile::remove(snapshotPath());
    // The file OldFilter.dat in the application folder is removed along with the snapshot.
    QFile::remove(m_state.appFolder + QStringLiteral("OldFilter.dat"));
}

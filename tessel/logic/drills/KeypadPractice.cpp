#include "logic/drills/KeypadPractice.h"

#include "logic/app/TesselState.h"
#include "logic/drills/DrillModel.h"
#include "logic/results/Scores.h"

#include <cmath>

namespace {

const QString kTable = QStringLiteral("skeyboard");

QString welcomeLine() {
    return QStringLiteral("请先选择本次练习的组数，\n也可以直接输入。");
}

} // namespace

KeypadPractice::KeypadPractice(TesselState& state)
    : m_program(state)
    , m_message(QStringLiteral("欢迎进入小键盘练习！"))
    , m_prompt(welcomeLine()) {
    m_digits.fill(-1);
}

KeypadPractice::LoadResult KeypadPractice::load() {
    m_table = CodeBookTable::open(m_program.codeBookDb, kTable);
    m_recordCount = m_table ? m_table->count() : 0;
    if (!m_table || m_recordCount < kMinimumRows) {
        m_table.reset();
        return LoadResult::DatabaseError;
    }
    return LoadResult::Ok;
}

// --- groups box ------------------------------------------------------------

int KeypadPractice::groupCountOf(const QString& text) {
    return DrillModel::roundHalfEven(DrillModel::numericValue(text));
}

bool KeypadPractice::groupsBoxLeft() {
    // A value that rounds to no group at all (0.4) is refused with 0 and
    // below: a run of no groups has nothing to show.
    const int groups = groupCountOf(m_groupsText);
    if (groups >= 1 && groups <= 100)
        return true;
    m_groupsText = QStringLiteral("10");
    return false;
}

void KeypadPractice::stepGroups(int delta) {
    m_groupsText = QString::number(qBound(1, groupCountOf(m_groupsText) + delta, 99));
}

// --- the run -----------------------------------------------------------------

bool KeypadPractice::start() {
    if (m_running || !m_table)
        return false;
    // Enter in the groups box starts without the box losing the focus, so the
    // count is checked here as well.
    if (!groupsBoxLeft())
        return false;
    m_groupCount = groupCountOf(m_groupsText);
    // The progress line quotes the box: it shows the count that is used.
    m_groupsText = QString::number(m_groupCount);

    m_resultsShown = false;
    m_message = QStringLiteral("请在右边文本框中输入上面的数字。");
    m_prompt = QStringLiteral("结束键为 / 或 * 或空格。");

    m_startTick = m_program.clock().milliseconds();
    m_groupIndex = 0;
    m_keysTyped = 0;
    m_groupCodes.clear();
    m_groupAnswers.clear();
    for (int i = 0; i < m_groupCount; ++i) {
        const int position = CodeBookDraw::keypadPosition(m_recordCount, m_program.random());
        m_groupCodes << m_table->valueAt(position, QStringLiteral("bianma")).toString();
        m_groupAnswers << QString();
    }
    m_program.ActivateUsLayout();
    m_running = true;
    m_pressed.fill(false);
    showGroup(0);
    return true;
}

void KeypadPractice::showGroup(int index) {
    m_status2 = QStringLiteral("第 ") + QString::number(index + 1) + QStringLiteral(" 个") +
                QStringLiteral("共 ") + m_groupsText + QStringLiteral(" 个");
    // A position whose character is not a digit keeps the picture it had.
    const QString code = m_groupCodes.value(index);
    for (int p = 0; p < kDigits && p < code.size(); ++p) {
        const QChar c = code[p];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            m_digits[size_t(p)] = c.unicode() - '0';
    }
}

KeypadPractice::KeyResult KeypadPractice::keyDown(KeypadKey key, const QString& boxText) {
    KeyResult result;
    if (!m_running)
        return result;
    const int picture = int(key);
    switch (key) {
    case KeypadKey::Editing:
        return result;
    case KeypadKey::Other:
        result.caretToEnd = true;
        return result;
    case KeypadKey::Divide:
    case KeypadKey::Multiply:
        m_pressed[size_t(picture)] = true;
        break;
    case KeypadKey::Slash:
    case KeypadKey::Asterisk:
    case KeypadKey::Space:
        break;
    default:
        // Keypad digits, "+", "−", "." and NumLock light up and type as usual.
        if (picture >= 0 && picture < kKeys)
            m_pressed[size_t(picture)] = true;
        return result;
    }

    // The group ends; the terminator itself is never typed into the box.
    result.swallow = true;
    result.groupEnded = true;
    m_groupAnswers[m_groupIndex] = boxText;
    m_keysTyped += int(boxText.size());
    ++m_groupIndex;
    if (m_groupIndex >= m_groupCount) {
        result.finished = true;
        finish();
    } else {
        showGroup(m_groupIndex);
    }
    return result;
}

void KeypadPractice::keyUp() {
    m_pressed.fill(false);
}

void KeypadPractice::abandon() {
    if (m_running)
        finish();
}

void KeypadPractice::finish() {
    m_endTick = m_program.clock().milliseconds();
    m_running = false;
    m_resultsShown = true;
    m_prompt = QStringLiteral("请先选择你想练习的组数，\n也可以直接输入。");
    m_message = QStringLiteral("这是你的练习成绩。继续努力啊！");

    const double minutes = double(m_endTick - m_startTick) / 1000.0 / 60.0;
    m_accuracy = Scores::formatPercent(double(rightGroups()) / m_groupCount);
    // A run that took no measurable time has no speed to show.
    const double speed = minutes > 0 ? std::floor(m_keysTyped / minutes) : 0.0;
    m_speed = QString::number(qint64(speed)) + QStringLiteral("键/分");
    m_time = Scores::formatMinutes(minutes) + QStringLiteral("分");
    m_digits.fill(-1);
    // The terminator's key comes back up at once (and any other key still
    // held: its release goes to a box that is gone).
    m_pressed.fill(false);
}

int KeypadPractice::rightGroups() const {
    int right = 0;
    for (int i = 0; i < m_groupCodes.size() && i < m_groupAnswers.size(); ++i) {
        if (m_groupAnswers[i] == m_groupCodes[i])
            ++right;
    }
    return right;
}

// --- texts ---------------------------------------------------------------------

QString KeypadPractice::caption() {
    return QStringLiteral("小键盘练习");
}

QString KeypadPractice::title() {
    return QStringLiteral("小 键 盘 练 习 欢 迎 你");
}

QString KeypadPractice::instruction() {
    return QStringLiteral("    本练习帮助您熟悉小键盘。练习中每组有六个数字，输入时每组以“/”、“*”"
                          "或空格键结束。") +
           QStringLiteral("首先输入练习的组数（1-99），然后点“开始”按钮开始练习。") +
           QStringLiteral("每次练习结束后，将会显示您的成绩。");
}

QString KeypadPractice::resultCaption(int row, bool smallSet) {
    switch (row) {
    case 0:
        return QStringLiteral("正 确 率:");
    case 1:
        return QStringLiteral("击键速度:");
    default:
        return smallSet ? QStringLiteral("用去时间:") : QStringLiteral("使用时间:");
    }
}

QString KeypadPractice::groupsRangeMessage() {
    return QStringLiteral("请输入1-100之间的数字");
}

QString KeypadPractice::exitQuestion(bool smallSet) {
    return smallSet ? QStringLiteral("是否退出正在进行的练习?")
                    : QStringLiteral("是否退出正在进行的练习？");
}

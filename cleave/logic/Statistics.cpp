/*
 * Computes the statistics held in CleaveState and writes the text report from them. Flags in
 * state.record (textStatsDone, keyStatsDone, textKeysDone, userKeysDone, resultShown) record which
 * steps have run. The report prints only the sections whose flags are set, and reportReady checks
 * two of them. Its learner section reads the fields that learnerFigures stored in the state, and
 * the whole-text key counts read the tables that buildTextStatistics built, so those steps have to
 * come first. reportForFile chains the whole sequence for one file: open, segment, result, tables,
 * learner figures, key counts, then writing the report.
 */
#include "logic/Statistics.h"

#include "logic/CleaveState.h"
#include "logic/FilterList.h"
#include "logic/OpenText.h"
#include "logic/TagColouring.h"
#include "logic/TestResult.h"
#include "platform/TextFile.h"

#include "platform/GbkText.h"

namespace Statistics {

namespace {

const char* const kStars = "**************************************";

// Collects the report as a QString with CR LF line ends and encodes it to GBK only once, in
// bytes(), through the lossy encoder.
class ReportWriter {
public:
    void line(const QString& text = QString()) { m_text += text + QStringLiteral("\r\n"); }
    // The label and the number are joined with no separator, so label "X：" and value 42 give
    // "X：42".
    void line(const QString& label, qint64 value) { line(label + QString::number(value)); }
    void stars() { line(QString::fromLatin1(kStars)); }

    // The 24 key-count lines: the character scenarios first, then the word
    // scenarios, an empty line after each scenario but the last.
    void keyCounts(const KeyCountArray& counts) {
        for (int s = 0; s < KeyCounts::kScenarios; ++s) {
            // Each row index i selects both the row's label and its value in `counts`.
            for (const int i : KeyCounts::rows(s)) {
                line(KeyCounts::scenarioName(s) + QStringLiteral("输入时的") +
                         KeyCounts::rowLabel(i),
                     counts[size_t(i)]);
            }
            // A blank line separates the scenarios; none follows the last one.
            if (s + 1 < KeyCounts::kScenarios)
                line();
        }
    }

    QByteArray bytes() const { return GbkText::encodeLossy(m_text); }

private:
    QString m_text;
};

} // namespace

void buildTextStatistics(CleaveState& state, CodeLookup* lookup) {
    TestRecord& record = state.record;
    // The character table is rebuilt on every call.
    record.textStatsDone = true;
    state.charTable = TextStatistics::BuildCharTable(state.testText, lookup);
    // The word table is shared with TypingSession::saveWordList. Whichever of the two runs first
    // sets keyStatsDone, so the table is built once per text.
    if (!record.keyStatsDone) {
        record.keyStatsDone = true;
        state.wordTable = TextStatistics::BuildWordTable(state.testText, state.textTags, lookup);
    }
}

LearnerFigures learnerFigures(CleaveState& state) {
    const TestRecord& r = state.record;
    LearnerFigures f;
    // The total is the number of right judgements plus the number of wrong ones.
    f.total = r.rightCount + r.wrongCount;
    state.userCharTotal = f.total;
    // With nothing typed, only userCharTotal is updated; the other learner fields in the state
    // keep their earlier values.
    if (f.total == 0)
        return f;
    f.typed = true;
    int typedInUnits = 0;
    // unitCounts[k-1] counts the units of k characters. Because the typing session caps a unit's
    // length at 5, a unit in the last class counts as five characters here.
    for (int k = 1; k <= 5; ++k) {
        f.units[size_t(k - 1)] = r.unitCounts[size_t(k - 1)];
        typedInUnits += r.unitCounts[size_t(k - 1)] * k;
    }
    // Characters typed after the last closed unit form one more, open unit.
    if (typedInUnits < f.total)
        ++f.units[size_t(std::min(f.total - typedInUnits, 5) - 1)];
    f.keys = r.keyCount;
    // The average has two decimals: 23 keys over 10 characters give "2.30". userAvgKeys is parsed
    // back from this rounded text.
    f.average = QString::number(double(r.keyCount) / double(f.total), 'f', 2);
    state.userKeyTotal = f.keys;
    state.userWordCounts = f.units;
    state.userAvgKeys = f.average.toDouble();
    return f;
}

KeyCountArray textKeys(CleaveState& state) {
    // wholeText reads charTable and wordTable, so buildTextStatistics must have run for the counts
    // to cover the text.
    state.record.textKeysDone = true;
    state.textKeyCounts = KeyCounts::wholeText(state.charTable, state.wordTable,
                                               state.record.symbolCount, state.record.alnumCount);
    return state.textKeyCounts;
}

std::optional<KeyCountArray> userKeys(CleaveState& state, CodeLookup* lookup) {
    const QString& passed = state.record.passedText;
    if (passed.isEmpty())
        return std::nullopt;
    // start() clears userKeysDone for each test, so the typed text is segmented and its tables
    // built once per test. The counts themselves are recomputed from those tables on every call.
    if (!state.record.userKeysDone) {
        state.record.userKeysDone = true;
        // A failed segmentation leaves no tags: the whole typed text is then
        // one item.
        const QString tags = state.wordSeg()
                                 .divideSentence(state.appFolder, passed)
                                 .value_or(QString(passed.size(), QChar(0)));
        state.typed = KeyCounts::BuildTypedTables(passed, tags, lookup);
    }
    state.userKeyCounts = KeyCounts::typedText(state.typed);
    return state.userKeyCounts;
}

bool reportReady(const CleaveState& state) {
    return state.record.resultShown || state.record.textStatsDone;
}

QString reportNotReadyMessage() {
    return QStringLiteral("请先进行统计再保存统计结果！");
}

QByteArray report(const CleaveState& state) {
    const TestRecord& r = state.record;
    ReportWriter w;
    w.line(QStringLiteral("以下是关于文本和用户技术的基本信息："));
    w.line();
    w.stars();
    // The total is the sum of the three kinds.
    w.line(QStringLiteral("文本中的总字数："), r.hanziCount + r.symbolCount + r.alnumCount);
    w.line(QStringLiteral("文本中的汉字数："), r.hanziCount);
    w.line(QStringLiteral("文本中的标点符号数："), r.symbolCount);
    w.line(QStringLiteral("文本中的字母数字数："), r.alnumCount);
    w.line(QStringLiteral("用户所用时间：") + TestResult::formatTime(r.timeUsedSeconds()));
    w.line(QStringLiteral("正确率：") + state.rightRateText);
    w.line(QStringLiteral("输入速度：") + state.speedText);
    w.line(QStringLiteral("有效速度：") + state.effSpeedText);
    w.stars();
    w.line();
    // Without the detailed statistics, the report ends after the summary block.
    if (!r.textStatsDone)
        return w.bytes();

    w.line(QStringLiteral("以下是关于文本的详细信息："));
    w.line();
    w.line(QStringLiteral("文本中包含的文字信息："));
    w.stars();
    w.line(QStringLiteral("     文字     次数     标准码     简码"));
    // The words are printed class by class in their sorted order, with fixed spacing rather than
    // columns sized to the text.
    for (const auto& entries : state.wordTable.classes) {
        for (const CodeRecord& e : entries) {
            w.line(QStringLiteral("     %1       %2      %3       %4")
                       .arg(e.text, QString::number(e.count), e.code, e.shortCode));
        }
    }
    w.stars();
    w.line();
    if (r.textKeysDone) {
        w.line(QStringLiteral("关于全部文本的键数信息："));
        w.stars();
        w.keyCounts(state.textKeyCounts);
        w.stars();
        w.line();
    }

    w.line(QStringLiteral("以下是关于用户技术的详细信息："));
    w.line();
    w.stars();
    // This section reads the values that learnerFigures kept in the state, not the record.
    w.line(QStringLiteral("用户输入的总字数："), state.userCharTotal);
    static const char* const units[5] = {"单字", "二字词", "三字词", "四字词", "多字词"};
    for (int i = 0; i < 5; ++i) {
        w.line(QStringLiteral("用户输入的%1个数：").arg(QString::fromUtf8(units[i])),
               state.userWordCounts[size_t(i)]);
    }
    w.line(QStringLiteral("用户输入时的总击键数："), state.userKeyTotal);
    // The 'g' format prints the stored double as it is, so 2.30 appears as "2.3".
    w.line(QStringLiteral("用户输入时的平均击键数/字：") +
           QString::number(state.userAvgKeys, 'g', 15));
    w.stars();
    w.line();
    if (r.userKeysDone) {
        w.line(QStringLiteral("以下是关于用户所输入的文本的键数信息："));
        w.stars();
        w.keyCounts(state.userKeyCounts);
        w.stars();
        w.line();
    }
    return w.bytes();
}

void takeOpenedText(CleaveState& state, const QString& text, const QString& tags) {
    // The record is reset first, and the new counts are set after that.
    state.record.newText();
    state.testText = text;
    state.textTags = tags;
    const auto counts = TagColouring::count(tags);
    state.record.hanziCount = counts.hanzi;
    state.record.symbolCount = counts.symbols;
    state.record.alnumCount = counts.alnum;
}

bool reportForFile(CleaveState& state, const QString& textPath, const QString& reportPath,
                   QString* error) {
    const auto text = OpenText::readCleaned(textPath, error);
    if (!text)
        return false;
    // A text that is too short is rejected with the same message the open dialog uses.
    if (text->size() < OpenText::kMinCharacters) {
        if (error)
            *error = OpenText::tooShortMessage();
        return false;
    }
    // The filter list is loaded from the application folder, and its symbols go to segmentation
    // with both filters switched on.
    FilterList filters(state.appFolder);
    filters.load();
    const auto segmented = OpenText::segment(*text, state.wordSeg(), state.appFolder, true,
                                             filters.symbols(), true, error);
    if (!segmented)
        return false;
    QString lookupError;
    // The code database is opened only after the text has segmented. The lookup object lives until
    // this function returns, which covers every use of lookup.get() below.
    const auto lookup = state.openCodeLookup(&lookupError);
    if (!lookup) {
        if (error)
            *error = QStringLiteral("代码数据库“jtdb.dat”无法打开：%1").arg(lookupError);
        return false;
    }

    takeOpenedText(state, segmented->text, segmented->tags);
    // What the result dialog, its detailed statistics and the whole-text key
    // counts compute.
    const TestResult result = TestResult::of(state.record);
    state.rightRateText = result.rightRateText;
    state.speedText = result.speedText;
    state.effSpeedText = result.effSpeedText;
    // resultShown makes the report ready, just as showing the result dialog would.
    state.record.resultShown = true;
    // The order matters: textKeys reads the tables built here. learnerFigures, with no typed
    // characters, sets userCharTotal to 0.
    buildTextStatistics(state, lookup.get());
    learnerFigures(state);
    textKeys(state);
    return TextFile::write(reportPath, report(state), error);
}

} // namespace Statistics

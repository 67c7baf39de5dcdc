/*
 * Builds the DrillConfig for a drill window from a form name and an exercise name, using two
 * static tables: the texts of each exercise, and the layout and judging settings of each screen.
 * Each screen has a small-set form under its plain name and a larger form under that name plus
 * "800". config() resolves the form to its screen, requires the exercise to belong to that screen
 * in the exercise catalogue and to have texts, then copies the small or large layout and applies
 * the per-screen and per-form overrides. The remaining functions list and map form, screen and
 * exercise names, and supply fixed message texts.
 */
#include "logic/drills/DrillScreens.h"

#include "logic/catalogue/ExerciseCatalogue.h"

#include <vector>

namespace {

// The texts of each exercise; its screen, table and icon come from the
// exercise catalogue.
struct ExerciseTexts {
    // The key that findTexts matches exactly against the exercise name passed to config().
    QString name;
    QString welcome;
    QString plainInstruction;
    QString largeInstruction; // empty: the larger form shows the plain text
};

// Exercise name, welcome text, instruction texts.
const std::vector<ExerciseTexts>& exerciseTexts() {
    // Built once on first call. Lookups go by name, so order only matters if a name appears twice,
    // in which case the first entry wins.
    static const std::vector<ExerciseTexts> table{
        {QStringLiteral("二字词组训练"), QStringLiteral("欢迎你开始二字词组训练"),
         QStringLiteral("   "
                        "本课主要训练二字词组。进入训练界面后，系统自动打开Tessel输入法。如果输入的"
                        "结果正确，则光标会自动跳到下一个词组处；如果输入的结果错误，则当前词组的背"
                        "景色变成红色，光标会自动跳到下一个词组处。如果用户不清楚当前词组的Tessel码"
                        "，则可以按F2获得提示。当用户按下F2后，在文字框和状态栏将显示其Tessel码。"),
         QStringLiteral("    "
                        "本课主要训练二字词组。进入训练界面后，系统自动打开Tessel输入法。如果输入的"
                        "词组正确，光标会自动跳到下一个词组处；如果输入的词组错误，当前词组的背景色"
                        "变成红色，光标自动跳到下一个词组处。如果用户不清楚当前词组的Tessel码，则可"
                        "以按F2获得提示。当用户按下F2后，在文字框和状态栏显示其Tessel码。")},
        {QStringLiteral("三字词组训练"), QStringLiteral("欢迎你开始三字词组训练"),
         QStringLiteral("   "
                        "本课主要训练三字词组。进入训练界面后，系统自动打开Tessel输入法。如果输入的"
                        "结果正确，则光标会自动跳到下一个词组处；如果输入的词组错误，则当前词组的背"
                        "景色变成红色，光标会自动跳到下一个词组处。 "
                        "如果用户不清楚当前词组的Tessel码，则可以按F2获得提示。当用户按下F2后，在文"
                        "字框和状态栏将显示其Tessel码。"),
         QStringLiteral(
             "    "
             "本课主要训练三字词组。进入训练界面后，系统自动打开Tessel输入法。如果输入的词组正确，"
             "光标会自动跳到下一个词组处，否则，则当前词组的背景色变成红色，光标自动跳到下一个词组"
             "处。 当用户按下F2后，在文字框和状态栏显示当前词组的Tessel码。")},
        {QStringLiteral("四字词组训练"), QStringLiteral("欢迎你开始四字词组训练"),
         QStringLiteral("   "
                        "本课主要训练四字词组。进入训练界面后，系统自动打开Tessel输入法。如果输入的"
                        "词组正确，则光标会自动跳到下一个词组处；如果输入的词组错误，则当前词组的背"
                        "景色变成红色，光标会自动跳到下一个词组处。如果用户不清楚当前词组的Tessel码"
                        "，则可以按F2获得提示。当用户按下F2后，在文字框和状态栏将显示其Tessel码。"),
         QStringLiteral("    "
                        "本课主要训练四字词组。进入训练界面后，系统自动打开Tessel输入法。如果输入正"
                        "确，光标自动跳到下一个词组，否则，则当前词组的背景色变成红色，光标自动跳到"
                        "下一个词组。 当用户按下F2，在文字框和状态栏显示当前词组的Tessel码。")},
        {QStringLiteral("多字词组训练"), QStringLiteral("欢迎你开始多字词组训练"),
         QStringLiteral("    "
                        "本课主要训练多字词组。进入训练界面后，系统自动打开Tessel输入法。如果输入的"
                        "词组正确，则光标会自动跳到下一个词组处；否则，当前词组的背景色变成红色，光"
                        "标会自动跳到下一个词组处。如果用户不清楚当前词组的Tessel码，则可以按F2获得"
                        "提示。当用户按下F2后，在文字框和状态栏将显示其Tessel码。"),
         QStringLiteral("    "
                        "本课主要训练多字词组。进入训练界面后，系统自动打开Tessel输入法。如果输入正"
                        "确，光标自动跳到下一个词组，否则，则当前词组的背景色变成红色，光标跳到下一"
                        "个词组。 当用户按下F2，在文字框和状态栏显示当前词组的Tessel码。")},
        {QStringLiteral("词一键简码"), QStringLiteral("欢迎你开始词一键简码训练"),
         QStringLiteral(
             "    "
             "本课主要训练词一键简码。进入训练界面后，系统自动打开Tessel输入法。如果输入的词组正确"
             "，则光标会自动跳到下一个词组处；如果输入的词组错误，则当前词组的背景色变成红色，光标"
             "会自动跳到下一个词组处。如果用户不清楚当前词组的Tessel码，则可以按F2获得提示。当用户"
             "按下F2后，在文字框和状态栏将显示其Tessel码。"),
         QString()},
        {QStringLiteral("词二键简码"), QStringLiteral("欢迎你开始词二键简码训练"),
         QStringLiteral(
             "    "
             "本课主要训练词二键简码。进入训练界面后，系统自动打开Tessel输入法。如果输入的词组正确"
             "，则光标会自动跳到下一个词组处；如果输入的词组错误，则当前词组的背景色变成红色，光标"
             "会自动跳到下一个词组处。如果用户不清楚当前词组的Tessel码，则可以按F2获得提示。当用户"
             "按下F2后，在文字框和状态栏将显示其Tessel码。"),
         QString()},
        {QStringLiteral("小于四码汉字训练"), QStringLiteral("欢迎你开始小于四码汉字训练"),
         QStringLiteral("    "
                        "本课主要训练小于四码汉字的输入。进入训练界面后，系统自动打开Tessel输入法。"
                        "如果输入的汉字正确，光标会自动跳到下一个汉字处；如果输入的汉字错误，当前汉"
                        "字的背景色变成红色，光标自动跳到下一个汉字处。如果用户不清楚当前汉字的Tess"
                        "el码，可以按F2获得提示。当用户按下F2后，在文字框和状态栏显示其Tessel码。"),
         QString()},
        {QStringLiteral("四码汉字训练"), QStringLiteral("欢迎你开始四码汉字训练"),
         QStringLiteral("    "
                        "本课主要训练四码汉字的输入。进入训练界面后，系统自动打开Tessel输入法。如果"
                        "输入的汉字正确，光标会自动跳到下一个汉字处；如果输入的汉字错误，当前汉字的"
                        "背景色变成红色，光标自动跳到下一个汉字处。如果用户不清楚当前汉字的Tessel码"
                        "，可以按F2获得提示。当用户按下F2后，在文字框和状态栏显示其Tessel码。"),
         QString()},
        {QStringLiteral("进阶汉字训练"), QStringLiteral("欢迎你开始进阶汉字训练"),
         QStringLiteral("    "
                        "本课主要训练进阶汉字的输入。进入训练界面后，系统自动打开Tessel输入法。如果"
                        "输入的汉字正确，光标会自动跳到下一个汉字处；如果输入的汉字错误则当前汉字的"
                        "背景色变成红色，光标自动跳到下一个汉字处。如果用户不清楚当前汉字的Tessel码"
                        "，可以按F2获得提示。当用户按下F2后，在文字框和状态栏显示其Tessel码。"),
         QStringLiteral("    "
                        "本课主要训练进阶汉字的输入。进入训练界面后，系统自动打开Tessel输入法。如果"
                        "输入的汉字正确，光标会自动跳到下一个汉字处；如果输入的汉字错误，当前汉字的"
                        "背景色变成红色，光标自动跳到下一个汉字处。如果用户不清楚当前汉字的Tessel码"
                        "，可以按F2获得提示。当用户按下F2后，在文字框和状态栏显示其Tessel码。")},
        {QStringLiteral("字一键简码"), QStringLiteral("欢迎你开始字一键简码训练"),
         QStringLiteral("    "
                        "本课主要训练字一键简码。进入训练界面后，系统自动打开Tessel输入法。如果输入"
                        "的汉字正确，光标会自动跳到下一个汉字处；如果输入的汉字错误，当前汉字的背景"
                        "色变成红色，光标自动跳到下一个汉字处。如果用户不清楚当前汉字的Tessel码则可"
                        "以按F2获得提示。当用户按下F2后，在文字框和状态栏显示其Tessel码。"),
         QStringLiteral("    "
                        "本课主要训练字一键简码。进入训练界面后，系统自动打开Tessel输入法。如果输入"
                        "的汉字正确，光标会自动跳到下一个汉字处；如果输入的汉字错误，当前汉字的背景"
                        "色变成红色，光标自动跳到下一个汉字处。如果用户不清楚当前汉字的Tessel码，可"
                        "以按F2获得提示。当用户按下F2后，在文字框和状态栏显示其Tessel码。")},
        {QStringLiteral("字二键简码"), QStringLiteral("欢迎你开始字二键简码训练"),
         QStringLiteral("    "
                        "本课主要训练字二键简码。进入训练界面后，系统自动打开Tessel输入法。如果输入"
                        "的汉字正确，光标会自动跳到下一个汉字处；如果输入的汉字错误，当前汉字的背景"
                        "色变成红色，光标自动跳到下一个汉字处。如果用户不清楚当前汉字的Tessel码，可"
                        "以按F2获得提示。当用户按下F2后，在文字框和状态栏显示其Tessel码。"),
         QString()},
        {QStringLiteral("笔形训练"), QStringLiteral("欢迎你开始笔形训练"),
         QStringLiteral(
             "    "
             "本课主要训练Tessel码的十种笔形。在Tessel汉字编码法中规定了十种基本笔形，分别用“0--"
             "9”十个数字表示。笔形与数字代码的关系可通过下列口诀记忆：“一横二竖三点捺，叉四插五方块"
             "六，七角八八九是小，撇与左钩都是零。”笔形训练部分要训练的笔形用红色标出，用户打入正确"
             "的笔形代码，光标自动跳到下一个字，三次出错自动提示正确代码。"),
         QStringLiteral(
             "    "
             "本课训练Tessel码的十种笔形。在Tessel汉字编码法中规定了十种基本笔形，分别用“0-"
             "9”十个数字表示。笔形与数字代码的关系可通过下列口诀记忆：“一横二竖三点捺，叉四插五方块"
             "六，七角八八九是小，撇与左钩都是零。”本部分要训练的笔形用彩色标出，用户输入正确的笔形"
             "代码，光标自动跳到下一个字，三次出错自动提示正确代码。")},
        {QStringLiteral("彩色汉字"), QStringLiteral("欢迎你开始彩色汉字训练"),
         QStringLiteral("    "
                        "本课主要训练彩色汉字输入。进入训练界面后，如果输入的结果正确，则光标会自动"
                        "跳到下一个汉字处；如果输入的结果错误，则当前汉字的背景色变成红色，光标会自"
                        "动跳到下一个汉字处。如果用户不清楚当前汉字的Tessel码，则可以按F2获得提示。"
                        "当用户按下F2后，在文本框和状态栏将显示其Tessel码。"),
         QStringLiteral("    "
                        "本课用彩色汉字练习汉字输入。进入训练界面后，如果输入的编码正确，则光标会自"
                        "动跳到下一个汉字处；如果输入的编码错误，则当前编码的背景色变成红色，光标会"
                        "自动跳到下一个汉字处。如果用户不清楚当前汉字的Tessel码，则可以按F2获得提示"
                        "。当用户按下F2后，在文本框和状态栏将显示其Tessel码。")},
    };
    // The function-local static lives for the whole program, so the pointers handed out by
    // findTexts stay valid.
    return table;
}

// One row per screen, with a small-set triple and a large triple of slot count, rows and columns.
// In every row the slot count equals rows times columns: for example Frmcizu2 has 16 slots in 4×4
// compact and 25 in 5×5 large.
struct Screen {
    QString name;
    int slotsSmall, rowsSmall, columnsSmall;
    int slotsLarge, rowsLarge, columnsLarge;
    JudgeRule rule;
    int judgeLength;
    int inputLimit;
    QString endSound;
    // True only for frmwubushou. config() derives the end clearing, hidden slots, status text,
    // hint joiner, hint box name and database-error behaviour from it.
    bool singleCharacter;
};

const std::vector<Screen>& screens() {
    // Seven screens. Frmbixing gets further overrides inside config() after the generic copying.
    static const std::vector<Screen> table{
        {QStringLiteral("Frmcizu2"), 16, 4, 4, 25, 5, 5, JudgeRule::FixedLength, 2, 6,
         QStringLiteral("SOUND"), false},
        {QStringLiteral("Frmcizu3"), 12, 4, 3, 20, 5, 4, JudgeRule::FixedLength, 3, 6,
         QStringLiteral("SOUND"), false},
        {QStringLiteral("Frmcizu4"), 8, 4, 2, 15, 5, 3, JudgeRule::FixedLength, 4, 0,
         QStringLiteral("SOUND"), false},
        {QStringLiteral("Frmcizu5"), 4, 4, 1, 12, 6, 2, JudgeRule::TargetLength, 0, 0,
         QStringLiteral("SOUND"), false},
        {QStringLiteral("Frmcijm"), 16, 4, 4, 25, 5, 5, JudgeRule::FixedLength, 2, 6,
         QStringLiteral("SOUND"), false},
        {QStringLiteral("frmwubushou"), 36, 4, 9, 50, 5, 10, JudgeRule::AnyText, 1, 6,
         QStringLiteral("COMPLETE"), true},
        // Pictures; each answer box takes as many digits as its code.
        {QStringLiteral("Frmbixing"), 32, 4, 8, 45, 5, 9, JudgeRule::CodeTries, 1, 0,
         QStringLiteral("COMPLETE"), false},
    };
    return table;
}

// Linear scan by exact name, returning a pointer into the static table or nullptr. A name carrying
// the "800" suffix never matches, which isSmallSetForm relies on.
const Screen* findScreen(const QString& name) {
    for (const Screen& s : screens())
        if (s.name == name)
            return &s;
    return nullptr;
}

// Same exact-name scan over the texts table; nullptr makes config() fail.
const ExerciseTexts* findTexts(const QString& name) {
    for (const ExerciseTexts& t : exerciseTexts())
        if (t.name == name)
            return &t;
    return nullptr;
}

// Suffix that turns a screen's small-set form name into its larger form name, e.g. Frmcijm becomes
// Frmcijm800.
const QString kLargeSuffix = QStringLiteral("800");

} // namespace

namespace DrillScreens {

// Both forms of every screen in table order, small-set first, giving fourteen names.
QStringList formNames() {
    QStringList names;
    for (const Screen& s : screens())
        names << s.name << s.name + kLargeSuffix;
    return names;
}

// An exact screen name maps to itself; otherwise the suffix is chopped off and the rest must be a
// known screen. "Frmbixing800" gives "Frmbixing", and an unknown name or a bare "800" gives an
// empty string.
QString screenOf(const QString& formName) {
    if (findScreen(formName))
        return formName;
    if (formName.endsWith(kLargeSuffix)) {
        const QString plain = formName.chopped(kLargeSuffix.size());
        if (findScreen(plain))
            return plain;
    }
    return QString();
}

// True only for a plain screen name, so every "800" form and every unknown name give false.
bool isSmallSetForm(const QString& formName) {
    return findScreen(formName) != nullptr;
}

// Pure string building with no check that the screen exists.
QString formFor(const QString& screen, bool smallSet) {
    return smallSet ? screen : screen + kLargeSuffix;
}

// Empty unless the catalogue knows the exercise and its smallForm is one of the screens in this
// file.
QString screenForExercise(const QString& exerciseName) {
    const ExerciseCatalogue::Exercise* exercise = ExerciseCatalogue::find(exerciseName);
    return exercise && findScreen(exercise->smallForm) ? exercise->smallForm : QString();
}

// Catalogue order, skipping exercises whose small form is not a screen here. The texts table is
// not consulted, so config() still checks for texts separately.
QStringList exerciseNames() {
    QStringList names;
    for (const ExerciseCatalogue::Exercise& e : ExerciseCatalogue::exercises()) {
        if (findScreen(e.smallForm))
            names << e.name;
    }
    return names;
}

// Three checks, each returning nullopt on failure: the form maps to a screen, the exercise belongs
// to that screen, and the exercise has texts.
std::optional<DrillConfig> config(const QString& formName, const QString& exerciseName) {
    const QString screenName = screenOf(formName);
    const Screen* screen = findScreen(screenName);
    if (!screen)
        return std::nullopt;
    // Decided from the form name itself: "Frmcizu3" is small-set, "Frmcizu3800" is not.
    const bool small = isSmallSetForm(formName);

    const ExerciseCatalogue::Exercise* exercise = ExerciseCatalogue::find(exerciseName);
    // The exercise must name this screen as its smallForm. Pairing an exercise of Frmcizu3 with
    // the form Frmcizu2800 yields nullopt.
    if (!exercise || exercise->smallForm != screenName)
        return std::nullopt;
    const ExerciseTexts* texts = findTexts(exerciseName);
    if (!texts)
        return std::nullopt;

    DrillConfig c;
    c.formName = formName;
    c.screen = screenName;
    c.smallSet = small;
    c.exerciseName = exerciseName;
    // The two-character phrase screens are designed with their only
    // exercise's name as caption and keep it.
    c.caption =
        screenName == QStringLiteral("Frmcizu2") ? QStringLiteral("二字词组训练") : exerciseName;
    c.table = exercise->table;
    c.icon = exercise->icon;
    c.welcome = texts->welcome;
    // Only the larger form can use the large text, and only when it is non-empty. 词一键简码 has an
    // empty large text, so Frmcijm800 shows the plain instruction.
    c.instruction = !small && !texts->largeInstruction.isEmpty() ? texts->largeInstruction
                                                                 : texts->plainInstruction;

    // Layout comes from the small-set or large triple of the screen row. Frmcizu5800, for
    // instance, gets 12 slots in 6 rows of 2.
    c.slotCount = small ? screen->slotsSmall : screen->slotsLarge;
    c.rows = small ? screen->rowsSmall : screen->rowsLarge;
    c.columns = small ? screen->columnsSmall : screen->columnsLarge;
    c.rule = screen->rule;
    c.judgeLength = screen->judgeLength;
    c.inputLimit = screen->inputLimit;
    c.endSound = screen->endSound;

    c.clearAfterEnd = screen->singleCharacter;
    c.slotsHiddenUntilFirstPage = screen->singleCharacter;
    c.startStatus = screen->singleCharacter ? QStringLiteral("请在文本框中输入对应的汉字")
                                            : QStringLiteral("请在文本框中输入对应的词组");
    // The joiners differ only in spacing and are chosen per form, so Frmcijm and Frmcijm800 get
    // different spacing.
    if (screen->singleCharacter)
        c.hintJoiner = QStringLiteral(" 的Tessel码为");
    else if (formName == QStringLiteral("Frmcijm800"))
        c.hintJoiner = QStringLiteral("  的Tessel码为 ");
    else
        c.hintJoiner = QStringLiteral(" 的Tessel码为 ");
    c.selectionKey = exercise->selectionKey;
    c.hintBoxName = screen->singleCharacter ? QStringLiteral("Text2") : QStringLiteral("TxtHelp");
    // Only Frmcizu5 sets a placement here. Other screens keep whatever DrillConfig starts with,
    // except Frmbixing below.
    if (screenName == QStringLiteral("Frmcizu5"))
        c.hintPlacement = small ? HintPlacement::TopWidth : HintPlacement::LeftTopWidth;

    // These three flags compare the full form name, so they hold only for the small-set form of
    // their screen and never for its "800" form.
    c.stripBlanks = formName == QStringLiteral("frmwubushou");
    c.databaseErrorEndsProgram = screen->singleCharacter;
    c.toleratesErrors = formName == QStringLiteral("Frmcijm");
    c.focusBackAfterNo = formName == QStringLiteral("Frmcijm");

    // Runs after the generic assignments and overwrites several of them. For example,
    // slotsHiddenUntilFirstPage becomes true although singleCharacter is false for this screen.
    if (screenName == QStringLiteral("Frmbixing")) {
        // The stroke-shape drill: pictures, digits typed without the input
        // method; the compact form clears and hides its page after End, the
        // larger one empties its boxes and leaves the page on show.
        c.pictureTargets = true;
        c.typesWithIme = false;
        c.slotsHiddenUntilFirstPage = true;
        c.clearAfterEnd = small;
        c.emptyAfterEnd = !small;
        c.startStatus = small ? QStringLiteral("请在文本框中输入对应的数字")
                              : QStringLiteral("请在文本框输入对应的数字");
        c.hintJoiner = QStringLiteral("Tessel码为 ");
        c.hintPlacement = HintPlacement::OffsetSize;
        // Unlike Frmcijm, where only the small-set form sets this flag, here it is set only on the
        // larger form.
        c.focusBackAfterNo = !small;
        // Out-of-range limits are only corrected at Start.
        c.timeBoxCheckedOnLeave = false;
    }
    return c;
}

// The range 1 to 60 matches the stepper limits in DrillModel.
QString timeRangeMessage() {
    return QStringLiteral("请在文本框中输入1-60之间的数字");
}

// The text of the question DrillOwner::confirmExit asks when a run that has judged something is
// closed.
QString exitQuestion() {
    return QStringLiteral("确信要退出本练习？");
}

// Shown when load() reports DatabaseError or start() finds no row to draw.
QString databaseErrorMessage() {
    return QStringLiteral("读取数据库错误，请重新安装本软件");
}

} // namespace DrillScreens

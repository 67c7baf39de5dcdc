/*
 * Holds the fixed tables of exercises, main-menu items and menu commands, and looks them up by
 * name. An exercise gives its small and large window forms, data table, icon, and an optional
 * code-book name and selection key. Menu items and commands name an exercise and carry a launch
 * rule for sound and NumLock. Each table is a function-local static, built on first use and never
 * changed, so the pointers from find and findCommand stay valid while the program runs. bookNames
 * and bookTable read only the exercise table.
 */
#include "logic/catalogue/ExerciseCatalogue.h"

namespace ExerciseCatalogue {

namespace {

Exercise twins(const char* name, const char* screen, const char* table, int icon,
               const char* bookName, const char* selectionKey = "") {
    // The character and phrase drills: the larger twin adds "800" to the name.
    const QString plain = QString::fromLatin1(screen);
    // For example, "Frmcizu2" gives small form "Frmcizu2" and large form "Frmcizu2800". Names and
    // book names are read as UTF-8 because they are Chinese, while screen, table and key are read
    // as Latin-1. The second field is false, as it is for every entry except keypad practice.
    return {QString::fromUtf8(name),
            false,
            plain,
            plain + QStringLiteral("800"),
            QString::fromLatin1(table),
            icon,
            QString::fromUtf8(bookName),
            QString::fromLatin1(selectionKey)};
}

} // namespace

const std::vector<Exercise>& exercises() {
    // Entries that are not twins use other suffixes: the keypad forms are "frmkeypad1800" and
    // "frmkeypad11000", and the game and test forms end in "800" (small) and "1000" (large). 小键盘游戏
    // and 游戏测试 share form, table and book and differ only in icon, 103 against 125. 笔形训练 and 彩色汉字
    // share Frmbixing with different tables.
    static const std::vector<Exercise> table{
        // Keypad practice runs under the name of the exercise before it.
        {QStringLiteral("小键盘练习"), true, QStringLiteral("frmkeypad1800"),
         QStringLiteral("frmkeypad11000"), QStringLiteral("skeyboard"), 0, QString(), QString()},
        {QStringLiteral("小键盘游戏"), false, QStringLiteral("Frmplay800"),
         QStringLiteral("Frmplay1000"), QStringLiteral("playziku"), 103, QStringLiteral("游戏码本"),
         QString()},
        {QStringLiteral("笔形训练"), false, QStringLiteral("Frmbixing"),
         QStringLiteral("Frmbixing800"), QStringLiteral("bixing"), 108, QString(), QString()},
        {QStringLiteral("彩色汉字"), false, QStringLiteral("Frmbixing"),
         QStringLiteral("Frmbixing800"), QStringLiteral("ColorZi"), 104, QString(), QString()},
        // Each window shows the picture of its menu item (the three
        // single-character exercises used to share the "<4" picture).
        twins("小于四码汉字训练", "frmwubushou", "less4", 112, "少于四码汉字"),
        twins("四码汉字训练", "frmwubushou", "equal4", 140, "四码汉字"),
        twins("进阶汉字训练", "frmwubushou", "more4", 141, "进阶汉字"),
        twins("字一键简码", "frmwubushou", "Zi1jm", 109, "字一键简码"),
        twins("字二键简码", "frmwubushou", "Zi2jm", 113, "字二键简码"),
        twins("二字词组训练", "Frmcizu2", "Ci2", 115, "二字词组训练"),
        twins("三字词组训练", "Frmcizu3", "Ci3", 116, "三字词组训练"),
        twins("四字词组训练", "Frmcizu4", "Ci4", 117, "四字词组训练"),
        twins("多字词组训练", "Frmcizu5", "Cid", 118, "多字词组训练"),
        // The word owner of a short code is its second candidate.
        twins("词一键简码", "Frmcijm", "Ci1jm", 111, "词一键简码", "-"),
        twins("词二键简码", "Frmcijm", "ci2jm", 110, "词二键简码", "-"),
        {QStringLiteral("Tessel文章测试"), false, QStringLiteral("Frmtest800"),
         QStringLiteral("Frmtest1000"), QStringLiteral("TestArticle"), 0, QString(), QString()},
        {QStringLiteral("游戏测试"), false, QStringLiteral("Frmplay800"),
         QStringLiteral("Frmplay1000"), QStringLiteral("playziku"), 125, QStringLiteral("游戏码本"),
         QString()},
    };
    return table;
}

// A linear search where the first match wins; each name occurs once in the table. An unknown name
// gives nullptr.
const Exercise* find(const QString& name) {
    for (const Exercise& exercise : exercises()) {
        if (exercise.name == name)
            return &exercise;
    }
    return nullptr;
}

// For example, 二字词组训练 gives "Frmcizu2" when smallSet is true and "Frmcizu2800" when it is false.
QString formFor(const Exercise& exercise, bool smallSet) {
    return smallSet ? exercise.smallForm : exercise.largeForm;
}

const std::vector<MenuItem>& menuItems() {
    // Every item click sounds; the keypad and training items also turn
    // NumLock on, the test items leave it alone.
    constexpr LaunchRule keys{true, true};
    constexpr LaunchRule test{true, false};
    using G = MenuGroup;
    // Each item gives its group, its position in the group (0 to 12 for training), label, icon,
    // exercise name and rule. Labels can differ from exercise names; "二字词组" launches "二字词组训练".
    // Icons match the exercise's except for keypad practice (101 against 0) and the article test
    // (124 against 0).
    static const std::vector<MenuItem> items{
        {G::Keypad, 0, QStringLiteral("小键盘练习"), 101, QStringLiteral("小键盘练习"), keys},
        {G::Keypad, 1, QStringLiteral("小键盘游戏"), 103, QStringLiteral("小键盘游戏"), keys},
        {G::Training, 0, QStringLiteral("笔形训练"), 108, QStringLiteral("笔形训练"), keys},
        {G::Training, 1, QStringLiteral("小于四码汉字"), 112, QStringLiteral("小于四码汉字训练"),
         keys},
        {G::Training, 2, QStringLiteral("字一键简码"), 109, QStringLiteral("字一键简码"), keys},
        {G::Training, 3, QStringLiteral("字二键简码"), 113, QStringLiteral("字二键简码"), keys},
        {G::Training, 4, QStringLiteral("词一键简码"), 111, QStringLiteral("词一键简码"), keys},
        {G::Training, 5, QStringLiteral("词二键简码"), 110, QStringLiteral("词二键简码"), keys},
        {G::Training, 6, QStringLiteral("二字词组"), 115, QStringLiteral("二字词组训练"), keys},
        {G::Training, 7, QStringLiteral("三字词组"), 116, QStringLiteral("三字词组训练"), keys},
        {G::Training, 8, QStringLiteral("四字词组"), 117, QStringLiteral("四字词组训练"), keys},
        {G::Training, 9, QStringLiteral("多字词组"), 118, QStringLiteral("多字词组训练"), keys},
        {G::Training, 10, QStringLiteral("彩色汉字"), 104, QStringLiteral("彩色汉字"), keys},
        {G::Training, 11, QStringLiteral("四码汉字"), 140, QStringLiteral("四码汉字训练"), keys},
        {G::Training, 12, QStringLiteral("进阶汉字"), 141, QStringLiteral("进阶汉字训练"), keys},
        {G::Test, 0, QStringLiteral("文章测试"), 124, QStringLiteral("Tessel文章测试"), test},
        {G::Test, 1, QStringLiteral("游戏测试"), 125, QStringLiteral("游戏测试"), test},
    };
    return items;
}

const std::vector<MenuCommand>& menuCommands() {
    // The character-training entries (VrxTestMenu) sound and turn NumLock on
    // like the items; the others launch quietly.
    constexpr LaunchRule loud{true, true};
    constexpr LaunchRule quiet{false, false};
    // Builds "VrxTestMenu_0" and so on. The list uses indices 0, 1 and 3 to 10, and the
    // single-character exercises come through menuDanZi_0 to menuDanZi_2.
    auto vrx = [](int i) { return QStringLiteral("VrxTestMenu_%1").arg(i); };
    static const std::vector<MenuCommand> commands{
        {QStringLiteral("skeyboard"), QStringLiteral("小键盘练习"), quiet},
        {QStringLiteral("playkeyboard"), QStringLiteral("小键盘游戏"), quiet},
        {vrx(0), QStringLiteral("笔形训练"), loud},
        {vrx(1), QStringLiteral("彩色汉字"), loud},
        {QStringLiteral("menuDanZi_0"), QStringLiteral("小于四码汉字训练"), quiet},
        {QStringLiteral("menuDanZi_1"), QStringLiteral("四码汉字训练"), quiet},
        {QStringLiteral("menuDanZi_2"), QStringLiteral("进阶汉字训练"), quiet},
        {vrx(3), QStringLiteral("字一键简码"), loud},
        {vrx(4), QStringLiteral("字二键简码"), loud},
        {vrx(5), QStringLiteral("二字词组训练"), loud},
        {vrx(6), QStringLiteral("三字词组训练"), loud},
        {vrx(7), QStringLiteral("四字词组训练"), loud},
        {vrx(8), QStringLiteral("多字词组训练"), loud},
        {vrx(9), QStringLiteral("词一键简码"), loud},
        {vrx(10), QStringLiteral("词二键简码"), loud},
        {QStringLiteral("hanzhitest"), QStringLiteral("Tessel文章测试"), quiet},
        {QStringLiteral("playtest"), QStringLiteral("游戏测试"), quiet},
    };
    return commands;
}

// A linear search on the action name; an unknown action gives nullptr.
const MenuCommand* findCommand(const QString& action) {
    for (const MenuCommand& command : menuCommands()) {
        if (command.action == action)
            return &command;
    }
    return nullptr;
}

QStringList bookNames() {
    QStringList names;
    for (const Exercise& exercise : exercises()) {
        // Keeps first-seen order and skips empty names, so "游戏码本", shared by two exercises, is
        // listed once.
        if (!exercise.bookName.isEmpty() && !names.contains(exercise.bookName))
            names << exercise.bookName;
    }
    return names;
}

QString bookTable(const QString& bookName) {
    for (const Exercise& exercise : exercises()) {
        // An empty bookName matches nothing and returns an empty string, even though several
        // exercises have no book. For a shared book such as "游戏码本" the first entry wins, which
        // gives "playziku".
        if (!bookName.isEmpty() && exercise.bookName == bookName)
            return exercise.table;
    }
    return QString();
}

} // namespace ExerciseCatalogue

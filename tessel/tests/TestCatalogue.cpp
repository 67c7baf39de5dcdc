/*
 * Checks that the exercise catalogue agrees with itself and with the drill-screen registry. Menu
 * items and menu commands must reach exactly the catalogued exercises, and the twelve code-book
 * names must map to tables. Each drill exercise must yield a screen config in each set whose
 * table, icon and selection key match its catalogue entry. The class holds no state, so every slot
 * reads the catalogue on its own and the slots can run in any order under a headless QTest main.
 */
#include "logic/catalogue/ExerciseCatalogue.h"
#include "logic/drills/DrillScreens.h"

#include <QSet>
#include <QTest>

using namespace ExerciseCatalogue;

class TestCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void itemsAndMenuEntriesNameCataloguedExercises() {
        QSet<QString> fromItems;
        for (const MenuItem& item : menuItems()) {
            // The failure message carries the offending name, so a menu item pointing at an
            // uncatalogued exercise is reported by that name.
            QVERIFY2(find(item.exercise), qPrintable(item.exercise));
            fromItems.insert(item.exercise);
        }
        QSet<QString> fromMenu;
        for (const MenuCommand& command : menuCommands()) {
            QVERIFY2(find(command.exercise), qPrintable(command.exercise));
            // Comparing addresses requires findCommand to return the very entry held in
            // menuCommands(), and the first one with that action, so a second command sharing an
            // action fails here.
            QCOMPARE(findCommand(command.action), &command);
            fromMenu.insert(command.exercise);
        }
        // Every exercise can be reached both ways.
        QSet<QString> all;
        // Names must be unique and both form names must be set; the set built here must then equal
        // both reach sets, so an exercise missing from either menu, or a menu entry naming
        // nothing, fails.
        for (const Exercise& exercise : exercises()) {
            QVERIFY2(!all.contains(exercise.name), qPrintable(exercise.name));
            all.insert(exercise.name);
            QVERIFY(!exercise.smallForm.isEmpty() && !exercise.largeForm.isEmpty());
        }
        QCOMPARE(fromItems, all);
        QCOMPARE(fromMenu, all);
        // Unknown names give null rather than some fallback entry.
        QVERIFY(!find(QStringLiteral("之前的练习")));
        QVERIFY(!findCommand(QStringLiteral("FileMenuExit")));
    }

    void onlyKeypadPracticeKeepsTheExerciseName() {
        // The flag must be true for the exercise with this name and false for every other one.
        for (const Exercise& exercise : exercises())
            QCOMPARE(exercise.keepsExerciseName, exercise.name == QStringLiteral("小键盘练习"));
    }

    void theTwelveCodeBooks() {
        const QStringList names = bookNames();
        QCOMPARE(QSet<QString>(names.begin(), names.end()),
                 (QSet<QString>{QStringLiteral("少于四码汉字"), QStringLiteral("四码汉字"),
                                QStringLiteral("进阶汉字"), QStringLiteral("字一键简码"),
                                QStringLiteral("字二键简码"), QStringLiteral("词一键简码"),
                                QStringLiteral("词二键简码"), QStringLiteral("二字词组训练"),
                                QStringLiteral("三字词组训练"), QStringLiteral("四字词组训练"),
                                QStringLiteral("多字词组训练"), QStringLiteral("游戏码本")}));
        // The set comparison ignores order and repeats, so this count of twelve is what rules out
        // a name listed twice.
        QCOMPARE(names.size(), 12);
        QCOMPARE(bookTable(QStringLiteral("游戏码本")), QStringLiteral("playziku"));
        // An empty display name maps to an empty table name instead of failing.
        QCOMPARE(bookTable(QString()), QString());
    }

    // Every drill exercise opens its screen in both sets with the table and
    // icon of the catalogue; the other exercises belong to no drill screen.
    void drillExercisesResolveToTheirScreens() {
        int drills = 0;
        for (const Exercise& exercise : exercises()) {
            const QString screen = DrillScreens::screenForExercise(exercise.name);
            // A non-drill exercise must not have its small form registered as a drill screen
            // either.
            if (screen.isEmpty()) {
                QVERIFY2(DrillScreens::screenOf(exercise.smallForm).isEmpty(),
                         qPrintable(exercise.name));
                continue;
            }
            ++drills;
            QCOMPARE(screen, exercise.smallForm);
            // Each drill is checked in the small set and in the large set, and the catalogue and
            // the registry must agree on the form name of each.
            for (bool small : {true, false}) {
                const QString form = formFor(exercise, small);
                QCOMPARE(form, DrillScreens::formFor(screen, small));
                const auto config = DrillScreens::config(form, exercise.name);
                QVERIFY2(config, qPrintable(form + QLatin1Char(' ') + exercise.name));
                QCOMPARE(config->formName, form);
                QCOMPARE(config->smallSet, small);
                QCOMPARE(config->exerciseName, exercise.name);
                QCOMPARE(config->table, exercise.table);
                QCOMPARE(config->icon, exercise.icon);
                QVERIFY(!config->welcome.isEmpty() && !config->instruction.isEmpty());
            }
        }
        // These counts only match sizes: thirteen drills found in the catalogue and thirteen names
        // listed by the registry.
        QCOMPARE(drills, 13);
        QCOMPARE(DrillScreens::exerciseNames().size(), 13);
    }

    // A drill window shows the picture of the item it was launched from: the
    // learner recognises the exercise by it.
    void aDrillWindowShowsItsItemsPicture() {
        for (const MenuItem& item : menuItems()) {
            const Exercise* exercise = find(item.exercise);
            QVERIFY(exercise);
            // An icon of 0 means the exercise has none of its own, and then the item's picture is
            // not compared.
            if (exercise->icon != 0)
                QCOMPARE(exercise->icon, item.picture);
        }
        // These three icon values are pinned directly rather than taken from the menu.
        QCOMPARE(find(QStringLiteral("四码汉字训练"))->icon, 140);
        QCOMPARE(find(QStringLiteral("进阶汉字训练"))->icon, 141);
        QCOMPARE(find(QStringLiteral("小于四码汉字训练"))->icon, 112);
    }

    // The word owners of the short codes are the second candidate of their
    // code, chosen with "-"; every other drill target is the first candidate.
    void theKeyThatSelectsEachDrillsTargets() {
        for (const Exercise& exercise : exercises()) {
            // Table names are compared without case because the database does not tell case apart,
            // so ci2jm and Ci2jm both count as word short codes.
            const bool wordShortCode =
                exercise.table.compare(QStringLiteral("ci1jm"), Qt::CaseInsensitive) == 0 ||
                exercise.table.compare(QStringLiteral("ci2jm"), Qt::CaseInsensitive) == 0;
            QCOMPARE(exercise.selectionKey, wordShortCode ? QStringLiteral("-") : QString());
            // Non-drills get only the catalogue check above; drills must also carry the same key
            // into the configs of both sets.
            if (DrillScreens::screenForExercise(exercise.name).isEmpty())
                continue;
            for (bool small : {true, false}) {
                const auto config = DrillScreens::config(formFor(exercise, small), exercise.name);
                QVERIFY(config);
                QCOMPARE(config->selectionKey, exercise.selectionKey);
            }
        }
    }

    // Each row is a form and exercise pair that config must refuse: an exercise served by another
    // screen, a form that is no drill, an exercise not in the catalogue, an empty name, and an
    // unknown form.
    void anExerciseTheScreenDoesNotServeIsAnError_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("exercise");
        QTest::newRow("other screen's exercise")
            << QStringLiteral("Frmcizu2") << QStringLiteral("三字词组训练");
        QTest::newRow("not a drill")
            << QStringLiteral("frmwubushou800") << QStringLiteral("笔形训练");
        QTest::newRow("unknown") << QStringLiteral("Frmcijm") << QStringLiteral("词三键简码");
        QTest::newRow("empty") << QStringLiteral("Frmcijm800") << QString();
        QTest::newRow("unknown form")
            << QStringLiteral("Frmcizu6") << QStringLiteral("二字词组训练");
    }

    void anExerciseTheScreenDoesNotServeIsAnError() {
        QFETCH(QString, form);
        QFETCH(QString, exercise);
        QVERIFY(!DrillScreens::config(form, exercise));
    }
};

// Builds a main around a QCoreApplication that runs every private slot; the moc include supplies
// the Q_OBJECT code for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "TestCatalogue.moc"

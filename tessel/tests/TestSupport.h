#pragma once

// What every tessel test shares: fixture databases and files, the program
// state of a test (temporary data folder, seeded random source, an installed
// input method whose switches are recorded), a recording drill owner, and —
// in tests that link the windows — typed control look-ups that fail the test
// cleanly and the one test context, whose dialog script is strict.

#include "logic/app/TesselState.h"
#include "logic/drills/DrillOwner.h"
#include "logic/progress/ProgressStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#ifdef QT_WIDGETS_LIB
#include "windows/app/TesselContext.h"

#include <QDialog>
#include <QWidget>

#include <cstdio>
#include <initializer_list>
#include <type_traits>
#endif

namespace TesselTest {

// --- databases and files ---------------------------------------------------

inline void runSql(const QString& path, const QStringList& statements,
                   const std::vector<QVariantList>& bindsPerStatement = {}) {
    const QString name = QStringLiteral("fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (int i = 0; i < statements.size(); ++i) {
            QVERIFY2(q.prepare(statements[i]), qPrintable(q.lastError().text()));
            if (size_t(i) < bindsPerStatement.size())
                for (const QVariant& v : bindsPerStatement[size_t(i)])
                    q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A code-book row as stored: "序号", "Tessel编码", "字或词组".
struct StoredRow {
    int number;
    QString code;
    QString text;
    bool operator==(const StoredRow&) const = default;
};

// The rows of a code-book table in stored order.
inline std::vector<StoredRow> storedRows(const QString& path, const QString& table) {
    std::vector<StoredRow> rows;
    const QString name = QStringLiteral("fixture-read");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(
                QStringLiteral("SELECT number, bianma, wenzhi FROM %1 ORDER BY rowid").arg(table));
            while (q.next())
                rows.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

using Rows = std::vector<std::pair<QString, QString>>; // code, text

// A code-book table holding the given rows, numbered from 1.
inline void addTable(const QString& path, const QString& table, const Rows& rows) {
    // One transaction: a file sync per row would make every test slow.
    QStringList sql{
        QStringLiteral("BEGIN"),
        QStringLiteral("CREATE TABLE %1 (number INTEGER, bianma TEXT, wenzhi TEXT)").arg(table)};
    std::vector<QVariantList> binds{{}, {}};
    int number = 0;
    for (const auto& [code, text] : rows) {
        sql << QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(table);
        binds.push_back({++number, code, text});
    }
    sql << QStringLiteral("COMMIT");
    runSql(path, sql, binds);
}

// A picture table (`bixing`, `ColorZi`): each row a code and its picture.
inline void addPictureTable(const QString& path, const QString& table,
                            const std::vector<std::pair<QString, QByteArray>>& rows) {
    QStringList sql{QStringLiteral("BEGIN"),
                    QStringLiteral("CREATE TABLE %1 (bianma TEXT, picture BLOB)").arg(table)};
    std::vector<QVariantList> binds{{}, {}};
    for (const auto& [code, picture] : rows) {
        sql << QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(table);
        binds.push_back({code, picture});
    }
    sql << QStringLiteral("COMMIT");
    runSql(path, sql, binds);
}

// n picture rows: codes of one to four digits in turn ("0", "11", "222",
// "3333", "4", ...), each picture the bytes "picture i" (a stand-in: the
// drill only hands them on to its window).
inline std::vector<std::pair<QString, QByteArray>> pictureRows(int n) {
    std::vector<std::pair<QString, QByteArray>> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({QString(i % 4 + 1, QLatin1Char(char('0' + i % 10))),
                        QByteArray("picture ") + QByteArray::number(i)});
    return rows;
}

// A code-book table of n rows with codes "c0".."c(n-1)" and texts "字0"...
inline void addCodeBook(const QString& path, const QString& table, int rows) {
    Rows content;
    for (int i = 0; i < rows; ++i)
        content.push_back({QStringLiteral("c%1").arg(i), QStringLiteral("字%1").arg(i)});
    addTable(path, table, content);
}

// n rows whose texts are `length` characters long and all different.
inline Rows phraseRows(int n, int length) {
    static const QString pool =
        QStringLiteral("天地人和日月山水风云春夏秋冬东南西北上下左右大小多少来去出入");
    Rows rows;
    for (int i = 0; i < n; ++i) {
        QString text;
        int v = i;
        for (int c = 0; c < length; ++c) {
            text += pool[v % pool.size()];
            v /= pool.size();
        }
        rows.push_back({QString::number(1000 + i), text});
    }
    return rows;
}

// The catalogue of the maintenance tools as the program ships it: the twelve
// display names with their tables, each table created with the given rows
// unless it exists already.
inline void addCatalogue(const QString& path, const std::map<QString, Rows>& content = {}) {
    static const char* books[][2] = {
        {"少于四码汉字", "less4"}, {"四码汉字", "equal4"},  {"进阶汉字", "more4"},
        {"字一键简码", "Zi1jm"},   {"字二键简码", "Zi2jm"}, {"词一键简码", "Ci1jm"},
        {"词二键简码", "Ci2jm"},   {"二字词组训练", "Ci2"}, {"三字词组训练", "Ci3"},
        {"四字词组训练", "Ci4"},   {"多字词组训练", "Cid"}, {"游戏码本", "playziku"},
    };
    QStringList sql{QStringLiteral("BEGIN"),
                    QStringLiteral("CREATE TABLE TabelName (ShowName TEXT, ActualName TEXT)")};
    std::vector<QVariantList> binds{{}, {}};
    for (const auto& book : books) {
        const QString table = QString::fromLatin1(book[1]);
        sql << QStringLiteral("INSERT INTO TabelName VALUES (?, ?)");
        binds.push_back({QString::fromUtf8(book[0]), table});
        sql << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (number INTEGER, bianma TEXT, "
                              "wenzhi TEXT)")
                   .arg(table);
        binds.push_back({});
        const auto rows = content.find(table);
        int number = 0;
        for (const auto& [code, text] : rows == content.end() ? Rows() : rows->second) {
            sql << QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(table);
            binds.push_back({++number, code, text});
        }
    }
    sql << QStringLiteral("COMMIT");
    runSql(path, sql, binds);
}

using Articles = std::vector<std::pair<QString, QString>>; // title, text

// The article table holding these articles, numbered from 1.
inline void addArticles(const QString& path, const Articles& articles) {
    QStringList sql{QStringLiteral("BEGIN"),
                    QStringLiteral("CREATE TABLE TestArticle (title TEXT, wenzhang TEXT, "
                                   "number INTEGER)")};
    std::vector<QVariantList> binds{{}, {}};
    int number = 0;
    for (const auto& [title, text] : articles) {
        sql << QStringLiteral("INSERT INTO TestArticle VALUES (?, ?, ?)");
        binds.push_back({title, text, ++number});
    }
    sql << QStringLiteral("COMMIT");
    runSql(path, sql, binds);
}

// A text of n different Chinese characters (repeating after a few hundred).
inline QString chineseText(int n) {
    QString text;
    for (int i = 0; i < n; ++i)
        text += QChar(0x4E00 + (i * 7) % 400);
    return text;
}

inline void makeResultDb(const QString& path) {
    runSql(path, {QStringLiteral("CREATE TABLE resultTable (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "frmName TEXT, startTime TEXT, userTime TEXT, correctness TEXT, "
                                 "typeSpeed TEXT, validity TEXT)")});
}

// Another program's write lock on a database file, held while the object lives.
class HeldLock {
public:
    explicit HeldLock(const QString& path) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(path);
        m_held = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~HeldLock() {
        QSqlDatabase::database(kName, false).close();
        QSqlDatabase::removeDatabase(kName);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool held() const { return m_held; }

private:
    static inline const QString kName = QStringLiteral("held-lock");
    bool m_held = false;
};

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// --- random draws ------------------------------------------------------------

// Values that make ⌊(n − 1) × r⌋ give exactly these positions, for a table of
// n rows (the draw of a page of distinct targets).
inline std::vector<double> drawsOf(int n, const std::vector<int>& positions) {
    std::vector<double> values;
    for (int p : positions)
        values.push_back((p + 0.5) / (n - 1));
    return values;
}

// --- the program state of a test ----------------------------------------------

// A temporary folder that holds the data folder and private fcitx5 folders
// with the Tessel input method installed ("t") beside the US layout.
class Environment {
public:
    QString path(const QString& relative = QString()) const {
        return relative.isEmpty() ? m_dir->path() : m_dir->filePath(relative);
    }
    QString appFolder() const { return m_dir->path() + QLatin1Char('/'); }
    QString codeBookPath() const { return path(QStringLiteral("qxdb.dat")); }
    // The private fcitx5 folders, for a start-up that looks for itself.
    Fcitx5Catalog catalog() const {
        return Fcitx5Catalog(
            {path(QStringLiteral("fcitx/user")), {path(QStringLiteral("fcitx/system"))}});
    }

    // Keyboard switches of the state, in order.
    QStringList switches;

    // A fresh folder with the input method installed.
    void reset() {
        m_dir = std::make_unique<QTemporaryDir>();
        switches.clear();
        writeFile(path(QStringLiteral("fcitx/user/inputmethod/t.conf")),
                  "[InputMethod]\nName=Tessel输入法第四版\nAddon=table\n"
                  "[Table]\nFile=table/t.dict\n");
        writeFile(path(QStringLiteral("fcitx/user/table/t.dict")), "x");
        writeFile(path(QStringLiteral("fcitx/system/addon/table.conf")), "[Addon]\n");
    }

    // The state of a test: AppFolder is the folder, the random source is
    // seeded, the input method is found and its switches are recorded, the
    // exercise is "二字词组训练".
    void prepare(TesselState& state, unsigned long long seed = 7) {
        state.appFolder = appFolder();
        state.setRandom(std::make_unique<SeededRandom>(seed));
        state.inputMethod.setSwitcher([this](const QString& name) { switches << name; });
        state.inputMethod.detect(catalog());
        state.exerciseName = QStringLiteral("二字词组训练");
    }

    void openCodeBook(TesselState& state) {
        auto db = Database::open(codeBookPath());
        QVERIFY(db);
        state.codeBookDb = *db;
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Every row of the learner's per-item record in a data folder, oldest first.
inline std::vector<ItemRecord> progressRecord(const QString& appFolder) {
    std::vector<ItemRecord> rows;
    auto db = ProgressStore::open(appFolder);
    if (!db)
        return rows;
    ProgressStore::forEach(*db, [&rows](const ItemRecord& row) { rows.push_back(row); });
    return rows;
}

// A record row as "target code right/wrong gap", for comparing whole runs.
inline QString recordLine(const ItemRecord& row) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(row.target, row.code, row.right ? QStringLiteral("right") : QStringLiteral("wrong"))
        .arg(row.gapMs);
}

// The exit question of a fake owner, answered from a script; a question the
// script has no answer for fails the test.
struct ScriptedExitQuestion {
    bool answerExit() {
        ++exitQuestions;
        if (exitAnswers.empty()) {
            QTest::qFail("unexpected exit question", __FILE__, __LINE__);
            return false;
        }
        const bool answer = exitAnswers.front();
        exitAnswers.pop_front();
        return answer;
    }

    int exitQuestions = 0;
    std::deque<bool> exitAnswers;
};

// Records what a drill asks of its owner.
class RecordingOwner final : public DrillOwner, public ScriptedExitQuestion {
public:
    struct Finish {
        int correct;
        int total;
        int seconds; // countdown ticks
        double minutes() const { return seconds / 60.0; }
    };
    void markStart() override { ++starts; }
    void finish(int correct, int total, int seconds) override {
        finishes.push_back({correct, total, seconds});
    }
    void showHistory() override { ++histories; }
    bool confirmExit() override { return answerExit(); }
    void playSound(const QString& name) override { sounds << name; }

    int starts = 0;
    int histories = 0;
    std::vector<Finish> finishes;
    QStringList sounds;
};

#ifdef QT_WIDGETS_LIB

// --- controls ------------------------------------------------------------------

// The child control of that name and type. A missing control fails the calling
// test with its name; a stand-in (owned by `parent`) is returned so that the
// rest of the test runs to its end instead of crashing.
template <typename T>
T* child(QWidget* parent, const QString& name) {
    if (!parent)
        qFatal("child(): no parent to look for \"%s\" in", qPrintable(name));
    if (T* found = parent->findChild<T*>(name))
        return found;
    QTest::qFail(qPrintable(QStringLiteral("%1 has no %2 named \"%3\"")
                                .arg(parent->objectName(),
                                     QLatin1String(T::staticMetaObject.className()), name)),
                 __FILE__, __LINE__);
    auto* standIn = new T;
    if constexpr (std::is_base_of_v<QWidget, T>)
        standIn->setParent(parent);
    else
        standIn->setParent(static_cast<QObject*>(parent));
    return standIn;
}

// --- development tools ----------------------------------------------------------

// Copies the pictures `ids` ("153" → :/tessel/jpg/153.jpg) into a data folder
// as writable files, as start-up unpacks them.
inline void copyPictures(const QString& appFolder, std::initializer_list<int> ids) {
    for (int id : ids) {
        const QString to = appFolder + QStringLiteral("%1.jpg").arg(id);
        QFile::remove(to);
        QFile::copy(QStringLiteral(":/tessel/jpg/%1.jpg").arg(id), to);
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Saves a picture of the widget and prints the file's name.
inline void saveGrab(QWidget& widget, const QString& file) {
    widget.grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

// --- the test context ---------------------------------------------------------

// A window that ran modally, with the exercise name at that moment.
struct ShownWindow {
    QString name; // object name
    QString exerciseName;
    QString title;
};

// The one test context: a TesselContext prepared like the state above, with a
// strict dialog script (a dialog the test did not answer in advance fails the
// test, and so does an answer left over at the end), muted sounds, and a
// modal runner that records each window and returns at once.
class ContextEnvironment : public Environment {
public:
    std::unique_ptr<TesselContext> context;
    std::vector<ShownWindow> shown;

    void setUp(unsigned long long seed = 7) {
        context.reset();
        reset();
        shown.clear();
        context = std::make_unique<TesselContext>();
        prepare(*context, seed);
        auto dialogs = std::make_unique<DialogService>();
        dialogs->setScripted(true);
        dialogs->setUnexpectedDialogHandler([](const QString& dialog) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected dialog: ") + dialog), __FILE__,
                         __LINE__);
        });
        context->setDialogs(std::move(dialogs));
        context->sounds().setMuted(true);
        context->setModalRunner([this](QDialog& window) {
            shown.push_back({window.objectName(), context->exerciseName, window.windowTitle()});
            return 0;
        });
    }

    // The answer to the next dialog (a button, a file name, a colour, a text).
    void answerNext(const QVariant& answer) { context->dialogs().setNextAnswer(answer); }
    const std::vector<DialogService::Message>& messages() const {
        return context->dialogs().messages();
    }
    QStringList shownNames() const {
        QStringList names;
        for (const ShownWindow& window : shown)
            names << window.name;
        return names;
    }

    // Every scripted answer must have been asked for.
    void tearDown() {
        if (context) {
            const int left = context->dialogs().pendingAnswers();
            context.reset();
            QCOMPARE(left, 0);
        }
    }
};

#endif

} // namespace TesselTest

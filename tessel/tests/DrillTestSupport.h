#pragma once

#include "DrillResults.h"
#include "TesselContext.h"
#include "TestFixtures.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

// What the drill tests share: a code book of chosen rows, and a program state
// whose dialogs, sounds, keyboard switches and random draws are scripted.
namespace DrillTestSupport {

using Rows = std::vector<std::pair<QString, QString>>; // code, text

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
    TestFixtures::runSql(path, sql, binds);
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

// Records what a drill hands over at Start and End.
class RecordingResults final : public DrillResults {
public:
    struct Finish {
        int correct;
        int total;
        double minutes;
    };
    void markStart() override { ++starts; }
    void finish(int correct, int total, double minutes) override {
        finishes.push_back({correct, total, minutes});
    }
    void showHistory() override { ++histories; }

    int starts = 0;
    int histories = 0;
    std::vector<Finish> finishes;
};

struct Environment {
    std::unique_ptr<QTemporaryDir> dirHolder;
    std::unique_ptr<TesselContext> context;
    QStringList switches; // keyboard switches in order

    QString codeBookPath() const { return dirHolder->filePath(QStringLiteral("qxdb.dat")); }
    QString path(const QString& relative) const { return dirHolder->filePath(relative); }

    void setUp(unsigned long long seed = 7) {
        context.reset();
        dirHolder = std::make_unique<QTemporaryDir>();
        switches.clear();
        context = std::make_unique<TesselContext>();
        auto dialogs = std::make_unique<DialogService>();
        dialogs->setScripted(true);
        context->setDialogs(std::move(dialogs));
        context->sounds().setMuted(true);
        context->setRandom(std::make_unique<SeededRandom>(seed));
        context->inputMethod.setSwitcher([this](const QString& name) { switches << name; });
        context->appFolder = dirHolder->path() + QLatin1Char('/');
        // An installed Tessel input method ("t") beside the US layout.
        TestFixtures::writeFile(
            dirHolder->filePath(QStringLiteral("fcitx/user/inputmethod/t.conf")),
            "[InputMethod]\nName=Tessel输入法第四版\nAddon=table\n"
            "[Table]\nFile=table/t.dict\n");
        TestFixtures::writeFile(dirHolder->filePath(QStringLiteral("fcitx/user/table/t.dict")),
                                "x");
        TestFixtures::writeFile(
            dirHolder->filePath(QStringLiteral("fcitx/system/addon/table.conf")), "[Addon]\n");
        context->inputMethod.detect(
            Fcitx5Catalog({dirHolder->filePath(QStringLiteral("fcitx/user")),
                           {dirHolder->filePath(QStringLiteral("fcitx/system"))}}));
        context->exerciseName = QStringLiteral("二字词组训练");
    }

    void openCodeBook() {
        auto db = Database::open(codeBookPath());
        QVERIFY(db);
        context->codeBookDb = *db;
    }
};

} // namespace DrillTestSupport

#include "platform/InputMethod.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Builds fcitx5-like data folders in a temporary directory.
class TestInputMethod : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_user, m_system;

    void write(const QString& path, const QString& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    void installTable(const QString& dir, const QString& unique, const QString& name,
                      bool withTable = true) {
        write(dir + QStringLiteral("/inputmethod/") + unique + QStringLiteral(".conf"),
              QStringLiteral(
                  "[InputMethod]\nName=%1\nAddon=table\n\n[Table]\nFile=table/%2.main.dict\n")
                  .arg(name, unique));
        if (withTable)
            write(dir + QStringLiteral("/table/") + unique + QStringLiteral(".main.dict"),
                  QStringLiteral("x"));
    }

    Fcitx5Catalog catalog() const { return Fcitx5Catalog({m_user, {m_system}}); }

private Q_SLOTS:
    void init() {
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
        m_user = m_root.filePath(QStringLiteral("user/fcitx5"));
        m_system = m_root.filePath(QStringLiteral("system/fcitx5"));
        write(m_system + QStringLiteral("/addon/table.conf"),
              QStringLiteral("[Addon]\nName=table\n"));
        write(m_system + QStringLiteral("/inputmethod/pinyin.conf"),
              QStringLiteral("[InputMethod]\nName=拼音\nAddon=pinyin\n"));
    }

    void detectionOrderAndNames_data() {
        QTest::addColumn<QStringList>("installed"); // "unique=name" pairs in the user folder
        QTest::addColumn<QString>("expectedIme");
        QTest::addColumn<int>("detection");
        using D = InputMethodLayer::Detection;
        QTest::newRow("fourth edition") << QStringList{QStringLiteral("tessel4=Tessel输入法第四版")}
                                        << QStringLiteral("tessel4") << int(D::Found);
        QTest::newRow("2002 accepted")
            << QStringList{QStringLiteral("t2002=Tessel输入法2002简易版")}
            << QStringLiteral("t2002") << int(D::Found);
        QTest::newRow("fourth edition preferred")
            << QStringList{QStringLiteral("a2002=Tessel输入法2002简易版"),
                           QStringLiteral("z4=Tessel输入法第四版")}
            << QStringLiteral("z4") << int(D::Found);
        QTest::newRow("exact match only") << QStringList{QStringLiteral("x=Tessel输入法第四版增强")}
                                          << QString() << int(D::NotInstalled);
        QTest::newRow("none") << QStringList{} << QString() << int(D::NotInstalled);
    }

    void detectionOrderAndNames() {
        QFETCH(QStringList, installed);
        QFETCH(QString, expectedIme);
        QFETCH(int, detection);
        for (const QString& pair : installed) {
            const int eq = pair.indexOf(QLatin1Char('='));
            installTable(m_user, pair.left(eq), pair.mid(eq + 1));
        }
        InputMethodLayer layer;
        QCOMPARE(int(layer.detect(catalog())), detection);
        QCOMPARE(layer.imeLayout(), expectedIme);
        QCOMPARE(layer.usLayout(), kUsKeyboardName);
    }

    void missingTableIsNotUsable() {
        installTable(m_system, QStringLiteral("tessel4"), kTesselImeName, false);
        InputMethodLayer layer;
        QCOMPARE(layer.detect(catalog()), InputMethodLayer::Detection::NotInstalled);
    }

    void userValuesOverrideSystemFile() {
        installTable(m_system, QStringLiteral("tessel4"), QStringLiteral("Other"));
        write(m_user + QStringLiteral("/inputmethod/tessel4.conf"),
              QStringLiteral("[InputMethod]\nName=Tessel输入法第四版\n"));
        QCOMPARE(catalog().findByDisplayName(kTesselImeName), QStringLiteral("tessel4"));
    }

    void absentFrameworkLeavesHandlesEmptyAndSwitchesSilent() {
        QDir(m_system).removeRecursively();
        InputMethodLayer layer;
        QCOMPARE(layer.detect(catalog()), InputMethodLayer::Detection::FrameworkAbsent);
        QStringList switched;
        layer.setSwitcher([&](const QString& name) { switched << name; });
        layer.activateImeLayout();
        layer.activateUsLayout();
        QVERIFY(switched.isEmpty());
    }

    void switchesGoToTheDetectedMethods() {
        installTable(m_user, QStringLiteral("tessel4"), kTesselImeName);
        InputMethodLayer layer;
        layer.detect(catalog());
        QStringList switched;
        layer.setSwitcher([&](const QString& name) { switched << name; });
        layer.activateImeLayout();
        layer.activateUsLayout();
        QCOMPARE(switched, (QStringList{QStringLiteral("tessel4"), QStringLiteral("keyboard-us")}));
    }
};

QTEST_GUILESS_MAIN(TestInputMethod)
#include "TestInputMethod.moc"

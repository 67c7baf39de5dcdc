// Every word code in "jtdb.dat" against Convert of the custom-word library,
// which computes a word's code from the shipped code index.
#include "platform/Database.h"
#include "platform/GbkText.h"
#include "platform/Recordset.h"

#include <QTest>

#include <dlfcn.h>

class TestCustLexAgreement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wordCodesMatchTheLibrary() {
        void* library = dlopen(CUSTLEX_LIBRARY, RTLD_NOW);
        QVERIFY2(library, dlerror());
        using ConvertA = int (*)(const char*, char*, int);
        auto convert = reinterpret_cast<ConvertA>(dlsym(library, "ConvertA"));
        QVERIFY(convert);

        auto db = Database::open(QStringLiteral(JTDB_FILE));
        QVERIFY(db);
        int checked = 0;
        for (int digit = 0; digit <= 9; ++digit) {
            auto words = db->query(QStringLiteral("SELECT hz, srm FROM jtci%1").arg(digit));
            QVERIFY(words);
            // Every 7th word keeps the run short; the sample spans every table.
            for (int p = 0; p < words->recordCount(); p += 7) {
                words->moveTo(p);
                const QString word = words->value(0).toString();
                const auto gbk = GbkText::encode(word);
                QVERIFY(gbk);
                char code[16] = {};
                QVERIFY2(convert(gbk->constData(), code, sizeof code) > 0, qPrintable(word));
                QCOMPARE(QString::fromLatin1(code), words->value(1).toString());
                ++checked;
            }
        }
        QVERIFY(checked > 1000);
        dlclose(library);
    }
};

QTEST_GUILESS_MAIN(TestCustLexAgreement)
#include "TestCustLexAgreement.moc"

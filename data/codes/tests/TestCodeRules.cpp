// The code rules and the assignment of short codes, on small fixtures.
#include "CodeRules.h"
#include "CodeSet.h"
#include "Gbk.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessel::codes;

class TestCodeRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void standardCharCode_data();
    void standardCharCode();
    void wordCode_data();
    void wordCode();
    void indexEntries_data();
    void indexEntries();
    void codeSetFromSmallSources();
    void shortCodesGoToTheMostFrequent();
};

void TestCodeRules::standardCharCode_data() {
    QTest::addColumn<QString>("fourCorner");
    QTest::addColumn<QString>("code");
    QTest::newRow("1000") << u"1000"_s << u"1"_s;
    QTest::newRow("1020") << u"1020"_s << u"102"_s;
    QTest::newRow("2762") << u"2762"_s << u"2762"_s;
    QTest::newRow("0000 keeps one digit") << u"0000"_s << u"0"_s;
    QTest::newRow("inner zeros stay") << u"4003"_s << u"4003"_s;
    QTest::newRow("too short") << u"102"_s << QString();
    QTest::newRow("not digits") << u"10a0"_s << QString();
}

void TestCodeRules::standardCharCode() {
    QFETCH(QString, fourCorner);
    QFETCH(QString, code);
    QCOMPARE(tessel::codes::standardCharCode(fourCorner), code);
}

void TestCodeRules::wordCode_data() {
    QTest::addColumn<QStringList>("charCodes");
    QTest::addColumn<QString>("code");
    const QStringList five{u"1234"_s, u"5678"_s, u"9012"_s, u"3456"_s, u"7890"_s};
    QTest::newRow("one") << five.mid(0, 1) << u"1234"_s;
    QTest::newRow("two") << five.mid(0, 2) << u"123567"_s;
    QTest::newRow("three") << five.mid(0, 3) << u"125690"_s;
    QTest::newRow("four") << five.mid(0, 4) << u"125934"_s;
    QTest::newRow("five") << five << u"125937"_s;
    QTest::newRow("six uses five") << (five + QStringList{u"1111"_s}) << u"125937"_s;
    QTest::newRow("short codes give fewer digits") << QStringList{u"1"_s, u"802"_s} << u"1802"_s;
    QTest::newRow("three-digit code in a pair") << QStringList{u"102"_s, u"2762"_s} << u"102276"_s;
    QTest::newRow("none") << QStringList{} << QString();
}

void TestCodeRules::wordCode() {
    QFETCH(QStringList, charCodes);
    QFETCH(QString, code);
    QCOMPARE(tessel::codes::wordCode(charCodes), code);
}

void TestCodeRules::indexEntries_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("entry");
    QTest::newRow("four digits") << u"2762"_s << 0x2762;
    QTest::newRow("one digit") << u"1"_s << 0x1FFF;
    QTest::newRow("three digits") << u"102"_s << 0x102F;
    QTest::newRow("zero") << u"0"_s << 0x0FFF;
    QTest::newRow("none") << QString() << 0xFFFF;
}

void TestCodeRules::indexEntries() {
    QFETCH(QString, code);
    QFETCH(int, entry);
    QCOMPARE(int(packIndexEntry(code)), entry);
    QCOMPARE(unpackIndexEntry(quint16(entry)), code);
}

void TestCodeRules::codeSetFromSmallSources() {
    // 的 has a code, 𠀀 is outside GBK, ☆ has none; the word with ☆ is left out.
    const QMap<char32_t, QString> fourCorner{
        {U'的', u"2762"_s}, {U'一', u"1000"_s}, {U'个', u"8020"_s}, {U'\U00020000', u"1010"_s}};
    const QList<DictWord> dict{
        {u"一"_s, 10}, {u"一个"_s, 50}, {u"的"_s, 100}, {u"的☆"_s, 1000}, {u"个个"_s, 50}};
    Gbk gbk;
    const CodeSet set = CodeSet::build(fourCorner, dict, gbk);
    QStringList chars;
    for (const CharEntry& c : set.chars()) {
        chars << c.hz + u':' + c.code;
    }
    // Frequencies: 的 1100, 个 150 (一个 once, 个个 twice), 一 60.
    QCOMPARE(chars, (QStringList{u"的:2762"_s, u"个:802"_s, u"一:1"_s}));
    QStringList words;
    for (const WordEntry& w : set.words()) {
        words << w.hz + u':' + w.code;
    }
    // Equal counts fall back to text order.
    QCOMPARE(words, (QStringList{u"一个:1802"_s, u"个个:802802"_s}));
    QCOMPARE(set.charCode(u"的"), u"2762"_s);
    QVERIFY(set.charCode(u"☆").isEmpty());
}

void TestCodeRules::shortCodesGoToTheMostFrequent() {
    // Eleven characters whose codes start with 2, frequency falling along the
    // string; 乙 shares the prefix 20 with 的; 丨's whole code is "2".
    QMap<char32_t, QString> fourCorner;
    QList<DictWord> dict;
    const QString hanzi = u"的我他们你出生和以上乙"_s;
    for (int i = 0; i < hanzi.size(); ++i) {
        fourCorner.insert(hanzi[i].unicode(),
                          i < 10 ? u"2"_s + QString::number(i) + u"11"_s : u"2050"_s);
        dict.append({hanzi.mid(i, 1), 1000 - i});
    }
    fourCorner.insert(U'丨', u"2000"_s);
    Gbk gbk;
    ShortCodePolicy policy;
    policy.oneKeyCharsPerDigit = 3;
    policy.twoKeyCharsPerPrefix = 1;
    const CodeSet set = CodeSet::build(fourCorner, dict, gbk, policy);
    QStringList oneKey;
    QStringList twoKey;
    for (const CharEntry& c : set.chars()) {
        QVERIFY2(c.jm1.isEmpty() || c.jm2.isEmpty(), qPrintable(c.hz));
        QVERIFY(c.jm1.isEmpty() || isShortCodeOf(c.jm1, c.code));
        QVERIFY(c.jm2.isEmpty() || isShortCodeOf(c.jm2, c.code));
        if (!c.jm1.isEmpty()) {
            oneKey << c.hz;
        }
        if (!c.jm2.isEmpty()) {
            twoKey << c.hz + c.jm2;
        }
    }
    QCOMPARE(oneKey, (QStringList{u"的"_s, u"我"_s, u"他"_s}));
    // 的 holds a one-key code, so 乙 gets the prefix 20; "2" is too short to
    // be shortened.
    QCOMPARE(twoKey, (QStringList{u"们23"_s, u"你24"_s, u"出25"_s, u"生26"_s, u"和27"_s, u"以28"_s,
                                  u"上29"_s, u"乙20"_s}));
}

QTEST_GUILESS_MAIN(TestCodeRules)
#include "TestCodeRules.moc"

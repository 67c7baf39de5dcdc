// The code rules and the assignment of short codes, on small fixtures.
#include "CodeRules.h"
#include "CodeSet.h"
#include "Sources.h"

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
    void shortCodesHaveOneCharacterAndOneWord();
    void supplementaryCodes_data();
    void supplementaryCodes();
    void supplementNeverReplacesUnihan();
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
    const CodeSet set = CodeSet::build(fourCorner, dict);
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

void TestCodeRules::shortCodesHaveOneCharacterAndOneWord() {
    // Frequencies fall along each list; 們 is the most frequent of all but
    // outside GB2312; 丨's whole code is "2"; 一's whole code is "1".
    const QList<std::pair<QString, QString>> chars{
        {u"們"_s, u"2821"_s}, {u"一"_s, u"1000"_s}, {u"的"_s, u"2762"_s}, {u"不"_s, u"1090"_s},
        {u"我"_s, u"2355"_s}, {u"他"_s, u"2421"_s}, {u"们"_s, u"2722"_s}, {u"个"_s, u"8020"_s},
        {u"乙"_s, u"2050"_s}, {u"丨"_s, u"2000"_s}};
    QMap<char32_t, QString> fourCorner;
    QList<DictWord> dict;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        fourCorner.insert(chars[i].first[0].unicode(), chars[i].second);
        dict.append({chars[i].first, 100000 - 1000 * i});
    }
    // Word counts are small, so they do not change the characters' order.
    // 我们的 is the most frequent word, but the short-code drills judge two
    // characters, so it owns nothing.
    dict += {{u"我们的"_s, 95}, {u"我们"_s, 90}, {u"不一"_s, 80},
             {u"他们"_s, 70},   {u"一个"_s, 60}, {u"我我"_s, 50}};
    ShortCodePolicy policy;
    policy.commonChars = 9; // 丨, the rarest, is not common
    const CodeSet set = CodeSet::build(fourCorner, dict, policy);

    QStringList owners;
    const auto& shortCodes = set.shortCodes();
    for (auto it = shortCodes.cbegin(); it != shortCodes.cend(); ++it) {
        owners << it.key() + u':' + (it->charIndex >= 0 ? set.chars()[it->charIndex].hz : u"-"_s) +
                      u'/' + (it->wordIndex >= 0 ? set.words()[it->wordIndex].hz : u"-"_s);
    }
    // "1" belongs to 一, whose standard code it is, so 不 takes "10". The
    // most frequent word owns "2"; 他们 takes "24", the next free prefix
    // with a character owner; 一个 ("1802") gets nothing: no character owns
    // "18". 們 owns nothing.
    QCOMPARE(owners, (QStringList{u"1:一/不一"_s, u"10:不/-"_s, u"2:的/我们"_s, u"20:乙/-"_s,
                                  u"23:我/我我"_s, u"24:他/他们"_s, u"27:们/-"_s, u"8:个/-"_s}));
    auto entry = [&](const QString& hz) {
        const qsizetype rank = set.charRank(hz);
        return rank >= 0 ? set.chars()[rank] : CharEntry{};
    };
    QCOMPARE(entry(u"一"_s).jm1, QString()); // its standard code already is one key
    QCOMPARE(entry(u"的"_s).jm1, u"2"_s);
    QCOMPARE(entry(u"我"_s).jm2, u"23"_s);
    QCOMPARE(set.words().constFirst().hz, u"我们的"_s);
    QVERIFY(set.words().constFirst().jm1.isEmpty() && set.words().constFirst().jm2.isEmpty());
    for (const WordEntry& w : set.words()) {
        QVERIFY2(w.jm1.isEmpty() || w.jm2.isEmpty(), qPrintable(w.hz));
        QVERIFY(w.jm1.isEmpty() || isShortCodeOf(w.jm1, w.code));
        QVERIFY(w.jm2.isEmpty() || isShortCodeOf(w.jm2, w.code));
    }

    // Owners first (character, then word), then the holders of the standard
    // code; basic items before the rest.
    QCOMPARE(set.candidates().value(u"2"_s), (QStringList{u"的"_s, u"我们"_s, u"丨"_s}));
    QCOMPARE(set.candidates().value(u"1"_s), (QStringList{u"一"_s, u"不一"_s}));
    QCOMPARE(set.candidates().value(u"2762"_s), (QStringList{u"的"_s}));
    QCOMPARE(set.candidateIndex(u"2"_s, u"丨"_s), 2);
    QCOMPARE(set.candidateIndex(u"2"_s, u"们"_s), -1);
    QCOMPARE(set.candidateIndex(u"99"_s, u"的"_s), -1);
}

void TestCodeRules::supplementaryCodes_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("code");  // the code read, when the line is good
    QTest::addColumn<QString>("error"); // else part of the error
    QTest::newRow("good") << u"传  2垂 5插 2垂 3点  2523  伟 2522; 转 4553"_s << u"2523"_s
                          << QString();
    QTest::newRow("bare zeros, tabs") << u"审\t3点 0 5插 0\t3050"_s << u"3050"_s << QString();
    QTest::newRow("0 as the 亠 form") << u"该 3点 0头 7角 8八 3078"_s << u"3078"_s << QString();
    QTest::newRow("class name of another digit")
        << u"传 2横 5插 2垂 3点 2523"_s << QString() << u"corner 1"_s;
    QTest::newRow("digit without its class")
        << u"传 2 5插 2垂 3点 2523"_s << QString() << u"corner 1"_s;
    QTest::newRow("code other than the corners")
        << u"传 2垂 5插 2垂 3点 2522"_s << QString() << u"2523"_s;
    QTest::newRow("three corners") << u"传 2垂 5插 2垂 252"_s << QString() << u"four corners"_s;
    QTest::newRow("two characters")
        << u"传统 2垂 5插 2垂 3点 2523"_s << QString() << u"one character"_s;
}

void TestCodeRules::supplementaryCodes() {
    QFETCH(QString, line);
    QFETCH(QString, code);
    QFETCH(QString, error);
    const QByteArray text = "# a comment\n\n" + line.toUtf8() + "\n";
    QString why;
    const auto codes = parseSupplementaryCodes(text, &why);
    if (error.isEmpty()) {
        QVERIFY2(codes, qPrintable(why));
        QCOMPARE(codes->size(), 1);
        QCOMPARE(codes->first(), code);
    } else {
        QVERIFY(!codes);
        QVERIFY2(why.startsWith(u"line 3: "_s) && why.contains(error), qPrintable(why));
    }
}

void TestCodeRules::supplementNeverReplacesUnihan() {
    QString error;
    QVERIFY(!parseSupplementaryCodes("传 2垂 5插 2垂 3点 2523\n传 2垂 5插 2垂 3点 2523\n", &error));
    QVERIFY2(error.contains(u"line 2"_s) && error.contains(u"twice"_s), qPrintable(error));

    QMap<char32_t, QString> unihan{{U'伟', u"2522"_s}};
    QVERIFY(addSupplementaryCodes(unihan, {{U'传', u"2523"_s}}, &error));
    QCOMPARE(unihan.value(U'传'), u"2523"_s);
    QVERIFY(!addSupplementaryCodes(unihan, {{U'伟', u"2500"_s}, {U'仅', u"2724"_s}}, &error));
    QVERIFY2(error.contains(u"伟"_s), qPrintable(error));
    QCOMPARE(unihan.value(U'伟'), u"2522"_s); // nothing taken in
    QVERIFY(!unihan.contains(U'仅'));
}

QTEST_GUILESS_MAIN(TestCodeRules)
#include "TestCodeRules.moc"

// CSV fields for spreadsheet programs: quoting, formula guards, codes as text.
#include "platform/SpreadsheetCsv.h"

#include <QTest>

class TestSpreadsheetCsv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textFields_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << QStringLiteral("张三") << QStringLiteral("张三");
        // A comma, a quote or a line break forces the whole field into quotes, with inner quotes
        // doubled: say "hi" becomes "say ""hi""".
        QTest::newRow("comma") << QStringLiteral("a,b") << QStringLiteral("\"a,b\"");
        QTest::newRow("quote") << QStringLiteral("say \"hi\"")
                               << QStringLiteral("\"say \"\"hi\"\"\"");
        QTest::newRow("line break")
            << QStringLiteral("two\nlines") << QStringLiteral("\"two\nlines\"");
        // What a spreadsheet would run as a formula gets an apostrophe.
        QTest::newRow("=") << QStringLiteral("=HYPERLINK(\"http://evil/\",\"click\")")
                           << QStringLiteral("\"'=HYPERLINK(\"\"http://evil/\"\",\"\"click\"\")\"");
        // A leading =, @, +, -, tab or CR gets an apostrophe in front. Quoting is then applied on
        // top when needed: the HYPERLINK row gets both because it contains quotes and a comma.
        QTest::newRow("@") << QStringLiteral("@cmd") << QStringLiteral("'@cmd");
        QTest::newRow("+") << QStringLiteral("+1") << QStringLiteral("'+1");
        QTest::newRow("-") << QStringLiteral("-1") << QStringLiteral("'-1");
        QTest::newRow("=1") << QStringLiteral("=1") << QStringLiteral("'=1");
        QTest::newRow("tab") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
        // CR both triggers the apostrophe and forces quotes, as with a line break.
        QTest::newRow("CR") << QStringLiteral("\r=1") << QStringLiteral("\"'\r=1\"");
        // Only the first character is checked, so =, + and - later in the value are left alone.
        QTest::newRow("inside is harmless") << QStringLiteral("1-2=3") << QStringLiteral("1-2=3");
        QTest::newRow("empty") << QString() << QString();
    }

    void textFields() {
        QFETCH(QString, value);
        QFETCH(QString, field);
        QCOMPARE(SpreadsheetCsv::text(value), field);
    }

    void codesStayText() {
        // A leading zero would be lost if the value were read as a number, so code keeps it as
        // text with an apostrophe: "0391" becomes "'0391".
        QCOMPARE(SpreadsheetCsv::code(QStringLiteral("0391")), QStringLiteral("'0391"));
        QCOMPARE(SpreadsheetCsv::code(QStringLiteral("07")), QStringLiteral("'07"));
        QCOMPARE(SpreadsheetCsv::code(QString()), QString());
        // number returns "-2.5" unchanged, whereas text would guard "-1" as "'-1".
        QCOMPARE(SpreadsheetCsv::number(QStringLiteral("-2.5")), QStringLiteral("-2.5"));
    }

    void linesReadBack() {
        const QStringList values{QStringLiteral("a,b"), QStringLiteral("say \"hi\""),
                                 QStringLiteral("two\r\nlines"), QStringLiteral("平常"), QString()};
        QStringList fields;
        for (const QString& v : values)
            fields << SpreadsheetCsv::text(v);
        // The first row ends in CRLF and the second row "x" in a bare LF. Parsing must accept both
        // endings, keep the CRLF inside the quoted field, and undo the quoting.
        const QString text = SpreadsheetCsv::line(fields) + QStringLiteral("\r\nx\n");
        QCOMPARE(SpreadsheetCsv::parse(text),
                 (QList<QStringList>{values, QStringList{QStringLiteral("x")}}));
    }
};

QTEST_GUILESS_MAIN(TestSpreadsheetCsv)
#include "TestSpreadsheetCsv.moc"

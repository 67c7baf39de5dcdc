// What the pre-split window saves opens in a real word processor with its
// colours: the example is converted to HTML by LibreOffice (headless) and the
// colours of a few words are read from the HTML.
#include "CleaveTestSupport.h"
#include "logic/CleaveSettings.h"
#include "logic/CodeLookup.h"
#include "logic/PreSplit.h"
#include "logic/RtfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

using namespace CleaveTestSupport;

class TestRtfLibreOffice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anExampleOpensInLibreOfficeWithItsColours() {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("soffice is not installed (Debian package libreoffice-writer-nogui; "
                  "scripts/setup.sh installs it)");
        QTemporaryDir dir;
        makeCodeDb(dir.filePath(QStringLiteral("jtdb.dat")), exampleRows());
        auto lookup = CodeLookup::open(dir.filePath(QStringLiteral("jtdb.dat")), {});
        QVERIFY(lookup);

        // The display as the window saves it: the text without blanks,
        // coloured by its tags with short-code hints.
        QTextDocument doc;
        QFont kai(QStringLiteral("楷体_GB2312"));
        kai.setPointSize(16);
        doc.setDefaultFont(kai);
        doc.setPlainText(QStringLiteral("我们是学生。abc"));
        PreSplit::ColorPreSplitText(doc, QStringLiteral("001002444"), CleaveSettings{},
                                    lookup.get());
        const QString example = dir.filePath(QStringLiteral("example.rtf"));
        QVERIFY(RtfText::save(doc, example));

        QProcess convert;
        convert.setProcessChannelMode(QProcess::MergedChannels);
        convert.start(soffice,
                      {QStringLiteral("-env:UserInstallation=") +
                           QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                       QStringLiteral("html"), QStringLiteral("--outdir"), dir.path(), example});
        QVERIFY(convert.waitForStarted());
        QVERIFY2(convert.waitForFinished(240000), "LibreOffice took longer than 4 minutes");
        const QByteArray html = readFile(dir.filePath(QStringLiteral("example.html")));
        QVERIFY2(!html.isEmpty(), convert.readAll().constData());
        const QString page = QString::fromUtf8(html);

        // The colour of the innermost colour element that holds the word.
        auto colourOf = [&page](const QString& word) {
            const qsizetype at = page.indexOf(word);
            if (at < 0)
                return QStringLiteral("(missing)");
            static const QRegularExpression colour(QStringLiteral("color=\"(#[0-9a-fA-F]{6})\""));
            QString last;
            auto it = colour.globalMatch(page.left(at));
            while (it.hasNext())
                last = it.next().captured(1).toLower();
            return last;
        };
        QCOMPARE(colourOf(QStringLiteral("我们")), QStringLiteral("#000000"));
        QCOMPARE(colourOf(QStringLiteral("是")), QStringLiteral("#0000ff"));
        QCOMPARE(colourOf(QStringLiteral("学生")), QStringLiteral("#000000"));
        QCOMPARE(colourOf(QStringLiteral("。")), QStringLiteral("#ff00ff"));
        QCOMPARE(colourOf(QStringLiteral("abc")), QStringLiteral("#00ffff"));
        // Words with a short code are bold.
        QVERIFY2(page.contains(QStringLiteral("<b>是</b>")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("<b>学生</b>")));
        QVERIFY(!page.contains(QStringLiteral("<b>我们</b>")));
    }
};

QTEST_GUILESS_MAIN(TestRtfLibreOffice)
#include "TestRtfLibreOffice.moc"

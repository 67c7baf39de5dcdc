// The shipped pictures, sounds and help books: every file the programs name is
// there and decodes, the generator is reproducible, the help has no dead links.

#include "ArtTestPaths.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Both ends are inclusive, so range(101, 108) yields the eight ids 101 to 108. When first is
// greater than last, the list is empty.
QList<int> range(int first, int last) {
    QList<int> ids;
    for (int id = first; id <= last; ++id)
        ids << id;
    return ids;
}

// Main-menu items: their icon resource, and ICOn.ico / ICOn_1.ico in images/.
const QList<int> kItemIcons = {101, 103, 104, 108, 109, 110, 111, 112, 113,
                               115, 116, 117, 118, 124, 125, 140, 141};

// Every file the programs open, by the name they open it with.
QStringList expectedFiles() {
    // Paths starting with ":/" are read from the resources compiled into the test. Paths under
    // ART_SHARE_DIR are read from the share tree. Each path becomes one data row of filesDecode.
    QStringList files;
    for (int id : range(101, 108))
        files << QStringLiteral(":/tessel/gif/%1.gif").arg(id);
    for (int id : range(109, 158))
        files << QStringLiteral(":/tessel/jpg/%1.jpg").arg(id);
    QList<int> icons = kItemIcons;
    // The 17 item icons, plus 119 to 123, 127 and 129 to 131, give 26 icon ids.
    icons << range(119, 123) << 127 << range(129, 131);
    for (int id : icons)
        files << QStringLiteral(":/tessel/icons/%1.ico").arg(id);
    for (const char* name : {"SOUND", "WAV", "COMPLETE"})
        files << QStringLiteral(":/tessel/sounds/%1.wav").arg(QLatin1String(name));
    for (int id : range(101, 103))
        files << QStringLiteral(":/cleave/jpg/%1.jpg").arg(id);
    files << QStringLiteral(":/tessel/icons/app.ico") << QStringLiteral(":/cleave/icons/app.ico")
          << QStringLiteral(":/cleave/icons/127.ico");
    // These are image1_0 to image1_3 and menu_0 to menu_2.
    for (int i = 0; i < 4; ++i)
        files << QStringLiteral(":/cleave/icons/image1_%1.ico").arg(i);
    for (int i = 0; i < 3; ++i)
        files << QStringLiteral(":/cleave/icons/menu_%1.ico").arg(i);

    const QString images = QStringLiteral(ART_SHARE_DIR "/tessel/images/");
    for (int id : range(101, 108))
        files << images + QStringLiteral("%1.gif").arg(id);
    // Each item icon appears twice in the picture folder, as ICOn.ico and ICOn_1.ico.
    for (int id : kItemIcons)
        files << images + QStringLiteral("ICO%1.ico").arg(id)
              << images + QStringLiteral("ICO%1_1.ico").arg(id);
    files << images + QStringLiteral("logo.png");

    // The programs' icons in the desktop's icon theme, one per menu size.
    const QString hicolor = QStringLiteral(ART_SHARE_DIR "/icons/hicolor/");
    // Eight sizes for each of two programs give 16 theme icons, each at
    // hicolor/NxN/apps/<program>.png.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        for (const char* program : {"tessel", "cleave"})
            files << hicolor +
                         QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(QLatin1String(program));
    }
    return files;
}

// If the file cannot be opened, this returns an empty array. Callers therefore treat a missing
// file and an empty file the same way, and filesDecode's first check relies on that.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The format is named rather than sniffed, so a file whose contents do not match its extension
// fails to decode instead of being read as another type.
QImage decode(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    return reader.read();
}

// QImageReader::size() reads the dimensions from the header without decoding the pixels.
QSize imageSize(const QString& path) {
    return QImageReader(path).size();
}

// Relative paths of all files below `root`, sorted.
QStringList listFiles(const QString& root) {
    QStringList files;
    // The paths are relative to root and sorted, so two trees can be compared as plain lists
    // whatever order the iterator visits them in.
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

bool runGenerator(const QString& resourceDir, const QString& shareDir, QString* output) {
    QProcess process;
    // Success needs the process to finish within 240000 ms (four minutes), exit normally and
    // return exit code 0. Standard error is captured in either case, so the generator's own
    // message reaches the failure report.
    process.start(QStringLiteral(ART_GENERATOR_PATH), {resourceDir, shareDir});
    const bool ok = process.waitForFinished(240000) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    *output = QString::fromLocal8Bit(process.readAllStandardError());
    return ok;
}

} // namespace

class ArtFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filesDecode_data();
    void filesDecode();
    void pictureSetsMatchInSize();
    void sounds_data();
    void sounds();
    void generatorIsReproducible();
    void helpBooks_data();
    void helpBooks();
};

// Each row is named after its path, so a failure names the file.
void ArtFilesTest::filesDecode_data() {
    QTest::addColumn<QString>("path");
    for (const QString& path : expectedFiles())
        QTest::newRow(qPrintable(path)) << path;
}

void ArtFilesTest::filesDecode() {
    QFETCH(QString, path);
    const QByteArray bytes = readAll(path);
    // A missing file arrives here as an empty array.
    QVERIFY2(!bytes.isEmpty(), "missing or empty");
    QImage image;
    if (path.endsWith(QLatin1String(".gif"))) {
        QVERIFY2(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"), "no GIF signature");
        // The pixel at (0, 0) must be pure white.
        image = decode(bytes, "gif");
        // Button faces sit on the white left panel: their edge must be pure white.
        QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
    } else if (path.endsWith(QLatin1String(".jpg"))) {
        QVERIFY2(bytes.startsWith("\xFF\xD8\xFF"), "no JPEG start-of-image marker");
        image = decode(bytes, "jpeg");
    } else if (path.endsWith(QLatin1String(".ico"))) {
        // An icon file starts with a reserved zero word followed by type 1, both little-endian.
        QVERIFY2(bytes.startsWith(QByteArray("\0\0\1\0", 4)), "no icon header");
        image = decode(bytes, "ico");
    } else if (path.endsWith(QLatin1String(".png"))) {
        image = decode(bytes, "png");
    } else {
        // WAV rows leave here, before the image checks, because sounds() covers them.
        QVERIFY(path.endsWith(QLatin1String(".wav"))); // checked in sounds()
        return;
    }
    QVERIFY2(!image.isNull(), "does not decode");
    // Every picture must be at least 16 pixels on each side.
    QVERIFY(image.width() >= 16 && image.height() >= 16);
    // A theme icon has the size its folder names (desktops do not rescale them).
    static const QRegularExpression themeSize(QStringLiteral("/hicolor/(\\d+)x\\1/"));
    if (const auto match = themeSize.match(path); match.hasMatch()) {
        const int size = match.captured(1).toInt();
        QCOMPARE(image.size(), QSize(size, size));
    }
    // Not a blank canvas: a drawn picture has many colours.
    QSet<QRgb> colours;
    // Only every second pixel in each direction is sampled, a quarter of the image. More than 8
    // distinct colours must turn up.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 8, "looks blank");
}

// The keypad screen swaps normal and pressed keys in place and the code
// positions swap digits and the blank tile: each pair must match in size.
void ArtFilesTest::pictureSetsMatchInSize() {
    auto jpg = [](int id) { return QStringLiteral(":/tessel/jpg/%1.jpg").arg(id); };
    // This compares the pairs 109/110, 111/112 and so on up to 141/142, which is 17 pairs.
    for (int id = 109; id <= 141; id += 2)
        QCOMPARE(imageSize(jpg(id)), imageSize(jpg(id + 1)));
    // Digits 143 to 152 must each match the blank tile 158. Pictures 153, 154 and 157 must share a
    // size.
    for (int id : range(143, 152))
        QCOMPARE(imageSize(jpg(id)), imageSize(jpg(158)));
    QCOMPARE(imageSize(jpg(153)), imageSize(jpg(154)));
    QCOMPARE(imageSize(jpg(153)), imageSize(jpg(157)));
    // The GIF pairs compared are 101/102, 103/104, 105/106 and 107/108.
    for (int id = 101; id <= 107; id += 2)
        QCOMPARE(imageSize(QStringLiteral(":/tessel/gif/%1.gif").arg(id)),
                 imageSize(QStringLiteral(":/tessel/gif/%1.gif").arg(id + 1)));
    // Each of icons 119 to 122 is compared with the next one. By chaining, icons 119 to 123 all
    // share one size.
    for (int id : range(119, 122))
        QCOMPARE(imageSize(QStringLiteral(":/tessel/icons/%1.ico").arg(id)),
                 imageSize(QStringLiteral(":/tessel/icons/%1.ico").arg(id + 1)));
}

void ArtFilesTest::sounds_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"SOUND", "WAV", "COMPLETE"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ArtFilesTest::sounds() {
    QFETCH(QString, name);
    // The sound is read from the compiled-in resources, not from a fresh generator run.
    const QByteArray wav = readAll(QStringLiteral(":/tessel/sounds/%1.wav").arg(name));
    // 44 bytes is the canonical header: RIFF (12), fmt chunk (24) and data header (8). Anything
    // larger holds at least one sample byte.
    QVERIFY(wav.size() > 44);
    const auto* b = reinterpret_cast<const uchar*>(wav.constData());
    auto u32 = [b](int at) { return qFromLittleEndian<quint32>(b + at); };
    auto u16 = [b](int at) { return qFromLittleEndian<quint16>(b + at); };
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    // The RIFF size leaves out its own tag and size field. WavWriter writes 36 + data size, which
    // equals file size − 8.
    QCOMPARE(u32(4), quint32(wav.size() - 8));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(u32(16), 16u);        // format chunk size
    QCOMPARE(u16(20), quint16(1)); // PCM
    QCOMPARE(u16(22), quint16(1)); // mono
    const quint32 rate = u32(24);
    // Either rate is accepted. The following checks derive the byte rate and the duration from
    // whichever rate is found.
    QVERIFY(rate == 22050 || rate == 44100);
    QCOMPARE(u32(28), rate * 2);    // byte rate
    QCOMPARE(u16(32), quint16(2));  // block align
    QCOMPARE(u16(34), quint16(16)); // bits per sample
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    const quint32 dataSize = u32(40);
    QCOMPARE(dataSize, quint32(wav.size() - 44));
    // The duration is data bytes ÷ 2 bytes per frame ÷ rate. For example, launchSound at 22050 Hz
    // for 0.55 s gives int(12127.5) = 12127 frames, which is 24254 bytes, or about 0.55 s.
    const double seconds = dataSize / 2.0 / rate;
    QVERIFY2(seconds > 0.03 && seconds < 2.0, qPrintable(QString::number(seconds)));

    int peak = 0;
    // This finds the largest absolute sample. WavWriter scales by 32000, so an unclipped sound
    // stays below 32767.
    for (quint32 i = 0; i < dataSize / 2; ++i)
        peak = qMax(peak, qAbs(int(qFromLittleEndian<qint16>(b + 44 + 2 * i))));
    QVERIFY2(peak > 3000, "too quiet");
    QVERIFY2(peak < 32767, "clipped");
    // Starts and ends near silence, so playback does not click.
    QVERIFY(qAbs(int(qFromLittleEndian<qint16>(b + 44))) < 500);
    QVERIFY(qAbs(int(qFromLittleEndian<qint16>(b + 44 + dataSize - 2))) < 500);
}

// Two fresh runs give the same bytes, and the same bytes as the build used.
void ArtFilesTest::generatorIsReproducible() {
    // Each temporary directory is removed when the test ends.
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    QString output;
    // output is overwritten by each run, so a failure message shows the stderr of the run that
    // failed.
    for (const QTemporaryDir* dir : {&first, &second}) {
        QVERIFY2(runGenerator(dir->filePath(QStringLiteral("res")),
                              dir->filePath(QStringLiteral("share")), &output),
                 qPrintable(output));
    }
    // Both trees must list the same files, and each file must be byte-identical between the two
    // runs.
    for (const QString& sub : {QStringLiteral("res"), QStringLiteral("share")}) {
        const QString a = first.filePath(sub);
        const QString b = second.filePath(sub);
        const QStringList files = listFiles(a);
        QVERIFY(!files.isEmpty());
        QCOMPARE(listFiles(b), files);
        for (const QString& file : files) {
            QVERIFY2(readAll(a + QLatin1Char('/') + file) == readAll(b + QLatin1Char('/') + file),
                     qPrintable(file + QStringLiteral(" differs between runs")));
        }
    }
    // The fresh output is then compared with the build's staged copies, covering all resources and
    // the picture folder. The hicolor theme icons are compared only between the two runs.
    const QString builtResources = QStringLiteral(ART_STAGE_DIR "/");
    const QString builtImages = QStringLiteral(ART_SHARE_DIR "/tessel/images/");
    const QString freshImages = first.filePath(QStringLiteral("share/tessel/images/"));
    for (const QString& file : listFiles(first.filePath(QStringLiteral("res")))) {
        QVERIFY2(readAll(first.filePath(QStringLiteral("res/")) + file) ==
                     readAll(builtResources + file),
                 qPrintable(file + QStringLiteral(" differs from the build's copy")));
    }
    for (const QString& file : listFiles(freshImages)) {
        QVERIFY2(readAll(freshImages + file) == readAll(builtImages + file),
                 qPrintable(file + QStringLiteral(" differs from the build's copy")));
    }
}

void ArtFilesTest::helpBooks_data() {
    QTest::addColumn<QString>("folder");
    // There is one row per help book folder.
    QTest::newRow("qxcaihelp2002") << QStringLiteral(ART_SHARE_DIR "/tessel/help/qxcaihelp2002");
    QTest::newRow("Cleave02") << QStringLiteral(ART_SHARE_DIR "/cleave/help/Cleave02");
}

// Every page is UTF-8, every internal link and picture resolves, and every
// page can be reached from index.html.
void ArtFilesTest::helpBooks() {
    QFETCH(QString, folder);
    const QDir dir(folder);
    QVERIFY2(dir.exists(QStringLiteral("index.html")), "no index.html");

    // This captures the double-quoted value of every href or src attribute, case-insensitively.
    // Unquoted or single-quoted values are not seen.
    static const QRegularExpression link(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"),
                                         QRegularExpression::CaseInsensitiveOption);
    // reached and queue drive a breadth-first walk that starts at index.html.
    QSet<QString> reached{QStringLiteral("index.html")};
    QStringList queue{QStringLiteral("index.html")};
    const QStringList pages = dir.entryList({QStringLiteral("*.html")}, QDir::Files);
    // Each book must hold at least three pages.
    QVERIFY(pages.size() >= 3);
    for (const QString& page : pages) {
        const QByteArray bytes = readAll(dir.filePath(page));
        // A new decoder is made for each page, so hasError() reports only this page's bytes.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        QVERIFY2(!utf8.hasError(), qPrintable(page + QStringLiteral(": not UTF-8")));
        QVERIFY2(text.contains(QLatin1String("charset=\"utf-8\""), Qt::CaseInsensitive),
                 qPrintable(page + QStringLiteral(": no charset declaration")));
        QVERIFY2(text.contains(QLatin1String("<title>")), qPrintable(page));
        // Qt's rich-text browser only applies a linked style sheet that says its type.
        QVERIFY2(text.count(QLatin1String("<link ")) ==
                     text.count(QLatin1String("rel=\"stylesheet\" type=\"text/css\"")),
                 qPrintable(page + QStringLiteral(": style sheet link without its type")));
        auto it = link.globalMatch(text);
        while (it.hasNext()) {
            // Absolute URLs and mailto links are skipped. Only files inside the book are checked.
            QString target = it.next().captured(1);
            if (target.contains(QLatin1String("://")) ||
                target.startsWith(QLatin1String("mailto:")))
                continue;
            // "page.html#sec" splits into the target "page.html" and the anchor "sec". A bare
            // "#sec" has an empty target and so refers to the current page.
            const QString anchor = target.section(QLatin1Char('#'), 1);
            target = target.section(QLatin1Char('#'), 0, 0);
            if (target.isEmpty())
                target = page;
            // Targets are resolved relative to the book folder, so pictures named by src are
            // checked as well as pages.
            QVERIFY2(dir.exists(target),
                     qPrintable(page + QStringLiteral(": broken link ") + target));
            if (!anchor.isEmpty()) {
                const QString linked = QString::fromUtf8(readAll(dir.filePath(target)));
                // The anchor must appear as id="anchor" in the linked file; a name attribute does
                // not count.
                QVERIFY2(linked.contains(QStringLiteral("id=\"%1\"").arg(anchor)),
                         qPrintable(page + QStringLiteral(": missing anchor ") + anchor));
            }
        }
    }
    // The anchor is cut off each link, and only .html targets are followed. reached stops a cycle
    // or a repeated link from queueing a page twice.
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        auto it = link.globalMatch(QString::fromUtf8(readAll(dir.filePath(page))));
        while (it.hasNext()) {
            const QString target = it.next().captured(1).section(QLatin1Char('#'), 0, 0);
            if (target.endsWith(QLatin1String(".html")) && !reached.contains(target)) {
                reached.insert(target);
                queue << target;
            }
        }
    }
    // Any page the walk never reached fails the test.
    for (const QString& page : pages)
        QVERIFY2(reached.contains(page), qPrintable(page + QStringLiteral(" is not linked")));
}

QTEST_GUILESS_MAIN(ArtFilesTest)
#include "tst_ArtFiles.moc"

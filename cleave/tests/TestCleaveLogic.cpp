/*
 * Qt Test suite for the program's logic without its windows: settings store and options model, the
 * filter list file, text file reading, cleaning and normalising, the word segmentation library,
 * code database lookups, the tags and companion file of a saved example, pre-split colouring and
 * RTF round trips. init() gives each test slot a fresh temporary folder and points XDG_DATA_HOME
 * inside it; cleanup() deletes it. Code tests build their own small database with makeCodeDb,
 * mostly from exampleRows, and open a CodeLookup on it.
 */
#include "cleave_test_paths.h"
#include "logic/CleaveSettings.h"
#include "logic/CodeLookup.h"
#include "logic/FilterList.h"
#include "logic/OpenText.h"
#include "logic/OptionsModel.h"
#include "logic/PreSplit.h"
#include "logic/RtfText.h"
#include "logic/WordSegLibrary.h"
#include "tests/CleaveTestSupport.h"

#include "platform/GbkText.h"
#include "platform/TextFile.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace CleaveTestSupport;

class TestCleaveLogic : public QObject {
    Q_OBJECT

private:
    // Replaced for each test slot by init() and dropped by cleanup(), so no file outlives its
    // test.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString file(const QString& name) const { return m_dir->filePath(name); }

    // Builds jtdb.dat from exampleRows and opens a lookup on it. The custom-code callback always
    // answers empty; if customCalls is given it counts each call, and a null pointer skips the
    // count.
    std::unique_ptr<CodeLookup> exampleLookup(int* customCalls = nullptr) {
        makeCodeDb(file(QStringLiteral("jtdb.dat")), exampleRows());
        return CodeLookup::open(file(QStringLiteral("jtdb.dat")), [customCalls](const QString&) {
            if (customCalls)
                ++*customCalls;
            return QString();
        });
    }

private Q_SLOTS:
    // Qt Test calls init before and cleanup after each test slot.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        // The custom words the segmentation reads: none, in a private folder.
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("xdg")).toUtf8());
    }
    void cleanup() { m_dir.reset(); }

    // A fresh store writes the eleven defaults under group 用户设置, in the order of
    // SettingsStore::keys(). Colours are written as decimal numbers: 16711680 is 0xFF0000, 65280
    // is 0x00FF00, 16711935 is 0xFF00FF and 16776960 is 0xFFFF00. Flags are written as True/False,
    // and the limit is 5.
    void aFreshStoreGetsTheElevenDefaults() {
        const QString ini = file(QStringLiteral("Cleave06.ini"));
        SettingsStore store(ini);
        const CleaveSettings s = store.LoadSettings();
        QVERIFY(s == CleaveSettings{});
        QSettings raw(ini, QSettings::IniFormat);
        raw.beginGroup(QStringLiteral("用户设置"));
        QStringList stored;
        for (const QString& key : SettingsStore::keys())
            stored << raw.value(key).toString();
        QCOMPARE(
            stored,
            (QStringList{QStringLiteral("0"), QStringLiteral("16711680"), QStringLiteral("65280"),
                         QStringLiteral("255"), QStringLiteral("16711935"),
                         QStringLiteral("16776960"), QStringLiteral("True"), QStringLiteral("True"),
                         QStringLiteral("True"), QStringLiteral("False"), QStringLiteral("5")}));
        // A stored value survives the next load; a broken one reads as its default.
        store.storeColour(SettingKeys::AltColor1, 0x123456);
        // "maybe" is neither True nor False, so NeedSplitting reads back as its default, true.
        store.storeText(SettingKeys::NeedSplitting, QStringLiteral("maybe"));
        const CleaveSettings again = store.LoadSettings();
        QCOMPARE(again.AltColor1, quint32(0x123456));
        QCOMPARE(again.NeedSplitting, true);
    }

    // Alt2 starts at 0xFF0000. Offering it 0x00FF00, the right-text colour, gives Duplicate and
    // leaves the button unchanged. Offering its own 0xFF0000 again gives Taken without a change
    // mark. Right taking its own 0x00FF00 still marks the change.
    void coloursMustDifferAndMarkTheirChange() {
        SettingsStore store(file(QStringLiteral("s.ini")));
        CleaveSettings settings = store.LoadSettings();
        OptionsModel options(settings, store);
        // 交替颜色二 may not take 正确文字颜色's colour, but may take its own again.
        QCOMPARE(options.chooseColour(OptionsModel::Alt2, 0x00FF00),
                 OptionsModel::Choice::Duplicate);
        QCOMPARE(options.buttonColour(OptionsModel::Alt2), quint32(0xFF0000));
        QVERIFY(options.coloursChanged()); // the mark is set before the refusal
        OptionsModel again(settings, store);
        QCOMPARE(again.chooseColour(OptionsModel::Alt2, 0xFF0000), OptionsModel::Choice::Taken);
        QVERIFY(!again.coloursChanged());
        QCOMPARE(again.chooseColour(OptionsModel::Wrong, 0x000080), OptionsModel::Choice::Taken);
        QVERIFY(!again.coloursChanged()); // the wrong-text colour never marks
        QCOMPARE(again.chooseColour(OptionsModel::Right, 0x00FF00), OptionsModel::Choice::Taken);
        QVERIFY(again.coloursChanged()); // the right-text colour always does

        // Reset: the settings take the defaults at once; the store only on 确定.
        settings.SymbolColor = 0x111111;
        // After the reset, the store still holds 0x111111, written in decimal as 1118481, because
        // resetColours changes only the in-memory settings.
        store.storeColour(SettingKeys::SymbolColor, 0x111111);
        OptionsModel reset(settings, store);
        reset.resetColours();
        QCOMPARE(settings.SymbolColor, quint32(0xFF00FF));
        QVERIFY(reset.coloursChanged());
        QCOMPARE(store.text(SettingKeys::SymbolColor), QStringLiteral("1118481"));
    }

    // Entering "4" is refused, and both the store and the settings keep 5. An empty entry is
    // refused as too small. "99" is accepted and written together with the flags of the same
    // confirmation.
    void theTimeLimitIsFiveToNinetyNineMinutes() {
        SettingsStore store(file(QStringLiteral("s.ini")));
        CleaveSettings settings = store.LoadSettings();
        OptionsModel options(settings, store);
        OptionsModel::Confirmation c{true, false, true, true, QStringLiteral("4")};
        QCOMPARE(options.confirm(c), OptionsModel::Outcome::LimitTooSmall);
        QCOMPARE(store.text(SettingKeys::LimitMinutes), QStringLiteral("5"));
        QCOMPARE(settings.LimitMinutes, 5);
        c.limitText = QString();
        QCOMPARE(options.confirm(c), OptionsModel::Outcome::LimitTooSmall);
        c.limitText = QStringLiteral("99");
        QCOMPARE(options.confirm(c), OptionsModel::Outcome::Close);
        QCOMPARE(store.text(SettingKeys::LimitMinutes), QStringLiteral("99"));
        QCOMPARE(store.text(SettingKeys::LimitTime), QStringLiteral("True"));
        QCOMPARE(store.text(SettingKeys::AutoOpenIme), QStringLiteral("False"));
        QCOMPARE(settings.LimitMinutes, 99);
        // redrawNeeded stays false after the first accepted confirmation. It turns true only after
        // one that switches the short-code hint and the time limit off.
        QVERIFY(!options.redrawNeeded());
        c.shortCodeHint = false;
        c.limitTime = false;
        QCOMPARE(options.confirm(c), OptionsModel::Outcome::Close);
        QVERIFY(options.redrawNeeded());
        QCOMPARE(store.text(SettingKeys::LimitTime), QStringLiteral("False"));
    }

    // Loading a missing list creates an empty file at once and succeeds. Loading also copies the
    // file to a backup path; restoreBackup puts that copy back and dropBackup deletes it.
    void theFilterListAddsDeletesAndCancels() {
        FilterList list(m_dir->path());
        // Missing: an empty list, created at once.
        QVERIFY(list.loadWithBackup());
        QVERIFY(QFile::exists(list.path()));
        QVERIFY(list.entries().isEmpty());

        // The list file is GBK with CRLF endings: a symbol, spaces, then its description. The
        // empty second line is skipped, so four lines give three entries.
        writeFile(list.path(), *GbkText::encode(QStringLiteral(
                                   "A      甲类\r\n\r\n《      左书名号\r\n——      破折号\r\n")));
        QVERIFY(list.loadWithBackup());
        QCOMPARE(list.entries().size(), 3);
        QCOMPARE(list.symbols(),
                 (QStringList{QStringLiteral("A"), QStringLiteral("《"), QStringLiteral("——")}));
        const QByteArray original = readFile(list.path());
        QCOMPARE(readFile(list.backupPath()), original);

        // Only the first character of each entry counts, letter case aside.
        QCOMPARE(list.add(QStringLiteral("a"), QStringLiteral("小写")),
                 FilterList::AddResult::Duplicate);
        QCOMPARE(list.add(QStringLiteral("——"), QStringLiteral("又一个")),
                 FilterList::AddResult::Added);
        QCOMPARE(list.add(QStringLiteral("，"), QStringLiteral("逗号")),
                 FilterList::AddResult::Added);
        QCOMPARE(GbkText::decode(readFile(list.path())),
                 QStringLiteral("A      甲类\r\n\r\n《      左书名号\r\n——      破折号\r\n"
                                "——      又一个\r\n，      逗号\r\n"));
        // Deleting removes every line that contains the entry's text.
        QVERIFY(list.remove(2));
        QCOMPARE(GbkText::decode(readFile(list.path())),
                 QStringLiteral("A      甲类\r\n\r\n《      左书名号\r\n——      又一个\r\n"
                                "，      逗号\r\n"));
        // 取消 puts the list back as it was when the window loaded.
        QVERIFY(list.restoreBackup());
        QCOMPARE(readFile(list.path()), original);
        QCOMPARE(list.entries().size(), 3);
        list.dropBackup();
        QVERIFY(!QFile::exists(list.backupPath()));
        // Every rewrite replaced the file whole: nothing temporary is left.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("filter.dat")});
    }

    // Five rows, each written as raw bytes: UTF-8 with and without BOM, GBK through
    // GbkText::encode, UTF-16 after an FF FE mark, and UTF-8 cut short. The last row appends 一,
    // three bytes in UTF-8, and chops one byte, leaving two stray bytes at the end.
    void textFilesAreReadInTheirEncoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        const QString text = QStringLiteral("我们是学生。abc");
        QTest::newRow("utf-8") << text.toUtf8() << int(TextFile::Encoding::Utf8);
        QTest::newRow("utf-8 bom")
            << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << int(TextFile::Encoding::Utf8);
        QTest::newRow("gbk") << *GbkText::encode(text) << int(TextFile::Encoding::Gbk);
        QByteArray utf16("\xFF\xFE");
        utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        QTest::newRow("utf-16 bom") << utf16 << int(TextFile::Encoding::Utf16);
        // Cut in the middle of a character: still UTF-8, the broken end
        // dropped by the cleaning (it is not a GBK character).
        QTest::newRow("utf-8 cut short")
            << (text + QStringLiteral("一")).toUtf8().chopped(1) << int(TextFile::Encoding::Utf8);
    }

    // Each row must come back as the same cleaned text and report the encoding it was written in.
    void textFilesAreReadInTheirEncoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        writeFile(file(QStringLiteral("t.txt")), bytes);
        QString error;
        const auto contents = TextFile::read(file(QStringLiteral("t.txt")), &error);
        QVERIFY2(contents, qPrintable(error));
        QCOMPARE(OpenText::clean(contents->text), QStringLiteral("我们是学生。abc"));
        QCOMPARE(int(contents->encoding), encoding);
    }

    // Three refusals: a missing file, with the whole sentence checked; the test folder itself; and
    // a file of binary bytes.
    void unreadableFilesSayWhy() {
        QString error;
        QVERIFY(!TextFile::read(file(QStringLiteral("none.txt")), &error));
        QCOMPARE(error, QStringLiteral("无法读取文件“none.txt”：文件不存在。"));
        QVERIFY(!TextFile::read(m_dir->path(), &error));
        QVERIFY(error.endsWith(QStringLiteral("这是一个文件夹，不是文本文件。")));
        QByteArray binary;
        // Since 37 is odd, i*37 runs through all 256 byte values once every 256 steps, NUL
        // included.
        for (int i = 0; i < 512; ++i)
            binary.append(char(i * 37));
        writeFile(file(QStringLiteral("b.txt")), binary);
        QVERIFY(!TextFile::read(file(QStringLiteral("b.txt")), &error));
        QVERIFY(error.endsWith(QStringLiteral("这不是文本文件（含有二进制数据）。")));
    }

    // A device or a FIFO where a text or an example should be is refused at
    // once: read, /dev/zero would fill the memory and a FIFO would block.
    void specialFilesAreRefusedAtOnce() {
        // makeFifo makes a named pipe; opening it for reading would block until a writer appears.
        makeFifo(file(QStringLiteral("fifo.txt")));
        const QString notRegular =
            QStringLiteral("这不是普通文件（而是设备、管道或套接字），不能读取。");
        for (const QString& path :
             {file(QStringLiteral("fifo.txt")), QStringLiteral("/dev/zero")}) {
            QString error;
            QVERIFY(!TextFile::read(path, &error));
            // TextFile's message only ends with the sentence, since it has a prefix. RtfText's
            // message is exactly the sentence, and the document keeps its old text.
            QVERIFY2(error.endsWith(notRegular), qPrintable(error));
            QTextDocument document;
            document.setPlainText(QStringLiteral("原来的"));
            QVERIFY(!RtfText::load(path, document, &error));
            QCOMPARE(error, notRegular);
            QCOMPARE(document.toPlainText(), QStringLiteral("原来的"));
        }
    }

    // ASCII spaces, straight quotes, tabs and every kind of line break are removed. The emoji,
    // outside GBK, is dropped while € stays. The full-width space U+3000 is kept.
    void cleaningRemovesBlanksQuotesAndLineBreaks_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        QTest::newRow("a b") << QStringLiteral("a b") << QStringLiteral("ab");
        QTest::newRow("quotes, tab")
            << QStringLiteral("他说'好'\t\"走\"") << QStringLiteral("他说好走");
        QTest::newRow("crlf, lf, cr")
            << QStringLiteral("一\r\n二\n三\r四") << QStringLiteral("一二三四");
        QTest::newRow("outside gbk") << QStringLiteral("笑😀一€") << QStringLiteral("笑一€");
        QTest::newRow("full-width blank stays") << QStringLiteral("　一") << QStringLiteral("　一");
    }

    void cleaningRemovesBlanksQuotesAndLineBreaks() {
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        QCOMPARE(OpenText::clean(raw), clean);
    }

    // Input is 3000 CJK characters with " \r\n" after each one whose index is a multiple of 7.
    // Cleaning removes the breaks, and the text is cut to 2000 characters. The last one kept is
    // index 1999, that is 0x4E00 + 99.
    void longTextsKeepTheirFirstTwoThousandCharacters() {
        QString raw;
        for (int i = 0; i < 3000; ++i) {
            raw += QChar(0x4E00 + i % 100);
            if (i % 7 == 0)
                raw += QStringLiteral(" \r\n");
        }
        const QString cleaned = OpenText::clean(raw);
        QCOMPARE(cleaned.size(), 2000);
        QCOMPARE(cleaned.at(1999), QChar(0x4E00 + 1999 % 100));
    }

    // One tag digit per character of the text. Each row gives the text and tags that are left
    // after the symbol and letter/digit filters chosen for that row.
    void symbolsTurnFullWidthAndFiltersRemoveThem_data() {
        QTest::addColumn<bool>("symbols");
        QTest::addColumn<bool>("alnum");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tags");
        QTest::newRow("both off") << false << false << QStringLiteral("你好！ab，《中.国》［1］")
                                  << QStringLiteral("00244221202242");
        QTest::newRow("letters and digits")
            << false << true << QStringLiteral("你好！，《中.国》［］")
            << QStringLiteral("00222120222");
        QTest::newRow("symbols") << true << false << QStringLiteral("你好！ab中.国［1］")
                                 << QStringLiteral("00244120242");
    }

    // With both filters off, ! , [ ] become ！ ， ［ ］, · becomes ., and all 14 characters and tags
    // stay. Turning letters and digits off drops a, b, 1 and their tags. Turning symbols on drops
    // both commas and 《 》, with their tags.
    void symbolsTurnFullWidthAndFiltersRemoveThem() {
        QFETCH(bool, symbols);
        QFETCH(bool, alnum);
        QFETCH(QString, text);
        QFETCH(QString, tags);
        // The filter list names the ASCII comma: compared in its full-width
        // form it removes both , and ，.
        const auto s = OpenText::normalise(
            QStringLiteral("你好!ab,《中·国》[1]"), QStringLiteral("00244221202242"), symbols,
            {QStringLiteral(","), QStringLiteral("《"), QStringLiteral("》"), QStringLiteral("——")},
            alnum);
        QCOMPARE(s.text, text);
        QCOMPARE(s.tags, tags);
    }

    // The real segmentation library reads the dictionary in CLEAVE_DICT_DIR. insertSeparators puts
    // a space between words and adds a tag for each space, so six characters become nine.
    void theRealLibrarySplitsAndTheWindowSeparates() {
        WordSegLibrary library;
        QString error;
        const auto tags = library.divideSentence(QStringLiteral(CLEAVE_DICT_DIR "/"),
                                                 QStringLiteral("我们是学生。"), &error);
        QVERIFY2(tags, qPrintable(error));
        QCOMPARE(*tags, QStringLiteral("001002"));
        const auto separated = PreSplit::insertSeparators(QStringLiteral("我们是学生。"), *tags);
        QCOMPARE(separated.text, QStringLiteral("我们 是 学生 。"));
        QCOMPARE(separated.tags, QStringLiteral("003130032"));

        // A library name that cannot be loaded makes divideSentence fail with a message.
        // OpenText::segment then fails with a sentence of its own.
        WordSegLibrary missing(QStringLiteral("libwordseg-missing.so"));
        QVERIFY(!missing.divideSentence(QStringLiteral("/"), QStringLiteral("一"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!OpenText::segment(QStringLiteral("一二"), missing, QStringLiteral("/"), false, {},
                                   false, &error));
        QVERIFY(error.startsWith(QStringLiteral("分词程序无法运行")));
    }

    // A short code comes from jm1 or jm2: 是 has "6" in jm1 and 学生 has "32" in jm2. 我 has neither,
    // so its short code is empty.
    void codesComeFromTheDatabaseWithBoundValues() {
        int customCalls = 0;
        auto lookup = exampleLookup(&customCalls);
        QVERIFY(lookup);
        QCOMPARE(lookup->GetWordCode(QStringLiteral("学生")).code, QStringLiteral("324251"));
        QCOMPARE(lookup->GetWordCode(QStringLiteral("学生")).shortCode, QStringLiteral("32"));
        QCOMPARE(lookup->GetWordCode(QStringLiteral("是")).shortCode, QStringLiteral("6"));
        QCOMPARE(lookup->GetWordCode(QStringLiteral("我")).shortCode, QString());
        // The apostrophe in 他's matches only through bound values. A lone ' finds nothing.
        QCOMPARE(lookup->GetWordCode(QStringLiteral("他's")).code, QStringLiteral("999"));
        QCOMPARE(lookup->GetWordCode(QStringLiteral("'")).code, QString());
        // shortCodeEntry gives the full code of a word that has a short code: "324251" for 学生. 我们,
        // which has none, gets an empty string.
        QCOMPARE(lookup->shortCodeEntry(QStringLiteral("学生")), QStringLiteral("324251"));
        QCOMPARE(lookup->shortCodeEntry(QStringLiteral("我们")), QString());
        // A word whose first character has no code is not looked up further.
        customCalls = 0;
        QCOMPARE(lookup->GetWordCode(QStringLiteral("。学")).code, QString());
        QCOMPARE(customCalls, 1); // only for 。 itself
        // A coded first character and an unknown word: asked for a custom code.
        QCOMPARE(lookup->GetWordCode(QStringLiteral("学我")).code, QString());
        QCOMPARE(customCalls, 2);
    }

    // Saving an example looks all its tokens up at once; the answers must be
    // those of one lookup at a time: the first row of a text, custom codes
    // (also of a first character), and nothing for what is not there.
    void prefetchedCodesAreTheSingleLookups() {
        // Extra rows give 学生 and 是 a second code. The single lookup, and so the prefetched one,
        // must keep the first row: "324251".
        auto rows = exampleRows();
        rows.push_back({QStringLiteral("学生"), QStringLiteral("111111")});
        rows.push_back({QStringLiteral("是"), QStringLiteral("1111")});
        const QString path = file(QStringLiteral("jtdb.dat"));
        makeCodeDb(path, rows);
        const auto custom = [](const QString& w) {
            return w == QStringLiteral("学我") ? QStringLiteral("42")
                   : w == QStringLiteral("。") ? QStringLiteral("7")
                                               : QString();
        };
        // The list holds a duplicate, a word whose first character has no code (。们), an unknown
        // word and an empty string. The prefetch must handle each of them like a single lookup.
        const QStringList words{
            QStringLiteral("我们"), QStringLiteral("学生"), QStringLiteral("是"),
            QStringLiteral("。"),   QStringLiteral("学我"), QStringLiteral("他's"),
            QStringLiteral("'"),    QStringLiteral("学生"), QStringLiteral("。们"),
            QStringLiteral("生"),   QStringLiteral("未知"), QString()};
        auto single = CodeLookup::open(path, custom);
        auto batched = CodeLookup::open(path, custom);
        QVERIFY(single && batched);
        batched->prefetch(words);
        for (const QString& w : words) {
            const auto expected = single->GetWordCode(w);
            const auto got = batched->GetWordCode(w);
            QCOMPARE(got.code, expected.code);
            QCOMPARE(got.shortCode, expected.shortCode);
        }
        QCOMPARE(batched->GetWordCode(QStringLiteral("学生")).code, QStringLiteral("324251"));
    }

    void savingAnExampleGivesTheParityTags_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<QString>("unknown");
        QTest::newRow("words and a closing symbol")
            << QStringLiteral("我们 是 学生 。") << QStringLiteral("001002") << QString();
        QTest::newRow("after a symbol")
            << QStringLiteral("我们 。 学生") << QStringLiteral("00211") << QString();
        QTest::newRow("letters") << QStringLiteral("是 ab12 是  是") << QStringLiteral("0444410")
                                 << QString();
        QTest::newRow("unknown word")
            << QStringLiteral("是学 。") << QStringLiteral("002") << QStringLiteral("是学 ");
    }

    // saved.text is the shown text with its separators removed. Each word with no code is added to
    // unknownWords followed by a space, as "是学 " shows.
    void savingAnExampleGivesTheParityTags() {
        QFETCH(QString, shown);
        QFETCH(QString, tags);
        QFETCH(QString, unknown);
        auto lookup = exampleLookup();
        const auto saved = PreSplit::tagsForSave(shown, *lookup);
        QCOMPARE(saved.text, QString(shown).remove(QLatin1Char(' ')));
        QCOMPARE(saved.tags, tags);
        QCOMPARE(saved.unknownWords, unknown);
    }

    // Only a final .sav, in any letter case, is replaced by .ext, keeping that case. Any other
    // name gets ".ext" appended. Folder names that contain sav are left alone.
    void companionNamesReplaceOnlyTheExtension_data() {
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("companion");
        QTest::newRow("a.sav") << QStringLiteral("/home/u/a.sav")
                               << QStringLiteral("/home/u/a.ext");
        QTest::newRow("folder save")
            << QStringLiteral("/d/save/b.sav") << QStringLiteral("/d/save/b.ext");
        QTest::newRow("upper case")
            << QStringLiteral("/d/savings/C.SAV") << QStringLiteral("/d/savings/C.EXT");
        QTest::newRow("other name")
            << QStringLiteral("/d/sav.txt") << QStringLiteral("/d/sav.txt.ext");
        QTest::newRow("already .ext")
            << QStringLiteral("/d/x.ext") << QStringLiteral("/d/x.ext.ext");
    }

    void companionNamesReplaceOnlyTheExtension() {
        QFETCH(QString, example);
        QFETCH(QString, companion);
        QCOMPARE(PreSplit::companionPath(example), companion);
        QVERIFY(PreSplit::companionPath(example) != example);
        // The companion file holds the tags in double quotes followed by CRLF, and readCompanion
        // reads them back. "0x1" is refused.
        QCOMPARE(PreSplit::companionContent(QStringLiteral("001002")),
                 QByteArray("\"001002\"\r\n"));
        QCOMPARE(PreSplit::readCompanion("\"001002\"\r\n"),
                 std::optional(QStringLiteral("001002")));
        QVERIFY(!PreSplit::readCompanion("\"0x1\"\r\n"));
    }

    // The whole document is made bold first, so the Normal weight at 我们 shows that the colouring
    // also sets the weight.
    void preSplitColoursFollowTheTags() {
        auto lookup = exampleLookup();
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("我们 是 学生 。 ab"));
        QTextCursor c(&doc);
        c.select(QTextCursor::Document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        c.mergeCharFormat(bold);
        const QString tags = QStringLiteral("003130032344");
        CleaveSettings settings;
        // The cursor is placed after character i, so charFormat gives the format of character i
        // itself.
        auto formatAt = [&doc](int i) {
            QTextCursor at(&doc);
            at.setPosition(i + 1);
            return at.charFormat();
        };
        PreSplit::ColorPreSplitText(doc, tags, settings, lookup.get());
        QCOMPARE(formatAt(0).foreground().color(), QColor(0, 0, 0));
        QCOMPARE(formatAt(0).fontWeight(), int(QFont::Normal));        // 我们: no short code
        // Stored colours read as 0xBBGGRR. AltColor2's 0xFF0000 shows as (0,0,255). The default
        // 0xFF00FF for 。 is magenta. 0xFFFF00 for the letter a shows as (0,255,255).
        QCOMPARE(formatAt(3).foreground().color(), QColor(0, 0, 255)); // 是: AltColor2 blue
        QCOMPARE(formatAt(3).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatAt(6).fontWeight(), int(QFont::Bold)); // 学生 has a two-key code
        QCOMPARE(formatAt(8).foreground().color(), QColor(255, 0, 255));
        QCOMPARE(formatAt(10).foreground().color(), QColor(0, 255, 255));
        QCOMPARE(formatAt(2).foreground().style(), Qt::NoBrush); // a separator is left alone

        settings.NeedShortCodeHint = false;
        int last = 0;
        PreSplit::ColorPreSplitText(doc, tags, settings, lookup.get(),
                                    [&last](int i, int n) { last = i == n ? n : last; });
        QCOMPARE(last, tags.size());
        QCOMPARE(formatAt(3).fontWeight(), int(QFont::Normal));
    }

    // The second run holds { } \, which RTF must escape to get the text back unchanged.
    void rtfKeepsTheColoursOfADocument() {
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextCharFormat red;
        red.setForeground(QColor(255, 0, 0));
        red.setFontFamilies({QStringLiteral("楷体_GB2312")});
        red.setFontPointSize(14);
        QTextCharFormat boldBlue;
        boldBlue.setForeground(QColor(0, 0, 255));
        boldBlue.setFontWeight(QFont::Bold);
        boldBlue.setFontUnderline(true);
        boldBlue.setFontFamilies({QStringLiteral("楷体_GB2312")});
        boldBlue.setFontPointSize(14);
        c.insertText(QStringLiteral("我们"), red);
        c.insertText(QStringLiteral("学生{}\\"), boldBlue);
        const QString path = file(QStringLiteral("e.sav"));
        QString error;
        QVERIFY2(RtfText::save(doc, path, &error), qPrintable(error));

        // Loading reads back the colours, font family, point size, bold and underline.
        QTextDocument back;
        QVERIFY2(RtfText::load(path, back, &error), qPrintable(error));
        QCOMPARE(back.toPlainText(), QStringLiteral("我们学生{}\\"));
        QTextCursor at(&back);
        at.setPosition(1);
        QCOMPARE(at.charFormat().foreground().color(), QColor(255, 0, 0));
        QCOMPARE(at.charFormat().fontFamilies().toStringList().value(0),
                 QStringLiteral("楷体_GB2312"));
        QCOMPARE(at.charFormat().fontPointSize(), 14.0);
        at.setPosition(3);
        QCOMPARE(at.charFormat().foreground().color(), QColor(0, 0, 255));
        QVERIFY(at.charFormat().fontWeight() >= QFont::Bold);
        QVERIFY(at.charFormat().fontUnderline());

        // Malformed: refused with a sentence, the document unchanged.
        writeFile(path, "{\\rtf1 {unclosed");
        // Malformed RTF is refused, and the document keeps the text of the earlier load.
        QVERIFY(!RtfText::load(path, back, &error));
        QCOMPARE(error, QStringLiteral("文件不完整（在中途截断），文件已损坏。"));
        QCOMPARE(back.toPlainText(), QStringLiteral("我们学生{}\\"));
    }
};

// The test main runs on a QCoreApplication without a GUI. The moc output is included because
// Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(TestCleaveLogic)
#include "TestCleaveLogic.moc"

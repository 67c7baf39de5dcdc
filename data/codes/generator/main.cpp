// Generates every shipped code data file from the four-corner codes of the
// Unihan database (with our own codes for the few characters it leaves
// without one), a word-frequency dictionary and our own small sources.
#include "Outputs.h"
#include "Pictures.h"
#include "Sources.h"

#include "platform/GbkText.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Prints the message, prefixed with the tool's name, to stderr and returns exit status 1, so
// callers can write `return fail(...)`.
int fail(const QString& message) {
    std::fprintf(stderr, "tessel-datagen: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // Pictures are drawn off screen; no display is needed. The offscreen
    // platform wants a private runtime folder, which a build may lack.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;
    // An XDG_RUNTIME_DIR that is already set is kept. The temporary folder lives until main
    // returns, because runtimeDir is a local of main.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    }
    // The environment must be set before this point, because the platform plugin is chosen when
    // QGuiApplication is constructed.
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Generates the Tessel code data files."_s);
    parser.addHelpOption();
    const QCommandLineOption unihan(u"unihan"_s, u"Unihan file with kFourCornerCode"_s, u"file"_s);
    const QCommandLineOption supplement(
        u"fourcorner-supplement"_s,
        u"four-corner codes of characters that the Unihan file leaves without one"_s, u"file"_s);
    const QCommandLineOption dict(u"dict"_s, u"word-frequency dictionary"_s, u"file"_s);
    const QCommandLineOption articles(u"articles"_s, u"folder of article sources"_s, u"dir"_s);
    const QCommandLineOption filter(u"filter"_s, u"filter list source"_s, u"file"_s);
    const QCommandLineOption out(u"out"_s, u"share folder to write into"_s, u"dir"_s);
    const QCommandLineOption imSource(u"im-source"_s, u"input-method table source to write"_s,
                                      u"file"_s);
    const QCommandLineOption docExamples(
        u"doc-examples"_s, u"Markdown fragment of typing examples to write (optional)"_s,
        u"file"_s);
    parser.addOptions({unihan, supplement, dict, articles, filter, out, imSource, docExamples});
    // process() prints help and exits for --help, and exits with an error for unknown options.
    parser.process(app);
    // Only docExamples is optional. The first missing required option is reported by its first
    // name, for example "missing --unihan".
    for (const auto& o : {unihan, supplement, dict, articles, filter, out, imSource}) {
        if (!parser.isSet(o)) {
            return fail(u"missing --%1"_s.arg(o.names().constFirst()));
        }
    }

    QString error;
    auto fourCorner = tessel::codes::readFourCornerCodes(parser.value(unihan), &error);
    if (!fourCorner) {
        return fail(error);
    }
    const auto supplementary =
        tessel::codes::readSupplementaryCodes(parser.value(supplement), &error);
    // Supplementary codes are merged into fourCorner in place before CodeSet::build sees it. A
    // read failure and a merge failure are reported the same way.
    if (!supplementary ||
        !tessel::codes::addSupplementaryCodes(*fourCorner, *supplementary, &error)) {
        return fail(error);
    }
    const auto words = tessel::codes::readWordCounts(parser.value(dict), &error);
    if (!words) {
        return fail(error);
    }
    const auto texts = outputs::readArticles(parser.value(articles), &error);
    if (!texts) {
        return fail(error);
    }
    // The GBK check and the font check run before any folder or file is created, so a failure here
    // leaves the share folder untouched.
    if (!GbkText::isDoubleByteLead(u"的"_s)) {
        return fail(u"no GBK converter"_s);
    }
    // The picture code draws in fixed font families with font merging turned off, so a missing
    // family is reported up front.
    if (const QString font = pictures::missingFont(); !font.isEmpty()) {
        return fail(
            u"font %1 is not installed (fonts-arphic-uming, fonts-arphic-ukai)"_s.arg(font));
    }
    // build takes no error pointer, and its result is used as is.
    const auto codes = tessel::codes::CodeSet::build(*fourCorner, *words);

    const QDir share(parser.value(out));
    // mkpath also creates missing parents. Its result is not checked, so a folder that cannot be
    // made shows up later as a writer's error.
    for (const char* sub :
         {"tessel/help/qxcaihelp2002", "cleave", "custlex", "fcitx5/inputmethod", "fcitx5/table"}) {
        share.mkpath(QString::fromLatin1(sub));
    }
    // The && chain stops at the first writer that fails, leaving that writer's message in `error`.
    // Files written before it stay on disk. The table source and the doc fragment go to their own
    // paths rather than under share, and the fragment is written only when --doc-examples is
    // given.
    const bool ok =
        outputs::writeCodeBooks(share.filePath(u"tessel/qxdb.dat"_s), codes, *texts, &error) &&
        outputs::writeResultDatabase(share.filePath(u"tessel/resultDB.dat"_s), &error) &&
        outputs::writeCodeDatabase(share.filePath(u"cleave/jtdb.dat"_s), codes, &error) &&
        outputs::writeFilterList(share.filePath(u"cleave/filter.dat"_s), parser.value(filter),
                                 &error) &&
        outputs::writeCodeIndex(share.filePath(u"custlex/JtAutoZIndex.dat"_s), codes, &error) &&
        outputs::writeEmptyCustomWords(share.filePath(u"custlex/ZDYGBK.TXT"_s), &error) &&
        outputs::writeImTableSource(parser.value(imSource), codes, &error) &&
        outputs::writeImConf(share.filePath(u"fcitx5/inputmethod/tessel4.conf"_s), &error) &&
        outputs::writeTypingHelp(share.filePath(u"tessel/help/qxcaihelp2002/typing.html"_s), codes,
                                 &error) &&
        (!parser.isSet(docExamples) ||
         outputs::writeTypingExamples(parser.value(docExamples), codes, &error));
    if (!ok) {
        return fail(error);
    }
    // qsizetype is cast to long long to match %lld.
    std::printf("tessel-datagen: %lld characters, %lld words\n",
                static_cast<long long>(codes.chars().size()),
                static_cast<long long>(codes.words().size()));
    return 0;
}

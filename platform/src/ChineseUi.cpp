/*
 * Sets up the Chinese look of the programs. It maps Windows Chinese font names to Linux fonts,
 * loads Qt's own Chinese translations and builds fonts from fallback lists of families.
 */
#include "platform/ChineseUi.h"

#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

void installFontSubstitutions() {
    // A widget that asks for one of these Windows families by name gets the first listed
    // substitute that is installed.
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("AR PL UMing CN"),
                                                        QStringLiteral("WenQuanYi Zen Hei")});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"),
                               {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UMing CN")});
}

void installChineseUi(QCoreApplication& app) {
    installFontSubstitutions();
    // Without the translation package the standard texts stay English.
    auto* translator = new QTranslator(&app);
    // The translator is parented to the application, so it lives as long as the application does.
    // When loading fails it is deleted at once instead of being kept unused.
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

QFont chineseUiFont(qreal points, bool bold) {
    QFont font;
    // Families are tried in this order, so the first installed one wins.
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("AR PL UMing CN")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont chineseKaiFont(qreal points, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL UKai CN")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

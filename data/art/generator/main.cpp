// artgen: draws every picture, icon and sound the two programs ship.
//
//   artgen <resource-dir> <share-dir>
//
// <resource-dir>/tessel and <resource-dir>/cleave receive the files compiled
// into the programs' Qt resources; <share-dir>/tessel/images receives the
// main menu's picture folder, <share-dir>/icons/hicolor the programs' icons
// for the desktop's menus. Output is byte-for-byte reproducible: no clock,
// no unseeded randomness, fonts loaded from fixed files.

#include "ArtKit.h"
#include "CleaveArt.h"
#include "TesselArt.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // Draw without a display, whatever the build environment has set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: artgen <resource-dir> <share-dir>\n");
        return 2;
    }
    const QString resourceDir = args.at(1);
    const QString shareDir = args.at(2);

    QString error;
    const bool ok = art::loadFonts(&error) &&
                    art::writeTesselArt(resourceDir + QStringLiteral("/tessel"),
                                        shareDir + QStringLiteral("/tessel/images"), &error) &&
                    art::writeCleaveArt(resourceDir + QStringLiteral("/cleave"), &error) &&
                    art::saveThemeIcons(art::tesselAppIcon(), QStringLiteral("tessel"),
                                        shareDir + QStringLiteral("/icons/hicolor"), &error) &&
                    art::saveThemeIcons(art::cleaveAppIcon(), QStringLiteral("cleave"),
                                        shareDir + QStringLiteral("/icons/hicolor"), &error);
    if (!ok) {
        std::fprintf(stderr, "artgen: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

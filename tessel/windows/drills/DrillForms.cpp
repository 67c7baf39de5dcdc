/*
 * Builds the drill windows and hands them to the main menu's window table. createDrillWindow asks
 * DrillScreens for the configuration of a form name and the current exercise, then picks the
 * window class by the configuration's screen. drillScreenFactories makes one entry per small-set
 * form, naming both twins, with a factory that resolves the form for the requested set only when
 * it is called. registerDrillWindows feeds those entries into the table.
 */
#include "windows/drills/DrillForms.h"

#include "logic/drills/DrillScreens.h"
#include "windows/app/TesselContext.h"

// Each constructor only forwards to DrillWindow; the classes differ by type alone, the
// configuration carrying everything else.
TwoCharacterPhraseDrillWindow::TwoCharacterPhraseDrillWindow(const DrillConfig& config,
                                                             TesselContext& context,
                                                             QWidget* parent)
    : DrillWindow(config, context, parent) {}

ThreeCharacterPhraseDrillWindow::ThreeCharacterPhraseDrillWindow(const DrillConfig& config,
                                                                 TesselContext& context,
                                                                 QWidget* parent)
    : DrillWindow(config, context, parent) {}

FourCharacterPhraseDrillWindow::FourCharacterPhraseDrillWindow(const DrillConfig& config,
                                                               TesselContext& context,
                                                               QWidget* parent)
    : DrillWindow(config, context, parent) {}

PhraseDrillWindow::PhraseDrillWindow(const DrillConfig& config, TesselContext& context,
                                     QWidget* parent)
    : DrillWindow(config, context, parent) {}

PhraseShortCodeDrillWindow::PhraseShortCodeDrillWindow(const DrillConfig& config,
                                                       TesselContext& context, QWidget* parent)
    : DrillWindow(config, context, parent) {}

CharacterDrillWindow::CharacterDrillWindow(const DrillConfig& config, TesselContext& context,
                                           QWidget* parent)
    : DrillWindow(config, context, parent) {}

PictureDrillWindow::PictureDrillWindow(const DrillConfig& config, TesselContext& context,
                                       QWidget* parent)
    : DrillWindow(config, context, parent) {}

std::unique_ptr<QDialog> createDrillWindow(const QString& windowName, TesselContext& context) {
    const std::optional<DrillConfig> config =
        DrillScreens::config(windowName, context.exerciseName);
    // No configuration means nothing is built. The warning is given only when the name is a known
    // screen that does not serve this exercise; an unknown name returns nullptr silently.
    if (!config) {
        if (!DrillScreens::screenOf(windowName).isEmpty())
            qWarning("%s does not serve the exercise \"%s\"", qPrintable(windowName),
                     qPrintable(context.exerciseName));
        return nullptr;
    }
    // Dispatch goes by the configuration's screen, not by windowName, so the names compared here
    // are the plain forms. Any screen not listed falls through to CharacterDrillWindow.
    const QString screen = config->screen;
    if (screen == QStringLiteral("Frmcizu2"))
        return std::make_unique<TwoCharacterPhraseDrillWindow>(*config, context);
    if (screen == QStringLiteral("Frmcizu3"))
        return std::make_unique<ThreeCharacterPhraseDrillWindow>(*config, context);
    if (screen == QStringLiteral("Frmcizu4"))
        return std::make_unique<FourCharacterPhraseDrillWindow>(*config, context);
    if (screen == QStringLiteral("Frmcizu5"))
        return std::make_unique<PhraseDrillWindow>(*config, context);
    if (screen == QStringLiteral("Frmcijm"))
        return std::make_unique<PhraseShortCodeDrillWindow>(*config, context);
    if (screen == QStringLiteral("Frmbixing"))
        return std::make_unique<PictureDrillWindow>(*config, context);
    return std::make_unique<CharacterDrillWindow>(*config, context);
}

std::vector<DrillScreenFactory> drillScreenFactories() {
    std::vector<DrillScreenFactory> factories;
    const QStringList forms = DrillScreens::formNames();
    for (const QString& form : forms) {
        // Only small-set forms start an entry, so each pair of twins is listed once, not twice.
        if (!DrillScreens::isSmallSetForm(form))
            continue;
        factories.push_back({form, DrillScreens::formFor(form, false),
                             [form](TesselContext& context, bool smallSet) {
                                 return createDrillWindow(DrillScreens::formFor(form, smallSet),
                                                          context);
                             }});
    }
    return factories;
}

void registerDrillWindows(TesselWindows& windows) {
    // The vector is a temporary, so each factory can be moved into the table.
    for (auto& screen : drillScreenFactories())
        windows.registerTwins(screen.smallName, screen.largeName, std::move(screen.factory));
}

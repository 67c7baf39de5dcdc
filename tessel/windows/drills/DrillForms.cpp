#include "windows/drills/DrillForms.h"

#include "logic/drills/DrillScreens.h"
#include "windows/app/TesselContext.h"

Frmcizu2::Frmcizu2(const DrillConfig& config, TesselContext& context, QWidget* parent)
    : DrillWindow(config, context, parent) {}

Frmcizu3::Frmcizu3(const DrillConfig& config, TesselContext& context, QWidget* parent)
    : DrillWindow(config, context, parent) {}

Frmcizu4::Frmcizu4(const DrillConfig& config, TesselContext& context, QWidget* parent)
    : DrillWindow(config, context, parent) {}

Frmcizu5::Frmcizu5(const DrillConfig& config, TesselContext& context, QWidget* parent)
    : DrillWindow(config, context, parent) {}

Frmcijm::Frmcijm(const DrillConfig& config, TesselContext& context, QWidget* parent)
    : DrillWindow(config, context, parent) {}

frmwubushou::frmwubushou(const DrillConfig& config, TesselContext& context, QWidget* parent)
    : DrillWindow(config, context, parent) {}

Frmbixing::Frmbixing(const DrillConfig& config, TesselContext& context, QWidget* parent)
    : DrillWindow(config, context, parent) {}

std::unique_ptr<QDialog> createDrillWindow(const QString& windowName, TesselContext& context) {
    const std::optional<DrillConfig> config =
        DrillScreens::config(windowName, context.exerciseName);
    if (!config) {
        if (!DrillScreens::screenOf(windowName).isEmpty())
            qWarning("%s does not serve the exercise \"%s\"", qPrintable(windowName),
                     qPrintable(context.exerciseName));
        return nullptr;
    }
    const QString screen = config->screen;
    if (screen == QStringLiteral("Frmcizu2"))
        return std::make_unique<Frmcizu2>(*config, context);
    if (screen == QStringLiteral("Frmcizu3"))
        return std::make_unique<Frmcizu3>(*config, context);
    if (screen == QStringLiteral("Frmcizu4"))
        return std::make_unique<Frmcizu4>(*config, context);
    if (screen == QStringLiteral("Frmcizu5"))
        return std::make_unique<Frmcizu5>(*config, context);
    if (screen == QStringLiteral("Frmcijm"))
        return std::make_unique<Frmcijm>(*config, context);
    if (screen == QStringLiteral("Frmbixing"))
        return std::make_unique<Frmbixing>(*config, context);
    return std::make_unique<frmwubushou>(*config, context);
}

std::vector<DrillScreenFactory> drillScreenFactories() {
    std::vector<DrillScreenFactory> factories;
    const QStringList forms = DrillScreens::formNames();
    for (const QString& form : forms) {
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
    for (auto& screen : drillScreenFactories())
        windows.registerTwins(screen.smallName, screen.largeName, std::move(screen.factory));
}

/*
 * Builds drill dialogs from form names. Each drill class hands its own screen name to configFor,
 * which uses smallSet to map it to a form and looks up that form's DrillConfig for the context's
 * exercise name before DrillWindow is built. createDrillWindow turns a window name into a screen
 * and a set size, then picks the matching class. drillScreenFactories makes one entry per
 * small-set form, pairing it with its large-set form and a factory that can build either one.
 * registerDrillWindows passes each entry to a callback the caller supplies.
 */
#include "DrillForms.h"

#include "DrillScreens.h"
#include "TesselContext.h"

namespace {

// The result of config is dereferenced without a check, so every screen, set size and exercise
// reaching here must have a config.
DrillConfig configFor(const char* screen, TesselContext& context, bool smallSet) {
    const QString form = DrillScreens::formFor(QString::fromLatin1(screen), smallSet);
    return *DrillScreens::config(form, context.exerciseName);
}

} // namespace

// These constructors differ only in the screen name they pass to configFor.
Frmcizu2::Frmcizu2(TesselContext& context, bool smallSet, QWidget* parent)
    : DrillWindow(configFor("Frmcizu2", context, smallSet), context, parent) {}

Frmcizu3::Frmcizu3(TesselContext& context, bool smallSet, QWidget* parent)
    : DrillWindow(configFor("Frmcizu3", context, smallSet), context, parent) {}

Frmcizu4::Frmcizu4(TesselContext& context, bool smallSet, QWidget* parent)
    : DrillWindow(configFor("Frmcizu4", context, smallSet), context, parent) {}

Frmcizu5::Frmcizu5(TesselContext& context, bool smallSet, QWidget* parent)
    : DrillWindow(configFor("Frmcizu5", context, smallSet), context, parent) {}

Frmcijm::Frmcijm(TesselContext& context, bool smallSet, QWidget* parent)
    : DrillWindow(configFor("Frmcijm", context, smallSet), context, parent) {}

frmwubushou::frmwubushou(TesselContext& context, bool smallSet, QWidget* parent)
    : DrillWindow(configFor("frmwubushou", context, smallSet), context, parent) {}

// The window name may be a small-set or a large-set form. Screen names are compared
// case-sensitively, so frmwubushou must stay lower case. An unknown screen returns nullptr, and
// the caller must handle it.
std::unique_ptr<QDialog> createDrillWindow(const QString& windowName, TesselContext& context) {
    const QString screen = DrillScreens::screenOf(windowName);
    const bool small = DrillScreens::isSmallSetForm(windowName);
    if (screen == QStringLiteral("Frmcizu2"))
        return std::make_unique<Frmcizu2>(context, small);
    if (screen == QStringLiteral("Frmcizu3"))
        return std::make_unique<Frmcizu3>(context, small);
    if (screen == QStringLiteral("Frmcizu4"))
        return std::make_unique<Frmcizu4>(context, small);
    if (screen == QStringLiteral("Frmcizu5"))
        return std::make_unique<Frmcizu5>(context, small);
    if (screen == QStringLiteral("Frmcijm"))
        return std::make_unique<Frmcijm>(context, small);
    if (screen == QStringLiteral("frmwubushou"))
        return std::make_unique<frmwubushou>(context, small);
    return nullptr;
}

// Only small-set forms start an entry, so each small/large pair appears exactly once.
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

void registerDrillWindows(
    const std::function<void(const QString&, const QString&, DrillWindowFactory)>& add) {
    for (auto& screen : drillScreenFactories())
        add(screen.smallName, screen.largeName, std::move(screen.factory));
}

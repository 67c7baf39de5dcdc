#pragma once

#include "DrillWindow.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QDialog;
class TesselContext;

// The six character and phrase drill screens. Each is built for one window
// set: the plain form (small set) or its larger twin, whose name ends in
// "800". The exercise comes from the context's ExerciseName.

// Two-character phrases.
class Frmcizu2 final : public DrillWindow {
    Q_OBJECT
public:
    Frmcizu2(TesselContext& context, bool smallSet, QWidget* parent = nullptr);
};

// Three-character phrases.
class Frmcizu3 final : public DrillWindow {
    Q_OBJECT
public:
    Frmcizu3(TesselContext& context, bool smallSet, QWidget* parent = nullptr);
};

// Four-character phrases.
class Frmcizu4 final : public DrillWindow {
    Q_OBJECT
public:
    Frmcizu4(TesselContext& context, bool smallSet, QWidget* parent = nullptr);
};

// Phrases of any length.
class Frmcizu5 final : public DrillWindow {
    Q_OBJECT
public:
    Frmcizu5(TesselContext& context, bool smallSet, QWidget* parent = nullptr);
};

// Phrase short codes ("词一键简码", "词二键简码").
class Frmcijm final : public DrillWindow {
    Q_OBJECT
public:
    Frmcijm(TesselContext& context, bool smallSet, QWidget* parent = nullptr);
};

// Single characters (five exercises).
class frmwubushou final : public DrillWindow {
    Q_OBJECT
public:
    frmwubushou(TesselContext& context, bool smallSet, QWidget* parent = nullptr);
};

// Builds a drill window by its form name ("Frmcizu2", "Frmcizu2800", ...,
// "frmwubushou800") for the context's ExerciseName; nullptr for another name.
std::unique_ptr<QDialog> createDrillWindow(const QString& windowName, TesselContext& context);

// The same as factories keyed by the form names, in the shape the main menu's
// window registry takes. A factory builds the form its name names; the window
// set argument is implied by the name.
using DrillWindowFactory = std::function<std::unique_ptr<QDialog>(TesselContext&, bool)>;
std::vector<std::pair<QString, DrillWindowFactory>> drillWindowFactories();

// Registers every drill factory through `add(name, factory)`.
void registerDrillWindows(const std::function<void(const QString&, DrillWindowFactory)>& add);

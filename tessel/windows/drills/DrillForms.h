#pragma once

#include "windows/app/TesselContext.h"
#include "windows/drills/DrillWindow.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The six character and phrase drill screens and the stroke-shape drill. Each
// is built for one window set, the plain form (small set) or its larger twin
// whose name ends in "800", running one exercise: DrillScreens::config says
// which.

// Two-character phrases.
class TwoCharacterPhraseDrillWindow final : public DrillWindow {
    Q_OBJECT
public:
    TwoCharacterPhraseDrillWindow(const DrillConfig& config, TesselContext& context,
                                  QWidget* parent = nullptr);
};

// Three-character phrases.
class ThreeCharacterPhraseDrillWindow final : public DrillWindow {
    Q_OBJECT
public:
    ThreeCharacterPhraseDrillWindow(const DrillConfig& config, TesselContext& context,
                                    QWidget* parent = nullptr);
};

// Four-character phrases.
class FourCharacterPhraseDrillWindow final : public DrillWindow {
    Q_OBJECT
public:
    FourCharacterPhraseDrillWindow(const DrillConfig& config, TesselContext& context,
                                   QWidget* parent = nullptr);
};

// Phrases of any length.
class PhraseDrillWindow final : public DrillWindow {
    Q_OBJECT
public:
    PhraseDrillWindow(const DrillConfig& config, TesselContext& context, QWidget* parent = nullptr);
};

// Phrase short codes ("词一键简码", "词二键简码").
class PhraseShortCodeDrillWindow final : public DrillWindow {
    Q_OBJECT
public:
    PhraseShortCodeDrillWindow(const DrillConfig& config, TesselContext& context,
                               QWidget* parent = nullptr);
};

// Single characters (five exercises).
class CharacterDrillWindow final : public DrillWindow {
    Q_OBJECT
public:
    CharacterDrillWindow(const DrillConfig& config, TesselContext& context,
                         QWidget* parent = nullptr);
};

// Stroke shapes and coloured characters ("笔形训练", "彩色汉字"): pictures
// whose codes are typed as digits, three tries each.
class PictureDrillWindow final : public DrillWindow {
    Q_OBJECT
public:
    PictureDrillWindow(const DrillConfig& config, TesselContext& context,
                       QWidget* parent = nullptr);
};

// Builds a drill window by its form name ("Frmcizu2", "Frmcizu2800", ...,
// "Frmbixing800") for the context's ExerciseName; nullptr for another name,
// and for an exercise the form does not serve.
std::unique_ptr<QDialog> createDrillWindow(const QString& windowName, TesselContext& context);

// Factories in the shape of the main menu's window table: one per screen,
// building the plain form for the small window set and the twin ending in
// "800" for the large one.
struct DrillScreenFactory {
    QString smallName; // e.g. "Frmcizu2"
    QString largeName; // e.g. "Frmcizu2800"
    WindowFactory factory;
};
std::vector<DrillScreenFactory> drillScreenFactories();

// Registers the drill screens in the main menu's window table.
void registerDrillWindows(TesselWindows& windows);

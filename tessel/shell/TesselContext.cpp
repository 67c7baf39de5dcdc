/*
 * Builds the default services: dialogs, sounds from the resource folder, a steady clock, a seeded
 * random source, and a modal runner that calls exec. Each one can be replaced through the setters.
 */
#include "TesselContext.h"

#include <QDialog>

TesselContext::TesselContext()
    : m_dialogs(std::make_unique<DialogService>())
    , m_sounds(std::make_unique<SoundPlayer>(QStringLiteral(":/tessel/sounds")))
    , m_clock(std::make_unique<SteadyClock>())
    , m_random(std::make_unique<SeededRandom>())
    , m_modalRunner([](QDialog& window) { return window.exec(); }) {}

TesselContext::~TesselContext() = default;

QString TesselContext::title() {
    return QStringLiteral("Tessel输入法第四版教学系统");
}

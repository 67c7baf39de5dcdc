/*
 * Starts the state with a steady clock and a seeded random source, and supplies the program's
 * title.
 */
#include "logic/app/TesselState.h"

TesselState::TesselState()
    : m_clock(std::make_unique<SteadyClock>())
    , m_random(std::make_unique<SeededRandom>()) {}

TesselState::~TesselState() = default;

QString TesselState::title() {
    return QStringLiteral("Tessel输入法第四版教学系统");
}

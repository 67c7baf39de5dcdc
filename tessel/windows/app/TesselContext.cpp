#include "windows/app/TesselContext.h"

#include <QDialog>

TesselContext::TesselContext()
    : m_dialogs(std::make_unique<DialogService>())
    , m_sounds(std::make_unique<SoundPlayer>(QStringLiteral(":/tessel/sounds")))
    , m_modalRunner([](QDialog& window) { return window.exec(); }) {}

TesselContext::~TesselContext() = default;

/*
 * Builds the program-wide state with the per-user settings store, the segmentation library and a
 * steady clock, all replaceable through test hooks. It opens the code database on demand and
 * clears window receivers.
 */
#include "logic/CleaveState.h"

CleaveState::CleaveState()
    : m_store(std::make_unique<SettingsStore>())
    , m_wordSeg(std::make_unique<WordSegLibrary>())
    , m_clock(std::make_unique<SteadyClock>()) {}

CleaveState::~CleaveState() = default;

std::unique_ptr<CodeLookup> CleaveState::openCodeLookup(QString* error) {
    return CodeLookup::open(
        appFolder + QStringLiteral("jtdb.dat"),
        [this](const QString& word) { return m_wordSeg->customCode(word); }, error);
}

// Clears whichever receiver slots point at r.
void CleaveState::forgetReceiver(OpenedTextReceiver* r) {
    if (m_preSplitReceiver == r)
        m_preSplitReceiver = nullptr;
    if (m_testReceiver == r)
        m_testReceiver = nullptr;
}

#include "platform/KeyboardFilters.h"

#include <QKeyEvent>

#include <algorithm>
#include <vector>

namespace {

// The live stoppers, asked by the key gate (all on the user-interface thread).
std::vector<const TabKeyStopper*>& stoppers() {
    static std::vector<const TabKeyStopper*> list;
    return list;
}

} // namespace

TabKeyStopper::TabKeyStopper(std::function<bool()> applies, QObject* parent)
    : QObject(parent)
    , m_applies(std::move(applies)) {
    stoppers().push_back(this);
}

TabKeyStopper::~TabKeyStopper() {
    std::erase(stoppers(), this);
}

bool TabKeyStopper::stops(const QKeyEvent& key) {
    if (key.key() != Qt::Key_Tab)
        return false;
    // The lock keys and the keypad do not count, the others do (see the class).
    constexpr Qt::KeyboardModifiers held =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (key.modifiers() & held)
        return false;
    return std::any_of(stoppers().begin(), stoppers().end(),
                       [](const TabKeyStopper* stopper) { return stopper->stopsTab(); });
}

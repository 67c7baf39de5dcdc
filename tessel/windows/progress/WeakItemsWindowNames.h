#pragma once

#include <QLatin1StringView>

// The object names of the weak-items window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace WeakItemsWindowNames {
inline constexpr QLatin1StringView frmWeakItems{"frmWeakItems"};
inline constexpr QLatin1StringView lblTitle{"lblTitle"};
inline constexpr QLatin1StringView lblRule{"lblRule"};
inline constexpr QLatin1StringView lstWeak{"lstWeak"};
inline constexpr QLatin1StringView cmdDrill{"cmdDrill"};
inline constexpr QLatin1StringView cmdExit{"cmdExit"};
} // namespace WeakItemsWindowNames

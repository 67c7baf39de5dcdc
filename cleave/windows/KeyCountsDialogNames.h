#pragma once

#include <QLatin1StringView>

// The object names of the key-count dialogs, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace KeyCountsDialogNames {
inline constexpr QLatin1StringView KeyChart{"KeyChart"};
inline constexpr QLatin1StringView DlgKeys{"DlgKeys"};
inline constexpr QLatin1StringView DlgUserKeys{"DlgUserKeys"};
inline constexpr QLatin1StringView OKButton{"OKButton"};
} // namespace KeyCountsDialogNames

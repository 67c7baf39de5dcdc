#pragma once

#include <QLatin1StringView>

// The object names of the detailed statistics dialog, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace DetailedStatisticsDialogNames {
inline constexpr QLatin1StringView DlgMoreInfo{"DlgMoreInfo"};
inline constexpr QLatin1StringView Frame1{"Frame1"};
inline constexpr QLatin1StringView tspWords{"tspWords"};
inline constexpr QLatin1StringView cmdKeys{"cmdKeys"};
inline constexpr QLatin1StringView Frame2{"Frame2"};
inline constexpr QLatin1StringView cmdUserKeys{"cmdUserKeys"};
inline constexpr QLatin1StringView cmdOK{"cmdOK"};
} // namespace DetailedStatisticsDialogNames

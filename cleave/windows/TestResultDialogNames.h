#pragma once

#include <QLatin1StringView>

// The object names of the test result dialog, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace TestResultDialogNames {
inline constexpr QLatin1StringView DlgResult{"DlgResult"};
inline constexpr QLatin1StringView cmdMorInfo{"cmdMorInfo"};
inline constexpr QLatin1StringView cmdOK{"cmdOK"};
inline constexpr QLatin1StringView Frame1{"Frame1"};
inline constexpr QLatin1StringView Frame2{"Frame2"};
} // namespace TestResultDialogNames

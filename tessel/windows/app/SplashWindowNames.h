#pragma once

#include <QLatin1StringView>

// The object names of the splash window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace SplashWindowNames {
inline constexpr QLatin1StringView frmSplash{"frmSplash"};
inline constexpr QLatin1StringView Timer1{"Timer1"};
} // namespace SplashWindowNames

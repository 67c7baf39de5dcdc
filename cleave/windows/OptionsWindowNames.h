#pragma once

#include <QLatin1StringView>

// The object names of the options window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace OptionsWindowNames {
inline constexpr QLatin1StringView frmOptions{"frmOptions"};
inline constexpr QLatin1StringView Frame1{"Frame1"};
inline constexpr QLatin1StringView cmdResetColor{"cmdResetColor"};
inline constexpr QLatin1StringView Frame2{"Frame2"};
inline constexpr QLatin1StringView ckNeedFc{"ckNeedFc"};
inline constexpr QLatin1StringView ckAutoOpenIme{"ckAutoOpenIme"};
inline constexpr QLatin1StringView ckJmTips{"ckJmTips"};
inline constexpr QLatin1StringView opNoLimitTime{"opNoLimitTime"};
inline constexpr QLatin1StringView opLimitTime{"opLimitTime"};
inline constexpr QLatin1StringView txtLimitTime{"txtLimitTime"};
inline constexpr QLatin1StringView cmdDefineFilter{"cmdDefineFilter"};
inline constexpr QLatin1StringView cmdOK{"cmdOK"};
inline constexpr QLatin1StringView cmdCancel{"cmdCancel"};
} // namespace OptionsWindowNames

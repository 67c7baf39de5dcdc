#pragma once

#include <QLatin1StringView>

// The object names of the result window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace ResultDialogNames {
inline constexpr QLatin1StringView FrmResult{"FrmResult"};
inline constexpr QLatin1StringView Label4{"Label4"};
inline constexpr QLatin1StringView Label1{"Label1"};
inline constexpr QLatin1StringView Label2{"Label2"};
inline constexpr QLatin1StringView Label3{"Label3"};
inline constexpr QLatin1StringView Image1{"Image1"};
inline constexpr QLatin1StringView Command1{"Command1"};
inline constexpr QLatin1StringView Timer1{"Timer1"};
inline constexpr QLatin1StringView Label5{"Label5"};
inline constexpr QLatin1StringView startTime{"startTime"};
inline constexpr QLatin1StringView userTime{"userTime"};
inline constexpr QLatin1StringView frmName{"frmName"};
} // namespace ResultDialogNames

#pragma once

#include <QLatin1StringView>

// The object names of the code-book entry dialog, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace CodeBookEntryDialogNames {
inline constexpr QLatin1StringView frmAddmb{"frmAddmb"};
inline constexpr QLatin1StringView TxtSrm{"TxtSrm"};
inline constexpr QLatin1StringView TxtZiCi{"TxtZiCi"};
inline constexpr QLatin1StringView Label1{"Label1"};
inline constexpr QLatin1StringView Label3{"Label3"};
inline constexpr QLatin1StringView Label2{"Label2"};
inline constexpr QLatin1StringView CmdOk{"CmdOk"};
inline constexpr QLatin1StringView CmdQuit{"CmdQuit"};
} // namespace CodeBookEntryDialogNames

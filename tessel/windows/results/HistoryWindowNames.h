#pragma once

#include <QLatin1StringView>

// The object names of the history window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace HistoryWindowNames {
inline constexpr QLatin1StringView frmHistory{"frmHistory"};
inline constexpr QLatin1StringView Label1{"Label1"};
inline constexpr QLatin1StringView List1{"List1"};
inline constexpr QLatin1StringView Command1{"Command1"};
} // namespace HistoryWindowNames

#pragma once

#include <QLatin1StringView>

// The object names of the code-book batch window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace CodeBookBatchWindowNames {
inline constexpr QLatin1StringView frmmaintcmd{"frmmaintcmd"};
inline constexpr QLatin1StringView Option1{"Option1"};
inline constexpr QLatin1StringView Option2{"Option2"};
inline constexpr QLatin1StringView Frame1{"Frame1"};
inline constexpr QLatin1StringView List1{"List1"};
inline constexpr QLatin1StringView List2{"List2"};
inline constexpr QLatin1StringView Command1{"Command1"};
inline constexpr QLatin1StringView Command3{"Command3"};
inline constexpr QLatin1StringView Command2{"Command2"};
inline constexpr QLatin1StringView Command4{"Command4"};
inline constexpr QLatin1StringView Label3{"Label3"};
} // namespace CodeBookBatchWindowNames

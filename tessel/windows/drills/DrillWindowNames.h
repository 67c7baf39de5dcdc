#pragma once

#include <QLatin1StringView>

// The object names of the drill windows, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace DrillWindowNames {
inline constexpr QLatin1StringView Picture1{"Picture1"};
inline constexpr QLatin1StringView Picture3{"Picture3"};
inline constexpr QLatin1StringView Label6{"Label6"};
inline constexpr QLatin1StringView Label4{"Label4"};
inline constexpr QLatin1StringView TxtTime{"TxtTime"};
inline constexpr QLatin1StringView UpDown1{"UpDown1"};
inline constexpr QLatin1StringView Label5{"Label5"};
inline constexpr QLatin1StringView Image5{"Image5"};
inline constexpr QLatin1StringView Image1{"Image1"};
inline constexpr QLatin1StringView Label1{"Label1"};
inline constexpr QLatin1StringView Label2{"Label2"};
inline constexpr QLatin1StringView StatusBar1{"StatusBar1"};
inline constexpr QLatin1StringView Timer1{"Timer1"};
inline constexpr QLatin1StringView tabKeyStopper{"tabKeyStopper"};
inline constexpr QLatin1StringView CmdStart{"CmdStart"};
inline constexpr QLatin1StringView Command3{"Command3"};
inline constexpr QLatin1StringView Command1{"Command1"};
inline constexpr QLatin1StringView cmdView{"cmdView"};
inline constexpr QLatin1StringView Command4{"Command4"};
} // namespace DrillWindowNames

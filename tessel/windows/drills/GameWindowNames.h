#pragma once

#include <QLatin1StringView>

// The object names of the keypad game and game test window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace GameWindowNames {
inline constexpr QLatin1StringView Image1{"Image1"};
inline constexpr QLatin1StringView fieldRim{"fieldRim"};
inline constexpr QLatin1StringView columnPanel{"columnPanel"};
inline constexpr QLatin1StringView Label9{"Label9"};
inline constexpr QLatin1StringView Picture3{"Picture3"};
inline constexpr QLatin1StringView Label6{"Label6"};
inline constexpr QLatin1StringView Shape3{"Shape3"};
inline constexpr QLatin1StringView Label2{"Label2"};
inline constexpr QLatin1StringView Text1{"Text1"};
inline constexpr QLatin1StringView Label1{"Label1"};
inline constexpr QLatin1StringView LblMark{"LblMark"};
inline constexpr QLatin1StringView Label5{"Label5"};
inline constexpr QLatin1StringView Label3{"Label3"};
inline constexpr QLatin1StringView VScroll1{"VScroll1"};
inline constexpr QLatin1StringView Label4{"Label4"};
inline constexpr QLatin1StringView CmdStart{"CmdStart"};
inline constexpr QLatin1StringView cmdpause{"cmdpause"};
inline constexpr QLatin1StringView Cmdstop{"Cmdstop"};
inline constexpr QLatin1StringView CmdEnd{"CmdEnd"};
} // namespace GameWindowNames

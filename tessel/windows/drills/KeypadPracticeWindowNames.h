#pragma once

#include <QLatin1StringView>

// The object names of the keypad practice window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace KeypadPracticeWindowNames {
inline constexpr QLatin1StringView Image4{"Image4"};
inline constexpr QLatin1StringView Label12{"Label12"};
inline constexpr QLatin1StringView Label13{"Label13"};
inline constexpr QLatin1StringView Shape4{"Shape4"};
inline constexpr QLatin1StringView Label9{"Label9"};
inline constexpr QLatin1StringView Text2{"Text2"};
inline constexpr QLatin1StringView Shape3{"Shape3"};
inline constexpr QLatin1StringView Label1{"Label1"};
inline constexpr QLatin1StringView Text1{"Text1"};
inline constexpr QLatin1StringView UpDown1{"UpDown1"};
inline constexpr QLatin1StringView Picture8{"Picture8"};
inline constexpr QLatin1StringView buttonPanel{"buttonPanel"};
inline constexpr QLatin1StringView StatusBar1{"StatusBar1"};
inline constexpr QLatin1StringView cmdstart{"cmdstart"};
inline constexpr QLatin1StringView Cmdend{"Cmdend"};
} // namespace KeypadPracticeWindowNames

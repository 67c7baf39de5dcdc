/*
 * Compile-time object names for the article test window's forms and controls, each an inline
 * constexpr QLatin1StringView so every translation unit shares one definition and can compare it
 * against QObject::objectName() without building a QString. The names mix letter case as they
 * stand (CmdStart, cmdDelete, Cmdview), so any lookup by exact name must use that case.
 */
#pragma once

#include <QLatin1StringView>

// The object names of the article test window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace ArticleTestWindowNames {
// The two form names, one for each window set, under which the window is found.
inline constexpr QLatin1StringView Frmtest800{"Frmtest800"};
inline constexpr QLatin1StringView Frmtest1000{"Frmtest1000"};
inline constexpr QLatin1StringView Image2{"Image2"};
inline constexpr QLatin1StringView ColumnPanel{"ColumnPanel"};
inline constexpr QLatin1StringView ViewportFrame{"ViewportFrame"};
inline constexpr QLatin1StringView Picture1{"Picture1"};
inline constexpr QLatin1StringView Picture2{"Picture2"};
inline constexpr QLatin1StringView Picture3{"Picture3"};
inline constexpr QLatin1StringView Label1_0{"Label1_0"};
inline constexpr QLatin1StringView Image1{"Image1"};
inline constexpr QLatin1StringView InputCaption{"InputCaption"};
inline constexpr QLatin1StringView Text1{"Text1"};
// Names the object that stops the Tab key before it reaches the input method.
inline constexpr QLatin1StringView tabKeyStopper{"tabKeyStopper"};
inline constexpr QLatin1StringView VScroll1{"VScroll1"};
inline constexpr QLatin1StringView VScroll2{"VScroll2"};
inline constexpr QLatin1StringView List1{"List1"};
inline constexpr QLatin1StringView StatusBar1{"StatusBar1"};
inline constexpr QLatin1StringView Timer1{"Timer1"};
inline constexpr QLatin1StringView Timer2{"Timer2"};
inline constexpr QLatin1StringView Label9{"Label9"};
inline constexpr QLatin1StringView Label4{"Label4"};
inline constexpr QLatin1StringView Label2{"Label2"};
inline constexpr QLatin1StringView TxtTime{"TxtTime"};
inline constexpr QLatin1StringView UpDown1{"UpDown1"};
inline constexpr QLatin1StringView CmdImport{"CmdImport"};
// Lower-case "cmd", as in Cmdview below: DrillLook::applyButtonPictures upper-cases the first
// three letters, so both still count as buttons there.
inline constexpr QLatin1StringView cmdDelete{"cmdDelete"};
inline constexpr QLatin1StringView CmdStart{"CmdStart"};
inline constexpr QLatin1StringView CmdPause{"CmdPause"};
inline constexpr QLatin1StringView CmdCheck{"CmdCheck"};
inline constexpr QLatin1StringView Cmdview{"Cmdview"};
inline constexpr QLatin1StringView CmdExit{"CmdExit"};
} // namespace ArticleTestWindowNames

/*
 * Holds one compile-time Latin-1 string view per control, form, menu and timer of the typing test
 * window, so that the code that sets each object name and the code that finds it spell the name
 * from a single place.
 */
#pragma once

#include <QLatin1StringView>

// The object names of the typing test window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace TypingWindowNames {
// Being inline constexpr, each name has one definition across every source that includes this
// header, with no separate source file. Each view points at its literal, so no name is built or
// allocated at run time.
inline constexpr QLatin1StringView frmFcTest{"frmFcTest"};
inline constexpr QLatin1StringView LabelFc{"LabelFc"};
inline constexpr QLatin1StringView Shape1{"Shape1"};
inline constexpr QLatin1StringView lblTips{"lblTips"};
inline constexpr QLatin1StringView mainText{"mainText"};
inline constexpr QLatin1StringView tmpText{"tmpText"};
inline constexpr QLatin1StringView CmdStartTest{"CmdStartTest"};
inline constexpr QLatin1StringView CmdPauTest{"CmdPauTest"};
inline constexpr QLatin1StringView CmdEndTest{"CmdEndTest"};
inline constexpr QLatin1StringView cmdFile{"cmdFile"};
inline constexpr QLatin1StringView CmdCalc{"CmdCalc"};
inline constexpr QLatin1StringView CmdSetting{"CmdSetting"};
inline constexpr QLatin1StringView CmdQuit{"CmdQuit"};
inline constexpr QLatin1StringView StatusBar1{"StatusBar1"};
inline constexpr QLatin1StringView StatusBar1_1{"StatusBar1_1"};
inline constexpr QLatin1StringView StatusBar1_2{"StatusBar1_2"};
inline constexpr QLatin1StringView Timer1{"Timer1"};
inline constexpr QLatin1StringView tmrLimitTime{"tmrLimitTime"};
inline constexpr QLatin1StringView fraButtons{"fraButtons"};
inline constexpr QLatin1StringView mnuFile{"mnuFile"};
inline constexpr QLatin1StringView mnuCalc{"mnuCalc"};
inline constexpr QLatin1StringView mnuOpenTestFile{"mnuOpenTestFile"};
inline constexpr QLatin1StringView mnuOpenExample{"mnuOpenExample"};
inline constexpr QLatin1StringView mnuAddWord{"mnuAddWord"};
inline constexpr QLatin1StringView mnuZdyWordList{"mnuZdyWordList"};
inline constexpr QLatin1StringView mnuSaveTestFile{"mnuSaveTestFile"};
inline constexpr QLatin1StringView mnuSaveResult{"mnuSaveResult"};
inline constexpr QLatin1StringView mnuStaInfo{"mnuStaInfo"};
// A name changed here must change together with every object name set from it; a lookup by an old
// spelling finds nothing.
inline constexpr QLatin1StringView mnuStaSave{"mnuStaSave"};
} // namespace TypingWindowNames

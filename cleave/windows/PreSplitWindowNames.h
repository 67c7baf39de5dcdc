#pragma once

#include <QLatin1StringView>

// The object names of the pre-split window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace PreSplitWindowNames {
inline constexpr QLatin1StringView frmPreSplit{"frmPreSplit"};
inline constexpr QLatin1StringView lblPreSplit{"lblPreSplit"};
inline constexpr QLatin1StringView lblTips{"lblTips"};
inline constexpr QLatin1StringView txtMain{"txtMain"};
inline constexpr QLatin1StringView cmdFile{"cmdFile"};
inline constexpr QLatin1StringView cmdModify{"cmdModify"};
inline constexpr QLatin1StringView cmdUndo{"cmdUndo"};
inline constexpr QLatin1StringView cmdReset{"cmdReset"};
inline constexpr QLatin1StringView cmdSave{"cmdSave"};
inline constexpr QLatin1StringView cmdExit{"cmdExit"};
inline constexpr QLatin1StringView StatusBar1{"StatusBar1"};
inline constexpr QLatin1StringView StatusBar1_1{"StatusBar1_1"};
inline constexpr QLatin1StringView fraButtons{"fraButtons"};
} // namespace PreSplitWindowNames

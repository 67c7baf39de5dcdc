#pragma once

#include <QLatin1StringView>

// The object names of cleave's main window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace CleaveMainWindowNames {
inline constexpr QLatin1StringView frmMain{"frmMain"};
inline constexpr QLatin1StringView centralArea{"centralArea"};
inline constexpr QLatin1StringView MenuBar{"MenuBar"};
inline constexpr QLatin1StringView mnuSplit{"mnuSplit"};
inline constexpr QLatin1StringView mnuHelp{"mnuHelp"};
inline constexpr QLatin1StringView lblTitle{"lblTitle"};
} // namespace CleaveMainWindowNames

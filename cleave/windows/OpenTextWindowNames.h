#pragma once

#include <QLatin1StringView>

// The object names of the open-text window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace OpenTextWindowNames {
inline constexpr QLatin1StringView frmOpenFile{"frmOpenFile"};
inline constexpr QLatin1StringView lblFileContent{"lblFileContent"};
inline constexpr QLatin1StringView txtFileContent{"txtFileContent"};
inline constexpr QLatin1StringView cmdSelectFile{"cmdSelectFile"};
inline constexpr QLatin1StringView cmdOpenFile{"cmdOpenFile"};
inline constexpr QLatin1StringView cmdExit{"cmdExit"};
inline constexpr QLatin1StringView chkUseFilter{"chkUseFilter"};
inline constexpr QLatin1StringView chkAlpha{"chkAlpha"};
inline constexpr QLatin1StringView chkUserDefMb{"chkUserDefMb"};
inline constexpr QLatin1StringView prgBar{"prgBar"};
} // namespace OpenTextWindowNames

#pragma once

#include <QLatin1StringView>

// The object names of the teacher's class-results window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace ClassResultsWindowNames {
inline constexpr QLatin1StringView frmClassResults{"frmClassResults"};
inline constexpr QLatin1StringView lblStatus{"lblStatus"};
inline constexpr QLatin1StringView cboExercise{"cboExercise"};
inline constexpr QLatin1StringView grdResults{"grdResults"};
inline constexpr QLatin1StringView cmdRefresh{"cmdRefresh"};
inline constexpr QLatin1StringView cmdExport{"cmdExport"};
inline constexpr QLatin1StringView cmdClose{"cmdClose"};
} // namespace ClassResultsWindowNames

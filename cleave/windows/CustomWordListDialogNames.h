#pragma once

#include <QLatin1StringView>

// The object names of the custom-word list and code dialogs, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace CustomWordListDialogNames {
inline constexpr QLatin1StringView dlgZdyCode{"dlgZdyCode"};
inline constexpr QLatin1StringView lblZdyWord{"lblZdyWord"};
inline constexpr QLatin1StringView txtCode{"txtCode"};
inline constexpr QLatin1StringView cmdOK{"cmdOK"};
inline constexpr QLatin1StringView dlgZdyWordList{"dlgZdyWordList"};
inline constexpr QLatin1StringView Label1{"Label1"};
inline constexpr QLatin1StringView gridWordList{"gridWordList"};
inline constexpr QLatin1StringView lblEmpty{"lblEmpty"};
inline constexpr QLatin1StringView cmdDelete{"cmdDelete"};
inline constexpr QLatin1StringView OKButton{"OKButton"};
} // namespace CustomWordListDialogNames

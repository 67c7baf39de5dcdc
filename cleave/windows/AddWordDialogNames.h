#pragma once

#include <QLatin1StringView>

// The object names of the add-word dialog, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace AddWordDialogNames {
inline constexpr QLatin1StringView DlgAddWord{"DlgAddWord"};
inline constexpr QLatin1StringView txtResult{"txtResult"};
inline constexpr QLatin1StringView lblTips{"lblTips"};
inline constexpr QLatin1StringView txtWord{"txtWord"};
inline constexpr QLatin1StringView txtCode{"txtCode"};
inline constexpr QLatin1StringView cmdModiRes{"cmdModiRes"};
inline constexpr QLatin1StringView cmdAddWord{"cmdAddWord"};
inline constexpr QLatin1StringView cmdExit{"cmdExit"};
inline constexpr QLatin1StringView lblword{"lblword"};
inline constexpr QLatin1StringView lblcode{"lblcode"};
inline constexpr QLatin1StringView fraText{"fraText"};
inline constexpr QLatin1StringView fraWord{"fraWord"};
} // namespace AddWordDialogNames

#pragma once

#include <QLatin1StringView>

// The object names of the filter-list window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace FilterListWindowNames {
inline constexpr QLatin1StringView frmDefFilter{"frmDefFilter"};
inline constexpr QLatin1StringView txtSymbol{"txtSymbol"};
inline constexpr QLatin1StringView txtSymbolSpe{"txtSymbolSpe"};
inline constexpr QLatin1StringView listofFilters{"listofFilters"};
inline constexpr QLatin1StringView cmdAddFilter{"cmdAddFilter"};
inline constexpr QLatin1StringView cmdDelFilter{"cmdDelFilter"};
inline constexpr QLatin1StringView cmdOK{"cmdOK"};
inline constexpr QLatin1StringView cmdCancel{"cmdCancel"};
} // namespace FilterListWindowNames

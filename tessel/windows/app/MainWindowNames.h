#pragma once

#include <QLatin1StringView>

// The object names of the main window, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace MainWindowNames {
inline constexpr QLatin1StringView frmmain2{"frmmain2"};
inline constexpr QLatin1StringView frmmain{"frmmain"};
inline constexpr QLatin1StringView centralArea{"centralArea"};
inline constexpr QLatin1StringView Picture1{"Picture1"};
inline constexpr QLatin1StringView Picture2{"Picture2"};
inline constexpr QLatin1StringView ImgVmrk{"ImgVmrk"};
inline constexpr QLatin1StringView lblGroupTitle{"lblGroupTitle"};
inline constexpr QLatin1StringView lblGroupNote{"lblGroupNote"};
inline constexpr QLatin1StringView Caption{"Caption"};
inline constexpr QLatin1StringView MenuBar{"MenuBar"};
inline constexpr QLatin1StringView FileMenu{"FileMenu"};
inline constexpr QLatin1StringView TrainMenu{"TrainMenu"};
inline constexpr QLatin1StringView HelpMenu{"HelpMenu"};
} // namespace MainWindowNames

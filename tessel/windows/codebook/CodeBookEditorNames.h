#pragma once

#include <QLatin1StringView>

// The object names of the code-book editor, as the test hook, the tests and the
// end-to-end cases find its controls: the names of the original forms and
// controls, kept verbatim.
namespace CodeBookEditorNames {
inline constexpr QLatin1StringView CodeEditor{"CodeEditor"};
inline constexpr QLatin1StringView TextEditor{"TextEditor"};
inline constexpr QLatin1StringView frmmaint{"frmmaint"};
inline constexpr QLatin1StringView List1{"List1"};
inline constexpr QLatin1StringView Label1{"Label1"};
inline constexpr QLatin1StringView DBGrid1{"DBGrid1"};
inline constexpr QLatin1StringView Option1{"Option1"};
inline constexpr QLatin1StringView Option2{"Option2"};
inline constexpr QLatin1StringView Frame1{"Frame1"};
inline constexpr QLatin1StringView CmdFirst{"CmdFirst"};
inline constexpr QLatin1StringView CmdLast{"CmdLast"};
inline constexpr QLatin1StringView cmdAdd{"cmdAdd"};
inline constexpr QLatin1StringView cmdDelete{"cmdDelete"};
inline constexpr QLatin1StringView CmdUpdate{"CmdUpdate"};
inline constexpr QLatin1StringView CmdExit{"CmdExit"};
inline constexpr QLatin1StringView lblPending{"lblPending"};
inline constexpr QLatin1StringView Label2{"Label2"};
} // namespace CodeBookEditorNames

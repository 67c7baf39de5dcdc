#pragma once

// Test hook of the end-to-end tests (tests/e2e). When the environment variable
// TESSEL_TEST_HOOK holds a socket path, the program listens on that local
// socket once its application object exists, and answers each request line
// "state" with one line of JSON: its visible windows, their named controls
// (text, tool tip, enabled, visible, focus, on-screen rectangle, dynamic
// properties; a rich-text box's cursor position, a tab strip's tabs, a list's
// or grid's rows), the focus, the open pop-up menu and its entries, the input
// method's pending composition and every window shown so far. It only
// reports; it never changes the program. Without the variable nothing is
// installed.
namespace TestHook {

inline constexpr char kVariable[] = "TESSEL_TEST_HOOK";

// Call in main(), before the application object is created.
void armFromEnvironment();

} // namespace TestHook

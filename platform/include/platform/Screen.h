#pragma once

#include <optional>

// Screen facts the programs choose their window set by.
namespace Screen {

// The primary screen's width in pixels (or the test override).
int width();
// At most 800 pixels wide: the small window set.
bool isSmallScreen();
// Test hook: pretend the screen is this wide (nullopt: ask the real screen).
void setWidthOverride(std::optional<int> width);

} // namespace Screen

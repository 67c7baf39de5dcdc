#pragma once

#include "logic/codebook/CodeBook.h"

#include <vector>

// Where a drill takes its targets when they do not come from drawing a
// code-book table: each page asks for the next targets in order.
class DrillTargets {
public:
    virtual ~DrillTargets() = default;
    // How many different targets there are (the screen's record count).
    virtual int count() = 0;
    // The targets of the next page, at most `slots` of them.
    virtual std::vector<CodeEntry> page(int slots) = 0;
};

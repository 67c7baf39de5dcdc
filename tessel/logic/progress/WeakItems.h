#pragma once

#include "logic/drills/DrillTargets.h"
#include "logic/progress/ProgressStore.h"

#include <optional>
#include <vector>

// The learner's weak items: targets missed at least once and not yet typed
// right kLeaveStreak times in a row since their last miss. The most missed
// come first; then the higher error rate, the slower, the more recently
// missed.
namespace WeakItems {

constexpr int kLeaveStreak = 3;

bool stillWeak(const ItemStats& item);
// Misses per try, 0 to 1.
double errorRate(const ItemStats& item);
// The weak ones of `items`, most missed first.
std::vector<ItemStats> rank(std::vector<ItemStats> items);
// The weak items of the record in the data folder; an empty list when there
// is no record yet, nullopt (*error) when it cannot be read.
std::optional<std::vector<ItemStats>> load(const QString& appFolder, QString* error = nullptr);

} // namespace WeakItems

// The targets of the weak-items drill: every page is taken afresh from the
// record (the page just typed is in it), those with a code only (a
// punctuation mark has none to type), most missed first and repeated to
// fill the page. Once every item has left the list the drill goes on over the
// items it started with.
class WeakTargets final : public DrillTargets {
public:
    explicit WeakTargets(QString appFolder);
    int count() override;
    std::vector<CodeEntry> page(int slots) override;

private:
    QString m_appFolder;
    std::vector<CodeEntry> m_first;
};

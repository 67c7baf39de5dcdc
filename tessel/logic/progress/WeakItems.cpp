/*
 * Turns the progress record into the weak-items drill. `load` reads the missed targets, `rank`
 * keeps those still weak and sorts them, and `drillable` keeps the ones with a code. `WeakTargets`
 * reads the record again on every `count` and `page`, and remembers the first non-empty list it
 * saw.
 */
#include "logic/progress/WeakItems.h"

#include <QFile>

#include <algorithm>

namespace WeakItems {

bool stillWeak(const ItemStats& item) {
    return item.misses > 0 && item.streak < kLeaveStreak;
}

double errorRate(const ItemStats& item) {
    return item.tries > 0 ? double(item.misses) / item.tries : 0.0;
}

std::vector<ItemStats> rank(std::vector<ItemStats> items) {
    std::erase_if(items, [](const ItemStats& item) { return !stillWeak(item); });
    // The order is misses, then error rate, then slowest time, then the newest miss.
    std::sort(items.begin(), items.end(), [](const ItemStats& a, const ItemStats& b) {
        if (a.misses != b.misses)
            return a.misses > b.misses;
        // Compared as fractions without rounding: a.misses/a.tries > b.misses/b.tries.
        const qint64 left = qint64(a.misses) * b.tries;
        // The products are widened to qint64 so they cannot overflow. For example, 2 misses in 3
        // tries against 2 in 5 gives left 10 and right 6, so the first item ranks higher.
        const qint64 right = qint64(b.misses) * a.tries;
        if (left != right)
            return left > right;
        if (a.slowestMs != b.slowestMs)
            return a.slowestMs > b.slowestMs;
        return a.lastWrongId > b.lastWrongId;
    });
    return items;
}

std::optional<std::vector<ItemStats>> load(const QString& appFolder, QString* error) {
    // A missing file means no record yet, so an empty list comes back instead of letting open
    // create the file.
    if (!QFile::exists(ProgressStore::fileName(appFolder)))
        return std::vector<ItemStats>();
    auto db = ProgressStore::open(appFolder, error);
    if (!db)
        return std::nullopt;
    auto items = ProgressStore::missedItems(*db, error);
    if (!items)
        return std::nullopt;
    return rank(std::move(*items));
}

} // namespace WeakItems

namespace {

// The weak items a drill can ask for: those with a code (a punctuation mark
// missed in an article test has none to type).
std::vector<CodeEntry> drillable(const QString& appFolder) {
    std::vector<CodeEntry> entries;
    // A record that cannot be read yields no entries here, and its error text is dropped.
    if (const auto items = WeakItems::load(appFolder)) {
        for (const ItemStats& item : *items) {
            if (!item.code.isEmpty())
                entries.push_back({item.code, item.target});
        }
    }
    return entries;
}

} // namespace

WeakTargets::WeakTargets(QString appFolder)
    : m_appFolder(std::move(appFolder)) {}

int WeakTargets::count() {
    return int(drillable(m_appFolder).size());
}

std::vector<CodeEntry> WeakTargets::page(int slots) {
    const std::vector<CodeEntry> weak = drillable(m_appFolder);
    if (m_first.empty())
        m_first = weak;
    // When every item has left the list, the drill falls back to the remembered first list.
    const std::vector<CodeEntry>& from = weak.empty() ? m_first : weak;
    std::vector<CodeEntry> page;
    if (from.empty())
        return page;
    for (int i = 0; i < slots; ++i)
        page.push_back(from[size_t(i) % from.size()]);
    return page;
}

/*
 * Builds a list of record positions from one store image, sorted by word, and answers lookups by
 * binary search over it. The constructor walks the records once. range() reads each entry's word
 * back out of the image, so every lookup must be given the same image the index was built from.
 */
#include "WordIndex.h"

#include <algorithm>

namespace custlex {

WordIndex::WordIndex(std::string_view store) {
    records::walk(store, records::kReadLimit, [&](const records::Record& record) {
        m_entries.push_back({static_cast<std::uint32_t>(record.offset),
                             static_cast<std::uint32_t>(record.word.size())});
        return true;
    });
    // Stable: the records of one word stay in stored order, as GetItemCode returns them.
    std::stable_sort(m_entries.begin(), m_entries.end(), [store](const Entry& a, const Entry& b) {
        return wordOf(store, a) < wordOf(store, b);
    });
}

std::string_view WordIndex::wordOf(std::string_view store, const Entry& entry) {
    // The word starts right after the code field, kCodeBytes past the record offset.
    return store.substr(entry.record + records::kCodeBytes, entry.wordSize);
}

std::pair<WordIndex::Iterator, WordIndex::Iterator> WordIndex::range(std::string_view store,
                                                                     std::string_view word) const {
    struct ByWord {
        std::string_view store;
        // Two overloads let equal_range compare an entry with the plain word in either order.
        bool operator()(const Entry& e, std::string_view w) const { return wordOf(store, e) < w; }
        bool operator()(std::string_view w, const Entry& e) const { return w < wordOf(store, e); }
    };
    return std::equal_range(m_entries.begin(), m_entries.end(), word, ByWord{store});
}

std::size_t WordIndex::count(std::string_view store, std::string_view word) const {
    const auto [first, last] = range(store, word);
    return static_cast<std::size_t>(last - first);
}

} // namespace custlex

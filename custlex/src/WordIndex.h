// The records of one store image ordered by word, so that GetItemCount and
// GetItemCode find a word's records by binary search instead of walking every
// record of the store.
#pragma once

#include "RecordWalk.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace custlex {

class WordIndex {
public:
    // Indexes the records that the read walk finds in store. The index keeps
    // offsets only: every lookup is given the same image again.
    explicit WordIndex(std::string_view store);

    // The number of records whose word is exactly word.
    std::size_t count(std::string_view store, std::string_view word) const;

    // Calls visit(code field) for every record of word, in stored order.
    template <typename Visit>
    void forEachCode(std::string_view store, std::string_view word, Visit&& visit) const;

private:
    struct Entry {
        std::uint32_t record;   // offset of the code field
        std::uint32_t wordSize; // bytes of the word after it
    };
    using Iterator = std::vector<Entry>::const_iterator;

    static std::string_view wordOf(std::string_view store, const Entry& entry);
    std::pair<Iterator, Iterator> range(std::string_view store, std::string_view word) const;

    std::vector<Entry> m_entries; // by word, and in stored order within a word
};

template <typename Visit>
void WordIndex::forEachCode(std::string_view store, std::string_view word, Visit&& visit) const {
    const auto [first, last] = range(store, word);
    for (auto it = first; it != last; ++it) {
        visit(store.substr(it->record, records::kCodeBytes));
    }
}

} // namespace custlex

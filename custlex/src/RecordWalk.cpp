/*
 * Implements the walks and edits declared in RecordWalk.h. Each reading function runs walk with a
 * small visitor that finds, sums, copies or counts records, using kReadLimit, while planAppend
 * uses kAppendLimit to find where AddWord writes. appendRecord and removeRecord edit a full store
 * image in place and keep its length, so the result can be written back over a region of the same
 * size.
 */
#include "RecordWalk.h"

#include <algorithm>
#include <cstring>

namespace custlex::records {

std::optional<Record> findRecord(std::string_view store, std::string_view codeField,
                                 std::string_view word) {
    std::optional<Record> found;
    // The visitor returns false on the first match, so the walk stops there; a record after a
    // damaged one is never reached and so never found.
    walk(store, kReadLimit, [&](const Record& record) {
        if (record.code == codeField && record.word == word) {
            found = record;
            return false;
        }
        return true;
    });
    return found;
}

std::int32_t itemsSize(std::string_view store) {
    // Summed in 64 bits so many long words cannot wrap, then clamped to INT32_MAX; a word "ab"
    // adds 2 + 2 = 4 bytes.
    std::int64_t total = 0;
    walk(store, kReadLimit, [&](const Record& record) {
        total += static_cast<std::int64_t>(record.word.size() + kLineEnd.size());
        return true;
    });
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

std::int32_t copyItems(std::string_view store, char* buffer, std::int32_t size) {
    // A negative size counts as no room, so any store with a record returns 0.
    const std::size_t capacity = size > 0 ? static_cast<std::size_t>(size) : 0;
    std::size_t written = 0;
    std::int32_t count = 0;
    bool fits = true;
    walk(store, kReadLimit, [&](const Record& record) {
        const std::size_t length = record.word.size() + kLineEnd.size();
        // All or nothing: once a record does not fit, 0 is returned even though earlier words were
        // already copied into buffer. An empty store returns 0 as well.
        if (written + length > capacity) {
            fits = false;
            return false;
        }
        std::memcpy(buffer + written, record.word.data(), record.word.size());
        std::memcpy(buffer + written + record.word.size(), kLineEnd.data(), kLineEnd.size());
        written += length;
        ++count;
        return true;
    });
    return fits ? count : 0;
}

std::int32_t countItems(std::string_view store, std::string_view word) {
    std::int32_t count = 0;
    walk(store, kReadLimit, [&](const Record& record) {
        count += record.word == word ? 1 : 0;
        return true;
    });
    return count;
}

std::int32_t copyItemCodes(std::string_view store, std::string_view word, char* codes) {
    std::int32_t count = 0;
    walk(store, kReadLimit, [&](const Record& record) {
        if (record.word == word) {
            // Each code takes a 7-byte slot (6 code bytes and a NUL), so the third match is
            // written at offset 14.
            char* out = codes + static_cast<std::size_t>(count) * (kCodeBytes + 1);
            std::memcpy(out, record.code.data(), kCodeBytes);
            out[kCodeBytes] = '\0';
            ++count;
        }
        return true;
    });
    return count;
}

std::optional<std::size_t> dataLength(std::string_view file) {
    // The first CR LF CR LF ends the data: for "123   ab\r\n\r\n" it is found at 8 and the length
    // is 12.
    const std::size_t at = file.find(kEmptyStore);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return at + kEmptyStore.size();
}

std::string regionImage(std::string_view file, std::size_t dataLength, std::size_t regionSize) {
    std::string image(regionSize, ' ');
    // Data longer than regionSize is cut at regionSize; any bytes past the data stay spaces.
    file.substr(0, std::min(dataLength, regionSize)).copy(image.data(), image.size());
    return image;
}

std::optional<std::string> codeField(std::string_view code) {
    if (code.size() > kCodeBytes) {
        return std::nullopt;
    }
    std::string field(code);
    // Shorter codes are padded on the right: "12" becomes "12" followed by four spaces.
    field.resize(kCodeBytes, ' ');
    return field;
}

AppendPlan planAppend(std::string_view store, std::string_view codeField, std::string_view word) {
    if (findRecord(store, codeField, word)) {
        return {AppendPlan::Duplicate};
    }
    const WalkResult end = walk(store, kAppendLimit, [](const Record&) { return true; });
    // A walk that stops before the end marker would put the new record over
    // records it could not read; refuse rather than lose them.
    if (end.stop != WalkStop::EndMarker) {
        return {AppendPlan::Damaged};
    }
    // Example: the end marker at 20 and a 4-byte word put the new end marker at 20 + 6 + 4 + 2 =
    // 32, so the store must be at least 32 + 8 + 1 = 41 bytes long.
    const std::size_t newEndMarker = end.offset + kCodeBytes + word.size() + kLineEnd.size();
    return {AppendPlan::Append, end.offset, newEndMarker + kTailBytes + 1};
}

void appendRecord(std::string& store, const AppendPlan& plan, std::string_view codeField,
                  std::string_view word) {
    std::string record;
    record.reserve(codeField.size() + word.size() + kEmptyStore.size());
    // The first CR LF ends the new record and the second is the new end marker, written over the
    // old one at plan.offset.
    record.append(codeField).append(word).append(kEmptyStore);
    store.replace(plan.offset, record.size(), record);
}

void removeRecord(std::string& store, const Record& record) {
    const std::size_t size = record.size();
    // Erasing and then appending the same number of spaces keeps the store's length while the
    // later records move up.
    store.erase(record.offset, size);
    store.append(size, ' ');
    // When the removed record was the only one, the store starts with a lone CR LF followed by
    // spaces; restoring CR LF CR LF lets dataLength find the end.
    if (store.compare(0, kLineEnd.size(), kLineEnd) == 0) { // no record left
        store.replace(0, kEmptyStore.size(), kEmptyStore);
    }
}

} // namespace custlex::records

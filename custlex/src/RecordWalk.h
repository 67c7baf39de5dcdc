// The record format of the custom-word store and the walks over it. The same
// bytes are found in the file ZDYGBK.TXT and in the shared region:
//
//   6-byte code field (digits padded with spaces) + word (GBK) + CR LF
//   ... one record after the other ...
//   CR LF                      end marker: an empty line where a record would start
//   spaces up to the end of the region
//
// Everything here works on plain byte strings so that it can be tested and
// fuzzed without files or shared memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace custlex::records {

inline constexpr std::size_t kCodeBytes = 6;
// A record's CR LF is looked for at most this far from the record's start.
inline constexpr std::size_t kReadLimit = 99;
// The tighter limit of the walk that finds where AddWord appends.
inline constexpr std::size_t kAppendLimit = 49;
// No record is read that would start within this many bytes of the end.
inline constexpr std::size_t kTailBytes = 8;
inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kEmptyStore = "\r\n\r\n";

struct Record {
    std::size_t offset = 0; // of the code field
    std::string_view code;  // the 6-byte code field
    std::string_view word;  // at least one byte, no CR LF
    std::size_t size() const { return kCodeBytes + word.size() + kLineEnd.size(); }
};

enum class WalkStop {
    EndMarker,  // the end marker was reached
    Damaged,    // a record without CR LF within the limit, or too short for a code and a word
    RegionTail, // the next record would start within the last kTailBytes bytes
    Visitor,    // the visitor asked to stop
};

struct WalkResult {
    WalkStop stop;
    std::size_t offset; // where the walk stopped
};

// Visits the records from offset 0 in order; visit(const Record&) returns
// false to stop early.
template <typename Visit>
WalkResult walk(std::string_view store, std::size_t limit, Visit&& visit);

// The first record with exactly this code field and word. Only record starts
// are compared, so a word that contains digits never matches in its middle.
std::optional<Record> findRecord(std::string_view store, std::string_view codeField,
                                 std::string_view word);

// Reading walks: the results the exported functions return.
std::int32_t itemsSize(std::string_view store);
std::int32_t copyItems(std::string_view store, char* buffer, std::int32_t size);
std::int32_t countItems(std::string_view store, std::string_view word);
std::int32_t copyItemCodes(std::string_view store, std::string_view word, char* codes);

// The length of the data in a store file: up to and including the first
// CR LF CR LF. Nothing when the file has no end marker.
std::optional<std::size_t> dataLength(std::string_view file);

// A region image of regionSize bytes (spaces) holding the file's first
// dataLength bytes. regionSize must be at least that.
std::string regionImage(std::string_view file, std::size_t dataLength, std::size_t regionSize);

// The 6-byte field for a code of at most 6 bytes.
std::optional<std::string> codeField(std::string_view code);

struct AppendPlan {
    enum Outcome { Append, Duplicate, Damaged } outcome;
    std::size_t offset = 0;       // where the record goes
    std::size_t requiredSize = 0; // the smallest store size that takes it
};

// Where AddWord puts (codeField, word), and how large the store must be so
// that the new record and end marker are followed by more than kTailBytes.
AppendPlan planAppend(std::string_view store, std::string_view codeField, std::string_view word);

// Writes the record and a new end marker at plan.offset; store.size() must be
// at least plan.requiredSize.
void appendRecord(std::string& store, const AppendPlan& plan, std::string_view codeField,
                  std::string_view word);

// Removes a record found in store by moving the rest up and filling the end
// with spaces. A store left without records keeps its full end marker
// (CR LF CR LF), so that it can be loaded again from the file.
void removeRecord(std::string& store, const Record& record);

// ---- implementation of the template ----

template <typename Visit>
WalkResult walk(std::string_view store, std::size_t limit, Visit&& visit) {
    const std::size_t n = store.size();
    std::size_t p = 0;
    while (true) {
        if (p + 2 <= n && store[p] == '\r' && store[p + 1] == '\n') {
            return {WalkStop::EndMarker, p};
        }
        if (p + kTailBytes >= n) {
            return {WalkStop::RegionTail, p};
        }
        // CR at p + k and LF at p + k + 1, for k from 1 to limit.
        const std::size_t lastK = std::min(limit, n - p - 2);
        const char* base = store.data() + p;
        std::size_t k = 1;
        while (k <= lastK) {
            const void* cr = std::memchr(base + k, '\r', lastK - k + 1);
            if (!cr) {
                k = lastK + 1;
                break;
            }
            k = static_cast<std::size_t>(static_cast<const char*>(cr) - base);
            if (base[k + 1] == '\n') {
                break;
            }
            ++k;
        }
        if (k > lastK || k <= kCodeBytes) {
            return {WalkStop::Damaged, p};
        }
        Record record{p, store.substr(p, kCodeBytes), store.substr(p + kCodeBytes, k - kCodeBytes)};
        if (!visit(record)) {
            return {WalkStop::Visitor, p};
        }
        p += k + kLineEnd.size();
    }
}

} // namespace custlex::records

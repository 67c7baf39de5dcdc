// Feeds arbitrary custom-word files to the walks: read as a store, loaded
// into a region image, appended to and deleted from. Any read or write
// outside the data shows up under the sanitizers; broken invariants trap.
#include "RecordWalk.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace custlex::records;

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void readAll(std::string_view store) {
    const std::int32_t size = itemsSize(store);
    check(size >= 0);
    std::vector<char> buffer(static_cast<std::size_t>(size));
    const std::int32_t words = copyItems(store, buffer.data(), size);
    if (size > 0) {
        check(words > 0);
        check(copyItems(store, buffer.data(), size - 1) == 0);
    }
    std::string_view firstWord;
    walk(store, kReadLimit, [&](const Record& record) {
        firstWord = record.word;
        return false;
    });
    const std::int32_t count = countItems(store, firstWord);
    std::vector<char> codes(static_cast<std::size_t>(count) * (kCodeBytes + 1));
    check(copyItemCodes(store, firstWord, codes.data()) == count);
}

void editAsRegion(std::string image) {
    const std::string field = "12    ";
    const std::string word = "\xD6\xD0\xCE\xC4";
    const AppendPlan plan = planAppend(image, field, word);
    if (plan.outcome == AppendPlan::Append) {
        if (plan.requiredSize > image.size()) {
            image.resize(plan.requiredSize, ' ');
        }
        appendRecord(image, plan, field, word);
        check(planAppend(image, field, word).outcome == AppendPlan::Duplicate);
    }
    if (const auto record = findRecord(image, field, word)) {
        const std::size_t size = image.size();
        removeRecord(image, *record);
        check(image.size() == size);
    }
    readAll(image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    readAll(file);
    // A region made by another process holds whatever it holds.
    editAsRegion(std::string(file));
    // A region loaded from this file by AddWord.
    if (const auto length = dataLength(file)) {
        check(*length <= file.size());
        editAsRegion(regionImage(file, *length, *length + 64));
    }
    return 0;
}

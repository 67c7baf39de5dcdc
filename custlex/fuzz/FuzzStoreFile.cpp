// Feeds arbitrary bytes as the custom-word file to the whole store: read from
// the file, loaded into a shared region, changed, written back and read again
// by a later process. Any read or write outside the data shows up under the
// sanitizers; broken invariants trap.
#include "Lexicon.h"
#include "TextCodec.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using custlex::Lexicon;
using custlex::StoreLimits;
using custlex::StorePaths;

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// One store folder for the whole run, removed at exit.
const StorePaths& store() {
    static const StorePaths paths = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "custlex-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr);
        static const std::filesystem::path folder = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        return StorePaths::forDataHome(folder, folder / "JtAutoZIndex.dat");
    }();
    return paths;
}

// Small limits keep a run fast and reach the limits' own paths.
constexpr StoreLimits kLimits{.spareBytes = 64, .maxRegionBytes = 1 << 16, .durableWrites = false};

void writeFile(const std::filesystem::path& file, std::string_view content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// The readers agree with each other.
void readAll(Lexicon& lexicon) {
    const std::int32_t size = lexicon.zdyItemsSize();
    const auto records = lexicon.listRecords();
    check((size == -1) == !records);
    if (!records) {
        return;
    }
    std::vector<char> buffer(static_cast<std::size_t>(size));
    check(lexicon.zdyItems(buffer.data(), size) == static_cast<std::int32_t>(records->size()));
    if (records->empty()) {
        return;
    }
    // The lookups by word (through the index) find the records the walk lists.
    const std::string& word = records->back().second;
    const auto codes = lexicon.itemCodes(word);
    check(codes && lexicon.itemCount(word) == static_cast<std::int32_t>(codes->size()));
    std::size_t listed = 0;
    for (const auto& [code, w] : *records) {
        if (w == word) {
            check(listed < codes->size() && (*codes)[listed].starts_with(code));
            ++listed;
        }
    }
    check(listed == codes->size());
    std::vector<char> copied(codes->size() * 7);
    check(lexicon.itemCode(word, copied.data()) == static_cast<std::int32_t>(codes->size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const StorePaths& paths = store();
    std::error_code ec;
    std::filesystem::create_directories(paths.customFile.parent_path(), ec);
    writeFile(paths.customFile, {reinterpret_cast<const char*>(data), size});

    std::optional<std::vector<std::pair<std::string, std::string>>> written;
    {
        Lexicon lexicon(paths, kLimits);
        readAll(lexicon); // from the file
        if (lexicon.attach()) {
            readAll(lexicon); // from the region loaded from it
            const std::int32_t added = lexicon.addWord(u"12", u"中文");
            if (added == 0 || added == 1) {
                check(lexicon.wordExist(u"12", u"中文") == 1);
                check(lexicon.modifyWord(u"12", u"中文", u"345") == 0);
                check(lexicon.wordExist(u"345", u"中文") == 1);
            }
            if (const auto records = lexicon.listRecords(); records && !records->empty()) {
                const auto& [code, word] = records->back();
                const auto wide = custlex::codec::gbkToUtf16(word);
                if (wide && word.find_first_of("\r\n") == std::string::npos) {
                    lexicon.deleteWord(std::u16string(code.begin(), code.end()), *wide);
                }
            }
            written = lexicon.listRecords();
        }
    }
    // What a change wrote to the file is what the next process reads.
    if (written) {
        Lexicon later(paths, kLimits);
        const auto reread = later.listRecords();
        check(reread.has_value());
        check(reread == written);
        readAll(later);
    }
    return 0;
}

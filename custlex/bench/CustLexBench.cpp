// Latency of the calls the segmentation engine makes, on a store of 5,000
// custom words: AddWord, GetItemCode and GetZdyItems (with GetZdyItemsSize),
// and GetItemCode as it was before the index (a walk over the whole store).
#include "Lexicon.h"
#include "RecordWalk.h"
#include "SharedRegion.h"
#include "StoreFiles.h"
#include "TextCodec.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using custlex::Lexicon;
using custlex::StoreLimits;
using custlex::StorePaths;

constexpr int kStoreWords = 5000;

// Distinct two-character words from the CJK block.
std::u16string wordAt(int i) {
    return {static_cast<char16_t>(0x4E00 + i / 150), static_cast<char16_t>(0x5000 + i % 150)};
}

class Store {
public:
    Store() {
        std::string pattern = "/tmp/custlex-bench-XXXXXX";
        m_home = ::mkdtemp(pattern.data());
        const StorePaths paths = StorePaths::forDataHome(m_home, m_home / "JtAutoZIndex.dat");
        std::filesystem::create_directories(paths.customFile.parent_path());
        std::string content;
        for (int i = 0; i < kStoreWords; ++i) {
            content += "123456" + *custlex::codec::utf16ToGbk(wordAt(i)) + "\r\n";
        }
        content += "\r\n";
        std::ofstream(paths.customFile, std::ios::binary) << content;
        m_paths = paths;
    }
    ~Store() { std::filesystem::remove_all(m_home); }
    StorePaths paths() const { return m_paths; }

private:
    std::filesystem::path m_home;
    StorePaths m_paths;
};

Store& store() {
    static Store instance;
    return instance;
}

void BM_AddWord(benchmark::State& state) {
    StoreLimits limits;
    limits.durableWrites = state.range(0) != 0;
    Lexicon lexicon(store().paths(), limits);
    static int next = kStoreWords;
    for (auto _ : state) {
        if (lexicon.addWord(u"1", wordAt(next++)) != 0) {
            state.SkipWithError("AddWord failed");
            break;
        }
    }
}
BENCHMARK(BM_AddWord)
    ->ArgName("fsync")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(200)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// Where the words are read from: 0 the file (no region), 1 the region held by
// the reader itself, 2 the region held by another (as the segmentation
// program reads it while the custlex command or another program holds it).
enum Source { kFile = 0, kOwnRegion = 1, kOthersRegion = 2 };

// Dates the file and the region back, as a store looks most of the time:
// last changed more than two seconds ago, so that its stamps are settled.
void dateBack(const StorePaths& paths) {
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, paths.customFile.c_str(), past, 0);
    const int fd = ::shm_open(paths.regionName.c_str(), O_RDWR, 0);
    if (fd >= 0) {
        ::futimens(fd, past);
        ::close(fd);
    }
}

// Arguments: the source, and whether the store was last changed a while ago
// (1) or just now (0: the first two seconds after a change, when every call
// compares the store with its kept reading).
void BM_GetItemCode(benchmark::State& state) {
    const auto source = static_cast<Source>(state.range(0));
    Lexicon holder(store().paths());
    if (source == kOthersRegion && !holder.attach()) {
        state.SkipWithError("no region");
    }
    Lexicon lexicon(store().paths());
    if (source == kOwnRegion && !lexicon.attach()) {
        state.SkipWithError("no region");
    }
    if (state.range(1) != 0) {
        dateBack(store().paths());
    }
    const std::string word = *custlex::codec::utf16ToGbk(wordAt(kStoreWords / 2));
    char codes[7 * 4];
    for (auto _ : state) {
        benchmark::DoNotOptimize(lexicon.itemCode(word, codes));
    }
}
BENCHMARK(BM_GetItemCode)
    ->ArgNames({"source", "settled"})
    ->Args({kFile, 1})
    ->Args({kOwnRegion, 1})
    ->Args({kOthersRegion, 1})
    ->Args({kOthersRegion, 0})
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// What GetItemCode did before it kept an index: the store read afresh under
// the store lock and every record walked, on every call. The baseline of
// BM_GetItemCode, measured in the same run.
void BM_GetItemCodeWalkingTheStore(benchmark::State& state) {
    Lexicon holder(store().paths());
    if (state.range(0) != kFile && !holder.attach()) {
        state.SkipWithError("no region");
    }
    const StorePaths paths = store().paths();
    const std::string word = *custlex::codec::utf16ToGbk(wordAt(kStoreWords / 2));
    char codes[7 * 4];
    for (auto _ : state) {
        const auto lock = custlex::files::StoreLock::acquire(
            paths.customFile, custlex::files::StoreLock::Mode::Shared);
        custlex::SharedRegion::State regionState{};
        const auto region = custlex::SharedRegion::open(paths.regionName, &regionState);
        const auto image = region ? region->read(16u << 20)
                                  : custlex::files::readFile(paths.customFile, 16u << 20);
        benchmark::DoNotOptimize(custlex::records::copyItemCodes(*image, word, codes));
    }
}
BENCHMARK(BM_GetItemCodeWalkingTheStore)
    ->ArgName("source")
    ->Arg(kFile)
    ->Arg(kOthersRegion)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

void BM_GetZdyItems(benchmark::State& state) {
    Lexicon lexicon(store().paths());
    if (state.range(0) != 0 && !lexicon.attach()) {
        state.SkipWithError("no region");
    }
    std::vector<char> buffer;
    for (auto _ : state) {
        const std::int32_t size = lexicon.zdyItemsSize();
        buffer.resize(static_cast<std::size_t>(size) + 10);
        benchmark::DoNotOptimize(lexicon.zdyItems(buffer.data(), size));
    }
}
BENCHMARK(BM_GetZdyItems)
    ->ArgName("region")
    ->Arg(1)
    ->Arg(0)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

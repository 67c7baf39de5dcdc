#include "Lexicon.h"

#include "Gbk.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace wordseg {
namespace {

std::int32_t readInt32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(u[0]) | (static_cast<std::uint32_t>(u[1]) << 8) |
        (static_cast<std::uint32_t>(u[2]) << 16) | (static_cast<std::uint32_t>(u[3]) << 24));
}

/// Bytes 2 to 9 of a string as a big-endian number, zero-padded past its end.
std::uint64_t prefixAfterFirstChar(std::string_view s) {
    std::uint64_t v = 0;
    for (std::size_t i = 2; i < 10; ++i) {
        v = (v << 8) | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0U);
    }
    return v;
}

std::size_t boundedLength(const char* p, std::size_t max) {
    // Words are a few bytes long: a plain loop beats a call to memchr.
    std::size_t n = 0;
    while (n < max && p[n] != '\0') {
        ++n;
    }
    return n;
}

/// The function characters whose one-character candidates carry a weight.
struct CharWeight {
    unsigned char lead;
    unsigned char trail;
    std::int32_t weight;
};
constexpr std::array<CharWeight, 31> kFunctionChars{{
    {0xB5, 0xC4, 1000000}, // 的
    {0xC6, 0xE4, 100000},  // 其
    {0xD3, 0xEB, 300000},  // 与
    {0xBA, 0xCD, 2000000}, // 和
    {0xCA, 0xB1, 700000},  // 时
    {0xCE, 0xAA, 300000},  // 为
    {0xD2, 0xAA, 200000},  // 要
    {0xD6, 0xD0, 300000},  // 中
    {0xB5, 0xD8, 300000},  // 地
    {0xC4, 0xDC, 300000},  // 能
    {0xB3, 0xC9, 700000},  // 成
    {0xBF, 0xC9, 300000},  // 可
    {0xCA, 0xC7, 1000000}, // 是
    {0xB4, 0xD3, 300000},  // 从
    {0xB0, 0xD1, 300000},  // 把
    {0xC4, 0xE3, 1000000}, // 你
    {0xBE, 0xCD, 300000},  // 就
    {0xB8, 0xC3, 20000},   // 该
    {0xCE, 0xD2, 1000000}, // 我
    {0xB2, 0xBB, 300000},  // 不
    {0xD5, 0xE2, 300000},  // 这
    {0xCB, 0xFB, 1000000}, // 他
    {0xD4, 0xDA, 1000000}, // 在
    {0xB3, 0xF6, 3000},    // 出
    {0xCB, 0xFD, 1000000}, // 她
    {0xC1, 0xCB, 300000},  // 了
    {0xBB, 0xE1, 300000},  // 会
    {0xD2, 0xB2, 30000},   // 也
    {0xB6, 0xF8, 30000},   // 而
    {0xB5, 0xAB, 30000},   // 但
    {0xB4, 0xF2, 30000},   // 打
}};

const std::vector<std::int32_t>& charWeightTable() {
    static const std::vector<std::int32_t> table = [] {
        std::vector<std::int32_t> t(kCharIndexSize, 0);
        for (const CharWeight& c : kFunctionChars) {
            t[static_cast<std::size_t>(charIndex(c.lead, c.trail))] = c.weight;
        }
        return t;
    }();
    return table;
}

/// Binary search over [0, count) in lexicon order; returns the index of the entry equal to
/// key, or -1 with state.nearest = index of the greatest entry before key (or -1).
template <typename At>
int searchSorted(int count, std::string_view key, LookupState& state, At at, std::size_t from = 0) {
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (lexCompare(at(mid), key, from) < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo < count && lexCompare(at(lo), key, from) == 0) {
        return lo;
    }
    state.nearest = lo - 1;
    return -1;
}

} // namespace

FileBytes::~FileBytes() {
    release();
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : m_owned(std::move(other.m_owned))
    , m_map(std::exchange(other.m_map, nullptr))
    , m_mapSize(std::exchange(other.m_mapSize, 0)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
    if (this != &other) {
        release();
        m_owned = std::move(other.m_owned);
        m_map = std::exchange(other.m_map, nullptr);
        m_mapSize = std::exchange(other.m_mapSize, 0);
    }
    return *this;
}

void FileBytes::release() {
    if (m_map != nullptr) {
        munmap(const_cast<char*>(m_map), m_mapSize);
        m_map = nullptr;
        m_mapSize = 0;
    }
    m_owned.clear();
}

bool FileBytes::map(const std::string& path) {
    release();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && st.st_size > 0) {
        // Populated at once: the loader reads every record anyway.
        void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ,
                         MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (p == MAP_FAILED) {
            ok = false;
        } else {
            m_map = static_cast<const char*>(p);
            m_mapSize = static_cast<std::size_t>(st.st_size);
        }
    }
    ::close(fd);
    return ok;
}

bool Lexicon::loadDirectory(const std::string& dir, std::string* error) {
    // A missing ambiguity table is allowed: the text is then segmented without it.
    FileBytes ambiguity;
    if (!ambiguity.map(dir + "qiyi_qx.dat")) {
        ambiguity = FileBytes();
    }
    FileBytes number;
    if (!number.map(dir + "newnumber.dat")) {
        *error = "cannot read " + dir + "newnumber.dat";
        return false;
    }
    FileBytes data;
    if (!data.map(dir + "newdata.dat")) {
        *error = "cannot read " + dir + "newdata.dat";
        return false;
    }
    return build(number, data, std::move(ambiguity), error);
}

bool Lexicon::loadFromBytes(std::string numberFile, std::string dataFile, std::string ambiguityFile,
                            std::string* error) {
    return build(FileBytes(std::move(numberFile)), FileBytes(std::move(dataFile)),
                 FileBytes(std::move(ambiguityFile)), error);
}

bool Lexicon::build(const FileBytes& numberFile, const FileBytes& dataFile, FileBytes ambiguityFile,
                    std::string* error) {
    auto fail = [&](const char* why) {
        *error = why;
        m_pool.clear();
        m_offsets.clear();
        m_weights.clear();
        m_prefixes.clear();
        m_groupStarts.clear();
        m_firstCharIndex.clear();
        m_ambiguities.clear();
        m_ambiguityData = FileBytes();
        return false;
    };

    // Group table: N values, the group starts followed by the word total T.
    if (numberFile.size() == 0 || numberFile.size() % 4 != 0) {
        return fail("newnumber.dat is empty or not a whole number of 32-bit values");
    }
    const std::size_t valueCount = numberFile.size() / 4;
    if (valueCount > static_cast<std::size_t>(kMaxGroupValues)) {
        return fail("newnumber.dat holds more than 23939 values");
    }
    m_groupStarts.assign(valueCount, 0);
    for (std::size_t i = 0; i < valueCount; ++i) {
        m_groupStarts[i] = readInt32(numberFile.data() + 4 * i);
    }
    const std::int32_t total = m_groupStarts.back();
    if (total < 0) {
        return fail("newnumber.dat gives a negative word count");
    }
    for (std::size_t i = 0; i < valueCount; ++i) {
        if (m_groupStarts[i] < 0 || m_groupStarts[i] > total ||
            (i > 0 && m_groupStarts[i] < m_groupStarts[i - 1])) {
            return fail("newnumber.dat has a group start out of order or out of range");
        }
    }

    // Words: at most T records; a shorter file leaves the groups clipped to what was read.
    const std::size_t records =
        std::min(static_cast<std::size_t>(total), dataFile.size() / kDataRecordBytes);
    // The words are copied into one compact pool: a few megabytes that the binary searches
    // walk with far fewer cache misses than the 56-byte records.
    m_pool.clear();
    m_pool.reserve(records * 8);
    m_offsets.assign(records + 1, 0);
    m_weights.resize(records);
    m_prefixes.resize(records);
    for (std::size_t r = 0; r < records; ++r) {
        const char* rec = dataFile.data() + r * kDataRecordBytes;
        const std::size_t length =
            std::min<std::size_t>(boundedLength(rec, 52), static_cast<std::size_t>(kMaxWordBytes));
        // Every word is made of whole two-byte characters: the scans rely on even lengths.
        if (length == 0 || length % 2 != 0) {
            return fail("newdata.dat holds an empty word or one of an odd number of bytes");
        }
        m_pool.append(rec, length);
        m_offsets[r + 1] = static_cast<std::uint32_t>(m_pool.size());
        m_prefixes[r] = prefixAfterFirstChar(std::string_view(rec, length));
        m_weights[r] = readInt32(rec + 52);
        if (m_weights[r] < 0) {
            return fail("newdata.dat holds a negative weight");
        }
    }
    for (std::int32_t& start : m_groupStarts) {
        start = std::min<std::int32_t>(start, static_cast<std::int32_t>(records));
    }

    // First-character index; an empty group has no first word and gets no entry.
    m_firstCharIndex.assign(kCharIndexSize, 0);
    for (std::size_t g = 1; g < valueCount; ++g) {
        const std::int32_t begin = m_groupStarts[g - 1];
        if (begin >= m_groupStarts[g]) {
            continue;
        }
        const std::string_view first = word(begin);
        // The lookups rely on every word of a group beginning with the same character.
        for (std::int32_t w = begin + 1; w < m_groupStarts[g]; ++w) {
            const char* other = m_pool.data() + m_offsets[static_cast<std::size_t>(w)];
            if (other[0] != first[0] || other[1] != first[1]) {
                return fail("newdata.dat has a group whose words begin with different characters");
            }
        }
        const int index =
            charIndex(static_cast<unsigned char>(first[0]), static_cast<unsigned char>(first[1]));
        if (index >= 0) {
            m_firstCharIndex[static_cast<std::size_t>(index)] = static_cast<std::int32_t>(g);
        }
    }

    // Ambiguity table: C records as far as the file holds them.
    m_ambiguityData = std::move(ambiguityFile);
    m_ambiguities.clear();
    if (m_ambiguityData.size() >= 4) {
        const std::int32_t count = readInt32(m_ambiguityData.data());
        const std::size_t available = (m_ambiguityData.size() - 4) / kAmbiguityRecordBytes;
        const std::size_t n = count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), available);
        m_ambiguities.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const char* rec = m_ambiguityData.data() + 4 + i * kAmbiguityRecordBytes;
            const auto* u = reinterpret_cast<const unsigned char*>(rec);
            AmbiguityRecord a;
            // A 16-character string fills its field without a NUL: it is all 32 bytes.
            a.text = std::string_view(rec, boundedLength(rec, kAmbiguityStringBytes));
            a.mask = static_cast<std::uint16_t>(u[32] | (u[33] << 8));
            m_ambiguities.push_back(a);
        }
    }
    error->clear();
    return true;
}

void Lexicon::setCustomWords(std::vector<std::string> words) {
    m_customWords.clear();
    m_customWords.reserve(words.size());
    for (std::string& w : words) {
        if (w.empty()) {
            continue;
        }
        if (w.size() > static_cast<std::size_t>(kMaxWordBytes)) {
            w.resize(kMaxWordBytes);
        }
        m_customWords.push_back(std::move(w));
    }
    std::sort(m_customWords.begin(), m_customWords.end(),
              [](const std::string& a, const std::string& b) { return lexCompare(a, b) < 0; });
}

int Lexicon::groupOf(std::string_view key) const {
    if (key.size() < 2 || m_firstCharIndex.empty()) {
        return 0;
    }
    const int index =
        charIndex(static_cast<unsigned char>(key[0]), static_cast<unsigned char>(key[1]));
    return index < 0 ? 0 : m_firstCharIndex[static_cast<std::size_t>(index)];
}

int Lexicon::findMainWord(std::string_view key, LookupState& state) const {
    const int g = groupOf(key);
    if (g == 0) {
        state.noGroup = true;
        return -1;
    }
    state.noGroup = false;
    const std::int32_t begin = m_groupStarts[static_cast<std::size_t>(g) - 1];
    const std::int32_t end = m_groupStarts[static_cast<std::size_t>(g)];
    // Every word of the group starts with the key's first character: compare the next eight
    // bytes as numbers, and the rest only where those are equal.
    const std::uint64_t keyPrefix = prefixAfterFirstChar(key);
    auto less = [&](std::int32_t i) {
        const std::uint64_t p = m_prefixes[static_cast<std::size_t>(i)];
        return p != keyPrefix ? p < keyPrefix : lexCompare(word(i), key, 10) < 0;
    };
    std::int32_t lo = begin;
    std::int32_t hi = end;
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (less(mid)) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo < end && m_prefixes[static_cast<std::size_t>(lo)] == keyPrefix &&
        lexCompare(word(lo), key, 10) == 0) {
        return lo - begin;
    }
    state.nearest = lo - begin - 1;
    return -1;
}

int Lexicon::findCustomWord(std::string_view key, LookupState& state) const {
    return searchSorted(static_cast<int>(m_customWords.size()), key, state, [&](int i) {
        return std::string_view(m_customWords[static_cast<std::size_t>(i)]);
    });
}

int Lexicon::findAmbiguity(std::string_view key, LookupState& state) const {
    return searchSorted(static_cast<int>(m_ambiguities.size()), key, state,
                        [&](int i) { return m_ambiguities[static_cast<std::size_t>(i)].text; });
}

std::string_view Lexicon::groupWord(std::string_view key, int position) const {
    const int g = groupOf(key);
    return word(m_groupStarts[static_cast<std::size_t>(g) - 1] + position);
}

std::int32_t Lexicon::groupWeight(std::string_view key, int position) const {
    const int g = groupOf(key);
    return weight(m_groupStarts[static_cast<std::size_t>(g) - 1] + position);
}

std::int32_t Lexicon::charWeight(unsigned char lead, unsigned char trail) const {
    const int index = charIndex(lead, trail);
    return index < 0 ? 0 : charWeightTable()[static_cast<std::size_t>(index)];
}

} // namespace wordseg

#include "Lexicon.h"

#include "Gbk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

namespace wordseg {
namespace {

std::int32_t readInt32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(u[0]) | (static_cast<std::uint32_t>(u[1]) << 8) |
        (static_cast<std::uint32_t>(u[2]) << 16) | (static_cast<std::uint32_t>(u[3]) << 24));
}

std::size_t boundedLength(const char* p, std::size_t max) {
    // Words are a few bytes long: a plain loop beats a call to memchr.
    std::size_t n = 0;
    while (n < max && p[n] != '\0') {
        ++n;
    }
    return n;
}

/// Length of the NUL-terminated word at the start of a 52-byte word field (52 when it has no
/// NUL), found eight bytes at a time: the lowest byte of a 64-bit value that is zero is the
/// first NUL (bytes above a zero byte may be reported too, never below).
std::size_t wordFieldLength(const char* field) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    std::size_t n = 0;
    for (; n + 8 <= 48; n += 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, field + n, sizeof v);
        if constexpr (std::endian::native == std::endian::big) {
            v = __builtin_bswap64(v);
        }
        const std::uint64_t zero = (v - kOnes) & ~v & kHighs;
        if (zero != 0) {
            return n + static_cast<std::size_t>(std::countr_zero(zero) / 8);
        }
    }
    return n + boundedLength(field + n, 52 - n);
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

/// One weight per two-byte character, indexed like the first-character index.
const std::array<std::int32_t, kCharIndexSize>& charWeightTable() {
    static const std::array<std::int32_t, kCharIndexSize> table = [] {
        std::array<std::int32_t, kCharIndexSize> t{};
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

namespace {

/// The reason behind a failed system call, in the words of the tool's messages.
std::string systemError(int code) {
    switch (code) {
    case EACCES:
    case EPERM:
        return "没有读取权限";
    case EISDIR:
        return "这是文件夹";
    case EIO:
        return "读写硬盘出错";
    case ENOENT:
        return "文件不存在";
    case ENOTDIR:
        return "路径中有一段不是文件夹";
    case ENAMETOOLONG:
        return "路径太长";
    case ELOOP:
        return "符号链接的层次太多";
    case EMFILE:
    case ENFILE:
        return "打开的文件太多";
    default:
        return "系统错误（错误号 " + std::to_string(code) + "）";
    }
}

void (*g_readHook)(const std::string& path) = nullptr;

/// Records read per block of "newdata.dat": about 56 KiB, small enough to stay in the cache
/// while its words are copied into the tables.
constexpr std::size_t kRecordsPerBlock = 1024;

/// A dictionary file open for reading. Only a regular file is accepted, and opening never
/// blocks: a FIFO would wait for a writer, a device might wait for anything. The file is read
/// with read(), never mapped, so a file truncated or rewritten while it is in use can make the
/// load fail but never touches memory the tables use.
class DictionaryFile {
public:
    enum class Opened { Ok, Missing, Failed };

    DictionaryFile() = default;
    ~DictionaryFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    DictionaryFile(const DictionaryFile&) = delete;
    DictionaryFile& operator=(const DictionaryFile&) = delete;

    Opened open(const std::string& path, std::string* error) {
        m_path = path;
        m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0) {
            if (errno == ENOENT) {
                *error = "找不到 " + path;
                return Opened::Missing;
            }
            *error = "无法打开 " + path + "：" + systemError(errno);
            return Opened::Failed;
        }
        if (::fstat(m_fd, &m_stat) != 0) {
            *error = "无法读取 " + path + "：" + systemError(errno);
            return Opened::Failed;
        }
        if (!S_ISREG(m_stat.st_mode)) {
            *error = path + " 不是普通文件";
            return Opened::Failed;
        }
        // Reads of a regular file do not block anyway; the flag only guarded the open.
        const int flags = ::fcntl(m_fd, F_GETFL);
        if (flags == -1 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
            *error = "无法读取 " + path + "：" + systemError(errno);
            return Opened::Failed;
        }
        return Opened::Ok;
    }

    std::size_t size() const { return static_cast<std::size_t>(m_stat.st_size); }

    /// Reads exactly n bytes; false when the file ends early (it was cut while being read) or
    /// cannot be read.
    bool read(char* buffer, std::size_t n, std::string* error) {
        while (n > 0) {
            const ssize_t got = ::read(m_fd, buffer, n);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                *error = got == 0 ? m_path + " 在读取过程中被改动了"
                                  : "无法读取 " + m_path + "：" + systemError(errno);
                return false;
            }
            buffer += got;
            n -= static_cast<std::size_t>(got);
        }
        return true;
    }

    /// False (with *error) when the file's size or modification time differ from what they
    /// were at open: it was written while it was read.
    bool unchanged(std::string* error) const {
        struct stat now {};
        if (::fstat(m_fd, &now) != 0 || now.st_size != m_stat.st_size ||
            now.st_mtim.tv_sec != m_stat.st_mtim.tv_sec ||
            now.st_mtim.tv_nsec != m_stat.st_mtim.tv_nsec) {
            *error = m_path + " 在读取过程中被改动了";
            return false;
        }
        return true;
    }

    const std::string& path() const { return m_path; }

private:
    int m_fd = -1;
    struct stat m_stat {};
    std::string m_path;
};

void afterFirstBlock(const DictionaryFile& file) {
    if (g_readHook != nullptr) {
        g_readHook(file.path());
    }
}

} // namespace

Lexicon::Lexicon()
    : m_charWeights(charWeightTable().data()) {}
Lexicon::~Lexicon() = default;

void Lexicon::setReadHookForTesting(void (*hook)(const std::string& path)) {
    g_readHook = hook;
}

bool Lexicon::fail(std::string* error, std::string message) {
    *error = std::move(message);
    m_pool.clear();
    m_offsets.clear();
    m_weights.clear();
    m_prefixes.clear();
    m_groupStarts.clear();
    m_firstCharIndex.clear();
    m_expectedRecords = 0;
    m_ambiguities.clear();
    m_ambiguityBytes.clear();
    m_ambiguityStarts.reset();
    return false;
}

bool Lexicon::loadDirectory(const std::string& dir, std::string* error) {
    std::string why;
    {
        // Group table: small, read whole. A file too large for the format is refused before
        // it is read.
        DictionaryFile number;
        if (number.open(dir + "newnumber.dat", &why) != DictionaryFile::Opened::Ok) {
            return fail(error, why);
        }
        const std::size_t size = number.size();
        if (size > static_cast<std::size_t>(kMaxGroupValues) * 4) {
            return fail(error, "newnumber.dat 中的数值超过 23939 个");
        }
        m_readBuffer.resize(size);
        if (!number.read(m_readBuffer.data(), size, &why)) {
            return fail(error, why);
        }
        afterFirstBlock(number);
        if (!number.unchanged(&why)) {
            return fail(error, why);
        }
        if (!readGroupTable({m_readBuffer.data(), size}, error)) {
            return false;
        }
    }
    {
        // Words: at most T records, read in blocks straight into the tables.
        DictionaryFile data;
        if (data.open(dir + "newdata.dat", &why) != DictionaryFile::Opened::Ok) {
            return fail(error, why);
        }
        const std::size_t records =
            std::min(m_expectedRecords, data.size() / static_cast<std::size_t>(kDataRecordBytes));
        prepareRecords(records);
        m_readBuffer.resize(kRecordsPerBlock * kDataRecordBytes);
        for (std::size_t done = 0; done < records;) {
            const std::size_t n = std::min(kRecordsPerBlock, records - done);
            if (!data.read(m_readBuffer.data(), n * kDataRecordBytes, &why)) {
                return fail(error, why);
            }
            if (done == 0) {
                afterFirstBlock(data);
            }
            if (!addRecords(m_readBuffer.data(), n, error)) {
                return false;
            }
            done += n;
        }
        if (!data.unchanged(&why)) {
            return fail(error, why);
        }
        if (!finishLexicon(error)) {
            return false;
        }
    }
    // Ambiguity table: a missing file means none. The count says how much is read, so a large
    // file costs no more than its records.
    DictionaryFile ambiguity;
    switch (ambiguity.open(dir + "qiyi_qx.dat", &why)) {
    case DictionaryFile::Opened::Missing:
        readAmbiguities({});
        return true;
    case DictionaryFile::Opened::Failed:
        return fail(error, why);
    case DictionaryFile::Opened::Ok:
        break;
    }
    std::size_t size = std::min<std::size_t>(ambiguity.size(), 4);
    m_ambiguityBytes.resize(size);
    if (!ambiguity.read(m_ambiguityBytes.data(), size, &why)) {
        return fail(error, why);
    }
    afterFirstBlock(ambiguity);
    if (size == 4) {
        const std::int32_t count = readInt32(m_ambiguityBytes.data());
        const std::size_t wanted =
            4 + static_cast<std::size_t>(std::max(count, 0)) * kAmbiguityRecordBytes;
        size = std::min(ambiguity.size(), wanted);
        m_ambiguityBytes.reserveKeep(size);
        m_ambiguityBytes.resize(size);
        if (!ambiguity.read(m_ambiguityBytes.data() + 4, size - 4, &why)) {
            return fail(error, why);
        }
    }
    if (!ambiguity.unchanged(&why)) {
        return fail(error, why);
    }
    readAmbiguities({m_ambiguityBytes.data(), size});
    return true;
}

bool Lexicon::loadFromBytes(std::string_view numberFile, std::string_view dataFile,
                            std::string_view ambiguityFile, std::string* error) {
    if (!readGroupTable(numberFile, error)) {
        return false;
    }
    const std::size_t records =
        std::min(m_expectedRecords, dataFile.size() / static_cast<std::size_t>(kDataRecordBytes));
    prepareRecords(records);
    // Block by block, as loadDirectory reads them.
    for (std::size_t done = 0; done < records;) {
        const std::size_t n = std::min(kRecordsPerBlock, records - done);
        if (!addRecords(dataFile.data() + done * kDataRecordBytes, n, error)) {
            return false;
        }
        done += n;
    }
    if (!finishLexicon(error)) {
        return false;
    }
    // The records point into the table's own copy of the file.
    m_ambiguityBytes.resize(ambiguityFile.size());
    std::copy(ambiguityFile.begin(), ambiguityFile.end(), m_ambiguityBytes.data());
    readAmbiguities({m_ambiguityBytes.data(), ambiguityFile.size()});
    return true;
}

bool Lexicon::readGroupTable(std::string_view bytes, std::string* error) {
    // Group table: N values, the group starts followed by the word total T.
    if (bytes.empty() || bytes.size() % 4 != 0) {
        return fail(error, "newnumber.dat 是空的，或者长度不是 32 位数值的整数倍");
    }
    const std::size_t valueCount = bytes.size() / 4;
    if (valueCount > static_cast<std::size_t>(kMaxGroupValues)) {
        return fail(error, "newnumber.dat 中的数值超过 23939 个");
    }
    m_groupStarts.resize(valueCount);
    for (std::size_t i = 0; i < valueCount; ++i) {
        m_groupStarts[i] = readInt32(bytes.data() + 4 * i);
    }
    const std::int32_t total = m_groupStarts.back();
    if (total < 0) {
        return fail(error, "newnumber.dat 给出的词数是负数");
    }
    for (std::size_t i = 0; i < valueCount; ++i) {
        if (m_groupStarts[i] < 0 || m_groupStarts[i] > total ||
            (i > 0 && m_groupStarts[i] < m_groupStarts[i - 1])) {
            return fail(error, "newnumber.dat 中有顺序错乱或超出范围的分组起点");
        }
    }
    // A shorter "newdata.dat" lowers the count of records read; the groups are clipped to it.
    m_expectedRecords = static_cast<std::size_t>(total);
    return true;
}

void Lexicon::prepareRecords(std::size_t records) {
    // The tables are sized once for every record; their storage is kept from the last load,
    // and nothing is zero-filled, since every element used is written.
    m_weights.resize(records);
    m_prefixes.resize(records);
    m_offsets.resize(records + 1);
    m_offsets[0] = 0;
    // Room for a whole word field per record: words are copied field by field.
    m_pool.resize(records * kMaxWordBytes);
    m_recordsRead = 0;
    m_poolUsed = 0;
    m_loadGroup = 0;
    m_loadGroupStarted = false;
}

bool Lexicon::addRecords(const char* records, std::size_t count, std::string* error) {
    // The words are copied into one compact pool: far fewer cache misses for the binary
    // searches than the 56-byte records.
    const std::size_t first = m_recordsRead;
    std::size_t used = m_poolUsed;
    char* pool = m_pool.data();
    const std::size_t groupValues = m_groupStarts.size();
    for (std::size_t r = 0; r < count; ++r) {
        const char* rec = records + r * kDataRecordBytes;
        // The lookups rely on every word of a group beginning with the same character: each
        // word is compared with the first word of its group as it is read.
        const auto index = static_cast<std::int32_t>(first + r);
        while (m_loadGroup < groupValues && m_groupStarts[m_loadGroup] <= index) {
            ++m_loadGroup;
            m_loadGroupStarted = false;
        }
        if (m_loadGroup < groupValues && m_loadGroup > 0) {
            if (!m_loadGroupStarted) {
                m_loadGroupStarted = true;
                m_loadGroupFirstBytes[0] = rec[0];
                m_loadGroupFirstBytes[1] = rec[1];
            } else if (rec[0] != m_loadGroupFirstBytes[0] || rec[1] != m_loadGroupFirstBytes[1]) {
                return fail(error, "newdata.dat 中有一组词的首字不相同");
            }
        }
        const std::size_t length =
            std::min<std::size_t>(wordFieldLength(rec), static_cast<std::size_t>(kMaxWordBytes));
        // Every word is made of whole two-byte characters: the scans rely on even lengths.
        if (length == 0 || length % 2 != 0) {
            return fail(error, "newdata.dat 中有空词或字节数为奇数的词");
        }
        const std::int32_t w = readInt32(rec + 52);
        if (w < 0) {
            return fail(error, "newdata.dat 中有负的权重");
        }
        // A whole word field is copied (the pool has room for it) and the end moved past the
        // word: one fixed-size copy instead of a call per word.
        std::memcpy(pool + used, rec, kMaxWordBytes);
        used += length;
        m_offsets[first + r + 1] = static_cast<std::uint32_t>(used);
        // A record has 52 bytes, so the eight after the first character can always be read.
        m_prefixes[first + r] = prefixAfterFirstCharPadded(rec, length);
        m_weights[first + r] = w;
    }
    m_recordsRead = first + count;
    m_poolUsed = used;
    return true;
}

bool Lexicon::finishLexicon(std::string* error) {
    const auto records = static_cast<std::int32_t>(m_recordsRead);
    m_pool.resize(m_poolUsed);
    const std::size_t valueCount = m_groupStarts.size();
    for (std::size_t i = 0; i < valueCount; ++i) {
        m_groupStarts[i] = std::min(m_groupStarts[i], records);
    }
    // First-character index; an empty group has no first word and gets no entry.
    m_firstCharIndex.resize(kCharIndexSize);
    std::fill(m_firstCharIndex.data(), m_firstCharIndex.data() + kCharIndexSize, 0);
    for (std::size_t g = 1; g < valueCount; ++g) {
        const std::int32_t begin = m_groupStarts[g - 1];
        if (begin >= m_groupStarts[g]) {
            continue;
        }
        // Every word of the group begins with this character (checked as the words were read).
        const std::string_view first = word(begin);
        const int index =
            charIndex(static_cast<unsigned char>(first[0]), static_cast<unsigned char>(first[1]));
        if (index >= 0) {
            m_firstCharIndex[static_cast<std::size_t>(index)] = static_cast<std::int32_t>(g);
        }
    }
    error->clear();
    return true;
}

void Lexicon::readAmbiguities(std::string_view bytes) {
    // Ambiguity table: C records as far as the file holds them.
    m_ambiguities.clear();
    m_ambiguityStarts.reset();
    if (bytes.size() < 4) {
        return;
    }
    const std::int32_t count = readInt32(bytes.data());
    const std::size_t available = (bytes.size() - 4) / kAmbiguityRecordBytes;
    const std::size_t n = count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), available);
    m_ambiguities.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const char* rec = bytes.data() + 4 + i * kAmbiguityRecordBytes;
        const auto* u = reinterpret_cast<const unsigned char*>(rec);
        AmbiguityRecord a;
        // A 16-character string fills its field without a NUL: it is all 32 bytes.
        a.text = std::string_view(rec, boundedLength(rec, kAmbiguityStringBytes));
        a.mask = static_cast<std::uint16_t>(u[32] | (u[33] << 8));
        m_ambiguities.push_back(a);
        if (a.text.size() >= 2) {
            m_ambiguityStarts.set(pairIndex(u[0], u[1]));
        }
    }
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
    m_customStarts.reset();
    for (const std::string& w : m_customWords) {
        if (w.size() >= 2) {
            m_customStarts.set(
                pairIndex(static_cast<unsigned char>(w[0]), static_cast<unsigned char>(w[1])));
        }
    }
}

Group Lexicon::groupOf(std::string_view key) const {
    if (key.size() < 2) {
        return {};
    }
    return groupOfChar(static_cast<unsigned char>(key[0]), static_cast<unsigned char>(key[1]));
}

bool Lexicon::wordEquals(const Group& group, std::int32_t index, std::string_view key,
                         std::uint64_t keyPrefix) const {
    return index < group.end && m_prefixes[static_cast<std::size_t>(index)] == keyPrefix &&
           lexCompare(word(index), key, 10) == 0;
}

int Lexicon::findMainWord(std::string_view key, LookupState& state) const {
    const Group group = groupOf(key);
    if (group.empty()) {
        state.noGroup = true;
        return -1;
    }
    state.noGroup = false;
    const std::uint64_t keyPrefix = prefixAfterFirstChar(key);
    const std::int32_t lo = lowerBound(group, key, keyPrefix, group.end);
    if (wordEquals(group, lo, key, keyPrefix)) {
        return lo - group.begin;
    }
    state.nearest = lo - group.begin - 1;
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
    return word(groupOf(key).begin + position);
}

std::int32_t Lexicon::groupWeight(std::string_view key, int position) const {
    return weight(groupOf(key).begin + position);
}

} // namespace wordseg

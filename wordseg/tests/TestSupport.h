// Helpers for the wordseg tests: GBK conversion and small dictionaries built in memory.
#pragma once

#include <suite/Iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace wordseg::test {

// Converts with suite::Iconv and throws, naming the text, when a character has no GBK form, so a
// bad fixture fails at once instead of feeding wrong bytes.
inline std::string gbk(const std::string& utf8) {
    suite::Iconv toGbk(suite::kGbk, suite::kUtf8);
    auto out = toGbk.convert(utf8);
    if (!out) {
        throw std::runtime_error("not convertible to GBK: " + utf8);
    }
    return std::move(*out);
}

// Writes four bytes least significant first, whatever the host order: 258 becomes 02 01 00 00.
// Negative values go out as their two's-complement bits.
inline void putInt32(std::string* out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
}

/// The three dictionary files as bytes.
struct DictFiles {
    // One int32 per first character, the index of its first record in data, then the total record
    // count.
    std::string number;
    std::string data;
    std::string ambiguity;
};

/// Builds "newnumber.dat" and "newdata.dat" from UTF-8 words and weights, grouped by first
/// character in lexicon order, and "qiyi_qx.dat" from UTF-8 strings and masks.
inline DictFiles
makeDict(const std::vector<std::pair<std::string, std::int32_t>>& words,
         const std::vector<std::pair<std::string, std::uint16_t>>& ambiguities = {}) {
    // The map orders words by their GBK bytes and keeps only the last weight given for a repeated
    // word.
    std::map<std::string, std::int32_t> sorted;
    for (const auto& [w, f] : words) {
        sorted[gbk(w)] = f;
    }
    DictFiles d;
    std::string first;
    std::int32_t index = 0;
    for (const auto& [w, f] : sorted) {
        // The first two bytes are one GBK character. Words whose first characters run X, X, Y give
        // number entries 0 and 2, then the closing total 3.
        if (w.substr(0, 2) != first) {
            first = w.substr(0, 2);
            putInt32(&d.number, index);
        }
        // Each record is the word zero-padded or cut to 52 bytes, then its weight: 56 bytes in
        // all.
        std::string field(52, '\0');
        std::memcpy(field.data(), w.data(), std::min<std::size_t>(w.size(), 52));
        d.data += field;
        putInt32(&d.data, f);
        ++index;
    }
    putInt32(&d.number, index);
    // With no ambiguities the ambiguity file stays empty, holding not even a zero count.
    if (!ambiguities.empty()) {
        std::map<std::string, std::uint16_t> records;
        for (const auto& [s, m] : ambiguities) {
            records[gbk(s)] = m;
        }
        // The count of distinct strings, then 34-byte records: a 32-byte padded string followed by
        // the mask, low byte first.
        putInt32(&d.ambiguity, static_cast<std::int32_t>(records.size()));
        for (const auto& [s, m] : records) {
            std::string field(32, '\0');
            std::memcpy(field.data(), s.data(), std::min<std::size_t>(s.size(), 32));
            d.ambiguity += field;
            d.ambiguity.push_back(static_cast<char>(m & 0xFF));
            d.ambiguity.push_back(static_cast<char>(m >> 8));
        }
    }
    return d;
}

/// A temporary folder holding dictionary files, removed with the object.
class DictDir {
public:
    // mkdtemp gives each object its own folder. The path keeps a trailing '/' so file names are
    // appended directly. Passing false leaves qiyi_qx.dat out.
    explicit DictDir(const DictFiles& files, bool withAmbiguity = true) {
        std::string templ =
            (std::filesystem::temp_directory_path() / "wordseg-test-XXXXXX").string();
        if (mkdtemp(templ.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = templ + "/";
        write("newnumber.dat", files.number);
        write("newdata.dat", files.data);
        if (withAmbiguity) {
            write("qiyi_qx.dat", files.ambiguity);
        }
    }
    // Removes the whole folder. Copying is deleted so that no two objects remove the same folder.
    ~DictDir() { std::filesystem::remove_all(m_path); }
    DictDir(const DictDir&) = delete;
    DictDir& operator=(const DictDir&) = delete;

    const std::string& path() const { return m_path; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_path + name, std::ios::binary) << bytes;
    }
    // Lets a test delete one file after the folder is built.
    void remove(const std::string& name) const { std::filesystem::remove(m_path + name); }

private:
    std::string m_path;
};

} // namespace wordseg::test

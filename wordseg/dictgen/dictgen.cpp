// Generates the segmentation dictionary files from a word-frequency list and our ambiguity list.
//
//   wordseg_dictgen [--without-rule A|B|C]... <word list (UTF-8: "word count [tag]" per line)>
//                   <ambiguities (UTF-8)> <outdir>
//
// The rules that leave words out are described in docs/wordseg.md; --without-rule switches one
// off, to measure what it does.
// Writes <outdir>/newdata.dat, newnumber.dat and qiyi_qx.dat (GBK, little-endian). The output
// depends only on the inputs: a rebuild gives byte-identical files. Any limit of the formats
// that the data would break stops the generator with an error.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxWordBytes = 50;
constexpr std::size_t kWordField = 52;
constexpr std::size_t kMaxGroupValues = 23939;
constexpr std::size_t kAmbiguityField = 32;
constexpr std::size_t kMaxAmbiguityChars = 16;

class Converter {
public:
    Converter()
        : m_cd(iconv_open("CP936", "UTF-8")) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("iconv cannot convert UTF-8 to CP936");
        }
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    /// UTF-8 to GBK; false when a character has no GBK code.
    bool toGbk(const std::string& utf8, std::string* out) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string result(utf8.size() * 2 + 4, '\0');
        char* in = const_cast<char*>(utf8.data());
        std::size_t inLeft = utf8.size();
        char* o = result.data();
        std::size_t outLeft = result.size();
        if (iconv(m_cd, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1)) {
            return false;
        }
        result.resize(result.size() - outLeft);
        *out = std::move(result);
        return true;
    }

private:
    iconv_t m_cd;
};

bool lexLess(const std::string& a, const std::string& b) {
    // std::string compares char_traits<char>, which is unsigned byte order: lexicon order.
    return a < b;
}

/// True when every character is a two-byte character the engine segments (lead byte 0x81 or
/// above, not a full-width symbol lead 0xA1-0xA3).
bool segmentable(const std::string& gbk) {
    if (gbk.empty() || gbk.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < gbk.size(); i += 2) {
        const auto lead = static_cast<unsigned char>(gbk[i]);
        const auto trail = static_cast<unsigned char>(gbk[i + 1]);
        if (lead < 0x81 || (lead >= 0xA1 && lead <= 0xA3) || trail < 0x40) {
            return false;
        }
    }
    return true;
}

void putInt32(std::string* out, std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw std::runtime_error("value does not fit 32 bits");
    }
    const auto u = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
}

void writeFile(const std::string& path, const std::string& data) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!f) {
            throw std::runtime_error("cannot write " + tmp);
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        throw std::runtime_error("cannot replace " + path);
    }
}

/// Reads "word count ..." lines; words that GBK cannot hold or the engine cannot match are left
/// out. A word listed twice keeps its greater count.
std::map<std::string, std::int64_t, decltype(&lexLess)> readWords(const std::string& path,
                                                                  Converter& conv) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::map<std::string, std::int64_t, decltype(&lexLess)> words(&lexLess);
    std::string line;
    std::size_t lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream fields(line);
        std::string word;
        std::int64_t count = -1;
        if (!(fields >> word)) {
            continue;
        }
        if (!(fields >> count) || count < 0) {
            throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": no count");
        }
        std::string gbk;
        if (!conv.toGbk(word, &gbk) || !segmentable(gbk) || gbk.size() > kMaxWordBytes) {
            continue;
        }
        count = std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max());
        auto [it, inserted] = words.emplace(gbk, count);
        if (!inserted) {
            it->second = std::max(it->second, count);
        }
    }
    return words;
}

using WordCounts = std::map<std::string, std::int64_t, decltype(&lexLess)>;

/// Count that the word-frequency list gives a word it has no count for; a count at or below it
/// says nothing about how often the word occurs.
constexpr std::int64_t kNoRealCount = 3;

/// A three-character word is a phrase when both parts of one of its splits are at least this
/// many times as frequent as the whole.
constexpr std::int64_t kThreeCharPhraseFactor = 100;

std::int64_t countOf(const WordCounts& words, const std::string& word) {
    const auto it = words.find(word);
    return it == words.end() ? -1 : it->second;
}

/// True when the word of 4 or more characters splits into two or more words of the list, each
/// of at least 2 characters and each more frequent than the word itself: a phrase made of
/// free-standing words (努力学习, 信息技术), not a word of its own. Idioms, whose parts are
/// rare or not words, stay.
bool isLongPhrase(const std::string& word, std::int64_t count, const WordCounts& words) {
    const std::size_t n = word.size();
    if (n < 8) {
        return false;
    }
    // reachable[i]: the first i bytes split into such parts.
    std::vector<bool> reachable(n + 1, false);
    reachable[0] = true;
    for (std::size_t i = 0; i < n; i += 2) {
        if (!reachable[i]) {
            continue;
        }
        for (std::size_t j = i + 4; j <= n; j += 2) {
            if (i == 0 && j == n) {
                break;
            }
            if (countOf(words, word.substr(i, j - i)) > count) {
                reachable[j] = true;
            }
        }
    }
    return reachable[n];
}

/// True when the three-character word splits 2+1 or 1+2 into two words of the list that are
/// each far more frequent than the whole (营业+性, 巨型+机, 附+图片): a free combination of a
/// common word with a common affix or word, which a segmentation keeps apart.
bool isThreeCharPhrase(const std::string& word, std::int64_t count, const WordCounts& words) {
    if (word.size() != 6) {
        return false;
    }
    const std::int64_t floor = count * kThreeCharPhraseFactor;
    for (const std::size_t cut : {std::size_t{4}, std::size_t{2}}) {
        if (countOf(words, word.substr(0, cut)) >= floor &&
            countOf(words, word.substr(cut)) >= floor) {
            return true;
        }
    }
    return false;
}

/// Numerals and classifiers: a numeral followed by a classifier is two words (一|个, 两|次),
/// as the segmentation standard for information processing has it.
constexpr const char* kNumerals = "一二三四五六七八九十两几半";
constexpr const char* kClassifiers =
    "个位种条名件项次年月日天岁家所台辆张本片只头匹根块座栋层届批群支队部份篇首句段章节场回遍趟"
    "番声点分秒元角斤米吨倍周期季级类套双对笔架艘颗粒滴";
/// Numeral + classifier strings that are fixed expressions, one word each: 一个 (the
/// indefinite "a"), 十分 ("very", not ten minutes).
constexpr const char* kFixedNumeralWords[] = {"一个", "十分"};
/// 每 ("every") is a determiner, not a numeral: 每年, 每天, 每个 are words of their own. Without
/// rule C it is treated as a numeral.
constexpr const char* kDeterminer = "每";

/// The GBK characters of a UTF-8 string, each as its two bytes.
std::vector<std::string> gbkChars(const char* utf8, Converter& conv) {
    std::string gbk;
    if (!conv.toGbk(utf8, &gbk) || !segmentable(gbk)) {
        throw std::runtime_error("bad built-in character list");
    }
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < gbk.size(); i += 2) {
        chars.push_back(gbk.substr(i, 2));
    }
    return chars;
}

/// The rules that leave words of the list out of the dictionary; each can be switched off to
/// measure its effect.
struct Rules {
    bool dropWithoutCount = true;     ///< A: words without a real count
    bool dropThreeCharPhrases = true; ///< B: three-character phrases
    bool keepFixedNumerals = true;    ///< C: 一个, 十分 stay (otherwise every pair goes)
};

/// Leaves out the words without a real count, the phrases and the numeral-classifier pairs.
void dropPhrases(WordCounts* words, const Rules& rules, Converter& conv) {
    auto numerals = gbkChars(kNumerals, conv);
    if (!rules.keepFixedNumerals) {
        numerals.push_back(gbkChars(kDeterminer, conv).front());
    }
    const auto classifiers = gbkChars(kClassifiers, conv);
    std::vector<std::string> fixed;
    for (const char* w : kFixedNumeralWords) {
        std::string gbk;
        conv.toGbk(w, &gbk);
        fixed.push_back(gbk);
    }
    auto in = [](const std::vector<std::string>& set, const std::string& c) {
        return std::find(set.begin(), set.end(), c) != set.end();
    };
    std::size_t withoutCount = 0;
    std::size_t longPhrases = 0;
    std::size_t threeCharPhrases = 0;
    std::size_t numeralPairs = 0;
    std::vector<std::string> drop;
    for (const auto& [word, count] : *words) {
        if (rules.dropWithoutCount && count <= kNoRealCount) {
            ++withoutCount;
        } else if (isLongPhrase(word, count, *words)) {
            ++longPhrases;
        } else if (rules.dropThreeCharPhrases && isThreeCharPhrase(word, count, *words)) {
            ++threeCharPhrases;
        } else if (word.size() == 4 && in(numerals, word.substr(0, 2)) &&
                   in(classifiers, word.substr(2, 2)) &&
                   !(rules.keepFixedNumerals && in(fixed, word))) {
            ++numeralPairs;
        } else {
            continue;
        }
        drop.push_back(word);
    }
    for (const std::string& w : drop) {
        words->erase(w);
    }
    std::cout << "wordseg_dictgen: left out " << withoutCount << " words without a real count, "
              << longPhrases << " phrases of four or more characters, " << threeCharPhrases
              << " three-character phrases, " << numeralPairs << " numeral-classifier pairs\n";
}

void writeLexicon(const std::map<std::string, std::int64_t, decltype(&lexLess)>& words,
                  const std::string& outDir) {
    // The map is in lexicon order, so words of one first character are adjacent, sorted, and
    // the groups follow one another in the order of their first characters.
    std::string data;
    std::string number;
    data.reserve(words.size() * (kWordField + 4));
    std::string currentFirst;
    std::size_t index = 0;
    std::size_t groups = 0;
    for (const auto& [word, count] : words) {
        const std::string first = word.substr(0, 2);
        if (first != currentFirst) {
            putInt32(&number, static_cast<std::int64_t>(index));
            currentFirst = first;
            ++groups;
        }
        std::string field(kWordField, '\0');
        std::memcpy(field.data(), word.data(), word.size());
        data += field;
        putInt32(&data, count);
        ++index;
    }
    putInt32(&number, static_cast<std::int64_t>(index));
    if (groups + 1 > kMaxGroupValues) {
        throw std::runtime_error("too many first characters for newnumber.dat: " +
                                 std::to_string(groups));
    }
    writeFile(outDir + "/newdata.dat", data);
    writeFile(outDir + "/newnumber.dat", number);
    std::cout << "wordseg_dictgen: " << index << " words in " << groups << " groups\n";
}

/// Ambiguity source: one entry per line, the correct split of a string with its words separated
/// by spaces; '#' starts a comment.
void writeAmbiguities(const std::string& path, const std::string& outDir, Converter& conv) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::map<std::string, std::uint16_t, decltype(&lexLess)> records(&lexLess);
    std::string line;
    std::size_t lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = path + ":" + std::to_string(lineNo) + ": ";
        if (const auto hash = line.find('#'); hash != std::string::npos) {
            line.resize(hash);
        }
        std::istringstream fields(line);
        std::string word;
        std::string whole;
        unsigned mask = 0;
        unsigned bit = 1;
        std::size_t chars = 0;
        std::size_t words = 0;
        while (fields >> word) {
            std::string gbk;
            if (!conv.toGbk(word, &gbk) || !segmentable(gbk)) {
                throw std::runtime_error(where + "not a word of Chinese characters: " + word);
            }
            for (std::size_t i = 0; i < gbk.size(); i += 2) {
                mask = (mask << 1) | bit;
            }
            bit ^= 1;
            chars += gbk.size() / 2;
            whole += gbk;
            ++words;
        }
        if (words == 0) {
            continue;
        }
        if (chars < 2 || chars > kMaxAmbiguityChars) {
            throw std::runtime_error(where + "an entry has 2 to 16 characters");
        }
        if (!records.emplace(whole, static_cast<std::uint16_t>(mask)).second) {
            throw std::runtime_error(where + "string listed twice");
        }
    }
    std::string out;
    putInt32(&out, static_cast<std::int64_t>(records.size()));
    for (const auto& [text, mask] : records) {
        std::string field(kAmbiguityField, '\0');
        std::memcpy(field.data(), text.data(), text.size());
        out += field;
        out.push_back(static_cast<char>(mask & 0xFF));
        out.push_back(static_cast<char>(mask >> 8));
    }
    writeFile(outDir + "/qiyi_qx.dat", out);
    std::cout << "wordseg_dictgen: " << records.size() << " ambiguity records\n";
}

} // namespace

int main(int argc, char** argv) {
    Rules rules;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--without-rule" && i + 1 < argc) {
            const std::string rule = argv[++i];
            if (rule == "A") {
                rules.dropWithoutCount = false;
            } else if (rule == "B") {
                rules.dropThreeCharPhrases = false;
            } else if (rule == "C") {
                rules.keepFixedNumerals = false;
            } else {
                paths.clear();
                break;
            }
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 3) {
        std::cerr << "usage: wordseg_dictgen [--without-rule A|B|C]... <word list> <ambiguities> "
                     "<output folder>\n";
        return 2;
    }
    try {
        Converter conv;
        auto words = readWords(paths[0], conv);
        dropPhrases(&words, rules, conv);
        writeLexicon(words, paths[2]);
        writeAmbiguities(paths[1], paths[2], conv);
    } catch (const std::exception& e) {
        std::cerr << "wordseg_dictgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

// Scores a segmentation against a gold standard, line by line.
//
//   wordseg_score <gold> <output> [<training word list>]
//
// Words are separated by spaces (any number); CR is ignored. A word agrees when its character
// span in the line equals a gold word's span. Prints precision, recall, F and, given the
// training word list, the recall of gold words not in it (out-of-vocabulary recall), twice:
// for the output as it is, and with the joins of `wordseg --join-alnum` applied to it (runs of
// letters and digits, dates; see WordJoins.h), so that one plain run of the tool gives both.
#include "WordJoins.h"

#include <suite/Iconv.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> splitWords(std::string line) {
    std::erase(line, '\r');
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) {
        words.push_back(w);
    }
    return words;
}

/// Number of UTF-8 characters.
std::size_t utf8Chars(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

/// Number of GBK characters (two bytes from a lead byte of 0x80 or more, else one).
std::size_t gbkChars(const std::string& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) {
        i += static_cast<unsigned char>(s[i]) >= 0x80 ? 2 : 1;
    }
    return n;
}

using Span = std::pair<std::size_t, std::size_t>;

template <typename CharCount>
std::vector<Span> spans(const std::vector<std::string>& words, CharCount chars) {
    std::vector<Span> out;
    std::size_t pos = 0;
    for (const auto& w : words) {
        const std::size_t n = chars(w);
        out.emplace_back(pos, pos + n);
        pos += n;
    }
    return out;
}

struct Tally {
    std::size_t goldWords = 0;
    std::size_t outWords = 0;
    std::size_t agree = 0;
    std::size_t oov = 0;
    std::size_t oovAgree = 0;

    void add(const std::vector<std::string>& gold, const std::vector<Span>& goldSpans,
             const std::vector<Span>& outSpans, const std::unordered_set<std::string>& known) {
        const std::set<Span> os(outSpans.begin(), outSpans.end());
        goldWords += gold.size();
        outWords += outSpans.size();
        for (std::size_t i = 0; i < gold.size(); ++i) {
            const bool hit = os.count(goldSpans[i]) != 0;
            agree += hit ? 1 : 0;
            if (!known.empty() && known.count(gold[i]) == 0) {
                ++oov;
                oovAgree += hit ? 1 : 0;
            }
        }
    }

    void print(const char* title, bool withOov) const {
        const double p = outWords ? double(agree) / double(outWords) : 0;
        const double r = goldWords ? double(agree) / double(goldWords) : 0;
        const double f = p + r > 0 ? 2 * p * r / (p + r) : 0;
        std::printf("%s: output words %zu\n  precision %.4f  recall %.4f  F %.4f", title, outWords,
                    p, r, f);
        if (withOov) {
            std::printf("  OOV recall %.4f", oov ? double(oovAgree) / double(oov) : 0);
        }
        std::printf("\n");
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: wordseg_score <gold> <output> [<training words>]\n";
        return 2;
    }
    std::ifstream gold(argv[1]);
    std::ifstream output(argv[2]);
    if (!gold || !output) {
        std::cerr << "wordseg_score: cannot read the files\n";
        return 1;
    }
    std::unordered_set<std::string> known;
    if (argc > 3) {
        std::ifstream list(argv[3]);
        std::string w;
        while (std::getline(list, w)) {
            std::erase(w, '\r');
            known.insert(w);
        }
    }
    suite::Iconv toGbk(suite::kGbk, suite::kUtf8);
    Tally asGiven;
    Tally joined;
    std::size_t lines = 0;
    std::size_t goldWords = 0;
    std::string g;
    std::string o;
    while (std::getline(gold, g)) {
        if (!std::getline(output, o)) {
            o.clear();
        }
        ++lines;
        const auto gw = splitWords(g);
        const auto gs = spans(gw, utf8Chars);
        goldWords += gw.size();
        const auto ow = splitWords(o);
        asGiven.add(gw, gs, spans(ow, utf8Chars), known);
        std::vector<std::string> gbk;
        gbk.reserve(ow.size());
        for (const std::string& w : ow) {
            gbk.push_back(toGbk.convertLossy(w));
        }
        joined.add(gw, gs, spans(wordseg::joinLetterDigitRuns(gbk), gbkChars), known);
    }
    std::printf("lines %zu, gold words %zu\n", lines, goldWords);
    asGiven.print("as given", !known.empty());
    joined.print("with the joins of wordseg --join-alnum", !known.empty());
    return 0;
}

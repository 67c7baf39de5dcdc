// Scores a segmentation against a gold standard, line by line.
//
//   wordseg_score <gold> <output> [<training word list>]
//
// Words are separated by spaces (any number); CR is ignored. A word agrees when its character
// span in the line equals a gold word's span. Prints precision, recall, F and, given the
// training word list, the recall of gold words not in it (out-of-vocabulary recall).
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
std::size_t charCount(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

using Span = std::pair<std::size_t, std::size_t>;

std::vector<Span> spans(const std::vector<std::string>& words) {
    std::vector<Span> out;
    std::size_t pos = 0;
    for (const auto& w : words) {
        const std::size_t n = charCount(w);
        out.emplace_back(pos, pos + n);
        pos += n;
    }
    return out;
}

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
    std::size_t goldWords = 0;
    std::size_t outWords = 0;
    std::size_t agree = 0;
    std::size_t oov = 0;
    std::size_t oovAgree = 0;
    std::size_t lines = 0;
    std::string g;
    std::string o;
    while (std::getline(gold, g)) {
        if (!std::getline(output, o)) {
            o.clear();
        }
        ++lines;
        const auto gw = splitWords(g);
        const auto ow = splitWords(o);
        const auto gs = spans(gw);
        const auto outSpans = spans(ow);
        const std::set<Span> os(outSpans.begin(), outSpans.end());
        goldWords += gw.size();
        outWords += ow.size();
        for (std::size_t i = 0; i < gw.size(); ++i) {
            const bool hit = os.count(gs[i]) != 0;
            agree += hit ? 1 : 0;
            if (!known.empty() && known.count(gw[i]) == 0) {
                ++oov;
                oovAgree += hit ? 1 : 0;
            }
        }
    }
    const double p = outWords ? double(agree) / double(outWords) : 0;
    const double r = goldWords ? double(agree) / double(goldWords) : 0;
    const double f = p + r > 0 ? 2 * p * r / (p + r) : 0;
    std::cout << "lines " << lines << ", gold words " << goldWords << ", output words " << outWords
              << "\nprecision " << p << "\nrecall " << r << "\nF " << f << '\n';
    if (!known.empty()) {
        std::cout << "OOV words " << oov << ", OOV recall "
                  << (oov ? double(oovAgree) / double(oov) : 0) << '\n';
    }
    return 0;
}

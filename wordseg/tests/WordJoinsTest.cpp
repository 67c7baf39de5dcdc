// How the tool joins letters, digits and dates in its output words.
#include "WordJoins.h"

#include <suite/Iconv.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

/// The words of a blank-separated UTF-8 line as GBK ("_" stands for a blank word).
std::vector<std::string> gbkWords(const std::string& line) {
    suite::Iconv toGbk(suite::kGbk, suite::kUtf8);
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) {
        words.push_back(w == "_" ? std::string(" ") : *toGbk.convert(w));
    }
    return words;
}

std::string utf8Line(const std::vector<std::string>& words) {
    suite::Iconv toUtf8(suite::kUtf8, suite::kGbk);
    std::string line;
    for (const std::string& w : words) {
        line += (line.empty() ? "" : " ") + (w == " " ? std::string("_") : *toUtf8.convert(w));
    }
    return line;
}

TEST(WordJoins, RunsOfLettersAndDigitsAndTheUnitsOfDates) {
    const struct {
        const char* words;
        const char* joined;
    } cases[] = {
        {"Ｇ Ｄ Ｐ 增长", "ＧＤＰ 增长"},
        {"C D 2 ， ３ ４", "CD2 ， ３４"},
        {"Ａ 1 b", "Ａ1b"},               // widths mixed in one run
        {"１ ２ _ ３ ４", "１２ _ ３４"}, // a blank ends a run
        {"１ ９ ９ ５ 年", "１９９５年"},
        {"2 0 0 0 年", "2000年"},
        {"１ ９ ９ 年", "１９９ 年"}, // a count of years
        {"３ 年", "３ 年"},
        {"１ ２ 月 ３ １ 日", "１２月 ３１日"},
        {"０ ３ 月", "０３月"},
        {"１ ３ 月", "１３ 月"},
        {"３ ２ 日", "３２ 日"},
        {"０ 日", "０ 日"},
        {"1 2 3 4 5 6 7 8 9 0 1 2 日", "123456789012 日"},
        {"８ ８ 岁", "８８ 岁"},               // an age: numeral and classifier
        {"１ ９ ９ ５ 年底", "１９９５ 年底"}, // the next word is not the unit alone
        {"Ａ １ ２ 月", "Ａ１２ 月"},          // not a number
        {"年 １ 月", "年 １月"},
        {"我们 是 学生", "我们 是 学生"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8Line(wordseg::joinLetterDigitRuns(gbkWords(c.words))), c.joined) << c.words;
    }
}

} // namespace

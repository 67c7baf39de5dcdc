// How the wordseg tool prints letters and digits: the engine tags every one of them as a word
// of its own (ASCII ones "4", full-width ones "2" like any full-width symbol), which is exact
// for its tag string but not how a reader counts words.
#pragma once

#include <string>
#include <vector>

namespace wordseg {

/// Joins the GBK words of one line where a reader sees one word:
/// - a run of letters and digits, ASCII or full-width (Ｇｏ, ２０００, CD2), is one word;
/// - a run of digits and the single-character word 年, 月 or 日 after it is one word when
///   together they name a date: 年 after a year of four digits (１９９５年), 月 after a month
///   from 1 to 12 (１２月), 日 after a day from 1 to 31 (３１日). Other numbers with those
///   characters are counts (３|年 "three years") and stay apart, like every numeral and
///   classifier, ages (８８|岁) included.
/// Every other word is kept as it is.
std::vector<std::string> joinLetterDigitRuns(const std::vector<std::string>& words);

} // namespace wordseg

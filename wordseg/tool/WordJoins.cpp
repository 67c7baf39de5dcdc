#include "WordJoins.h"

#include <cctype>
#include <string_view>

namespace wordseg {
namespace {

// GBK: full-width digits A3B0-A3B9, capitals A3C1-A3DA, small letters A3E1-A3FA.
constexpr unsigned char kFullWidthLead = 0xA3;

/// The digit a one-character word stands for, -1 when it is none.
int digitOf(std::string_view w) {
    if (w.size() == 1 && w[0] >= '0' && w[0] <= '9') {
        return w[0] - '0';
    }
    if (w.size() == 2 && static_cast<unsigned char>(w[0]) == kFullWidthLead) {
        const auto trail = static_cast<unsigned char>(w[1]);
        if (trail >= 0xB0 && trail <= 0xB9) {
            return trail - 0xB0;
        }
    }
    return -1;
}

bool isLetterOrDigit(std::string_view w) {
    if (w.size() == 1) {
        return std::isalnum(static_cast<unsigned char>(w[0])) != 0;
    }
    if (w.size() == 2 && static_cast<unsigned char>(w[0]) == kFullWidthLead) {
        const auto trail = static_cast<unsigned char>(w[1]);
        return (trail >= 0xB0 && trail <= 0xB9) || (trail >= 0xC1 && trail <= 0xDA) ||
               (trail >= 0xE1 && trail <= 0xFA);
    }
    return false;
}

constexpr std::string_view kYear = "\xC4\xEA";  // 年
constexpr std::string_view kMonth = "\xD4\xC2"; // 月
constexpr std::string_view kDay = "\xC8\xD5";   // 日

/// Whether the number written by `digits` digits with the value `value` and the unit make a
/// date. The value is capped, which is enough to tell 1-31 apart.
bool namesDate(std::size_t digits, int value, std::string_view unit) {
    if (unit == kYear) {
        return digits == 4;
    }
    if (unit == kMonth) {
        return value >= 1 && value <= 12;
    }
    if (unit == kDay) {
        return value >= 1 && value <= 31;
    }
    return false;
}

} // namespace

std::vector<std::string> joinLetterDigitRuns(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    out.reserve(words.size());
    for (std::size_t i = 0; i < words.size();) {
        if (!isLetterOrDigit(words[i])) {
            out.push_back(words[i++]);
            continue;
        }
        std::string run;
        bool allDigits = true;
        std::size_t digits = 0;
        int value = 0;
        for (; i < words.size() && isLetterOrDigit(words[i]); ++i) {
            run += words[i];
            const int d = digitOf(words[i]);
            allDigits = allDigits && d >= 0;
            ++digits;
            value = value > 1000 ? value : value * 10 + (d >= 0 ? d : 0);
        }
        if (allDigits && i < words.size() && namesDate(digits, value, words[i])) {
            run += words[i++];
        }
        out.push_back(std::move(run));
    }
    return out;
}

} // namespace wordseg

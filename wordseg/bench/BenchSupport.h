// Helpers shared by the segmentation benchmarks: the measured text and the process's CPU time.
#pragma once

#include <suite/Iconv.h>
#include <time.h>

#include <fstream>
#include <sstream>
#include <string>

namespace wordseg::bench {

/// The UTF-8 text file as GBK; characters GBK lacks are left out.
inline std::string readGbkText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    suite::Iconv toGbk(suite::kGbk, suite::kUtf8);
    return toGbk.convertLossy(ss.str(), "");
}

/// Characters of a GBK text (two bytes from a lead byte of 0x80 or more, else one).
inline std::size_t charCount(const std::string& gbk) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < gbk.size(); ++n) {
        i += static_cast<unsigned char>(gbk[i]) >= 0x80 ? 2 : 1;
    }
    return n;
}

/// CPU time of this process: unlike the wall clock, not stretched by other processes on a
/// shared machine (though still slowed by them sharing the caches and cores).
inline double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace wordseg::bench

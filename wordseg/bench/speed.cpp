// Speed and memory of the segmentation engine (a measurement, not a test).
//
//   wordseg_speed <dictionary folder/> <UTF-8 text file> [repeats]
//
// Prints: table load time; characters per second over the text repeated `repeats` times,
// excluding and including one table load (wall clock and CPU time); the process's peak
// resident memory. The cost of a DivideSentence call through the library is measured by
// wordseg_divide_calls.
#include "Engine.h"

#include <iconv.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

/// CPU time of this process: unlike the wall clock, not stretched by other processes on a
/// shared machine.
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string toGbk(const std::string& utf8) {
    iconv_t cd = iconv_open("CP936//IGNORE", "UTF-8");
    std::string out(utf8.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

std::size_t charCount(const std::string& gbk) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < gbk.size(); ++n) {
        i += static_cast<unsigned char>(gbk[i]) >= 0x80 ? 2 : 1;
    }
    return n;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: wordseg_speed <dictionary folder/> <UTF-8 text> [repeats]\n";
        return 2;
    }
    const std::string dir = argv[1];
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string gbkOnce = toGbk(ss.str());
    std::string text;
    for (int i = 0; i < repeats; ++i) {
        text += gbkOnce;
    }
    const std::size_t chars = charCount(text);

    // Load time: best of 5 loads.
    double load = 1e9;
    for (int i = 0; i < 5; ++i) {
        wordseg::Engine e;
        std::string error;
        const auto t0 = Clock::now();
        if (!e.load(dir, &error)) {
            std::cerr << error << '\n';
            return 1;
        }
        load = std::min(load, seconds(t0, Clock::now()));
    }

    const auto t0 = Clock::now();
    const double c0 = cpuSeconds();
    wordseg::Engine engine;
    std::string error;
    engine.load(dir, &error);
    const auto t1 = Clock::now();
    const double c1 = cpuSeconds();
    std::string tags(text.size() + 1, '\0');
    engine.segment(text, tags.data());
    const auto t2 = Clock::now();
    const double c2 = cpuSeconds();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    std::cout << "characters: " << chars << " (" << repeats << " x text)\n"
              << "load time: " << load * 1000 << " ms\n"
              << "speed excluding load: " << chars / seconds(t1, t2) / 1e6 << " M chars/s\n"
              << "speed including load: " << chars / seconds(t0, t2) / 1e6 << " M chars/s\n"
              << "CPU time: load " << (c1 - c0) * 1000 << " ms, speed excluding load "
              << chars / (c2 - c1) / 1e6 << " M chars/s, including " << chars / (c2 - c0) / 1e6
              << " M chars/s\n"
              << "peak resident memory: " << usage.ru_maxrss / 1024.0 << " MiB\n";
    return 0;
}

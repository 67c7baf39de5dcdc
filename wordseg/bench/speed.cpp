// Speed and memory of the segmentation engine (a measurement, not a test).
//
//   wordseg_speed <dictionary folder/> <UTF-8 text file> [repeats]
//
// Prints: table load time; characters per second over the text repeated `repeats` times,
// excluding and including one table load (wall clock and CPU time); the process's peak
// resident memory. The cost of a DivideSentence call through the library is measured by
// wordseg_divide_calls.
#include "BenchSupport.h"
#include "Engine.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: wordseg_speed <dictionary folder/> <UTF-8 text> [repeats]\n";
        return 2;
    }
    const std::string dir = argv[1];
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    const std::string gbkOnce = wordseg::bench::readGbkText(argv[2]);
    std::string text;
    for (int i = 0; i < repeats; ++i) {
        text += gbkOnce;
    }
    const std::size_t chars = wordseg::bench::charCount(text);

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
    const double c0 = wordseg::bench::cpuSeconds();
    wordseg::Engine engine;
    std::string error;
    engine.load(dir, &error);
    const auto t1 = Clock::now();
    const double c1 = wordseg::bench::cpuSeconds();
    std::string tags(text.size() + 1, '\0');
    engine.segment(text, tags.data());
    const auto t2 = Clock::now();
    const double c2 = wordseg::bench::cpuSeconds();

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

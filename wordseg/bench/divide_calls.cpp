// Cost of one DivideSentence call as the segmentation program pays it (a measurement, not a
// test): libwordseg.so is loaded with dlopen, DivideSentence is looked up by name and called
// repeatedly in this fresh process on the same text; every call loads the dictionary files and
// the custom words again.
//
//   wordseg_divide_calls <libwordseg.so> <dictionary folder/> <UTF-8 text> [calls] [characters]
//
// The text is the first `characters` (default 2,000) characters of the file with its line
// breaks removed, converted to GBK. Prints the median, fastest and slowest wall-clock time of
// `calls` calls (default 50), the median CPU time of a call and the minor page faults per
// call. The custom words come from the real libCustLex.so that libwordseg.so finds; they are
// kept in a fresh, empty XDG_DATA_HOME so that the figures do not depend on the user's words.
#include "BenchSupport.h"

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr
            << "usage: wordseg_divide_calls <libwordseg.so> <dictionary folder/> <UTF-8 text> "
               "[calls] [characters]\n";
        return 2;
    }
    const std::string dir = argv[2];
    const int calls = argc > 4 ? std::max(1, std::atoi(argv[4])) : 50;
    const std::size_t wanted =
        argc > 5 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[5]))) : 2000;

    std::string home = (std::filesystem::temp_directory_path() / "wordseg-calls-XXXXXX").string();
    if (mkdtemp(home.data()) == nullptr) {
        std::cerr << "cannot make a temporary folder\n";
        return 1;
    }
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);

    const std::string gbk = wordseg::bench::readGbkText(argv[3]);
    std::string text;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < gbk.size() && chars < wanted;) {
        const std::size_t w = static_cast<unsigned char>(gbk[i]) >= 0x80 ? 2 : 1;
        if (gbk[i] != '\r' && gbk[i] != '\n') {
            text.append(gbk, i, w);
            ++chars;
        }
        i += w;
    }

    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::cerr << dlerror() << '\n';
        return 1;
    }
    using Divide = int (*)(const char*, const char*, char*);
    auto divide = reinterpret_cast<Divide>(dlsym(library, "DivideSentence"));
    if (divide == nullptr) {
        std::cerr << "no DivideSentence\n";
        return 1;
    }

    std::vector<double> wall;
    std::vector<double> cpu;
    std::string tags(text.size() + 1, '\0');
    int result = 0;
    const long faults0 = minorFaults();
    for (int i = 0; i < calls; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = wordseg::bench::cpuSeconds();
        result = divide(dir.c_str(), text.c_str(), tags.data());
        cpu.push_back(wordseg::bench::cpuSeconds() - c0);
        wall.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (result != 1) {
            break;
        }
    }
    const long faults = minorFaults() - faults0;
    dlclose(library);
    std::filesystem::remove_all(home);
    if (result != 1) {
        std::cerr << "DivideSentence returned " << result << '\n';
        return 1;
    }
    std::cout << "DivideSentence on " << chars << " characters, " << calls
              << " calls in one process:\n"
              << "  wall time per call: median " << median(wall) * 1000 << " ms, fastest "
              << *std::min_element(wall.begin(), wall.end()) * 1000 << " ms, slowest "
              << *std::max_element(wall.begin(), wall.end()) * 1000 << " ms\n"
              << "  CPU time per call: median " << median(cpu) * 1000 << " ms\n"
              << "  minor page faults per call: " << static_cast<double>(faults) / calls << '\n';
    return 0;
}

// Fuzzes the dictionary readers: the input is cut into "newnumber.dat", "newdata.dat" and
// "qiyi_qx.dat" contents; whatever loads must segment a fixed text without fault.
#include "Engine.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Layout: two 16-bit lengths, then the group table, the word records, the rest is the
    // ambiguity table.
    if (size < 4) {
        return 0;
    }
    const std::size_t numberSize = std::min<std::size_t>(data[0] | (data[1] << 8), size - 4);
    const std::size_t dataSize =
        std::min<std::size_t>(data[2] | (data[3] << 8), size - 4 - numberSize);
    const char* p = reinterpret_cast<const char*>(data) + 4;
    std::string number(p, numberSize);
    std::string words(p + numberSize, dataSize);
    std::string ambiguity(p + numberSize + dataSize, size - 4 - numberSize - dataSize);
    wordseg::Engine engine;
    std::string error;
    if (!engine.loadFromBytes(number, words, ambiguity, &error)) {
        return 0;
    }
    // Custom words and texts made from the same bytes, so that they meet the dictionary.
    std::string text = words.substr(0, 400) + ambiguity.substr(0, 400);
    std::erase(text, '\0');
    engine.setCustomWords({text.substr(0, 6), text.size() > 2 ? text.substr(2, 9) : text, ""});
    std::string tags(text.size() + 1, '\0');
    engine.segment(text, tags.data());
    return 0;
}

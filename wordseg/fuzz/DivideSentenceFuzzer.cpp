// Fuzzes the segmentation of arbitrary text: DivideSentence with a small dictionary (with an
// ambiguity table and custom words) written once to a temporary folder, and the engine.
#include "CustLexBinding.h"
#include "Engine.h"
#include "TestSupport.h"
#include "wordseg.h"
#include "wordseg_fuzz_paths.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

const wordseg::test::DictFiles& dict() {
    static const wordseg::test::DictFiles d =
        wordseg::test::makeDict({{"我们", 100},
                                 {"学生", 100},
                                 {"乙丙", 100000},
                                 {"甲乙", 0},
                                 {"丙丁", 0},
                                 {"中国", 500},
                                 {"中国人", 300},
                                 {"中国人民", 2000},
                                 {"人民", 900},
                                 {"民", 5},
                                 {"一二三四五六七八九十甲乙丙丁戊己", 7}},
                                {{"甲乙丙丁", 0x000C},
                                 {"中国人民", 0x000F},
                                 {"甲", 0x0001},
                                 {"乙丙丁", 0},
                                 {"丙丁戊", 0x00FF}});
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wordseg::test::DictDir dir(dict());
    static wordseg::Engine engine = [] {
        wordseg::Engine e;
        std::string error;
        e.loadFromBytes(dict().number, dict().data, dict().ambiguity, &error);
        e.setCustomWords({wordseg::test::gbk("子丑寅"), "\xB0", wordseg::test::gbk("甲乙丙丁戊")});
        return e;
    }();
    static const bool hooked = [] {
        wordseg::setCustLexLibraryNameForTesting(WORDSEG_STUB_FULL);
        return true;
    }();
    (void)hooked;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string tags(size + 1, '\0');
    const std::size_t n = engine.segment(text, tags.data());
    // One tag per character, a NUL after them.
    if (tags[n] != '\0' || n > std::strlen(text.c_str())) {
        __builtin_trap();
    }
    // The exported call on a bounded prefix (it reloads the files on every call).
    if (size < 4096) {
        std::string tags2(size + 1, '#');
        if (DivideSentence(dir.path().c_str(), text.c_str(), tags2.data()) != 1) {
            __builtin_trap();
        }
    }
    return 0;
}

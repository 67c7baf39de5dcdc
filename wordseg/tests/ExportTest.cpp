// The exported functions and the binding of the custom-word library, against stand-in
// libraries selected through the test hook setCustLexLibraryNameForTesting.
#include "CustLexBinding.h"
#include "TestSupport.h"
#include "wordseg.h"
#include "wordseg_test_paths.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace wordseg {
namespace {

using test::gbk;

/// Controls of the stand-in library (the same loaded copy that wordseg binds).
struct Stub {
    Stub()
        : handle(dlopen(WORDSEG_STUB_FULL, RTLD_NOW | RTLD_LOCAL)) {
        setItems = reinterpret_cast<void (*)(const char*, int)>(dlsym(handle, "StubSetItems"));
        setResult = reinterpret_cast<void (*)(int)>(dlsym(handle, "StubSetResult"));
        lastAddWord =
            reinterpret_cast<void (*)(char16_t*, char16_t*)>(dlsym(handle, "StubLastAddWord"));
    }
    void* handle;
    void (*setItems)(const char*, int);
    void (*setResult)(int);
    void (*lastAddWord)(char16_t*, char16_t*);
};

class Exports : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(stub.handle, nullptr) << dlerror();
        setCustLexLibraryNameForTesting(WORDSEG_STUB_FULL);
        stub.setItems("", 0);
        stub.setResult(0);
    }
    void TearDown() override { setCustLexLibraryNameForTesting("libCustLex.so"); }

    Stub stub;
    test::DictDir dir{
        test::makeDict({{"我们", 100}, {"学生", 100}, {"乙丙", 100000}, {"甲乙", 0}, {"丙丁", 0}},
                       {{"甲乙丙丁", 0x000F}})};
};

std::string divide(const std::string& dir, const std::string& text, int* result) {
    std::string tags(text.size() + 1, '#');
    *result = DivideSentence(dir.c_str(), text.c_str(), tags.data());
    return tags;
}

TEST_F(Exports, DivideSentenceWritesTagsAndNul) {
    int result = 0;
    const std::string tags = divide(dir.path(), gbk("我们是学生，Go!"), &result);
    EXPECT_EQ(result, 1);
    // Nine tags and a NUL; the rest of the buffer is not written.
    EXPECT_EQ(tags, std::string("001002442") + '\0' + "######");
    EXPECT_EQ(divide(dir.path(), "", &result), std::string(1, '\0'));
    EXPECT_EQ(result, 1);
}

TEST_F(Exports, EveryCallStartsWithDigitZeroAndReloadsTheFiles) {
    int result = 0;
    EXPECT_STREQ(divide(dir.path(), gbk("甲乙丙丁"), &result).c_str(), "0000");
    EXPECT_STREQ(divide(dir.path(), gbk("甲"), &result).c_str(), "0");
    // A change of the files is seen by the next call: without the ambiguity table the lexicon
    // split comes back.
    dir.remove("qiyi_qx.dat");
    EXPECT_STREQ(divide(dir.path(), gbk("甲乙丙丁"), &result).c_str(), "0110");
    EXPECT_EQ(result, 1);
}

TEST_F(Exports, CustomWordsComeFromTheLibrary) {
    const std::string items = gbk("子丑寅") + "\r\n" + gbk("卯辰") + "\r\n";
    stub.setItems(items.c_str(), 2);
    int result = 0;
    EXPECT_STREQ(divide(dir.path(), gbk("子丑寅卯辰"), &result).c_str(), "00011");
    // GetZdyItems returning -1 or 0 switches custom words off without failing.
    stub.setItems(items.c_str(), -1);
    EXPECT_STREQ(divide(dir.path(), gbk("子丑寅卯辰"), &result).c_str(), "01010");
    EXPECT_EQ(result, 1);
}

TEST_F(Exports, DivideSentenceFailsWithoutTouchingTags) {
    struct Case {
        const char* what;
        const char* library;
        const char* missingFile;
    };
    const Case cases[] = {
        {"custom-word library missing", "/nonexistent/libCustLex.so", nullptr},
        {"entry point missing", WORDSEG_STUB_PARTIAL, nullptr},
        {"newnumber.dat missing", WORDSEG_STUB_FULL, "newnumber.dat"},
        {"newdata.dat missing", WORDSEG_STUB_FULL, "newdata.dat"},
    };
    for (const Case& c : cases) {
        test::DictDir local(test::makeDict({{"我们", 100}}));
        setCustLexLibraryNameForTesting(c.library);
        if (c.missingFile != nullptr) {
            local.remove(c.missingFile);
        }
        int result = 0;
        EXPECT_EQ(divide(local.path(), gbk("我们"), &result), "#####") << c.what;
        EXPECT_EQ(result, -1) << c.what;
    }
    char tags[4] = "###";
    EXPECT_EQ(DivideSentence(nullptr, "a", tags), -1);
    EXPECT_EQ(DivideSentence(dir.path().c_str(), nullptr, tags), -1);
}

TEST_F(Exports, BrokenDictionaryGivesMinusOne) {
    dir.write("newnumber.dat", std::string("\x01\x00\x00", 3));
    int result = 0;
    EXPECT_EQ(divide(dir.path(), gbk("我们"), &result), "#####");
    EXPECT_EQ(result, -1);
}

TEST_F(Exports, ForwardersPassResultsThrough) {
    stub.setResult(1);
    EXPECT_EQ(AddWord("12", gbk("我们").c_str()), 1);
    char16_t code[16] = {};
    char16_t word[16] = {};
    stub.lastAddWord(code, word);
    EXPECT_EQ(std::u16string(code), u"12");
    EXPECT_EQ(std::u16string(word), u"我们"); // converted from GBK to UTF-16
    stub.setResult(-1);
    EXPECT_EQ(AddWord("12", gbk("我们").c_str()), -1);

    char codes[100] = {};
    EXPECT_EQ(GetItemCode("known", codes, 100), 2);
    EXPECT_EQ(std::string(codes, 14), std::string("12    \0"
                                                  "345678\0",
                                                  14));
    char untouched[8] = "xxxxxxx";
    EXPECT_EQ(GetItemCode("other", untouched, 8), 0);
    EXPECT_STREQ(untouched, "xxxxxxx");

    char autoCode[16] = {};
    EXPECT_EQ(Convert(gbk("我们").c_str(), autoCode, 16), 6);
    EXPECT_STREQ(autoCode, "123567");
    EXPECT_EQ(Convert("", autoCode, 16), -1);
}

TEST_F(Exports, ForwardersGiveMinusTwoWhenUnbound) {
    char buffer[100] = {};
    setCustLexLibraryNameForTesting("/nonexistent/libCustLex.so");
    EXPECT_EQ(AddWord("12", gbk("我们").c_str()), -2);
    EXPECT_EQ(GetItemCode("known", buffer, 100), -2);
    EXPECT_EQ(Convert("known", buffer, 100), -2);
    // The partial stand-in has AddWord and GetItemCode but no ConvertA.
    setCustLexLibraryNameForTesting(WORDSEG_STUB_PARTIAL);
    EXPECT_EQ(Convert("known", buffer, 100), -2);
    EXPECT_EQ(GetItemCode("known", buffer, 100), 2);
}

TEST_F(Exports, EveryCallReleasesTheLibraryItLoaded) {
    // Nothing else holds the partial stand-in: once a call is over it is no longer loaded,
    // whether the call could bind what it needed (AddWord, GetItemCode) or not (ConvertA, and
    // GetZdyItems for DivideSentence).
    setCustLexLibraryNameForTesting(WORDSEG_STUB_PARTIAL);
    auto loaded = [] {
        void* handle = dlopen(WORDSEG_STUB_PARTIAL, RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr) {
            dlclose(handle);
        }
        return handle != nullptr;
    };
    char buffer[100] = {};
    EXPECT_EQ(AddWord("12", gbk("我们").c_str()), 0);
    EXPECT_FALSE(loaded()) << "after AddWord";
    EXPECT_EQ(GetItemCode("known", buffer, 100), 2);
    EXPECT_FALSE(loaded()) << "after GetItemCode";
    EXPECT_EQ(Convert("known", buffer, 100), -2);
    EXPECT_FALSE(loaded()) << "after Convert";
    EXPECT_EQ(DivideSentence(dir.path().c_str(), "a", buffer), -1);
    EXPECT_FALSE(loaded()) << "after DivideSentence";
}

} // namespace
} // namespace wordseg

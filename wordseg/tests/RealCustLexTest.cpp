// libwordseg.so over the real libCustLex.so, as the segmentation program runs
// them: both loaded by name, custom words kept in a private data folder.
#include "TestSupport.h"
#include "wordseg_test_paths.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using wordseg::test::gbk;

TEST(RealCustLex, CustomWordsFlowThroughBothLibraries) {
    const auto home =
        std::filesystem::temp_directory_path() / ("wordseg-custlex-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);

    void* library = dlopen(WORDSEG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Divide = int (*)(const char*, const char*, char*);
    using Add = int (*)(const char*, const char*);
    using ItemCode = int (*)(const char*, char*, int);
    using Convert = int (*)(const char*, char*, int);
    auto divide = reinterpret_cast<Divide>(dlsym(library, "DivideSentence"));
    auto add = reinterpret_cast<Add>(dlsym(library, "AddWord"));
    auto itemCode = reinterpret_cast<ItemCode>(dlsym(library, "GetItemCode"));
    auto convert = reinterpret_cast<Convert>(dlsym(library, "Convert"));
    ASSERT_TRUE(divide && add && itemCode && convert);

    // The automatic code of a word comes from the shipped code index.
    char code[16] = {};
    EXPECT_EQ(convert(gbk("学生").c_str(), code, sizeof code), 6);
    EXPECT_STREQ(code, "324251");

    // A custom word the dictionary lacks becomes one word of the split.
    const std::string text = gbk("我们喵呜喵了");
    std::string before(text.size() + 1, '#');
    ASSERT_EQ(divide(WORDSEG_DICT_DIR "/", text.c_str(), before.data()), 1);
    ASSERT_EQ(add("99", gbk("喵呜喵").c_str()), 0);
    EXPECT_EQ(add("99", gbk("喵呜喵").c_str()), 1); // already there
    std::string after(text.size() + 1, '#');
    ASSERT_EQ(divide(WORDSEG_DICT_DIR "/", text.c_str(), after.data()), 1);
    EXPECT_STREQ(after.c_str(), "001110");
    EXPECT_STRNE(before.c_str(), after.c_str());

    char codes[7 * 8] = {};
    ASSERT_EQ(itemCode(gbk("喵呜喵").c_str(), codes, sizeof codes), 1);
    EXPECT_STREQ(codes, "99    ");

    dlclose(library);
    std::filesystem::remove_all(home);
}

} // namespace

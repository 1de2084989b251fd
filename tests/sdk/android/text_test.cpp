// Modified UTF-8, the VM's text form, against the game's UTF-8.
#include <gtest/gtest.h>

#include "sdk/android/jni_text.h"

namespace bb::jni {
namespace {

// The texts are std::string rather than char pointers so that a row can hold a zero byte.
struct TextCase {
    const char* name;
    std::string utf8;
    std::string modified;
};

TEST(ModifiedUtf8, ConvertsBothWays) {
    // The nul row gives its length because the literal would otherwise end at the zero; it becomes
    // C0 80, so the VM's form holds no zero byte. The supplementary row is U+1F9E7, split into the
    // surrogates D83E and DDE7 of three bytes each.
    const TextCase cases[] = {
        {"ascii", "redpacket_got", "redpacket_got"},
        {"empty", "", ""},
        {"chinese", "领取成功", "领取成功"},
        {"two-byte", "é", "é"},
        {"nul", std::string("a\0b", 3),
         "a\xC0\x80"
         "b"},
        {"supplementary", "🧧", "\xED\xA0\xBE\xED\xB7\xA7"},
        {"mixed", "红包🧧元", "红包\xED\xA0\xBE\xED\xB7\xA7元"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToModifiedUtf8(c.utf8), c.modified);
        EXPECT_EQ(FromModifiedUtf8(c.modified), c.utf8);
    }
}

// Each rejected byte gets its own replacement, so the cut sequence E9 A2 yields two and F4 90 80
// 80, which is above U+10FFFF, yields four.
TEST(ModifiedUtf8, BadBytesBecomeReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    const TextCase cases[] = {
        {"stray continuation", "a\x80z", "a" + replacement + "z"},
        {"cut sequence", "a\xE9\xA2", "a" + replacement + replacement},
        {"overlong slash", "\xC0\xAF", replacement + replacement},
        {"utf-8 surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
        {"beyond unicode", "\xF4\x90\x80\x80",
         replacement + replacement + replacement + replacement},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToModifiedUtf8(c.utf8), c.modified);
    }
    // From the VM: a lone surrogate half, and a four-byte form the VM never writes.
    EXPECT_EQ(FromModifiedUtf8("\xED\xA0\xBE"
                               "x"),
              replacement + "x");
    // A lone half counts as one unit here: three bytes, one replacement.
    EXPECT_EQ(FromModifiedUtf8("\xED\xB7\xA7"), replacement);
    EXPECT_EQ(FromModifiedUtf8("\xF0\x9F\xA7\xA7"),
              replacement + replacement + replacement + replacement);
}

}  // namespace
}  // namespace bb::jni

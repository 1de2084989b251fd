/*
 * Checks the GUID generator by the shape and distinctness of its output, and the text check by a
 * table of near misses. The shape test passes generated values through IsGuidText, so the two
 * functions are also held to agree.
 */
#include "platform/device/guid/guid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/random/random.h"

namespace bb::device {
namespace {

TEST(GuidTest, HasTheVersion4ShapeInLowerCase) {
    for (int i = 0; i < 200; ++i) {
        const std::string guid = NewGuid();
        SCOPED_TRACE(guid);
        ASSERT_TRUE(IsGuidText(guid));
        // Index 14 opens the third group (8 + 1 + 4 + 1) and holds the version. Index 19 opens the
        // fourth, whose top two bits are 10 in this variant, leaving 8, 9, a or b.
        EXPECT_EQ(guid[14], '4');
        EXPECT_NE(std::string("89ab").find(guid[19]), std::string::npos);
    }
}

TEST(GuidTest, IsDistinctEvenWhenTheGameGeneratorIsSeeded) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        // If NewGuid drew from this generator, the same seed would give the same GUID each time
        // and the set would hold one entry.
        random::Seed(7);
        seen.insert(NewGuid());
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(GuidTest, RecognisesOnlyTheCanonicalForm) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"0f8fad5b-d9cb-469f-a165-70867728950e", true},
        {"0F8FAD5B-D9CB-469F-A165-70867728950E", false},
        {"0f8fad5bd9cb469fa16570867728950e", false},
        {"{0f8fad5b-d9cb-469f-a165-70867728950e}", false},
        {"0f8fad5b-d9cb-469f-a165-70867728950", false},
        {"0f8fad5b-d9cb-469f-a165_70867728950e", false},
        {"0f8fad5g-d9cb-469f-a165-70867728950e", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsGuidText(c.text), c.valid) << c.text;
    }
}

}  // namespace
}  // namespace bb::device

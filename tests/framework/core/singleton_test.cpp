/*
 * Checks process-wide singletons, including first use from several threads, along with the
 * null-or-empty string helpers and the debug log. Constructions are counted in a global, so the
 * tests can tell one shared object from several. Log output is read through a capture.
 */
#include "framework/core/singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "framework/core/glog.h"
#include "framework/core/string_extension.h"
#include "platform/log/log.h"

namespace bb {
namespace {

// Atomic because the constructor may run on whichever thread asks first.
std::atomic<int> gConstructed{0};

class Counter : public GSingleton<Counter> {
  public:
    int value = 0;

  private:
    // The constructor is private, so the base template needs friendship to create the object, and
    // other code cannot make a second one.
    friend class GSingleton<Counter>;
    Counter() { ++gConstructed; }
};

class Bridge : public JSingleton<Bridge> {
    friend class JSingleton<Bridge>;
    Bridge() = default;
};

TEST(GSingleton, IsCreatedOnceAndKeepsItsState) {
    Counter::Instance().value = 7;
    EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
    EXPECT_EQ(Counter::Instance().value, 7);
    EXPECT_EQ(gConstructed.load(), 1);
    EXPECT_EQ(&Bridge::Instance(), &Bridge::Instance());
}

TEST(GSingleton, ConcurrentFirstUseCreatesOneInstance) {
    std::vector<std::thread> threads;
    std::vector<Counter*> seen(8);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Each thread writes only its own slot of a vector sized beforehand, so no lock is needed;
        // i is captured by value because the loop changes it.
        threads.emplace_back([&seen, i] { seen[i] = &Counter::Instance(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    // A set drops equal pointers, so size 1 means that all eight threads got the same object.
    EXPECT_EQ(std::set<Counter*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(gConstructed.load(), 1);
}

TEST(StringExtension, NullAndEmptyAreTheSame) {
    using namespace StringExtension;
    // A typed null pointer is needed to pick the C string overload.
    const char* none = nullptr;
    EXPECT_TRUE(IsNullOrEmpty(none));
    EXPECT_TRUE(IsNullOrEmpty(""));
    EXPECT_TRUE(IsNullOrEmpty(std::string()));
    EXPECT_TRUE(IsNullOrEmpty(std::optional<std::string>()));
    EXPECT_FALSE(IsNullOrEmpty(" "));
    EXPECT_TRUE(IsNotNullOrEmpty(std::string("x")));
    EXPECT_FALSE(IsNotNullOrEmpty(none));
}

TEST(GLog, WritesAtInformationLevelOnlyInDebugBuilds) {
    log::Capture capture;
    GLog::M("m");
    GLog::D("d", GLog::COLOR_GREEN);
    GLog::W("w", GLog::COLOR_ORANGE);
    GLog::E("e", GLog::COLOR_RED);
    // Even W and E are written at Info level. The four-line assertion comes before the index 3 is
    // used.
    if constexpr (GDebug::IsDebug) {
        ASSERT_EQ(capture.Count(), 4u);
        for (const auto& line : capture.Lines()) {
            EXPECT_EQ(line.level, log::Level::Info);
        }
        EXPECT_EQ(capture.Lines()[3].text, "e");
    } else {
        EXPECT_EQ(capture.Count(), 0u);
    }
}

}  // namespace
}  // namespace bb

/*
 * Pins down how JSON text becomes C++ values and back, with small local structs whose members are
 * bound to keys by macro. A typed read fills a default-constructed record and converts where it
 * can; an untyped read gives the plain tree. Failure is an empty optional, never a half-filled
 * record, and it leaves exactly one log line, while empty text fails silently. TryParse follows
 * the same rules but hands the error to the caller. Writing is checked through exact texts and
 * through round trips.
 */
#include "sdk/json/json_parser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace bb {
namespace {

// Read from its number: 2 in the text gives Quota.
enum class Kind { None = 0, Cash = 1, Quota = 2 };

struct Item {
    int id = 0;
    std::string name;
    // Member-wise equality lets whole records be compared, so a difference in one member is enough
    // to fail a test.
    bool operator==(const Item&) const = default;
    BB_JSON_FIELDS(Item, id, name)
};

struct Answer {
    std::string code;
    std::string msg;
    bool operator==(const Answer&) const = default;
    BB_JSON_FIELDS(Answer, code, msg)
};

// Holds one member of each supported kind plus the keys of a base record, so conversions and round
// trips can be checked on a single type.
struct Everything : Answer {
    bool flag = false;
    int small = 0;
    long long big = 0;
    std::uint32_t unsignedValue = 0;
    float ratio = 0;
    double amount = 0;
    std::string text;
    Kind kind = Kind::None;
    std::vector<int> numbers;
    std::vector<std::string> lines;
    std::vector<Item> items;
    Item nested;
    std::optional<int> maybe;
    std::map<std::string, double> table;
    nlohmann::json raw;
    bool operator==(const Everything&) const = default;
    // The derived form also names the base, so that code and msg are read and written with the
    // rest. A new member has to be added here too, or it would not travel through JSON.
    BB_JSON_FIELDS_DERIVED(Everything, Answer, flag, small, big, unsignedValue, ratio, amount, text,
                           kind, numbers, lines, items, nested, maybe, table, raw)
};

// The defaults are neither zero nor empty, so a kept default can be told from a member that was
// reset.
struct WithDefaults {
    int level = 7;
    std::string userName = "keep";
    float progress = 0.5f;
    BB_JSON_FIELDS(WithDefaults, level, userName, progress)
};

TEST(JsonParserTest, EmptyTextIsNoneWithoutLogLine) {
    log::Capture capture;
    EXPECT_FALSE(JsonParser::ToObject<Item>("").has_value());
    EXPECT_FALSE(JsonParser::ToObject("").has_value());
    EXPECT_EQ(capture.Count(), 0u);
}

// Text of blanks alone counts as broken, not as empty, and therefore logs.
TEST(JsonParserTest, BrokenTextIsNoneWithExactlyOneLogLine) {
    for (const char* text : {"{", "[1,", "{\"id\": }", "nul", "  "}) {
        SCOPED_TRACE(text);
        log::Capture typed;
        EXPECT_FALSE(JsonParser::ToObject<Item>(text).has_value());
        EXPECT_EQ(typed.Count(), 1u);
        // Each capture counts from its own start, so the line of the typed read does not show up
        // here.
        log::Capture untyped;
        EXPECT_FALSE(JsonParser::ToObject(text).has_value());
        EXPECT_EQ(untyped.Count(), 1u);
    }
}

TEST(JsonParserTest, ExtraKeysAreSkippedAndMissingKeysKeepDefaults) {
    log::Capture capture;
    // If keys were matched without regard to case, the later "Level" would overwrite 3 with 99.
    auto value = JsonParser::ToObject<WithDefaults>(
        R"({"level": 3, "unknown": {"deep": [1, 2]}, "Level": 99, "other": "x"})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->level, 3);  // exact case: "Level" does not match
    EXPECT_EQ(value->userName, "keep");
    EXPECT_FLOAT_EQ(value->progress, 0.5f);
    EXPECT_EQ(capture.Count(), 0u);
}

TEST(JsonParserTest, NullKeepsDefault) {
    auto value = JsonParser::ToObject<WithDefaults>(R"({"level": null, "userName": null})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->level, 7);
    EXPECT_EQ(value->userName, "keep");
}

// The expected values matter only when ok is true; a refused text yields no record to compare.
struct Conversion {
    const char* text;
    bool ok;
    long long small;  // read into an int member
    double amount;
    const char* str;
};

// Fractions are cut towards zero, so -5.9 gives -5 and not -6. A text must be a whole number to
// fill an int: "42" passes, "4x" and "1.5" do not, although the plain number 5.9 does. Values
// outside the member's range are refused, not wrapped: 2147483648 is one above the largest int,
// and 1e300 is too big for a float. A bool does not count as a number.
TEST(JsonParserTest, NumbersConvertToTheMemberType) {
    const Conversion cases[] = {
        {R"({"small": 5, "amount": 2})", true, 5, 2.0, ""},
        {R"({"small": 5.9, "amount": 1.25})", true, 5, 1.25, ""},
        {R"({"small": -5.9})", true, -5, 0, ""},
        {R"({"small": "42", "amount": "0.3"})", true, 42, 0.3, ""},
        {R"({"text": 410.5})", true, 0, 0, "410.5"},
        {R"({"text": 12})", true, 0, 0, "12"},
        {R"({"small": 2147483648})", false, 0, 0, ""},
        {R"({"small": -2147483649})", false, 0, 0, ""},
        {R"({"small": 1e300})", false, 0, 0, ""},
        {R"({"small": "4x"})", false, 0, 0, ""},
        {R"({"small": "1.5"})", false, 0, 0, ""},
        {R"({"small": true})", false, 0, 0, ""},
        {R"({"amount": "abc"})", false, 0, 0, ""},
        {R"({"text": {}})", false, 0, 0, ""},
        {R"({"ratio": 1e300})", false, 0, 0, ""},
        {R"({"unsignedValue": -1})", false, 0, 0, ""},
        {R"({"numbers": 3})", false, 0, 0, ""},
        {R"({"numbers": [1, "x"]})", false, 0, 0, ""},
        {R"({"nested": [1]})", false, 0, 0, ""},
        {R"([1, 2])", false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        log::Capture capture;
        auto value = JsonParser::ToObject<Everything>(c.text);
        // ASSERT, because the value is dereferenced below.
        ASSERT_EQ(value.has_value(), c.ok);
        EXPECT_EQ(capture.Count(), c.ok ? 0u : 1u);
        if (c.ok) {
            EXPECT_EQ(value->small, c.small);
            EXPECT_DOUBLE_EQ(value->amount, c.amount);
            EXPECT_EQ(value->text, c.str);
        }
    }
}

TEST(JsonParserTest, FailureLineNamesThePath) {
    log::Capture capture;
    // The second element fails, since "z" is no number. The path counts from zero, so it reads
    // items[1].id, and the good first element does not save the list.
    EXPECT_FALSE(JsonParser::ToObject<Everything>(R"({"items": [{"id": 1}, {"id": "z"}]})"));
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_TRUE(capture.Contains("items[1].id")) << capture.Lines()[0].text;
}

TEST(JsonParserTest, NestedRecordsArraysAndBaseKeys) {
    auto value = JsonParser::ToObject<Everything>(
        R"({"code": "0", "msg": "ok", "items": [{"id": 1, "name": "a"}, {"id": 2}],
            "nested": {"id": 9, "name": "n"}, "lines": ["x", "y"], "kind": 2,
            "maybe": 4, "table": {"a": 1.5}, "raw": {"k": [true]}})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->code, "0");
    EXPECT_EQ(value->msg, "ok");
    // The second item has no name key and keeps the empty default.
    EXPECT_EQ(value->items, (std::vector<Item>{{1, "a"}, {2, ""}}));
    EXPECT_EQ(value->nested, (Item{9, "n"}));
    EXPECT_EQ(value->lines, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(value->kind, Kind::Quota);
    EXPECT_EQ(value->maybe, 4);
    EXPECT_EQ(value->table.at("a"), 1.5);
    EXPECT_EQ(value->raw, nlohmann::json::parse(R"({"k": [true]})"));
}

TEST(JsonParserTest, TopLevelArrayOfRecords) {
    // The root of a document may be a list as well, when the requested type is one.
    auto list = JsonParser::ToObject<std::vector<Item>>(R"([{"id": 1}, {"id": 2, "name": "b"}])");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, (std::vector<Item>{{1, ""}, {2, "b"}}));
}

// Uses the extremes of the integer types and texts with quotes, a line break and non-ASCII
// letters, since these are where escaping or a detour through a narrower type would lose data.
TEST(JsonParserTest, RoundTripIsEqualInEveryMember) {
    Everything a;
    a.code = "0";
    a.msg = "领取成功 \"quoted\"\n";
    a.flag = true;
    a.small = std::numeric_limits<int>::min();
    a.big = std::numeric_limits<long long>::max();
    a.unsignedValue = std::numeric_limits<std::uint32_t>::max();
    a.text = "text";
    a.kind = Kind::Cash;
    a.numbers = {1, -2, 3};
    a.lines = {"", "b"};
    a.items = {{1, "x"}, {2, "y"}};
    a.nested = {3, "z"};
    // Zero, not empty: the round trip must keep a present 0 apart from an absent value.
    a.maybe = 0;
    a.table = {{"k", 0.1}};
    a.raw = nlohmann::json::parse(R"({"x": [1, null]})");
    // These need care in text form: repeating fractions, the largest value and the smallest
    // subnormal one. The literal 16777217 is 2^24 + 1, which a float cannot hold, so it is stored
    // as 16777216.
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            16777217.0f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -0.75f,
                            0.02f};
    const double doubles[] = {0.1,
                              1.0 / 3.0,
                              1.87,
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max(),
                              -1e-300,
                              123456789.123456789};
    // One index walks both arrays, so doubles needs at least as many entries as floats.
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        a.ratio = floats[i];
        a.amount = doubles[i];
        const std::string text = JsonParser::ToJson(a);
        SCOPED_TRACE(text);
        auto b = JsonParser::ToObject<Everything>(text);
        ASSERT_TRUE(b.has_value());
        // Compared exactly, without a tolerance: the written digits must lead back to the same
        // bits.
        EXPECT_EQ(*b, a);
    }
}

TEST(JsonParserTest, FloatsAreWrittenShort) {
    WithDefaults v;
    v.progress = 0.1f;
    // Widened to double, 0.1f would print as 0.10000000149011612; the writer gives the shortest
    // digits that still identify the float. The keys come out sorted, not in the order of
    // declaration.
    EXPECT_EQ(JsonParser::ToJson(v), R"({"level":7,"progress":0.1,"userName":"keep"})");
}

TEST(JsonParserTest, UntypedTreeKeepsKinds) {
    auto tree = JsonParser::ToObject(R"({"s": "a", "i": 3, "l": 9007199254740993, "d": 0.5,
                                         "b": false, "a": [1], "n": null})");
    ASSERT_TRUE(tree.has_value());
    EXPECT_TRUE((*tree)["s"].is_string());
    EXPECT_TRUE((*tree)["i"].is_number_integer());
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; a detour through floating point
    // would give an even neighbour.
    EXPECT_EQ((*tree)["l"].get<long long>(), 9007199254740993LL);
    EXPECT_TRUE((*tree)["d"].is_number_float());
    EXPECT_TRUE((*tree)["b"].is_boolean());
    EXPECT_TRUE((*tree)["a"].is_array());
    EXPECT_TRUE((*tree)["n"].is_null());
}

TEST(JsonParserTest, InvalidUtf8IsWrittenNotDropped) {
    // The byte 0xff never occurs in valid UTF-8, and nlohmann's dump throws on it by default. The
    // writer must still produce readable JSON; only the id is compared, so the form of the name
    // stays open.
    Item item{1, std::string("a\xff") + "b"};
    const std::string text = JsonParser::ToJson(item);
    auto back = JsonParser::ToObject<Item>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->id, 1);
}

}  // namespace
}  // namespace bb

namespace bb {
namespace {

// A record cannot be null, so that is a logged failure. For an optional, null is a proper value:
// the outer optional is filled and the inner one is empty.
TEST(JsonParserTest, NullDocumentIsNoRecord) {
    log::Capture capture;
    EXPECT_FALSE(JsonParser::ToObject<Item>("null").has_value());
    EXPECT_EQ(capture.Count(), 1u);
    auto optional = JsonParser::ToObject<std::optional<int>>("null");
    ASSERT_TRUE(optional.has_value());
    EXPECT_FALSE(optional->has_value());
}

// The depth limit lies somewhere between 200 and 100000 levels. It also holds inside raw, a member
// that otherwise takes any JSON.
TEST(JsonParserTest, DeepNestingIsRefusedWithOneLogLine) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string fine = std::string(200, '[') + std::string(200, ']');
    log::Capture capture;
    EXPECT_FALSE(JsonParser::ToObject(deep).has_value());
    EXPECT_FALSE(JsonParser::ToObject<Everything>(R"({"raw": )" + deep + "}").has_value());
    EXPECT_EQ(capture.Count(), 2u);
    EXPECT_TRUE(JsonParser::ToObject(fine).has_value());
}

// A caller can tell the two kinds of none apart: empty text leaves no error, broken or
// unconvertible text leaves one.
TEST(JsonParserTest, TryParseReportsInsteadOfLogging) {
    struct Case {
        const char* text;
        bool ok;
        bool hasError;
    };
    const Case cases[] = {{"", false, false},
                          {"{", false, true},
                          {R"({"id": "x"})", false, true},
                          {R"({"id": 4})", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        log::Capture capture;
        // Starts filled, so the test notices if empty text or a success fails to clear it.
        std::string error = "stale";
        auto item = json::TryParse<Item>(c.text, error);
        EXPECT_EQ(item.has_value(), c.ok);
        EXPECT_EQ(!error.empty(), c.hasError) << error;
        EXPECT_EQ(capture.Count(), 0u);
    }
}

}  // namespace
}  // namespace bb

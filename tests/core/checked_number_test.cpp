// The checked conversion at the edges of each type: exact bounds, the first
// value past them, fractions, NaN and infinities; and saturating counters.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/checked_number.h"

using engine::CheckedFromJson;
using engine::CheckedFromWord;

namespace {

// Pins down which numbers the checked conversions accept, from two sources: text parsed as JSON
// and a script word given as a C string. Both helpers drop the converted value and return only the
// success flag, so the table says accept or refuse for a type, not what was stored. The second
// test checks that saturating addition stops at the int limits instead of wrapping.
template <class T>
bool FromWord(const char* word) {
    T v{};
    return CheckedFromWord(word, v);
}
template <class T>
bool FromJsonText(const char* text) {
    T v{};
    return CheckedFromJson(nlohmann::json::parse(text), v);
}

}  // namespace

TEST(CheckedNumberTest, EachTypeTakesExactlyTheValuesItHolds) {
    struct Case {
        const char* text;
        bool asInt, asInt64, asSize, asFloat, asDouble;
    };
    // What counts is the value, not the spelling: 3.0 is whole and fits an int, 0.5 does not. The
    // size_t column needs a 64-bit std::size_t, since 18446744073709551615 is expected to fit.
    const Case cases[] = {
        {"0", true, true, true, true, true},
        {"-1", true, true, false, true, true},
        {"3.0", true, true, true, true, true},
        {"0.5", false, false, false, true, true},
        {"2147483647", true, true, true, true, true},
        {"2147483648", false, true, true, true, true},
        {"-2147483648", true, true, false, true, true},
        {"-2147483649", false, true, false, true, true},
        {"9223372036854775807", false, true, true, true, true},
        {"9223372036854775808", false, false, true, true, true},  // read as unsigned by the JSON parser
        {"-9223372036854775808", false, true, false, true, true},
        {"18446744073709551615", false, false, true, true, true},
        {"2e19", false, false, false, true, true},  // past every integer type
        {"1e30", false, false, false, true, true},
        {"1e39", false, false, false, false, true},  // past float
        {"-1e300", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FromJsonText<int>(c.text), c.asInt);
        EXPECT_EQ(FromJsonText<std::int64_t>(c.text), c.asInt64);
        EXPECT_EQ(FromJsonText<std::size_t>(c.text), c.asSize);
        EXPECT_EQ(FromJsonText<float>(c.text), c.asFloat);
        EXPECT_EQ(FromJsonText<double>(c.text), c.asDouble);
        // A script word reads as a double first: only the exact integers that a double holds agree.
        if (std::string(c.text).size() < 16) {
            // Under 16 characters a whole number has at most 15 digits, which is below 2^53
            // (9007199254740992), so the double holds it unrounded.
            EXPECT_EQ(FromWord<int>(c.text), c.asInt);
            EXPECT_EQ(FromWord<float>(c.text), c.asFloat);
        }
    }
    // The whole word must be one finite decimal number: 1e999 overflows a double, and "1 " fails
    // on its trailing space.
    for (const char* word : {"nan", "-nan", "inf", "-inf", "infinity", "1e999", "", "+", "0x10", "1 ", "1,5", "--1"}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(FromWord<double>(word));
        EXPECT_FALSE(FromWord<int>(word));
    }
    // JSON has no leading plus, so this form is tested only as a word.
    EXPECT_TRUE(FromWord<int>("+12"));
    std::string why;
    int v = 0;
    // This is a JSON string holding a digit, and it is refused for its kind before its content
    // matters.
    EXPECT_FALSE(CheckedFromJson(nlohmann::json("7"), v, &why));
    EXPECT_EQ(why, "expected a number");
    EXPECT_FALSE(CheckedFromJson(nlohmann::json(1e10), v, &why));
    EXPECT_EQ(why, "expected a whole number from -2147483648 to 2147483647");
}

TEST(CheckedNumberTest, CountersHoldAtTheirLimits) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(engine::SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(engine::SaturatingAdd(kMax - 1, 1), kMax);
    EXPECT_EQ(engine::SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(engine::SaturatingAdd(41, 1), 42);
    // Operands of opposite sign cannot overflow, so the sum is exact: 2147483647 - 2147483648 =
    // -1.
    EXPECT_EQ(engine::SaturatingAdd(kMax, kMin), -1);
}

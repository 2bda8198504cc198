// Float text: the portable reader and writer agree with the standard
// library's from_chars / to_chars wherever the library has them.
#include "engine/core/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

// The standard library serves as the reference here: ShortestText must give the same characters as
// std::to_chars, and FloatFromChars the same value, error code and end pointer as std::from_chars.
// Both are tried for float and double, on chosen edge cases first and then on random bit patterns.
// The generators have fixed seeds, so a failing index or text comes up again on the next run.
template <class T>
std::string StdText(T v) {
    // Ample for the shortest form: a double needs at most 24 characters, as in
    // -2.2250738585072014e-308.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating NUL, so the length comes from the returned end pointer.
    return std::string(buf, r.ptr);
}

}  // namespace

TEST(FloatTextTest, WritesWhatToCharsWrites) {
    // Among these are signed zero, both sides of the change from plain to exponent notation, the
    // smallest denormal, the largest finite value and the infinities.
    for (double d : {0.0, -0.0, 1.0, -1.5, 0.1, 1.0 / 3, 1e10, 1e15, 1e16, 1e21, 1e22, 123456789012345678.0, 1e-4,
                     1e-5, 0.00012, 5e-324, 1.5e300, std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(engine::ShortestText(d), StdText(d));
    }
    for (float f : {0.5f, 0.1f, 16777216.f, 1e10f, 3.4e38f, 1e-5f, 1e-45f, 12.25f, -7.0f}) {
        EXPECT_EQ(engine::ShortestText(f), StdText(f));
    }
    // Every shape of exponent and digit count, from random bit patterns.
    std::mt19937_64 rng(25);
    for (int i = 0; i < 20000; ++i) {
        const double d = std::bit_cast<double>(rng());
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        // False only for NaN, whose text may differ between libraries.
        if (d == d) {
            ASSERT_EQ(engine::ShortestText(d), StdText(d)) << i;
        }
        if (f == f) {
            ASSERT_EQ(engine::ShortestText(f), StdText(f)) << i;
        }
    }
}

TEST(FloatTextTest, ReadsWhatFromCharsReads) {
    // Some texts part the two types: 1e39 fits a double but overflows a float. Others stop early,
    // as 12abc does after 12, or fail outright, as the empty text and +1 do.
    for (const std::string text : {"0", "-0.5", "1e39", "1e999", "-1e999", "3.4028235e38", "1e-50", "1e-310", "1e-45", "1e-46", "0e5", "0.000", "inf", "-inf",
                                   "nan", "12abc", "", "+1", "-", ".5", "5.", "0x10", "1e", "1e+", "2.5e-3x"}) {
        SCOPED_TRACE(text);
        const char* b = text.data();
        const char* e = b + text.size();
        double ours = 7, theirs = 7;
        const auto r1 = engine::FloatFromChars(b, e, ours);
        const auto r2 = std::from_chars(b, e, theirs);
        EXPECT_EQ(r1.ec, r2.ec);
        EXPECT_EQ(r1.ptr, r2.ptr);
        // Values are compared only after a successful read; a failed one has to agree just in its
        // code and end pointer. NaN is left out because it never equals itself.
        if (r2.ec == std::errc() && theirs == theirs) {
            EXPECT_EQ(ours, theirs);
        }
        float oursF = 7, theirsF = 7;
        const auto f1 = engine::FloatFromChars(b, e, oursF);
        const auto f2 = std::from_chars(b, e, theirsF);
        EXPECT_EQ(f1.ec, f2.ec);
        EXPECT_EQ(f1.ptr, f2.ptr);
        if (f2.ec == std::errc() && theirsF == theirsF) {
            EXPECT_EQ(oursF, theirsF);
        }
    }
    // Round trips of random values are exact.
    std::mt19937_64 rng(9);
    for (int i = 0; i < 20000; ++i) {
        const double d = std::bit_cast<double>(rng());
        if (!(d == d) || std::isinf(d)) continue;
        const std::string text = engine::ShortestText(d);
        double back = 0;
        engine::FloatFromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(back, d) << text;
    }
}

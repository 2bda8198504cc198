// The checks and the name cleaning every submission passes through.
#include "server/src/submission.h"

#include <gtest/gtest.h>

namespace scores {
namespace {

TEST(SubmissionChecks, ScoresAreDecimalIntegersInRange) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},          {"17", 17},           {"007", 7},          {"2147483647", 2147483647},
        {"2147483648", {}}, {"99999999999", {}}, {"-1", {}},          {"+5", {}},
        {" 5", {}},        {"5 ", {}},           {"5.0", {}},         {"12a", {}},
        {"", {}},          {"0x10", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNonNegative(c.text), c.value) << '"' << c.text << '"';
}

TEST(SubmissionChecks, PlayerIdsAreTenCharactersOfTheAlphabet) {
    struct Case {
        const char* uid;
        bool ok;
    } cases[] = {
        {"123456789A", true}, {"ZZZZZZZZZZ", true}, {"", false},           {"123456789", false},
        {"123456789AB", false}, {"0234567891", false}, {"I234567891", false}, {"O234567891", false},
        {"a234567891", false}, {"12345 6789", false}, {"-", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPlayerId(c.uid), c.ok) << '"' << c.uid << '"';
}

TEST(SubmissionChecks, NamesAreCleanedForTheReplyLines) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Ann", "Ann"},
        {"  Ann  ", "Ann"},
        {"A,n,n", "Ann"},
        {"Ann\nBob", "AnnBob"},
        {"Ann\r\n", "Ann"},
        {"An\tn\x01\x7F", "Ann"},
        {"Ann\xC2\x85", "Ann"},                       // U+0085, a C1 line break
        {"Ann\xE2\x80\xA8X", "AnnX"},                 // U+2028 line separator
        {"", "Player"},
        {" ,\n, ", "Player"},
        {"Ann\xFF\xC3", "Ann"},                       // invalid bytes are dropped
        {"\xC0\xAFx", "x"},                           // an overlong '/'
        {"Zoë Łukasz", "Zoë Łukasz"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        {"ééééééééééééééééééééééé", "éééééééééééééééééééé"},  // cut by characters, not bytes
        {"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀", "😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"},
        {"abcdefghijklmnopqrs tuvw", "abcdefghijklmnopqrs"},  // the cut leaves no trailing space
    };
    for (const Case& c : cases) EXPECT_EQ(CleanName(c.in), c.out) << '"' << c.in << '"';
}

}  // namespace
}  // namespace scores

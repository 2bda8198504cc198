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

std::string ZeroWidthSpaces(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\xE2\x80\x8B";
    return s;
}

// Two names that look alike on screen must be the same name: whatever draws
// nothing or reorders the text around it is dropped.
TEST(SubmissionChecks, NamesDropInvisibleAndUnassignedCharacters) {
    struct Case {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"right-to-left override", "Ann\xE2\x80\xAE" "boB", "AnnboB"},           // U+202E
        {"left-to-right embedding", "\xE2\x80\xAA" "Ann\xE2\x80\xAC", "Ann"},    // U+202A ... U+202C
        {"right-to-left isolate", "Ann\xE2\x81\xA7X\xE2\x81\xA9", "AnnX"},       // U+2067 ... U+2069
        {"right-to-left mark", "Ann\xE2\x80\x8F", "Ann"},                        // U+200F
        {"Arabic letter mark", "Ann\xD8\x9C", "Ann"},                            // U+061C
        {"zero-width space", "A\xE2\x80\x8Bnn", "Ann"},                          // U+200B
        {"zero-width joiner", "A\xE2\x80\x8Dnn", "Ann"},                         // U+200D
        {"word joiner", "A\xE2\x81\xA0nn", "Ann"},                               // U+2060
        {"soft hyphen", "An\xC2\xADn", "Ann"},                                   // U+00AD
        {"byte order mark", "\xEF\xBB\xBF" "Ann", "Ann"},                        // U+FEFF
        {"invisible times", "A\xE2\x81\xA2nn", "Ann"},                           // U+2062
        {"tag characters", "Ann\xF3\xA0\x80\x81\xF3\xA0\x81\xA1", "Ann"},        // U+E0001, U+E0061
        {"Hangul filler", "Ann\xE3\x85\xA4", "Ann"},                             // U+3164
        {"noncharacter U+FDD0", "An\xEF\xB7\x90n", "Ann"},
        {"noncharacter U+FFFE", "An\xEF\xBF\xBEn", "Ann"},
        {"noncharacter U+FFFF", "An\xEF\xBF\xBFn", "Ann"},
        {"noncharacter U+1FFFE", "An\xF0\x9F\xBF\xBEn", "Ann"},
        {"noncharacter U+10FFFF", "Ann\xF4\x8F\xBF\xBF", "Ann"},
        {"only invisible characters", "\xE2\x80\x8B\xE2\x80\xAE\xEF\xBF\xBF", "Player"},
        {"invisible between spaces", " \xE2\x80\x8B Ann \xE2\x80\x8B ", "Ann"},
        // Neighbours that stay: a no-break space inside, the replacement character, U+FDF0 after the noncharacters.
        {"no-break space", "Ann\xC2\xA0" "B", "Ann\xC2\xA0" "B"},
        {"replacement character", "Ann\xEF\xBF\xBD", "Ann\xEF\xBF\xBD"},
        {"U+FDF0", "Ann\xEF\xB7\xB0", "Ann\xEF\xB7\xB0"},
        {"Arabic letters", "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9", "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9"},
        // The cut counts what is kept: twenty letters survive the zero-width spaces among them.
        {"cut after dropping", "abcdefghij" + ZeroWidthSpaces(25) + "klmnopqrstu", "abcdefghijklmnopqrst"},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanName(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace scores

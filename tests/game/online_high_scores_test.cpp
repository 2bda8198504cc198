// The online table's reply and rank rules: which bodies make a table, what
// the rows and the 25th score are, and the estimated rank outside the table.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "src/online/high_scores_script_reply.h"

namespace {

using game::HighScoresReply;

/// `count` lines "idK,NameK,S" with scores 1000, 990, ... best first.
std::string Lines(int count, const std::string& sep = "\n") {
    std::string body;
    for (int k = 0; k < count; ++k) {
        // The separator goes between lines, not after the last, so Lines(25) ends in its 25th
        // score, 1000 - 240 = 760, without a line feed.
        if (k) body += sep;
        body += "id" + std::to_string(k) + ",Name " + std::to_string(k) + "," + std::to_string(1000 - 10 * k);
    }
    return body;
}

/// 25 good lines with the last one replaced by `last`.
std::string WithLast(const std::string& last) { return Lines(24) + "\n" + last; }

TEST(HighScoresReplyTest, BodiesThatMakeATable) {
    struct Case {
        const char* what;
        std::string body;
        int minScore;
    };
    // minScore comes from the 25th line alone, which WithLast swaps: "x,y,77,extra,more" gives 77.
    // White space around the body must not add a 26th line, and blanks or a sign around the number
    // are accepted.
    const Case cases[] = {
        {"25 lines", Lines(25), 760},
        {"trailing line feed", Lines(25) + "\n", 760},
        {"white space around the body", "  \r\n" + Lines(25) + "\r\n\t ", 760},
        {"fields after the third ignored", WithLast("x,y,77,extra,more"), 77},
        {"signed and padded 25th score", WithLast("x,y, -5 "), -5},
        {"plus sign", WithLast("x,y,+12"), 12},
        {"empty id and name", WithLast(",,0"), 0},
    };
    for (const Case& c : cases) {
        const HighScoresReply::Parsed p = HighScoresReply::Parse(c.body);
        // Stops at the first rejected body, since the fields checked below mean nothing without a
        // table.
        ASSERT_TRUE(p.ok) << c.what << ": " << p.error;
        EXPECT_EQ(p.minScore, c.minScore) << c.what;
        EXPECT_EQ(p.lines.size(), 25u) << c.what;
    }
}

TEST(HighScoresReplyTest, RowsKeepTheirFieldsAsReceived) {
    const HighScoresReply::Parsed p = HighScoresReply::Parse(WithLast("last id,Zoë \"<b>\",  9 ,x"));
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.rows[0], (HighScoresReply::Row{"id0", "Name 0", "1000"}));
    EXPECT_EQ(p.rows[3], (HighScoresReply::Row{"id3", "Name 3", "970"}));
    // The row keeps the score's text with its blanks, "  9 ", while minScore is the number 9 read
    // from it. Quotes, markup and non-ASCII letters pass through unchanged, and the fourth field
    // is dropped.
    EXPECT_EQ(p.rows[24], (HighScoresReply::Row{"last id", "Zoë \"<b>\"", "  9 "}));
    EXPECT_EQ(p.minScore, 9);
}

TEST(HighScoresReplyTest, BodiesThatAreAFailedFetch) {
    struct Case {
        const char* what;
        std::string body;
    };
    // The bodies with an empty or short line still add up to 25 lines (12 + 1 + 12, 10 + 1 + 14,
    // 24 + 1), so the line count cannot be what rejects them. With CR only, the body counts as a
    // single line. 2147483648 is one more than a 32-bit int holds.
    const Case cases[] = {
        {"empty", ""},
        {"white space only", " \n\r\n\t"},
        {"24 lines", Lines(24)},
        {"26 lines", Lines(26)},
        {"an empty line inside", Lines(12) + "\n\n" + Lines(12)},
        {"lines split by CR only", Lines(25, "\r")},
        {"a line with two fields", Lines(10) + "\nid,name\n" + Lines(14)},
        {"a line with one field", Lines(24) + "\nlonely"},
        {"25th score a word", WithLast("x,y,many")},
        {"25th score with a unit", WithLast("x,y,12pts")},
        {"25th score a fraction", WithLast("x,y,12.5")},
        {"25th score empty", WithLast("x,y,")},
        {"25th score beyond 32 bits", WithLast("x,y,2147483648")},
        {"25th score a bare sign", WithLast("x,y,-")},
    };
    for (const Case& c : cases) {
        const HighScoresReply::Parsed p = HighScoresReply::Parse(c.body);
        EXPECT_FALSE(p.ok) << c.what;
        // A rejected body must also say why.
        EXPECT_FALSE(p.error.empty()) << c.what;
    }
}

TEST(HighScoresReplyTest, OutPlaceRank) {
    struct Case {
        int minScore, score;
        long long rank;
    };
    // Up to the 25th score the rank is 27 plus 16 for each point missing: 112 against 107 gives 27
    // + 16 * 5 = 107. Above it the result stays at 26, the first place outside the table, however
    // large the lead. In the INT_MIN case the gap alone is 4294967295, so the subtraction has to
    // be done in 64 bits, not just the product.
    const Case cases[] = {
        {10, 10, 27},                                   // equal to the 25th
        {112, 107, 107},                                // five below
        {10, 0, 187},                                   // no perfect dunk yet
        {10, 11, 26},                                   // above the 25th but not listed: still outside
        {0, INT_MAX, 26},                               // far above
        {INT_MAX, INT_MIN, 68719476747LL},              // no 32-bit wrap-around
        {INT_MAX, 0, 16LL * INT_MAX + 27},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HighScoresReply::OutPlaceRank(c.minScore, c.score), c.rank) << c.minScore << " vs " << c.score;
    }
}

}  // namespace

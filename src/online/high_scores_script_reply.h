// HighScoresReply: the pure rules of the online table — reading the server's
// reply into 25 rows and the estimated rank of a player outside the table —
// kept apart from HighScoresScript so each rule can be checked on its own.
// Depends on: nothing but the standard library.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// The table's reply and rank rules as plain functions of their inputs.
class HighScoresReply {
public:
    static constexpr int TOTAL_SCORES_COUNT = 25;
    /// Per row: the player id, the name and the score text, as received.
    using Row = std::array<std::string, 3>;

    /// What a reply body gives: the lines, and when `ok` the rows and the 25th score.
    struct Parsed {
        bool ok = false;
        std::string error;               ///< why the reply is not a table, when not ok
        std::vector<std::string> lines;  ///< the trimmed body split at line feeds
        std::array<Row, TOTAL_SCORES_COUNT> rows{};
        int minScore = 0;  ///< the 25th row's score
    };

    /// Reads a reply body: trimmed of white space, exactly 25 lines split at
    /// line feeds, each with at least three comma-separated fields (later
    /// fields ignored), the 25th score a decimal 32-bit integer.
    static Parsed Parse(const std::string& body);

    /// The estimated rank of a player outside the table: 27 for a value equal
    /// to the 25th score, 16 more for each point below it; never better than 26.
    static std::int64_t OutPlaceRank(int minScore, int scoreToSubmit);

    /// Reads a decimal integer with an optional sign and surrounding white
    /// space; false when the text is anything else or outside 32 bits.
    static bool ReadInt(const std::string& text, int& out);
};

}  // namespace game

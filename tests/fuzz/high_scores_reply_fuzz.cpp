// Fuzz target: the high-score server's reply. The first four bytes are the
// player's score, the rest the reply body; whatever arrives, reading it is
// defined behaviour, a table it accepts has 25 rows whose last score is the
// one it reports, and the rank outside the table is never inside it.
#include <cstdint>
#include <cstring>
#include <string>

#include "src/online/high_scores_script_reply.h"
#include "tests/fuzz/fuzz_check.h"

using game::HighScoresReply;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::int32_t score = 0;
    std::memcpy(&score, data, 4);
    const std::string body(reinterpret_cast<const char*>(data) + 4, size - 4);
    const HighScoresReply::Parsed parsed = HighScoresReply::Parse(body);
    if (parsed.ok) {
        int last = 0;
        fuzz::Check(HighScoresReply::ReadInt(parsed.rows[HighScoresReply::TOTAL_SCORES_COUNT - 1][2], last) &&
                        last == parsed.minScore,
                    "the reported 25th score is the last row's");
        fuzz::Check(HighScoresReply::OutPlaceRank(parsed.minScore, score) >= 26, "a rank outside the table is 26 or more");
    } else {
        fuzz::Check(!parsed.error.empty(), "a reply that is no table says why");
    }
    return 0;
}

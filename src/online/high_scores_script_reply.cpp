// HighScoresReply: reply parsing and the out-of-table rank.
#include "src/online/high_scores_script_reply.h"

#include <algorithm>
#include <charconv>

namespace game {

namespace {

// Turns a reply body into table rows and estimates a rank outside them, without any state of its
// own. Parse trims the body, splits it into lines and the lines into fields, and stops at the
// first rule broken with `error` set and `ok` still false. Callers should therefore check `ok`
// before using the rows.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Gives one piece more than there are separators, empty ones included: "a,,b" makes three. The
// step at i == s.size() adds the last piece.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == sep) {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

}  // namespace

bool HighScoresReply::ReadInt(const std::string& text, int& out) {
    const std::string t = Trim(text);
    const char* b = t.data();
    const char* e = b + t.size();
    if (b != e && *b == '+') ++b;  // from_chars takes '-' only
    if (b == e) return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(b, e, value);
    // Refuses numbers out of range and trailing characters such as "12x"; `out` then keeps its
    // value.
    if (ec != std::errc() || end != e) return false;
    out = value;
    return true;
}

HighScoresReply::Parsed HighScoresReply::Parse(const std::string& body) {
    Parsed p;
    // Without this, a line feed at the end of the body would count as a 26th line.
    const std::string trimmed = Trim(body);
    if (trimmed.empty()) {
        p.error = "empty reply";
        return p;
    }
    p.lines = Split(trimmed, '\n');
    if (p.lines.size() != TOTAL_SCORES_COUNT) {
        p.error = std::to_string(p.lines.size()) + " lines instead of " + std::to_string(TOTAL_SCORES_COUNT);
        return p;
    }
    for (size_t i = 0; i < p.lines.size(); ++i) {
        const std::vector<std::string> fields = Split(p.lines[i], ',');
        if (fields.size() < 3) {
            p.error = "line " + std::to_string(i + 1) + " has fewer than three fields";
            return p;
        }
        p.rows[i] = {fields[0], fields[1], fields[2]};
    }
    if (!ReadInt(p.rows[TOTAL_SCORES_COUNT - 1][2], p.minScore)) {
        p.error = "the 25th score is not a whole number";
        return p;
    }
    p.ok = true;
    return p;
}

std::int64_t HighScoresReply::OutPlaceRank(int minScore, int scoreToSubmit) {
    // Widened before subtracting, so extreme scores cannot overflow. A minimum of 40 and a score
    // of 38 give 2 * 16 + 27 = 59.
    const std::int64_t rank = (static_cast<std::int64_t>(minScore) - scoreToSubmit) * 16 + 27;
    return std::max<std::int64_t>(26, rank);
}

}  // namespace game

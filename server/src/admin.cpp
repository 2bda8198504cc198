/*
 * Carries out the admin commands on a Store: listing top scores or refusals, removing a player and
 * importing a file of rows. RunAdmin has CheckAdminArgs vet the arguments before it touches the
 * store, then relies on that result when it parses the same strings again, so a new command or
 * argument must be added to both. Rows go to stdout as comma-separated lines and messages to
 * stderr, so the listings can be piped.
 */
#include "server/src/admin.h"

#include <cstdio>
#include <ctime>
#include <fstream>

#include "server/src/access_log.h"
#include "server/src/submission.h"

namespace scores {

// Checks the argument count first, because the later tests index args[1] and args[2]. `why` is set
// only on failure. The import path is not tried here; ReadRows reports it if it cannot be opened.
bool CheckAdminArgs(const std::vector<std::string>& args, std::string& why) {
    const std::string cmd = args.empty() ? "" : args[0];
    const std::size_t n = args.size();
    const bool shape = ((cmd == "top" || cmd == "suspicious") && (n == 2 || n == 3)) || (cmd == "remove" && n == 3) ||
                       (cmd == "import" && n == 3);
    if (!shape) {
        why = "admin expects: top GAME_ID [COUNT] | suspicious GAME_ID [COUNT] | remove GAME_ID UID | import GAME_ID FILE";
        return false;
    }
    const auto id = ParseNonNegative(args[1]);
    if (!id || *id == 0) {
        why = "not a game id: " + args[1];
        return false;
    }
    if ((cmd == "top" || cmd == "suspicious") && n == 3) {
        const auto count = ParseNonNegative(args[2]);
        if (!count || *count == 0) {
            why = "not a count: " + args[2];
            return false;
        }
    }
    if (cmd == "remove" && !IsPlayerId(args[2])) {
        why = "not a player id: " + args[2] + " (a player id is " + kPlayerIdFormat + ")";
        return false;
    }
    return true;
}

namespace {

// "2027-01-03T19:50:56.123Z".
std::string UtcTime(std::int64_t ms) {
    // Whole seconds go to the calendar conversion and the remainder becomes the fraction: 1500
    // gives 1970-01-01T00:00:01.500Z. This expects a time from 1970 on, as a negative one would
    // leave a negative remainder.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm t{};
    gmtime_r(&seconds, &t);
    char s[96];
    std::snprintf(s, sizeof s, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(ms % 1000));
    return s;
}

// Reads "uid,name,score" lines; the name may hold commas (the last field is
// the score). Returns false with `why` at the first bad line.
bool ReadRows(const std::string& path, std::vector<ScoreRow>& rows, std::string& why) {
    std::ifstream in(path);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    std::string line;
    // n also counts the blank lines skipped below, so the number in a message matches the line in
    // the file.
    for (int n = 1; std::getline(in, line); ++n) {
        // getline removes only the '\n'; in a file with CRLF endings the '\r' would otherwise stay
        // attached to the score.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::string where = path + ":" + std::to_string(n) + ": ";
        const auto first = line.find(',');
        const auto last = line.rfind(',');
        // With no comma both searches return npos, and with a single comma both find the same one;
        // either way a field is missing.
        if (first == std::string::npos || first == last) {
            why = where + (first == std::string::npos ? "one field" : "two fields") + " where uid,name,score are expected";
            return false;
        }
        const std::string uid = line.substr(0, first), scoreText = line.substr(last + 1);
        if (!IsPlayerId(uid)) {
            why = where + "uid \"" + Escaped(uid) + "\" is not a player id (" + kPlayerIdFormat + ")";
            return false;
        }
        const auto score = ParseNonNegative(scoreText);
        if (!score) {
            why = where + "score \"" + Escaped(scoreText) + "\" is not a whole number from 0 to 2147483647";
            return false;
        }
        // For "ABCDEFGHKL,a,b,7" first is 10 and last is 14, so the name is the 3 characters
        // "a,b".
        rows.push_back({uid, CleanName(line.substr(first + 1, last - first - 1)), *score});
    }
    return true;
}

}  // namespace

// Returns the exit status: 0 on success, 2 for arguments that fail the check, 1 when the command
// itself fails, including a remove that finds no such player.
int RunAdmin(Store& store, const std::vector<std::string>& args) {
    std::string why;
    if (!CheckAdminArgs(args, why)) {
        std::fprintf(stderr, "swishline-scores: %s\n", why.c_str());
        return 2;
    }
    // The optional is dereferenced untested because CheckAdminArgs has already parsed this string;
    // the counts below rely on the same check.
    const std::int32_t gameId = *ParseNonNegative(args[1]);
    try {
        if (args[0] == "top") {
            const int count = args.size() == 3 ? *ParseNonNegative(args[2]) : 25;
            for (const ScoreRow& r : store.Top(gameId, count))
                std::printf("%s,%s,%d\n", r.uid.c_str(), r.name.c_str(), r.score);
            std::fprintf(stderr, "swishline-scores: game %d has %lld players\n", gameId,
                         static_cast<long long>(store.Count(gameId)));
        } else if (args[0] == "suspicious") {
            const int count = args.size() == 3 ? *ParseNonNegative(args[2]) : 25;
            // The last column is the refusal's `best`, or the word "first" when its `first` flag
            // is set.
            for (const Refusal& r : store.Suspicious(gameId, count))
                std::printf("%s,%s,%s,%d,%s\n", UtcTime(r.atMs).c_str(), r.uid.c_str(), r.name.c_str(), r.score,
                            r.first ? "first" : std::to_string(r.best).c_str());
        } else if (args[0] == "remove") {
            if (!store.Remove(gameId, args[2])) {
                std::fprintf(stderr, "swishline-scores: game %d has no player %s\n", gameId, args[2].c_str());
                return 1;
            }
            std::fprintf(stderr, "swishline-scores: removed %s from game %d\n", args[2].c_str(), gameId);
        } else {
            std::vector<ScoreRow> rows;
            // The whole file is parsed into memory before Import is called, so a bad line anywhere
            // leaves the store untouched.
            if (!ReadRows(args[2], rows, why)) {
                std::fprintf(stderr, "swishline-scores: %s; nothing imported\n", why.c_str());
                return 1;
            }
            store.Import(gameId, rows);
            std::fprintf(stderr, "swishline-scores: imported %zu rows into game %d\n", rows.size(), gameId);
        }
    } catch (const StoreError& e) {
        std::fprintf(stderr, "swishline-scores: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace scores

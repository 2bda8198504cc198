/*
 * Runs one operator command on a store that the caller has opened. The arguments are checked first
 * for shape and then for value, which lets the later code index them and use the parsed numbers
 * without testing again. An import is read and checked in full before the store is touched.
 */
#include "server/src/admin.h"

#include <cstdio>
#include <fstream>

#include "server/src/submission.h"

namespace scores {

bool CheckAdminArgs(const std::vector<std::string>& args, std::string& why) {
    // No arguments at all give an empty command, which fails the shape check below.
    const std::string cmd = args.empty() ? "" : args[0];
    const std::size_t n = args.size();
    // The exact counts here are what make the later reads of args[1] and args[2] valid.
    const bool shape = (cmd == "top" && (n == 2 || n == 3)) || (cmd == "remove" && n == 3) || (cmd == "import" && n == 3);
    if (!shape) {
        why = "admin expects: top GAME_ID [COUNT] | remove GAME_ID UID | import GAME_ID FILE";
        return false;
    }
    // Zero parses as a number but is no game id, so it is refused separately.
    const auto id = ParseNonNegative(args[1]);
    if (!id || *id == 0) {
        why = "not a game id: " + args[1];
        return false;
    }
    if (cmd == "top" && n == 3) {
        const auto count = ParseNonNegative(args[2]);
        if (!count || *count == 0) {
            why = "not a count: " + args[2];
            return false;
        }
    }
    if (cmd == "remove" && !IsPlayerId(args[2])) {
        why = "not a player id: " + args[2];
        return false;
    }
    return true;
}

namespace {

// Reads "uid,name,score" lines; the name may hold commas (the last field is
// the score). Returns false with `why` at the first bad line.
bool ReadRows(const std::string& path, std::vector<ScoreRow>& rows, std::string& why) {
    std::ifstream in(path);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    std::string line;
    // Blank lines are skipped but still counted, so the number in the message matches the line in
    // the file.
    for (int n = 1; std::getline(in, line); ++n) {
        // Files with CRLF line ends leave a '\r' that would otherwise spoil the score.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const auto first = line.find(',');
        const auto last = line.rfind(',');
        const auto score = last == std::string::npos ? std::nullopt : ParseNonNegative(line.substr(last + 1));
        // Equal positions mean there is only one comma, so a field is missing.
        if (first == std::string::npos || first == last || !score || !IsPlayerId(line.substr(0, first))) {
            why = path + ":" + std::to_string(n) + ": expected uid,name,score";
            return false;
        }
        // In "ID,a,b,70" the commas found are at 2 and 6, so the name is the three characters
        // "a,b".
        rows.push_back({line.substr(0, first), CleanName(line.substr(first + 1, last - first - 1)), *score});
    }
    return true;
}

}  // namespace

// Repeats the check itself, so a caller that skipped it still gets exit code 2 and not a bad read.
int RunAdmin(Store& store, const std::vector<std::string>& args) {
    std::string why;
    if (!CheckAdminArgs(args, why)) {
        std::fprintf(stderr, "swishline-scores: %s\n", why.c_str());
        return 2;
    }
    const std::int32_t gameId = *ParseNonNegative(args[1]);
    try {
        if (args[0] == "top") {
            const int count = args.size() == 3 ? *ParseNonNegative(args[2]) : 25;
            for (const ScoreRow& r : store.Top(gameId, count))
                std::printf("%s,%s,%d\n", r.uid.c_str(), r.name.c_str(), r.score);
            // The total goes to stderr so that stdout holds nothing but rows, in the form that
            // import reads.
            std::fprintf(stderr, "swishline-scores: game %d has %lld players\n", gameId,
                         static_cast<long long>(store.Count(gameId)));
        } else if (args[0] == "remove") {
            if (!store.Remove(gameId, args[2])) {
                std::fprintf(stderr, "swishline-scores: game %d has no player %s\n", gameId, args[2].c_str());
                return 1;
            }
            std::fprintf(stderr, "swishline-scores: removed %s from game %d\n", args[2].c_str(), gameId);
        } else {
            // Only import is left, since the check lets no other command through.
            std::vector<ScoreRow> rows;
            // One bad line ends the command here, before Import is called, so the table stays as
            // it was.
            if (!ReadRows(args[2], rows, why)) {
                std::fprintf(stderr, "swishline-scores: %s; nothing imported\n", why.c_str());
                return 1;
            }
            store.Import(gameId, rows);
            std::fprintf(stderr, "swishline-scores: imported %zu rows into game %d\n", rows.size(), gameId);
        }
    } catch (const StoreError& e) {
        // Store failures become exit code 1; other exceptions pass on to the caller.
        std::fprintf(stderr, "swishline-scores: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace scores

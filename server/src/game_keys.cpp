// GameKeys: only the SHA-256 of each key is kept; a submitted key is hashed
// and the digests compared with CRYPTO_memcmp, so neither the length nor a
// matching prefix shows in the time taken.
#include "server/src/game_keys.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <fstream>

#include "server/src/submission.h"

namespace scores {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

GameKeys::Digest GameKeys::Hash(std::string_view key) {
    Digest d{};
    SHA256(reinterpret_cast<const unsigned char*>(key.data()), key.size(), d.data());
    return d;
}

// The first separator alone splits the entry, so "7=ab=c" gives game 7 the key "ab=c".
void GameKeys::Add(std::string_view entry, const std::string& where) {
    entry = Trim(entry);
    const auto sep = entry.find_first_of("= \t");
    if (sep == std::string_view::npos) throw KeyError(where + ": expected GAME_ID=KEY");
    const auto id = ParseNonNegative(entry.substr(0, sep));
    const std::string_view key = Trim(entry.substr(sep + 1));
    if (!id || *id == 0) throw KeyError(where + ": the game id is not a positive decimal number");
    if (key.empty()) throw KeyError(where + ": the key is empty");
    // Both sources fill the same map, so a game named in the environment and again in the key file
    // is an error, not an override.
    if (digests.count(*id)) throw KeyError(where + ": game " + std::to_string(*id) + " has a key already");
    digests[*id] = Hash(key);
}

// White space ends an entry here, so a list needs "=": "7 abc" would be cut into "7" and "abc",
// and "7" fails in Add.
void GameKeys::AddList(std::string_view list, const std::string& source) {
    std::size_t n = 0;
    while (!list.empty()) {
        const auto end = list.find_first_of(", \t\n");
        const std::string_view item = list.substr(0, end);
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        if (Trim(item).empty()) continue;
        // Empty pieces are not counted: in "1=a,,2=b" the second key is reported as entry 2.
        Add(item, source + " entry " + std::to_string(++n));
    }
}

void GameKeys::AddFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw KeyError("cannot read the key file " + path);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string_view l = Trim(line);
        if (l.empty() || l.front() == '#') continue;
        const std::string where = path + ":" + std::to_string(n);
        std::optional<Plausibility> rule;
        constexpr std::string_view kRule = "plausibility=";
        if (const auto at = l.find_last_of(" \t"); at != std::string_view::npos && l.substr(at + 1).starts_with(kRule)) {
            rule = PlausibilityRules::Parse(l.substr(at + 1 + kRule.size()));
            if (!rule) throw KeyError(where + ": expected plausibility=RATE/FIRST");
            l = Trim(l.substr(0, at));
        }
        Add(l, where);
        if (rule) plausibilities[*ParseNonNegative(l.substr(0, l.find_first_of("= \t")))] = *rule;
    }
}

bool GameKeys::Matches(std::int32_t gameId, std::string_view key) const {
    const auto it = digests.find(gameId);
    if (it == digests.end()) return false;
    const Digest given = Hash(key);
    // Both digests are 32 bytes whatever was submitted, which gives CRYPTO_memcmp the equal
    // lengths it needs.
    return CRYPTO_memcmp(given.data(), it->second.data(), given.size()) == 0;
}

}  // namespace scores

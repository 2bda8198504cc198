// GameKeys: the submission key of each game id, read from the environment or
// a key file (never from the command line), and checked in constant time.
// Depends on: plausibility, OpenSSL (SHA-256, constant-time comparison).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "server/src/plausibility.h"

namespace scores {

/// A key source that cannot be read or parsed; the text names the source and
/// the line, never a key.
class KeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameKeys {
public:
    /// Adds "GAME_ID=KEY" entries separated by commas or white space (the form
    /// of the SWISHLINE_SCORES_KEYS variable). `source` names it in errors.
    void AddList(std::string_view list, const std::string& source);
    /// Adds the file's lines "GAME_ID KEY" (or "GAME_ID=KEY"), each optionally
    /// followed by " plausibility=RATE/FIRST", the game's limits; blank lines
    /// and lines starting with '#' are skipped.
    void AddFile(const std::string& path);

    /// True when a key is configured for the game.
    bool Knows(std::int32_t gameId) const { return digests.count(gameId) > 0; }
    /// True when `key` is the game's key. The time taken depends on neither
    /// the key's length nor on how much of it matches.
    bool Matches(std::int32_t gameId, std::string_view key) const;
    /// The number of games with a key.
    std::size_t size() const { return digests.size(); }
    /// The limits the key file gave per game.
    const std::map<std::int32_t, Plausibility>& Plausibilities() const { return plausibilities; }

private:
    using Digest = std::array<unsigned char, 32>;
    void Add(std::string_view entry, const std::string& where);
    static Digest Hash(std::string_view key);
    std::map<std::int32_t, Digest> digests;
    std::map<std::int32_t, Plausibility> plausibilities;
};

}  // namespace scores

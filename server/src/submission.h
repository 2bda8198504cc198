// Submission: the checks a score submission must pass before it reaches the
// database, and the cleaning of the player's name.
// Depends on: nothing of ours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scores {

/// Names are cut to this many characters (whole UTF-8 characters).
constexpr std::size_t kMaxNameCharacters = 20;
/// The name stored when nothing is left of the submitted one.
constexpr const char* kDefaultName = "Player";
/// Player ids are ten characters of this alphabet (no 0, I, J or O).
constexpr std::string_view kPlayerIdAlphabet = "123456789ABCDEFGHKLMNPQRSTUVWXYZ";
constexpr std::size_t kPlayerIdLength = 10;
/// The id format in words, for messages.
constexpr const char* kPlayerIdFormat =
    "ten characters of 123456789ABCDEFGHKLMNPQRSTUVWXYZ (digits 1-9, capitals without I, J, O)";

/// A decimal integer in 0 ... 2^31 - 1: digits only, no sign, no spaces.
std::optional<std::int32_t> ParseNonNegative(std::string_view text);

/// True for an id the game makes: exactly ten characters of its alphabet.
bool IsPlayerId(std::string_view uid);

/// The name as stored: invalid UTF-8, control characters (line breaks
/// included), commas, the Unicode line and paragraph separators, invisible
/// format characters (bidi controls, zero-width characters, the byte order
/// mark, tags) and noncharacters removed,
/// white space trimmed from both ends, cut to kMaxNameCharacters characters
/// and trimmed again; kDefaultName when nothing is left.
std::string CleanName(std::string_view name);

}  // namespace scores

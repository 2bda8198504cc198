/*
 * Judges whether a score may follow a player's stored best, and manages the limits used for that.
 * Apply turns one option value into a switch, a per-game rule or a new default, with Parse reading
 * the numbers. For then gives the limits of one game, or none when the rules are off, and
 * IsPlausible compares the rise with the time passed.
 */
#include "server/src/plausibility.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "server/src/submission.h"

namespace scores {

bool IsPlausible(const Plausibility& rule, const std::optional<Standing>& before, std::int32_t score,
                 std::int64_t nowMs) {
    if (!before) return score <= rule.first;
    if (score <= before->best) return true;
    // A clock that went back (instances on different machines) allows no rise.
    const double seconds = nowMs > before->acceptedAtMs ? static_cast<double>(nowMs - before->acceptedAtMs) / 1000 : 0;
    // With 2.5 per second and a best of 100 accepted 10 s ago, 125 passes and 126 is refused.
    return static_cast<double>(score) - static_cast<double>(before->best) <= rule.perSecond * seconds;
}

std::optional<Plausibility> PlausibilityRules::For(std::int32_t gameId) const {
    // Turning the rules off leaves the default and the per-game entries in place, so "on" brings
    // them back unchanged.
    if (off) return std::nullopt;
    const auto it = perGame.find(gameId);
    return it == perGame.end() ? defaults : it->second;
}

std::optional<Plausibility> PlausibilityRules::Parse(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos || slash == 0) return std::nullopt;
    double rate = 0;
    const std::string_view r = text.substr(0, slash);
    const auto [end, ec] = std::from_chars(r.data(), r.data() + r.size(), rate);
    // from_chars also reads "inf" and "nan", hence the finite check; comparing `end` rejects
    // leftovers such as "2.5x".
    if (ec != std::errc() || end != r.data() + r.size() || !std::isfinite(rate) || rate < 0) return std::nullopt;
    const auto first = ParseNonNegative(text.substr(slash + 1));
    if (!first) return std::nullopt;
    return Plausibility{rate, *first};
}

bool PlausibilityRules::Apply(std::string_view value, std::string& why) {
    if (value == "off") {
        off = true;
        return true;
    }
    if (value == "on") {
        off = false;
        return true;
    }
    const auto eq = value.find('=');
    const auto gameId = eq == std::string_view::npos ? std::nullopt : ParseNonNegative(value.substr(0, eq));
    const auto rule = Parse(eq == std::string_view::npos ? value : value.substr(eq + 1));
    if (!rule || (eq != std::string_view::npos && (!gameId || *gameId == 0))) {
        why = "--plausibility expects off, on, RATE/FIRST or GAME_ID=RATE/FIRST, got " + std::string(value);
        return false;
    }
    if (gameId)
        Set(*gameId, *rule);
    else
        SetDefault(*rule);
    off = false;  // a rule given after "off" turns the rules back on
    return true;
}

std::int64_t WallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace scores

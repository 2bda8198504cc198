// Plausibility: how fast a player's best may rise. The value a game ranks can
// grow only as fast as the game can be played, so a best that jumps further
// than the time since the player's last accepted submission allows, or a
// first submission above what a newcomer can show, is refused and kept aside
// for the operator (admin suspicious).
// Depends on: nothing of ours.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace scores {

/// The limits of one game.
struct Plausibility {
    double perSecond = 0;     ///< how much the best may rise per second since the last accepted submission
    std::int32_t first = 0;   ///< the highest first submission of a player
    bool operator==(const Plausibility&) const = default;
};

/// Swishline ranks the lifetime count of perfect dunks. A ball thrown
/// perfectly is back in the tray 2.4-2.7 s later (the gameplay bot), and five
/// balls take turns, so even a player who never misses and throws the moment
/// a ball is back makes at most about 2 perfect dunks a second; the default
/// allows 2.5. A time trial gains 2-3 s per perfect dunk, so one game has no
/// upper bound: a first submission may carry what such a player gathers in
/// 24 hours of play.
constexpr Plausibility kDefaultPlausibility{2.5, 216000};

/// A player's stored standing, as the rule needs it.
struct Standing {
    std::int32_t best = 0;
    std::int64_t acceptedAtMs = 0;  ///< wall time of the last accepted submission, ms since 1970
};

/// True when `score` may be accepted from a player standing at `before`
/// (nullopt: the player's first submission) at wall time `nowMs`. A score
/// that does not raise the best is always plausible.
bool IsPlausible(const Plausibility& rule, const std::optional<Standing>& before, std::int32_t score,
                 std::int64_t nowMs);

/// The limits per game: a default for every game, replaced per game, or off.
class PlausibilityRules {
public:
    /// The rule of a game; nullopt when the rules are off.
    std::optional<Plausibility> For(std::int32_t gameId) const;

    void SetDefault(const Plausibility& p) { defaults = p; }
    void Set(std::int32_t gameId, const Plausibility& p) { perGame[gameId] = p; }
    bool HasGame(std::int32_t gameId) const { return perGame.count(gameId) > 0; }

    /// Reads "RATE/FIRST" (RATE a decimal number, FIRST a whole number).
    static std::optional<Plausibility> Parse(std::string_view text);
    /// Applies one --plausibility value: "off", "on", "RATE/FIRST" (every
    /// game) or "GAME_ID=RATE/FIRST"; false with `why` when it is not one.
    bool Apply(std::string_view value, std::string& why);

private:
    bool off = false;
    Plausibility defaults = kDefaultPlausibility;
    std::map<std::int32_t, Plausibility> perGame;
};

/// The wall clock in ms since 1970, the time the rule and the store go by.
std::int64_t WallClockMs();

}  // namespace scores

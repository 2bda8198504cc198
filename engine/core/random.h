// Random: the seedable uniform random source of the game.
// Depends on: nothing.
#pragma once

#include <cstdint>

namespace engine {

/// One generator (xoshiro256**) whose state the engine context keeps, seeded
/// from the command line or the clock. Same seed → same sequence on every platform.
class Random {
public:
    static void InitState(uint64_t seed);
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    static float value();
    static uint64_t NextU64();
};

}  // namespace engine

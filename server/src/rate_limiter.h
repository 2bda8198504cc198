// RateLimiter: token buckets by key (a client address, a player id).
// Depends on: nothing of ours.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace scores {

/// A rate: `count` requests per `seconds`, in bursts of up to `count`.
struct Rate {
    double count = 0;
    double seconds = 1;
    /// Reads "COUNT/SECONDS" ("30/60": 30 a minute) or "0" (no limit).
    static std::optional<Rate> Parse(std::string_view text);
    bool Unlimited() const { return count <= 0; }
};

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(Rate rate) : rate(rate) {}

    /// Takes one token from the key's bucket. Returns 0 when it was there,
    /// otherwise the whole seconds (at least 1) until one will be.
    int Take(std::string_view key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    static constexpr int kShards = 16;
    // Buckets that have filled up again are forgotten once a shard holds this
    // many, so the table stays small however many keys pass by.
    static constexpr std::size_t kShardSweepSize = 4096;
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
        std::size_t sweepAt = kShardSweepSize;
    };
    double Refilled(const Bucket& b, Clock::time_point now) const;

    Rate rate;
    Shard shards[kShards];
};

}  // namespace scores

// RateLimiter: a bucket holds up to `count` tokens and gains count/seconds
// tokens a second; a request spends one.
#include "server/src/rate_limiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace scores {

std::optional<Rate> Rate::Parse(std::string_view text) {
    // Only the exact text "0" means no limit; "0/60" reaches the check below and is refused.
    if (text == "0") return Rate{0, 1};
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view s) -> std::optional<double> {
        // Digits only, at most nine of them, so std::stod can neither fail nor overflow.
        if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        return std::stod(std::string(s));
    };
    const auto count = number(text.substr(0, slash));
    const auto seconds = number(text.substr(slash + 1));
    if (!count || !seconds || *count <= 0 || *seconds <= 0) return std::nullopt;
    return Rate{*count, *seconds};
}

double RateLimiter::Refilled(const Bucket& b, Clock::time_point now) const {
    const double elapsed = std::chrono::duration<double>(now - b.updated).count();
    // At 30/60, a bucket with 10 tokens holds 20 after 20 s. The caller reads `now` before the
    // shard is locked, so it may be older than `updated`; such a negative time counts as zero.
    return std::min(rate.count, b.tokens + std::max(0.0, elapsed) * rate.count / rate.seconds);
}

int RateLimiter::Take(std::string_view key, Clock::time_point now) {
    if (rate.Unlimited()) return 0;
    Shard& shard = shards[std::hash<std::string_view>{}(key) % kShards];
    std::lock_guard lock(shard.mutex);
    if (shard.buckets.size() >= shard.sweepAt) {
        // A full bucket behaves just like a new one, so forgetting it changes no answer. If 3000
        // remain, the next sweep waits for 6000, which keeps sweeps rare.
        std::erase_if(shard.buckets, [&](const auto& kv) { return Refilled(kv.second, now) >= rate.count; });
        shard.sweepAt = std::max(kShardSweepSize, shard.buckets.size() * 2);
    }
    auto [it, fresh] = shard.buckets.try_emplace(std::string(key), Bucket{rate.count, now});
    Bucket& b = it->second;
    b.tokens = Refilled(b, now);
    b.updated = now;
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return 0;
    }
    // With 0.25 tokens at 30/60 the wait is 0.75 * 60 / 30 = 1.5 s, returned as 2.
    const double wait = (1 - b.tokens) * rate.seconds / rate.count;
    return std::max(1, static_cast<int>(std::ceil(wait)));
}

}  // namespace scores

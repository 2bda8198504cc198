// Token buckets: bursts, refill over time, the wait a refusal names, and
// buckets kept apart by key.
#include "server/src/rate_limiter.h"

#include <gtest/gtest.h>

namespace scores {
namespace {

using namespace std::chrono_literals;

TEST(RateLimiter, BurstsRefillAndTellHowLongToWait) {
    RateLimiter limiter(Rate{2, 10});  // two at once, then one every 5 s
    const auto t0 = RateLimiter::Clock::time_point{} + 1h;
    struct Step {
        std::chrono::milliseconds at;
        const char* key;
        int wait;
    } steps[] = {
        {0ms, "a", 0},    {0ms, "a", 0},     {0ms, "a", 5},  // the burst is spent
        {0ms, "b", 0},                                        // another key has its own bucket
        {4000ms, "a", 1}, {5000ms, "a", 0},  {5000ms, "a", 5},
        {60000ms, "a", 0}, {60000ms, "a", 0}, {60000ms, "a", 5},  // a long pause refills only to the burst
    };
    for (const Step& s : steps) EXPECT_EQ(limiter.Take(s.key, t0 + s.at), s.wait) << s.key << " at " << s.at.count();
}

TEST(RateLimiter, RatesReadFromTheCommandLine) {
    EXPECT_TRUE(Rate::Parse("0")->Unlimited());
    EXPECT_EQ(Rate::Parse("30/60")->count, 30);
    EXPECT_EQ(Rate::Parse("30/60")->seconds, 60);
    for (const char* bad : {"", "30", "/60", "30/", "30/0", "0/60", "-1/60", "1.5/60", "a/b"})
        EXPECT_FALSE(Rate::Parse(bad)) << bad;
    RateLimiter off(*Rate::Parse("0"));
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(off.Take("x"), 0);
}

}  // namespace
}  // namespace scores

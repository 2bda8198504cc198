// A failing database is logged when it starts failing and when it is back,
// never per call; while it fails, calls fail at once except one try per
// back-off; reads go on while only writes fail.
#include "server/src/guarded_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace scores {
namespace {

// A back end whose reads and writes fail on demand, counting the calls that reach it.
class FlakyStore final : public Store {
public:
    SubmitResult Submit(std::int32_t, const std::string&, const std::string&, std::int32_t score,
                        const std::optional<Plausibility>&, std::int64_t) override {
        Write();
        return {true, score};
    }
    void Import(std::int32_t, const std::vector<ScoreRow>&) override { Write(); }
    std::vector<ScoreRow> Top(std::int32_t, int) override {
        Read();
        return {};
    }
    bool Remove(std::int32_t, const std::string&) override {
        Write();
        return true;
    }
    std::int64_t Count(std::int32_t) override {
        Read();
        return 0;
    }
    std::vector<Refusal> Suspicious(std::int32_t, int) override {
        Read();
        return {};
    }
    void Ping() override { Read(); }
    bool CheckWritable(std::string& why) override {
        if (writesFail) why = "sqlite: database or disk is full";
        return !writesFail;
    }

    bool readsFail = false, writesFail = false;
    int reads = 0, writes = 0;

private:
    void Read() {
        ++reads;
        if (readsFail) throw StoreError("postgresql: server closed the connection unexpectedly");
    }
    void Write() {
        ++writes;
        if (writesFail) throw StoreError("sqlite: database or disk is full");
    }
};

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST(GuardedStore, AFailingDatabaseIsLoggedOncePerChangeAndRetriedWithBackOff) {
    auto owned = std::make_unique<FlakyStore>();
    FlakyStore& flaky = *owned;
    auto store = GuardStore(std::move(owned));
    auto submit = [&] {
        try {
            store->Submit(12, "AAAAAAAAAA", "Ann", 1, std::nullopt, 0);
            return true;
        } catch (const StoreError&) {
            return false;
        }
    };

    testing::internal::CaptureStderr();
    flaky.writesFail = true;
    int failed = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(400)) {
        failed += !submit();
        // Reads go on while writes fail (a full disk).
        EXPECT_NO_THROW(store->Top(12, 25));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::string why;
    EXPECT_FALSE(store->CheckWritable(why));
    EXPECT_EQ(why, "sqlite: database or disk is full");
    flaky.writesFail = false;
    // The next try after the back-off goes through.
    std::this_thread::sleep_for(StoreHealth::kLongestBackOff);
    EXPECT_TRUE(submit());
    EXPECT_TRUE(submit());
    EXPECT_TRUE(store->CheckWritable(why));
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_GT(failed, 300);
    // 50, 100, 200 ms ... : a handful of tries in 0.4 s, not one per call.
    EXPECT_LE(flaky.writes - 2, 6) << flaky.writes;
    EXPECT_GE(flaky.writes - 2, 2) << flaky.writes;
    EXPECT_EQ(Count(log, "database writes failing: sqlite: database or disk is full; retrying with back-off"), 1) << log;
    EXPECT_EQ(Count(log, "database writes work again after"), 1) << log;
    EXPECT_EQ(Count(log, "\n"), 2) << log;
    EXPECT_EQ(Count(log, "database reads"), 0) << log;
}

TEST(GuardedStore, ReadinessFollowsTheDatabaseAtOnce) {
    auto owned = std::make_unique<FlakyStore>();
    FlakyStore& flaky = *owned;
    auto store = GuardStore(std::move(owned));
    testing::internal::CaptureStderr();
    std::string why;
    EXPECT_TRUE(store->CheckWritable(why));
    flaky.writesFail = true;
    EXPECT_FALSE(store->CheckWritable(why));
    EXPECT_FALSE(store->CheckWritable(why));
    flaky.writesFail = false;
    // Not held back by the back-off: ready as soon as the database is.
    EXPECT_TRUE(store->CheckWritable(why));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(log, "\n"), 2) << log;
}

}  // namespace
}  // namespace scores

#include "server/src/guarded_store.h"

#include <cstdio>

#include "server/src/access_log.h"

namespace scores {
namespace {

std::string Seconds(StoreHealth::Clock::duration d) {
    char s[32];
    std::snprintf(s, sizeof s, "%.1f s", std::chrono::duration<double>(d).count());
    return s;
}

class GuardedStore final : public Store {
public:
    explicit GuardedStore(std::unique_ptr<Store> inner) : inner(std::move(inner)) {}

    SubmitResult Submit(std::int32_t gameId, const std::string& uid, const std::string& name, std::int32_t score,
                        const std::optional<Plausibility>& rule, std::int64_t nowMs) override {
        return Guarded(writes, [&] { return inner->Submit(gameId, uid, name, score, rule, nowMs); });
    }
    void Import(std::int32_t gameId, const std::vector<ScoreRow>& rows) override {
        Guarded(writes, [&] { inner->Import(gameId, rows); });
    }
    std::vector<ScoreRow> Top(std::int32_t gameId, int limit) override {
        return Guarded(reads, [&] { return inner->Top(gameId, limit); });
    }
    bool Remove(std::int32_t gameId, const std::string& uid) override {
        return Guarded(writes, [&] { return inner->Remove(gameId, uid); });
    }
    std::int64_t Count(std::int32_t gameId) override {
        return Guarded(reads, [&] { return inner->Count(gameId); });
    }
    std::vector<Refusal> Suspicious(std::int32_t gameId, int limit) override {
        return Guarded(reads, [&] { return inner->Suspicious(gameId, limit); });
    }
    void Ping() override {
        Guarded(reads, [&] { inner->Ping(); });
    }
    // Readiness always asks the database itself, and its answer counts as a write's.
    bool CheckWritable(std::string& why) override {
        if (inner->CheckWritable(why)) {
            writes.Succeeded();
            return true;
        }
        writes.Failed(why);
        return false;
    }

private:
    template <class Call>
    auto Guarded(StoreHealth& health, Call&& call) -> decltype(call()) {
        std::string why;
        if (!health.MayTry(why)) throw StoreError(why);
        try {
            if constexpr (std::is_void_v<decltype(call())>) {
                call();
                health.Succeeded();
            } else {
                auto result = call();
                health.Succeeded();
                return result;
            }
        } catch (const StoreError& e) {
            health.Failed(e.what());
            throw;
        }
    }

    std::unique_ptr<Store> inner;
    StoreHealth reads{"reads"}, writes{"writes"};
};

}  // namespace

bool StoreHealth::MayTry(std::string& why) {
    std::lock_guard lock(mutex);
    if (!failing) return true;
    const auto now = Clock::now();
    if (now >= nextTry) {
        // This caller tries; the others keep failing at once until it is known.
        nextTry = now + backOff;
        backOff = std::min(backOff * 2, kLongestBackOff);
        return true;
    }
    ++refused;
    why = reason;
    return false;
}

void StoreHealth::Succeeded() {
    std::lock_guard lock(mutex);
    if (!failing) return;
    LogLine(std::string("database ") + what + " work again after " + Seconds(Clock::now() - since) + " (" +
            std::to_string(failures) + " failed, " + std::to_string(refused) + " refused while backing off)");
    failing = false;
    backOff = kFirstBackOff;
    refused = 0;
}

void StoreHealth::Failed(const std::string& why) {
    std::lock_guard lock(mutex);
    ++failures;
    if (failing) {
        reason = why;
        return;
    }
    failing = true;
    reason = why;
    since = Clock::now();
    nextTry = since + backOff;
    failures = 1;
    LogLine(std::string("database ") + what + " failing: " + Escaped(why) + "; retrying with back-off");
}

std::unique_ptr<Store> GuardStore(std::unique_ptr<Store> inner) { return std::make_unique<GuardedStore>(std::move(inner)); }

}  // namespace scores

// TopCache: generations make a read that raced with a submission count as
// outdated, so a reader never keeps a table older than an acknowledged change.
#include "server/src/top_cache.h"

#include <algorithm>

namespace scores {

std::string FormatTable(const std::vector<ScoreRow>& rows) {
    std::string out;
    int n = 0;
    for (const ScoreRow& r : rows) {
        if (n++ == kTableRows) break;
        out += r.uid + "," + r.name + "," + std::to_string(r.score) + "\n";
    }
    for (; n < kTableRows; ++n) out += std::string(kFillerLine) + "\n";
    return out;
}

TopCache::Entry& TopCache::EntryFor(std::int32_t gameId) {
    std::lock_guard lock(entriesMutex);
    auto& e = entries[gameId];
    if (!e) e = std::make_unique<Entry>();
    return *e;
}

std::shared_ptr<const TopTable> TopCache::Get(std::int32_t gameId) {
    Entry& e = EntryFor(gameId);
    auto current = [&](Clock::time_point now) {
        return e.table && e.loadedGeneration == e.generation && now - e.loadedAt < kMaxAge;
    };
    std::shared_ptr<const TopTable> old;
    {
        std::lock_guard lock(e.mutex);
        if (current(Clock::now())) return e.table;
        // Only aged: someone else may refresh it while this caller takes the copy.
        if (e.table && e.loadedGeneration == e.generation) old = e.table;
    }
    std::unique_lock refresh(e.refreshing, std::defer_lock);
    if (old) {
        if (!refresh.try_lock()) return old;
    } else {
        refresh.lock();
    }
    std::uint64_t generation;
    {
        std::lock_guard lock(e.mutex);
        if (current(Clock::now())) return e.table;
        generation = e.generation;
    }
    const Clock::time_point started = Clock::now();
    auto table = std::make_shared<TopTable>();
    table->rows = store.Top(gameId, kTableRows);
    table->reply = FormatTable(table->rows);
    std::lock_guard lock(e.mutex);
    e.table = table;
    e.loadedAt = started;
    e.loadedGeneration = generation;
    return table;
}

std::shared_ptr<const TopTable> TopCache::Peek(std::int32_t gameId) {
    Entry& e = EntryFor(gameId);
    std::lock_guard lock(e.mutex);
    if (e.table && e.loadedGeneration == e.generation && Clock::now() - e.loadedAt < kMaxAge) return e.table;
    return nullptr;
}

std::vector<std::pair<std::int32_t, double>> TopCache::Ages() {
    std::vector<std::pair<std::int32_t, double>> out;
    const auto now = Clock::now();
    std::lock_guard lock(entriesMutex);
    for (auto& [game, e] : entries) {
        std::lock_guard entryLock(e->mutex);
        if (e->table) out.emplace_back(game, std::chrono::duration<double>(now - e->loadedAt).count());
    }
    return out;
}

void TopCache::Submitted(std::int32_t gameId, const std::string& uid, std::int32_t score) {
    Entry& e = EntryFor(gameId);
    std::lock_guard lock(e.mutex);
    if (!e.table) {  // a first read may be under way: it must not count as current
        ++e.generation;
        return;
    }
    const auto& rows = e.table->rows;
    const bool changes = static_cast<int>(rows.size()) < kTableRows || score > rows.back().score ||
                         std::any_of(rows.begin(), rows.end(), [&](const ScoreRow& r) { return r.uid == uid; });
    if (changes) ++e.generation;
}

}  // namespace scores

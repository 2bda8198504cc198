// TopCache: each game's top-25 reply, kept in memory. A submission that can
// change the table makes the next request read it again; so does age, so
// that changes made by other instances sharing the database (or by the admin
// command) show within kMaxAge.
// Depends on: store.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/src/store.h"

namespace scores {

/// Rows in the reply.
constexpr int kTableRows = 25;
/// A filler line for the rows no player fills; "-" is never a player id.
constexpr const char* kFillerLine = "-,---,0";

/// One game's table: its rows and the reply text of exactly kTableRows lines.
struct TopTable {
    std::vector<ScoreRow> rows;
    std::string reply;
};

/// The reply text for these rows: "uid,name,score" a line, padded with filler
/// lines to kTableRows lines, each ending in a line feed.
std::string FormatTable(const std::vector<ScoreRow>& rows);

class TopCache {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kMaxAge{1000};

    explicit TopCache(Store& store) : store(store) {}

    /// The game's table; reads the store when the copy is missing, outdated
    /// by a submission, or older than kMaxAge (while one caller re-reads an
    /// old copy, the others are served the old copy). Throws StoreError.
    std::shared_ptr<const TopTable> Get(std::int32_t gameId);
    /// The game's table when the copy is current, without reading the store;
    /// null otherwise.
    std::shared_ptr<const TopTable> Peek(std::int32_t gameId);
    /// Each cached game's id and the age of its copy in seconds.
    std::vector<std::pair<std::int32_t, double>> Ages();
    /// Tells the cache that `uid` now has `score` stored in the game.
    void Submitted(std::int32_t gameId, const std::string& uid, std::int32_t score);

private:
    struct Entry {
        std::mutex mutex;        // guards the fields below
        std::mutex refreshing;   // held by the one caller reading the store
        std::shared_ptr<const TopTable> table;
        Clock::time_point loadedAt;
        std::uint64_t generation = 0;        // bumped by a submission that changes the table
        std::uint64_t loadedGeneration = 0;  // the generation the copy was read at
    };
    Entry& EntryFor(std::int32_t gameId);

    Store& store;
    std::mutex entriesMutex;
    std::map<std::int32_t, std::unique_ptr<Entry>> entries;
};

}  // namespace scores

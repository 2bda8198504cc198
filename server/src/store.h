// Store: where the scores live. One small interface, two back ends (SQLite
// for one machine, PostgreSQL when several instances share a database),
// chosen by the address given to OpenStore.
// Depends on: nothing of ours.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace scores {

/// One player's line in a game's table.
struct ScoreRow {
    std::string uid;
    std::string name;
    std::int32_t score = 0;
};

/// A database that failed or could not be reached; its text names the back end.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The table of every game: the best score per (game, player) and the name of
/// the player's latest accepted submission. Ranking is by score, best first,
/// then by who reached that score first. Every method may be called from any
/// thread; every method throws StoreError when the database fails.
class Store {
public:
    virtual ~Store() = default;

    /// Records a submission and returns the player's stored best score. Returns
    /// only once the change is durable.
    virtual std::int32_t Submit(std::int32_t gameId, const std::string& uid, const std::string& name,
                                std::int32_t score) = 0;
    /// Submits many rows in one transaction (an operator's import); the same
    /// rule per row as Submit, in the given order.
    virtual void Import(std::int32_t gameId, const std::vector<ScoreRow>& rows) = 0;
    /// The best `limit` rows of a game, best first.
    virtual std::vector<ScoreRow> Top(std::int32_t gameId, int limit) = 0;
    /// Removes a player from a game; false when there was no such row.
    virtual bool Remove(std::int32_t gameId, const std::string& uid) = 0;
    /// Players stored for a game.
    virtual std::int64_t Count(std::int32_t gameId) = 0;
    /// Throws unless the database answers.
    virtual void Ping() = 0;
    /// True when the database answers, takes writes and has the current
    /// schema; otherwise false with the reason in `why`. Never throws.
    virtual bool CheckWritable(std::string& why);
};

/// Opens (creating and migrating the schema as needed) "sqlite:PATH" or
/// "postgresql://..." / "postgres://...". `connections` bounds the open
/// connections of a back end that pools them.
std::unique_ptr<Store> OpenStore(const std::string& address, int connections = 8);

/// The address with any password replaced by "***", for messages.
std::string RedactedAddress(const std::string& address);

}  // namespace scores

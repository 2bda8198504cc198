// Store: where the scores live. One small interface, two back ends (SQLite
// for one machine, PostgreSQL when several instances share a database),
// chosen by the address given to OpenStore.
// Depends on: plausibility.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/src/plausibility.h"

namespace scores {

/// One player's line in a game's table.
struct ScoreRow {
    std::string uid;
    std::string name;
    std::int32_t score = 0;
};

/// A submission the plausibility rule refused, kept for the operator.
struct Refusal {
    std::int64_t atMs = 0;    ///< wall time, ms since 1970
    std::string uid, name;
    std::int32_t score = 0;
    std::int32_t best = 0;    ///< the stored best it would have raised (0 for a first submission)
    bool first = false;       ///< the player had no row yet
};

/// What became of a submission.
struct SubmitResult {
    bool accepted = true;     ///< false: refused as implausible; nothing was stored but the refusal
    std::int32_t best = 0;    ///< the player's stored best after it (before it, when refused)
};

/// A database that failed or could not be reached; its text names the back end.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The table of every game: the best score per (game, player), the name that
/// came with the submission that reached it, and when the player's last
/// accepted submission came. Ranking is by score, best first, then by who
/// reached that score first. Every method may be called from any thread;
/// every method throws StoreError when the database fails.
class Store {
public:
    virtual ~Store() = default;

    /// Records a submission made at wall time `nowMs` and returns what became
    /// of it. With a `rule`, a score it finds implausible is refused: the
    /// refusal is recorded instead and the table is left alone. Returns only
    /// once the change is durable.
    virtual SubmitResult Submit(std::int32_t gameId, const std::string& uid, const std::string& name,
                                std::int32_t score, const std::optional<Plausibility>& rule, std::int64_t nowMs) = 0;
    /// Submits many rows in one transaction (an operator's import), in the
    /// given order, as Submit does without a plausibility rule.
    virtual void Import(std::int32_t gameId, const std::vector<ScoreRow>& rows) = 0;
    /// The best `limit` rows of a game, best first.
    virtual std::vector<ScoreRow> Top(std::int32_t gameId, int limit) = 0;
    /// Removes a player from a game; false when there was no such row.
    virtual bool Remove(std::int32_t gameId, const std::string& uid) = 0;
    /// Players stored for a game.
    virtual std::int64_t Count(std::int32_t gameId) = 0;
    /// The latest `limit` refused submissions of a game, in the reverse order of their refusal.
    virtual std::vector<Refusal> Suspicious(std::int32_t gameId, int limit) = 0;
    /// Throws unless the database answers.
    virtual void Ping() = 0;
    /// True when the database answers, takes a write and has the schema this
    /// program knows; otherwise false with the reason in `why`. Never throws.
    virtual bool CheckWritable(std::string& why) = 0;
};

/// Opens (creating and migrating the schema as needed) "sqlite:PATH" or
/// "postgresql://..." / "postgres://...". `connections` bounds the open
/// connections of a back end that pools them. The store is guarded
/// (guarded_store.h): failures are logged once per change of state.
std::unique_ptr<Store> OpenStore(const std::string& address, int connections = 8);

/// The address with any password replaced by "***", for messages.
std::string RedactedAddress(const std::string& address);

}  // namespace scores

// PostgresStore: a small pool of libpq connections, each used by one caller
// at a time. Every statement runs in its own transaction with synchronous
// commit, so a submission is durable once it returns.
#include "server/src/postgres_store.h"

#include <libpq-fe.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "server/src/access_log.h"

namespace scores {
namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Schema steps, applied in order; the version stored is the count applied.
const char* const kMigrations[] = {
    "CREATE TABLE scores ("
    " game_id INTEGER NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL,"
    " score INTEGER NOT NULL, reached BIGINT NOT NULL,"
    " PRIMARY KEY (game_id, uid));"
    // Serves the top of a game straight from the index.
    "CREATE INDEX scores_rank ON scores (game_id, score DESC, reached);"
    // The order in which scores were reached, for ties, across instances.
    "CREATE SEQUENCE scores_reached;",
    // When each player's last accepted submission came, for the plausibility
    // rule; rows from before count from the migration. Refused submissions
    // are kept apart for the operator.
    "ALTER TABLE scores ADD COLUMN accepted_at BIGINT NOT NULL DEFAULT 0;"
    "UPDATE scores SET accepted_at = (extract(epoch FROM now()) * 1000)::bigint;"
    "CREATE TABLE suspicious (id BIGSERIAL PRIMARY KEY,"
    " game_id INTEGER NOT NULL, at_ms BIGINT NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL,"
    " score INTEGER NOT NULL, best INTEGER NOT NULL, first BOOLEAN NOT NULL);"
    "CREATE INDEX suspicious_latest ON suspicious (game_id, id DESC);",
};

// The best score is kept; the name and `reached` move only when the score
// goes up, so nobody renames a player by submitting under their id.
#define SCORES_INSERT                                                                                   \
    "INSERT INTO scores (game_id, uid, name, score, reached, accepted_at)"                             \
    " VALUES ($1::integer, $2, $3, $4::integer, nextval('scores_reached'), $5::bigint) ON CONFLICT (game_id, uid)"
#define SCORES_UPDATE                                                                                   \
    " DO UPDATE SET"                                                                                   \
    " name = CASE WHEN excluded.score > scores.score THEN excluded.name ELSE scores.name END,"        \
    " reached = CASE WHEN excluded.score > scores.score THEN excluded.reached ELSE scores.reached END," \
    " score = GREATEST(scores.score, excluded.score),"                                                 \
    " accepted_at = GREATEST(scores.accepted_at, excluded.accepted_at)"
const char* const kUpsert = SCORES_INSERT SCORES_UPDATE " RETURNING score";
// The same, only while the player's row is as it was judged ($6, $7); no row
// comes back when another submission changed it meanwhile.
const char* const kUpsertIfUnchanged =
    SCORES_INSERT SCORES_UPDATE " WHERE scores.score = $6::integer AND scores.accepted_at = $7::bigint RETURNING score";
// A first submission, only while the player still has no row.
const char* const kInsertIfAbsent = SCORES_INSERT " DO NOTHING RETURNING score";
#undef SCORES_INSERT
#undef SCORES_UPDATE

// A session-wide lock id that serialises schema changes between instances
// starting at the same time.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7140516)";

// The connection broke (the database restarted, the network dropped): the
// statement may be tried again on a new connection.
class ConnectionLost : public StoreError {
public:
    using StoreError::StoreError;
};

class Connection {
public:
    explicit Connection(const std::string& address) : conn(PQconnectdb(address.c_str())) {
        if (PQstatus(conn) != CONNECTION_OK) {
            std::string msg = PQerrorMessage(conn);
            PQfinish(conn);
            conn = nullptr;
            throw StoreError("postgresql: cannot connect to " + RedactedAddress(address) + ": " + Trim(msg));
        }
        // The server's notices and warnings go to the log, not to a bare stderr line.
        PQsetNoticeProcessor(
            conn,
            [](void*, const char* message) {
                std::string m = message;
                while (!m.empty() && m.back() == '\n') m.pop_back();
                LogLine("postgresql: " + Escaped(m));
            },
            nullptr);
        // A submission is acknowledged only once it is on disk, whatever the
        // database's default.
        try {
            Exec("SET synchronous_commit = on");
        } catch (...) {
            PQfinish(conn);
            throw;
        }
    }
    ~Connection() {
        if (conn) PQfinish(conn);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Runs `sql` with text parameters; throws unless it succeeded.
    Result Exec(const char* sql, const std::vector<std::string>& params = {}) {
        std::vector<const char*> values;
        for (const std::string& p : params) values.push_back(p.c_str());
        // Without parameters a statement may hold several commands (the schema steps).
        Result r(values.empty() ? PQexec(conn, sql)
                                : PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr, values.data(),
                                               nullptr, nullptr, 0),
                 &PQclear);
        const ExecStatusType st = PQresultStatus(r.get());
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            const std::string msg = "postgresql: " + Trim(PQerrorMessage(conn));
            if (Broken()) throw ConnectionLost(msg);
            throw StoreError(msg);
        }
        return r;
    }

    /// True once the connection is unusable; the pool then drops it.
    bool Broken() const { return PQstatus(conn) == CONNECTION_BAD; }

private:
    static std::string Trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        return s;
    }
    PGconn* conn;
};

class PostgresStore final : public Store {
public:
    PostgresStore(const std::string& address, int connections) : address(address), limit(connections < 1 ? 1 : connections) {
        auto first = std::make_unique<Connection>(address);
        Migrate(*first);
        idle.push_back(std::move(first));
        opened = 1;
    }

    SubmitResult Submit(std::int32_t gameId, const std::string& uid, const std::string& name, std::int32_t score,
                        const std::optional<Plausibility>& rule, std::int64_t nowMs) override {
        const std::vector<std::string> row = {std::to_string(gameId), uid, name, std::to_string(score),
                                              std::to_string(nowMs)};
        auto best = [](const Result& r) { return static_cast<std::int32_t>(std::stol(PQgetvalue(r.get(), 0, 0))); };
        // Sending the same submission twice stores the same row (and a second
        // try finds the first one's standing), so it may be retried.
        if (!rule) return Once([&](Connection& c) { return SubmitResult{true, best(c.Exec(kUpsert, row))}; });
        // Judged without a lock or a transaction: the player's row is read,
        // and the write applies only if the row is still as it was read;
        // when another submission came between, it is judged again.
        return Once([&](Connection& c) {
            for (int attempt = 0; attempt < 32; ++attempt) {
                Result r = c.Exec("SELECT score, accepted_at FROM scores WHERE game_id = $1::integer AND uid = $2",
                                  {row[0], uid});
                std::optional<Standing> before;
                if (PQntuples(r.get()) == 1)
                    before = Standing{static_cast<std::int32_t>(std::stol(PQgetvalue(r.get(), 0, 0))),
                                      std::stoll(PQgetvalue(r.get(), 0, 1))};
                if (!IsPlausible(*rule, before, score, nowMs)) {
                    const SubmitResult refused{false, before ? before->best : 0};
                    c.Exec("INSERT INTO suspicious (game_id, at_ms, uid, name, score, best, first)"
                           " VALUES ($1::integer, $2::bigint, $3, $4, $5::integer, $6::integer, $7::boolean)",
                           {row[0], row[4], uid, name, row[3], std::to_string(refused.best), before ? "false" : "true"});
                    return refused;
                }
                // A score that raises nothing is plausible whatever came meanwhile.
                if (before && score <= before->best) return SubmitResult{true, best(c.Exec(kUpsert, row))};
                std::vector<std::string> guarded = row;
                if (before) guarded.insert(guarded.end(), {std::to_string(before->best), std::to_string(before->acceptedAtMs)});
                Result w = c.Exec(before ? kUpsertIfUnchanged : kInsertIfAbsent, guarded);
                if (PQntuples(w.get()) == 1) return SubmitResult{true, best(w)};
            }
            throw StoreError("postgresql: player " + uid + " kept changing while their submission was judged");
        });
    }

    void Import(std::int32_t gameId, const std::vector<ScoreRow>& rows) override {
        Lease c(*this);
        const std::string now = std::to_string(WallClockMs());
        InTransaction(*c, [&] {
            for (const ScoreRow& row : rows)
                c->Exec(kUpsert, {std::to_string(gameId), row.uid, row.name, std::to_string(row.score), now});
        });
    }

    std::vector<Refusal> Suspicious(std::int32_t gameId, int count) override {
        Result r = Once([&](Connection& c) {
            return c.Exec("SELECT at_ms, uid, name, score, best, first FROM suspicious WHERE game_id = $1::integer"
                          " ORDER BY id DESC LIMIT $2::integer",
                          {std::to_string(gameId), std::to_string(count)});
        });
        std::vector<Refusal> rows;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            rows.push_back({std::stoll(PQgetvalue(r.get(), i, 0)), PQgetvalue(r.get(), i, 1), PQgetvalue(r.get(), i, 2),
                            static_cast<std::int32_t>(std::stol(PQgetvalue(r.get(), i, 3))),
                            static_cast<std::int32_t>(std::stol(PQgetvalue(r.get(), i, 4))),
                            std::string(PQgetvalue(r.get(), i, 5)) == "t"});
        return rows;
    }

    std::vector<ScoreRow> Top(std::int32_t gameId, int count) override {
        Result r = Once([&](Connection& c) {
            return c.Exec("SELECT uid, name, score FROM scores WHERE game_id = $1::integer"
                           " ORDER BY score DESC, reached LIMIT $2::integer",
                          {std::to_string(gameId), std::to_string(count)});
        });
        std::vector<ScoreRow> rows;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            rows.push_back({PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1),
                            static_cast<std::int32_t>(std::stol(PQgetvalue(r.get(), i, 2)))});
        return rows;
    }

    bool Remove(std::int32_t gameId, const std::string& uid) override {
        Lease c(*this);
        Result r = c->Exec("DELETE FROM scores WHERE game_id = $1::integer AND uid = $2", {std::to_string(gameId), uid});
        return std::string(PQcmdTuples(r.get())) != "0";
    }

    std::int64_t Count(std::int32_t gameId) override {
        Result r = Once([&](Connection& c) {
            return c.Exec("SELECT count(*) FROM scores WHERE game_id = $1::integer", {std::to_string(gameId)});
        });
        return std::stoll(PQgetvalue(r.get(), 0, 0));
    }

    void Ping() override {
        Once([&](Connection& c) { return c.Exec("SELECT 1"); });
    }

    // A real write in a transaction, committed synchronously: a database in
    // recovery, read-only or out of disk fails it.
    bool CheckWritable(std::string& why) override {
        try {
            Once([&](Connection& c) {
                InTransaction(c, [&] {
                    Result r = c.Exec("SELECT version FROM schema_version");
                    if (PQntuples(r.get()) != 1 ||
                        std::stol(PQgetvalue(r.get(), 0, 0)) != static_cast<long>(std::size(kMigrations)))
                        throw StoreError("postgresql: the schema is not the one this program knows");
                    c.Exec("UPDATE schema_version SET version = version");
                });
                return 0;
            });
            return true;
        } catch (const StoreError& e) {
            why = e.what();
            return false;
        } catch (const std::exception& e) {  // a reply that does not parse
            why = std::string("postgresql: ") + e.what();
            return false;
        }
    }

private:
    // A connection taken from the pool for one call and given back after it.
    class Lease {
    public:
        explicit Lease(PostgresStore& s) : store(s), conn(s.Take()) {}
        ~Lease() { store.Give(std::move(conn)); }
        Connection* operator->() { return conn.get(); }
        Connection& operator*() { return *conn; }

    private:
        PostgresStore& store;
        std::unique_ptr<Connection> conn;
    };

    // Runs work that may safely run twice; when the connection was lost, the
    // idle ones (likely lost with it) are dropped and the work runs once more
    // on a new connection. The loss is logged once, and the reconnection
    // once, however many requests meet it.
    template <class Work>
    auto Once(Work&& work) -> decltype(work(std::declval<Connection&>())) {
        try {
            Lease c(*this);
            return work(*c);
        } catch (const ConnectionLost& e) {
            if (!lost.exchange(true)) LogLine(std::string(e.what()) + "; trying again on a new connection");
            DropIdle();
            Lease c(*this);
            return work(*c);
        }
    }

    void DropIdle() {
        std::lock_guard lock(poolMutex);
        opened -= static_cast<int>(idle.size());
        idle.clear();
    }

    std::unique_ptr<Connection> Take() {
        std::unique_lock lock(poolMutex);
        for (;;) {
            if (!idle.empty()) {
                auto c = std::move(idle.back());
                idle.pop_back();
                return c;
            }
            if (opened < limit) {
                ++opened;
                lock.unlock();
                try {
                    auto c = std::make_unique<Connection>(address);
                    if (lost.exchange(false)) LogLine("postgresql: connected again");
                    return c;
                } catch (...) {
                    lock.lock();
                    --opened;
                    throw;
                }
            }
            returned.wait(lock);
        }
    }

    void Give(std::unique_ptr<Connection> c) {
        std::lock_guard lock(poolMutex);
        if (c->Broken())
            --opened;  // a new one is opened when wanted
        else
            idle.push_back(std::move(c));
        returned.notify_one();
    }

    // Runs `body` in one transaction on `c`: all of it is kept, or none.
    template <class Body>
    static void InTransaction(Connection& c, Body&& body) {
        c.Exec("BEGIN");
        try {
            body();
            c.Exec("COMMIT");
        } catch (...) {
            try {
                c.Exec("ROLLBACK");
            } catch (const StoreError&) {  // the connection is gone; so is the transaction
            }
            throw;
        }
    }

    static void Migrate(Connection& c) {
        InTransaction(c, [&] {
            c.Exec(kMigrationLock);
            Result exists = c.Exec("SELECT to_regclass('schema_version') IS NOT NULL");
            if (std::string(PQgetvalue(exists.get(), 0, 0)) != "t")
                c.Exec("CREATE TABLE schema_version (version INTEGER NOT NULL)");
            Result r = c.Exec("SELECT version FROM schema_version");
            long version = 0;
            if (PQntuples(r.get()) == 0)
                c.Exec("INSERT INTO schema_version VALUES (0)");
            else
                version = std::stol(PQgetvalue(r.get(), 0, 0));
            const long known = static_cast<long>(std::size(kMigrations));
            if (version > known) throw StoreError("postgresql: the database has a newer schema than this program");
            for (; version < known; ++version) c.Exec(kMigrations[version]);
            c.Exec("UPDATE schema_version SET version = $1::integer", {std::to_string(version)});
        });
    }

    std::string address;
    std::atomic<bool> lost{false};  // a connection broke and no new one has opened since
    int limit;
    int opened = 0;
    std::mutex poolMutex;
    std::condition_variable returned;
    std::vector<std::unique_ptr<Connection>> idle;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& address, int connections) {
    return std::make_unique<PostgresStore>(address, connections);
}

}  // namespace scores

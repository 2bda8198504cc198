// SqliteStore: WAL journal with synchronous=FULL, so a committed transaction
// survives a crash of the process or of the machine. A commit costs a flush
// of the disk, so concurrent submissions are committed together: the first
// waiting caller commits everything queued so far in one transaction and
// wakes the others once it is durable.
#include "server/src/sqlite_store.h"

#include <sqlite3.h>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/src/access_log.h"

namespace scores {
namespace {

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, std::int64_t v) {
        Check(sqlite3_bind_int64(stmt, i, v));
        return *this;
    }
    Statement& Bind(int i, const std::string& v) {
        Check(sqlite3_bind_text(stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    /// Steps once; true while a row is available.
    bool Step() {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
    void Reset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(stmt, col); }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};

// Schema steps, applied in order; the version stored is the count applied.
const char* const kMigrations[] = {
    "CREATE TABLE scores ("
    " game_id INTEGER NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL,"
    " score INTEGER NOT NULL, reached INTEGER NOT NULL,"
    " PRIMARY KEY (game_id, uid)) WITHOUT ROWID;"
    // Serves the top of a game straight from the index.
    "CREATE INDEX scores_rank ON scores (game_id, score DESC, reached);"
    // The order in which scores were reached, for ties.
    "CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "INSERT INTO counters VALUES ('reached', 0);",
    // When each player's last accepted submission came, for the plausibility
    // rule; rows from before count from the migration. Refused submissions
    // are kept apart for the operator.
    "ALTER TABLE scores ADD COLUMN accepted_at INTEGER NOT NULL DEFAULT 0;"
    "UPDATE scores SET accepted_at = CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER);"
    "CREATE TABLE suspicious (id INTEGER PRIMARY KEY,"
    " game_id INTEGER NOT NULL, at_ms INTEGER NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL,"
    " score INTEGER NOT NULL, best INTEGER NOT NULL, first INTEGER NOT NULL);"
    "CREATE INDEX suspicious_latest ON suspicious (game_id, id DESC);",
};

// The best score is kept; the name and `reached` move only when the score
// goes up, so nobody renames a player by submitting under their id.
const char* const kUpsert =
    "INSERT INTO scores (game_id, uid, name, score, reached, accepted_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
    " ON CONFLICT (game_id, uid) DO UPDATE SET"
    " name = CASE WHEN excluded.score > scores.score THEN excluded.name ELSE scores.name END,"
    " reached = CASE WHEN excluded.score > scores.score THEN excluded.reached ELSE scores.reached END,"
    " score = MAX(scores.score, excluded.score),"
    " accepted_at = MAX(scores.accepted_at, excluded.accepted_at)"
    " RETURNING score";

class SqliteStore final : public Store {
public:
    explicit SqliteStore(const std::string& path)
        : writerDb(Open(path)), readerDb(Open(path)), checkpointDb(Open(path)) {
        writer = writerDb.get();
        reader = readerDb.get();
        Migrate();
        // Checkpoints copy the journal back into the database file and flush
        // it; run inside a commit they would hold up every waiting
        // submission, so they run on their own thread instead.
        sqlite3_wal_hook(writer, &SqliteStore::JournalGrew, this);
        checkpointer = std::thread([this] { CheckpointLoop(); });
    }
    ~SqliteStore() override {
        {
            std::lock_guard lock(checkpointMutex);
            closing = true;
        }
        checkpointWanted.notify_all();
        checkpointer.join();
    }

    SubmitResult Submit(std::int32_t gameId, const std::string& uid, const std::string& name, std::int32_t score,
                        const std::optional<Plausibility>& rule, std::int64_t nowMs) override {
        Pending p;
        p.gameId = gameId, p.uid = uid, p.name = name, p.score = score, p.rule = rule, p.atMs = nowMs;
        std::unique_lock lock(queueMutex);
        queue.push_back(&p);
        while (!p.done) {
            if (committing) {
                queueDone.wait(lock);
                continue;
            }
            committing = true;
            std::vector<Pending*> batch;
            batch.swap(queue);
            lock.unlock();
            CommitBatch(batch);
            lock.lock();
            for (Pending* b : batch) b->done = true;
            committing = false;
            queueDone.notify_all();
        }
        if (p.error) std::rethrow_exception(p.error);
        return {p.accepted, p.result};
    }

    void Import(std::int32_t gameId, const std::vector<ScoreRow>& rows) override {
        std::vector<Pending> items;
        items.reserve(rows.size());
        const std::int64_t now = WallClockMs();
        for (const ScoreRow& r : rows) {
            Pending& p = items.emplace_back();
            p.gameId = gameId, p.uid = r.uid, p.name = r.name, p.score = r.score, p.atMs = now;
        }
        std::vector<Pending*> batch;
        for (Pending& p : items) batch.push_back(&p);
        CommitBatch(batch);
        for (Pending& p : items)
            if (p.error) std::rethrow_exception(p.error);
    }

    std::vector<ScoreRow> Top(std::int32_t gameId, int limit) override {
        std::lock_guard lock(readMutex);
        Statement s(reader, "SELECT uid, name, score FROM scores WHERE game_id = ?1"
                            " ORDER BY score DESC, reached LIMIT ?2");
        s.Bind(1, gameId).Bind(2, limit);
        std::vector<ScoreRow> rows;
        while (s.Step()) rows.push_back({s.Text(0), s.Text(1), static_cast<std::int32_t>(s.Int(2))});
        return rows;
    }

    bool Remove(std::int32_t gameId, const std::string& uid) override {
        std::lock_guard lock(writeMutex);
        Statement s(writer, "DELETE FROM scores WHERE game_id = ?1 AND uid = ?2");
        s.Bind(1, gameId).Bind(2, uid).Step();
        return sqlite3_changes(writer) > 0;
    }

    std::int64_t Count(std::int32_t gameId) override {
        std::lock_guard lock(readMutex);
        Statement s(reader, "SELECT count(*) FROM scores WHERE game_id = ?1");
        s.Bind(1, gameId).Step();
        return s.Int(0);
    }

    std::vector<Refusal> Suspicious(std::int32_t gameId, int limit) override {
        std::lock_guard lock(readMutex);
        Statement s(reader, "SELECT at_ms, uid, name, score, best, first FROM suspicious WHERE game_id = ?1"
                            " ORDER BY id DESC LIMIT ?2");
        s.Bind(1, gameId).Bind(2, limit);
        std::vector<Refusal> rows;
        while (s.Step())
            rows.push_back({s.Int(0), s.Text(1), s.Text(2), static_cast<std::int32_t>(s.Int(3)),
                            static_cast<std::int32_t>(s.Int(4)), s.Int(5) != 0});
        return rows;
    }

    void Ping() override {
        std::lock_guard lock(readMutex);
        Statement s(reader, "SELECT 1");
        s.Step();
    }

    // A real write, flushed like a submission: a full disk or a file gone
    // read-only fails it. The value must change: SQLite writes nothing for
    // an update that leaves a row as it was.
    bool CheckWritable(std::string& why) override {
        try {
            std::lock_guard lock(writeMutex);
            InTransaction([&] {
                Statement read(writer, "SELECT version FROM schema_version");
                if (!read.Step() || read.Int(0) != static_cast<std::int64_t>(std::size(kMigrations)))
                    throw StoreError("sqlite: the schema is not the one this program knows");
                read.Reset();
                Statement touch(writer, "INSERT INTO counters VALUES ('ready_checks', 1)"
                                        " ON CONFLICT (name) DO UPDATE SET value = value + 1");
                touch.Step();
            });
            return true;
        } catch (const StoreError& e) {
            why = e.what();
            return false;
        }
    }

private:
    struct Pending {
        std::int32_t gameId = 0;
        std::string uid, name;
        std::int32_t score = 0;
        std::optional<Plausibility> rule;
        std::int64_t atMs = 0;
        std::int32_t result = 0;
        bool accepted = true;
        std::exception_ptr error;
        bool done = false;
    };

    struct Closer {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    using Db = std::unique_ptr<sqlite3, Closer>;

    // Called by SQLite after each commit with the journal's size in pages.
    static int JournalGrew(void* self, sqlite3*, const char*, int pages) {
        if (pages >= kCheckpointPages) {
            auto* store = static_cast<SqliteStore*>(self);
            std::lock_guard lock(store->checkpointMutex);
            store->checkpointDue = true;
            store->checkpointWanted.notify_one();
        }
        return SQLITE_OK;
    }

    void CheckpointLoop() {
        std::unique_lock lock(checkpointMutex);
        for (;;) {
            checkpointWanted.wait(lock, [&] { return checkpointDue || closing; });
            if (closing) return;
            checkpointDue = false;
            lock.unlock();
            // PASSIVE: copies what it can without waiting for, or blocking, the writer.
            const int rc = sqlite3_wal_checkpoint_v2(checkpointDb.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                                     nullptr);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY)
                LogLine(std::string("sqlite: checkpoint failed: ") + sqlite3_errmsg(checkpointDb.get()));
            lock.lock();
        }
    }

    static Db Open(const std::string& path) {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            sqlite3_close_v2(db);
            throw StoreError("sqlite: cannot open " + path + ": " + msg);
        }
        Db owned(db);
        // Other processes (the admin command, a second instance) may hold the
        // write lock for a moment.
        sqlite3_busy_timeout(db, 5000);
        Exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
        return owned;
    }

    static void Exec(sqlite3* db, const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errmsg(db);
            sqlite3_free(err);
            throw StoreError("sqlite: " + msg);
        }
    }

    // Runs `body` in one write transaction: all of it is kept, or none.
    template <class Body>
    void InTransaction(Body&& body) {
        Exec(writer, "BEGIN IMMEDIATE");
        try {
            body();
            Exec(writer, "COMMIT");
        } catch (...) {
            sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    void Migrate() {
        std::lock_guard lock(writeMutex);
        InTransaction([&] {
            Exec(writer, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            Statement read(writer, "SELECT version FROM schema_version");
            std::int64_t version = read.Step() ? read.Int(0) : -1;
            read.Reset();
            if (version < 0) {
                Exec(writer, "INSERT INTO schema_version VALUES (0)");
                version = 0;
            }
            const auto known = static_cast<std::int64_t>(std::size(kMigrations));
            if (version > known) throw StoreError("sqlite: the database has a newer schema than this program");
            for (; version < known; ++version) Exec(writer, kMigrations[version]);
            Statement write(writer, "UPDATE schema_version SET version = ?1");
            write.Bind(1, version).Step();
        });
    }

    // One transaction for the whole batch; when it fails, every submission in
    // it fails and nothing of it is kept.
    void CommitBatch(const std::vector<Pending*>& batch) {
        std::lock_guard lock(writeMutex);
        try {
            InTransaction([&] {
                Statement counter(writer, "SELECT value FROM counters WHERE name = 'reached'");
                if (!counter.Step()) throw StoreError("sqlite: the reached counter is missing");
                std::int64_t reached = counter.Int(0);
                counter.Reset();
                Statement upsert(writer, kUpsert);
                Statement standing(writer, "SELECT score, accepted_at FROM scores WHERE game_id = ?1 AND uid = ?2");
                Statement refuse(writer, "INSERT INTO suspicious (game_id, at_ms, uid, name, score, best, first)"
                                         " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
                for (Pending* p : batch) {
                    p->accepted = true;
                    if (p->rule) {
                        // Read inside the batch's transaction: earlier submissions of the batch count.
                        std::optional<Standing> before;
                        standing.Bind(1, p->gameId).Bind(2, p->uid);
                        if (standing.Step()) before = Standing{static_cast<std::int32_t>(standing.Int(0)), standing.Int(1)};
                        standing.Reset();
                        if (!IsPlausible(*p->rule, before, p->score, p->atMs)) {
                            const std::int32_t best = before ? before->best : 0;
                            refuse.Bind(1, p->gameId).Bind(2, p->atMs).Bind(3, p->uid).Bind(4, p->name);
                            refuse.Bind(5, p->score).Bind(6, best).Bind(7, before ? 0 : 1).Step();
                            refuse.Reset();
                            p->accepted = false;
                            p->result = best;
                            continue;
                        }
                    }
                    upsert.Bind(1, p->gameId).Bind(2, p->uid).Bind(3, p->name).Bind(4, p->score).Bind(5, ++reached);
                    upsert.Bind(6, p->atMs);
                    if (!upsert.Step()) throw StoreError("sqlite: the submission returned no row");
                    p->result = static_cast<std::int32_t>(upsert.Int(0));
                    upsert.Step();  // runs the statement to its end
                    upsert.Reset();
                }
                Statement save(writer, "UPDATE counters SET value = ?1 WHERE name = 'reached'");
                save.Bind(1, reached).Step();
            });
        } catch (...) {
            for (Pending* p : batch) p->error = std::current_exception();
        }
    }

    // The journal is copied back once it holds this many pages (SQLite's own default).
    static constexpr int kCheckpointPages = 1000;

    Db writerDb, readerDb, checkpointDb;
    sqlite3* writer = nullptr;
    sqlite3* reader = nullptr;
    std::mutex writeMutex, readMutex, queueMutex;
    std::condition_variable queueDone;
    std::vector<Pending*> queue;
    bool committing = false;

    std::mutex checkpointMutex;
    std::condition_variable checkpointWanted;
    bool checkpointDue = false, closing = false;
    std::thread checkpointer;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path) {
    return std::make_unique<SqliteStore>(path);
}

}  // namespace scores

// The table's integrity on each back end, driven through the store with a
// clock of the test's own: a name changes only with a higher best, the
// plausibility rule, the migration of a database made by the previous
// schema, and the readiness check.
#include <libpq-fe.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server/src/store.h"
#include "server/tests/support/scores_client.h"

namespace scorestest {
namespace {

using scores::Plausibility;
using scores::Store;

constexpr std::int32_t kGame = 12;
constexpr std::int64_t kT0 = 1'800'000'000'000;  // some wall time, ms
const Plausibility kRule{2.5, 300};               // 2.5 a second; a first submission at most 300

// Runs SQL on the database behind `address` outside the store.
void RunSql(const std::string& address, const std::string& sql) {
    if (address.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(address.substr(7).c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
        return;
    }
    PGconn* c = PQconnectdb(address.c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    PGresult* r = PQexec(c, sql.c_str());
    EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK) << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
}

class StoreIntegrity : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { address = NewDatabase(GetParam(), dir); }
    std::unique_ptr<Store> Open() { return scores::OpenStore(address, 2); }

    ScratchDir dir;
    std::string address;
};

std::string Lines(const std::vector<scores::ScoreRow>& rows) {
    std::string s;
    for (const auto& r : rows) s += r.uid + "," + r.name + "," + std::to_string(r.score) + "\n";
    return s;
}

TEST_P(StoreIntegrity, TheNameChangesOnlyWithAHigherBest) {
    auto store = Open();
    const std::string uid = "KKKKKKKKKK";
    struct Step {
        int score;
        const char* name;
        const char* line;
    } steps[] = {
        {40, "Ann", "KKKKKKKKKK,Ann,40\n"},
        {30, "Mallory", "KKKKKKKKKK,Ann,40\n"},  // lower: the name stays
        {40, "Mallory", "KKKKKKKKKK,Ann,40\n"},  // equal: the name stays
        {41, "Anna", "KKKKKKKKKK,Anna,41\n"},    // higher: the name follows
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(store->Submit(kGame, uid, s.name, s.score, std::nullopt, kT0).accepted);
        EXPECT_EQ(Lines(store->Top(kGame, 5)), s.line) << s.name;
    }
}

TEST_P(StoreIntegrity, ABestRisesNoFasterThanTheRuleAllows) {
    auto store = Open();
    const std::string a = "AAAAAAAAAA", b = "BBBBBBBBBB";
    struct Step {
        const char* what;
        std::string uid;
        int score;
        std::int64_t atMs;
        bool accepted;
        int best;
    } steps[] = {
        {"a first submission above the limit", a, 301, kT0, false, 0},
        {"a first submission at the limit", a, 300, kT0, true, 300},
        {"a rise of 25 after 10 s", a, 325, kT0 + 10'000, true, 325},
        {"a rise of 26 after 10 s more", a, 351, kT0 + 20'000, false, 325},
        {"a lower score at once", a, 10, kT0 + 20'100, true, 325},
        // The lower score was accepted: the allowance counts from it.
        {"a rise of 25 just before 10 s from it", a, 350, kT0 + 30'000, false, 325},
        {"a rise of 25 10 s after it", a, 350, kT0 + 30'100, true, 350},
        {"a clock gone back allows no rise", a, 351, kT0 + 1'000, false, 350},
        {"the same best from a clock gone back", a, 350, kT0 + 1'000, true, 350},
        {"the largest score as a first submission", b, 2147483647, kT0, false, 0},
        {"another player is judged alone", b, 5, kT0, true, 5},
    };
    for (const Step& s : steps) {
        const scores::SubmitResult r = store->Submit(kGame, s.uid, "N" + std::to_string(s.score), s.score, kRule, s.atMs);
        EXPECT_EQ(r.accepted, s.accepted) << s.what;
        EXPECT_EQ(r.best, s.best) << s.what;
    }
    // Refused submissions never reached the table; the operator sees them, latest first.
    EXPECT_EQ(Lines(store->Top(kGame, 5)), "AAAAAAAAAA,N350,350\nBBBBBBBBBB,N5,5\n");
    const auto refused = store->Suspicious(kGame, 10);
    ASSERT_EQ(refused.size(), 5u);
    EXPECT_EQ(refused[0].uid, b);
    EXPECT_TRUE(refused[0].first);
    EXPECT_EQ(refused[0].name, "N2147483647");
    EXPECT_EQ(refused[1].uid, a);
    EXPECT_EQ(refused[1].score, 351);
    EXPECT_EQ(refused[1].best, 350);
    EXPECT_EQ(refused[1].atMs, kT0 + 1'000);
    EXPECT_FALSE(refused[1].first);
    EXPECT_EQ(refused[2].score, 350);
    EXPECT_EQ(refused[2].atMs, kT0 + 30'000);
    EXPECT_EQ(refused[4].score, 301);
    EXPECT_TRUE(refused[4].first);
    EXPECT_TRUE(store->Suspicious(7, 10).empty());
    EXPECT_EQ(store->Suspicious(kGame, 2).size(), 2u);
}

// Rises of one player that arrive together are judged one after the other:
// the first to land raises the best, and against it the higher ones rise
// too fast (no time has passed) while the lower ones raise nothing.
TEST_P(StoreIntegrity, RisesArrivingTogetherAreJudgedOneAfterTheOther) {
    auto store = Open();
    const Plausibility rule{1, 100};  // ten seconds after 100 allow 110
    const std::string uid = "RRRRRRRRRR";
    ASSERT_TRUE(store->Submit(kGame, uid, "R", 100, rule, kT0).accepted);
    for (int round = 0; round < 5; ++round) {
        const std::int64_t at = kT0 + 10'000 * (round + 1);
        const int base = 100 + 10 * round;
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        std::vector<scores::SubmitResult> results(10);
        for (int i = 0; i < 10; ++i)
            threads.emplace_back([&, i] {
                while (!go) std::this_thread::yield();
                results[static_cast<std::size_t>(i)] = store->Submit(kGame, uid, "R", base + 1 + i, rule, at);
            });
        go = true;
        for (auto& t : threads) t.join();
        const int best = store->Top(kGame, 1).at(0).score;
        ASSERT_GT(best, base);
        for (int i = 0; i < 10; ++i) {
            const scores::SubmitResult& r = results[static_cast<std::size_t>(i)];
            EXPECT_EQ(r.accepted, base + 1 + i <= best)
                << "round " << round << ": " << base + 1 + i << " against a best of " << best;
            // One raise: every accepted one saw the best it set, none a step on the way.
            if (r.accepted) {
                EXPECT_EQ(r.best, best) << "round " << round << ": " << base + 1 + i;
            }
        }
        // Whatever the first was, the next round starts from it.
        store->Submit(kGame, uid, "R", base + 10, std::nullopt, at);
    }
}

// A database made by the previous schema, with players in it, is migrated in
// place when the service starts: nothing of the table is lost, and the
// players' allowance counts from the migration.
TEST_P(StoreIntegrity, ADatabaseOfThePreviousSchemaIsMigrated) {
    const bool sqlite = GetParam() == "sqlite";
    RunSql(address, sqlite ? "CREATE TABLE scores ("
                             " game_id INTEGER NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL,"
                             " score INTEGER NOT NULL, reached INTEGER NOT NULL,"
                             " PRIMARY KEY (game_id, uid)) WITHOUT ROWID;"
                             "CREATE INDEX scores_rank ON scores (game_id, score DESC, reached);"
                             "CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                             "INSERT INTO counters VALUES ('reached', 2);"
                             "CREATE TABLE schema_version (version INTEGER NOT NULL);"
                             "INSERT INTO schema_version VALUES (1);"
                             "INSERT INTO scores VALUES (12, 'AAAAAAAAAA', 'Ann', 50, 1), (12, 'BBBBBBBBBB', 'Bob', 50, 2);"
                           : "CREATE TABLE scores ("
                             " game_id INTEGER NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL,"
                             " score INTEGER NOT NULL, reached BIGINT NOT NULL,"
                             " PRIMARY KEY (game_id, uid));"
                             "CREATE INDEX scores_rank ON scores (game_id, score DESC, reached);"
                             "CREATE SEQUENCE scores_reached;"
                             "SELECT setval('scores_reached', 2);"
                             "CREATE TABLE schema_version (version INTEGER NOT NULL);"
                             "INSERT INTO schema_version VALUES (1);"
                             "INSERT INTO scores VALUES (12, 'AAAAAAAAAA', 'Ann', 50, 1), (12, 'BBBBBBBBBB', 'Bob', 50, 2);");
    auto store = Open();
    EXPECT_EQ(Lines(store->Top(kGame, 5)), "AAAAAAAAAA,Ann,50\nBBBBBBBBBB,Bob,50\n");
    std::string why;
    EXPECT_TRUE(store->CheckWritable(why)) << why;

    const std::int64_t now = scores::WallClockMs();
    // Ten seconds after the migration allow a rise of 25, not a thousand.
    EXPECT_FALSE(store->Submit(kGame, "BBBBBBBBBB", "Bob", 1050, kRule, now + 10'000).accepted);
    EXPECT_TRUE(store->Submit(kGame, "BBBBBBBBBB", "Bobby", 51, kRule, now + 10'000).accepted);
    EXPECT_TRUE(store->Submit(kGame, "CCCCCCCCCC", "Cy", 50, kRule, now).accepted);
    EXPECT_EQ(Lines(store->Top(kGame, 5)), "BBBBBBBBBB,Bobby,51\nAAAAAAAAAA,Ann,50\nCCCCCCCCCC,Cy,50\n");
    EXPECT_EQ(store->Suspicious(kGame, 5).size(), 1u);

    // A second start finds the schema current and changes nothing.
    store.reset();
    store = Open();
    EXPECT_EQ(store->Top(kGame, 5).size(), 3u);
}

TEST_P(StoreIntegrity, ReadinessNeedsTheSchemaThisProgramKnows) {
    auto store = Open();
    std::string why;
    EXPECT_TRUE(store->CheckWritable(why)) << why;
    // Another program (a newer version) moved the schema on.
    RunSql(address, "UPDATE schema_version SET version = 99");
    EXPECT_FALSE(store->CheckWritable(why));
    EXPECT_NE(why.find("schema"), std::string::npos) << why;
    RunSql(address, "UPDATE schema_version SET version = 2");
    EXPECT_TRUE(store->CheckWritable(why)) << why;
}

// A disk that fills up: the files may grow no further (the process's file
// size limit stands in for a full disk). Writes fail, readiness says so, the
// table can still be read, and all is well again once there is room.
TEST(SqliteFullDisk, WritesFailAndReadinessSaysSoUntilThereIsRoom) {
    ScratchDir dir;
    auto store = scores::OpenStore("sqlite:" + dir.Path() + "/scores.db");
    ASSERT_TRUE(store->Submit(kGame, "AAAAAAAAAA", "Ann", 5, std::nullopt, kT0).accepted);
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of ending the process
    rlimit was{};
    getrlimit(RLIMIT_FSIZE, &was);
    rlimit full = was;
    full.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    testing::internal::CaptureStderr();
    int stored = 0;
    try {
        for (; stored < 1000; ++stored)
            store->Submit(kGame, "BBBBBBBBBB", "Bob", stored, std::nullopt, kT0);
    } catch (const scores::StoreError&) {
    }
    std::string why;
    const bool writable = store->CheckWritable(why);
    const std::size_t rows = store->Top(kGame, 5).size();
    setrlimit(RLIMIT_FSIZE, &was);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_LT(stored, 1000) << log;
    EXPECT_FALSE(writable);
    EXPECT_NE(why.find("sqlite:"), std::string::npos) << why;
    EXPECT_EQ(rows, 2u);
    EXPECT_NE(log.find("database writes failing"), std::string::npos) << log;

    EXPECT_TRUE(store->CheckWritable(why)) << why;
    EXPECT_TRUE(store->Submit(kGame, "CCCCCCCCCC", "Cy", 9, std::nullopt, kT0).accepted);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreIntegrity, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace scorestest

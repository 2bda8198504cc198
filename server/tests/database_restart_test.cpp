// A PostgreSQL restart (maintenance, a fail-over) cuts every connection the
// server holds; once the database is back, requests are served on new
// connections within the store's longest back-off.
#include "server/tests/scores_fixture.h"
#include "server/tests/support/pg_cluster.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace scorestest {
namespace {

TEST(PostgresRestart, TheServerCarriesOnOnNewConnections) {
    ScratchDir dir;
    const std::string db = NewDatabase("postgresql", dir);
    ScoresServer server({"--db", db, "--address-limit", "0", "--player-limit", "0", "--plausibility", "off",
                         "--db-connections", "4"},
                        kKeysEnv);
    ScoresClient c(server.Port());
    // Open several pooled connections at once.
    std::vector<std::thread> first;
    for (int i = 0; i < 4; ++i)
        first.emplace_back([&, i] { EXPECT_EQ(c.Submit(Submission(PlayerId(i), 10 + i)).status, 200); });
    for (auto& t : first) t.join();

    // Clients keep submitting while the database is down (scores below the ones checked after).
    std::atomic<bool> restarted{false};
    std::atomic<int> during{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 4; ++i)
        clients.emplace_back([&, i] {
            for (; !restarted; ++during) c.Submit(Submission(PlayerId(100 + i), 1));
        });
    SharedPgCluster().Restart();
    restarted = true;
    for (auto& t : clients) t.join();

    HttpReply r = c.Submit(Submission("AFTERRESTA", 99, "After"));
    const auto back = std::chrono::steady_clock::now();
    while (r.status == 503 && std::chrono::steady_clock::now() - back < std::chrono::milliseconds(2500)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        r = c.Submit(Submission("AFTERRESTA", 99, "After"));
    }
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(c.Get("/healthz").status, 200);
    EXPECT_EQ(c.Submit(Submission(PlayerId(0), 50)).status, 200);
    const auto table = c.Table(kGame);
    EXPECT_EQ(table[0], "AFTERRESTA,After,99");
    EXPECT_EQ(table[1], PlayerId(0) + ",Ann,50");
    // The outage is told in a few lines, not one per request.
    const std::string log = server.Log();
    EXPECT_NE(log.find("trying again on a new connection"), std::string::npos) << log;
    int lines = 0;
    for (std::size_t p = log.find('\n'); p != std::string::npos; p = log.find('\n', p + 1))
        lines += log.compare(p + 1, 27, "swishline-scores: database ") == 0 ||
                 log.compare(p + 1, 29, "swishline-scores: postgresql:") == 0;
    EXPECT_GT(during, 20);
    // At most: the server's notice on each of the 4 pooled connections, the
    // loss, the reconnection, and a fall and a recovery or two as the
    // database goes down and comes up.
    EXPECT_LE(lines, 12) << log;
}

}  // namespace
}  // namespace scorestest

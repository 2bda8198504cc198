// A PostgreSQL restart (maintenance, a fail-over) cuts every connection the
// server holds; the next requests are served on new connections.
#include "server/tests/scores_fixture.h"
#include "server/tests/support/pg_cluster.h"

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

    SharedPgCluster().Restart();

    const HttpReply r = c.Submit(Submission("AFTERRESTA", 99, "After"));
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(c.Get("/healthz").status, 200);
    EXPECT_EQ(c.Submit(Submission(PlayerId(0), 50)).status, 200);
    const auto table = c.Table(kGame);
    EXPECT_EQ(table[0], "AFTERRESTA,After,99");
    EXPECT_EQ(table[1], PlayerId(0) + ",Ann,50");
    EXPECT_NE(server.Log().find("trying again on a new connection"), std::string::npos) << server.Log();
}

}  // namespace
}  // namespace scorestest

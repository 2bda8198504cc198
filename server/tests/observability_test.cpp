// What an operator sees: /metrics on its own address, /healthz and /readyz,
// the access log as JSON lines.
#include <regex>
#include <thread>

#include "server/tests/scores_fixture.h"
#include "server/tests/support/pg_cluster.h"
#include "server/tests/support/raw_http.h"

namespace scorestest {
namespace {

int MetricsPort(const ScoresServer& server) {
    std::smatch m;
    const std::string log = server.Log();
    return std::regex_search(log, m, std::regex("metrics on http://127\\.0\\.0\\.1:([0-9]+)/metrics")) ? std::stoi(m[1])
                                                                                                      : 0;
}

TEST(Observability, MetricsCountRequestsSubmissionsAndConnections) {
    ScratchDir dir;
    ScoresServer server({"--db", "sqlite:" + dir.Path() + "/s.db", "--metrics-listen", "127.0.0.1:0",
                         "--access-log-json"},
                        kKeysEnv);
    const int metricsPort = MetricsPort(server);
    ASSERT_GT(metricsPort, 0) << server.Log();
    ScoresClient c(server.Port());
    ASSERT_EQ(c.Table(kGame).size(), 25u);
    ASSERT_EQ(c.Submit(Submission("AAAAAAAAAA", 3)).status, 200);
    Form wrong = Submission("AAAAAAAAAA", 4);
    wrong[0].second = "WrongKeyWrongKey123";
    ASSERT_EQ(c.Submit(wrong).status, 403);
    ASSERT_EQ(c.Submit(Submission("BBBBBBBBBB", 2000000)).status, 422);  // no newcomer has that many
    ASSERT_EQ(c.Table(kGame).size(), 25u);
    EXPECT_EQ(c.Get("/healthz").body, "ok\n");
    EXPECT_EQ(c.Get("/readyz").body, "ready\n");
    RawConnection held(server.Port());  // open while the metrics are read
    ASSERT_TRUE(held.Send(GetRequest("/healthz")));
    ASSERT_EQ(held.Read().status, 200);

    // Only on the metrics address.
    EXPECT_EQ(c.Get("/metrics").status, 404);
    // A request is counted once its reply is written, a moment after the client has it.
    HttpReply m;
    for (int tries = 0; tries < 100; ++tries) {
        m = ScoresClient(metricsPort).Get("/metrics");
        if (m.body.find("scores_request_duration_seconds_count 9\n") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(m.status, 200);
    EXPECT_EQ(m.contentType, "text/plain; version=0.0.4; charset=utf-8");
    for (const char* line : {"scores_requests_total{route=\"top\",status=\"200\"} 2\n",
                             "scores_requests_total{route=\"submit\",status=\"403\"} 1\n",
                             "scores_requests_total{route=\"submit\",status=\"422\"} 1\n",
                             "scores_requests_total{route=\"readyz\",status=\"200\"} 1\n",
                             "scores_submissions_total{outcome=\"accepted\",reason=\"\"} 1\n",
                             "scores_submissions_total{outcome=\"refused\",reason=\"wrong key\"} 1\n",
                             "scores_submissions_total{outcome=\"refused\",reason=\"implausible score\"} 1\n",
                             "scores_request_duration_seconds_bucket{le=\"+Inf\"} 9\n",
                             "scores_request_duration_seconds_count 9\n",
                             "scores_database_errors_total 0\n", "# TYPE scores_request_duration_seconds histogram\n",
                             "scores_cache_age_seconds{game=\"12\"} "})
        EXPECT_NE(m.body.find(line), std::string::npos) << line << " in\n" << m.body;

    // The held connection and the scrape's own (closed ones may not have been noticed yet).
    std::smatch open;
    ASSERT_TRUE(std::regex_search(m.body, open, std::regex("\nscores_open_connections ([0-9]+)\n")));
    EXPECT_GE(std::stoi(open[1]), 2);

    EXPECT_EQ(server.Stop(), 0);
    const std::string log = server.Log();
    EXPECT_NE(log.find("\n{\"client\":\"127.0.0.1\",\"method\":\"GET\",\"path\":\"/healthz\",\"status\":200,\"ms\":"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\"path\":\"/games/highscores/submit-score.php\",\"status\":403,"), std::string::npos) << log;
}

// Alive and ready are two answers: a server whose database is gone is alive
// (do not restart it) but not ready (send it no players), and says why.
TEST(Observability, NotReadyWhileTheDatabaseIsGone) {
    auto cluster = std::make_unique<PgCluster>();
    ScoresServer server({"--db", cluster->CreateDatabase("ready"), "--db-connections", "2", "--metrics-listen", "127.0.0.1:0"},
                        kKeysEnv);
    ScoresClient c(server.Port());
    EXPECT_EQ(c.Get("/readyz").status, 200);
    cluster.reset();
    const HttpReply r = c.Get("/readyz");
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.body.rfind("not ready: ", 0), 0u) << r.body;
    EXPECT_EQ(c.Get("/healthz").status, 200);
    // Database errors on the routes are logged once, not once per request,
    // and each failed request is counted (the readiness checks are not).
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c.Submit(Submission("AAAAAAAAAA", i)).status, 503);
    const std::string metrics = ScoresClient(MetricsPort(server)).Get("/metrics").body;
    EXPECT_NE(metrics.find("\nscores_database_errors_total 5\n"), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("reason=\"database unavailable\"} 5\n"), std::string::npos) << metrics;
    const std::string log = server.Log();
    std::size_t lines = 0;
    for (auto p = log.find("database writes failing"); p != std::string::npos;
         p = log.find("database writes failing", p + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
}

TEST(Observability, NoMetricsUnlessAsked) {
    ScratchDir dir;
    ScoresServer server({"--db", "sqlite:" + dir.Path() + "/s.db"}, kKeysEnv);
    EXPECT_EQ(MetricsPort(server), 0);
    EXPECT_EQ(ScoresClient(server.Port()).Get("/metrics").status, 404);
}

}  // namespace
}  // namespace scorestest

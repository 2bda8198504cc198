// Forwarding headers count only from a trusted proxy: who a request comes
// from, for the per-address limit and the log.
#include "server/src/trusted_proxies.h"

#include "server/tests/scores_fixture.h"
#include "server/tests/support/raw_http.h"

namespace scorestest {
namespace {

TEST(TrustedProxies, NameTheClientOnlyFromATrustedPeer) {
    scores::TrustedProxies p;
    for (const char* cidr : {"10.0.0.0/8", "127.0.0.1", "fd00::/8"}) ASSERT_TRUE(p.Add(cidr)) << cidr;
    for (const char* bad : {"10.0.0.0/33", "fd00::/129", "10.0.0/8", "example.org", "10.0.0.0/", "::1/x"})
        EXPECT_FALSE(scores::TrustedProxies().Add(bad)) << bad;
    struct Case {
        const char* peer;
        scores::Fields headers;
        const char* client;
    } cases[] = {
        {"203.0.113.9", {{"X-Forwarded-For", "198.51.100.1"}}, "203.0.113.9"},  // an untrusted peer forges
        {"203.0.113.9", {{"Forwarded", "for=198.51.100.1"}}, "203.0.113.9"},
        {"10.1.2.3", {}, "10.1.2.3"},
        {"10.1.2.3", {{"X-Forwarded-For", "198.51.100.1"}}, "198.51.100.1"},
        // The client may send its own header: only the hop the proxy added counts.
        {"10.1.2.3", {{"X-Forwarded-For", "1.1.1.1, 198.51.100.1"}}, "198.51.100.1"},
        // Several trusted hops are walked past.
        {"10.1.2.3", {{"X-Forwarded-For", "198.51.100.1, 10.9.9.9"}}, "198.51.100.1"},
        {"10.1.2.3", {{"x-forwarded-for", "198.51.100.1"}, {"X-Forwarded-For", "10.2.2.2"}}, "198.51.100.1"},
        // A malformed hop ends the walk at the last good one.
        {"10.1.2.3", {{"X-Forwarded-For", "198.51.100.1, garbage"}}, "10.1.2.3"},
        {"10.1.2.3", {{"Forwarded", "for=198.51.100.7;proto=https"}}, "198.51.100.7"},
        {"10.1.2.3", {{"Forwarded", "for=\"[2001:db8::1]:4711\""}}, "2001:db8::1"},
        {"10.1.2.3", {{"Forwarded", "for=192.0.2.60:8080, for=10.0.0.5"}}, "192.0.2.60"},
        {"10.1.2.3", {{"Forwarded", "for=unknown"}}, "10.1.2.3"},
        // Forwarded wins over X-Forwarded-For.
        {"10.1.2.3", {{"X-Forwarded-For", "198.51.100.1"}, {"Forwarded", "for=198.51.100.2"}}, "198.51.100.2"},
        {"fd12::1", {{"X-Forwarded-For", "2001:db8::5"}}, "2001:db8::5"},
        {"fe80::1", {{"X-Forwarded-For", "2001:db8::5"}}, "fe80::1"},
    };
    for (const Case& c : cases) EXPECT_EQ(p.Client(c.peer, c.headers), c.client) << c.peer;
}

// The per-address submission limit and the access log, behind and without a proxy.
TEST(TrustedProxies, AForgedHeaderChangesNothingAndAProxiedClientIsLimitedOnItsOwn) {
    auto submit = [](int port, const std::string& source, const std::string& forwarded, int score) {
        RawConnection c(port, source);
        const std::string body = FormBody(Submission("PRXYPLAYER", score));
        c.Send("POST /games/highscores/submit-score.php HTTP/1.1\r\nHost: x\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\n" +
               (forwarded.empty() ? "" : "X-Forwarded-For: " + forwarded + "\r\n") +
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
        return c.Read().status;
    };
    for (bool trusted : {false, true}) {
        ScratchDir dir;
        std::vector<std::string> args = {"--db", "sqlite:" + dir.Path() + "/s.db", "--address-limit", "2/600",
                                         "--player-limit", "0", "--plausibility", "off"};
        if (trusted) args.insert(args.end(), {"--trusted-proxy", "127.0.3.0/24"});
        ScoresServer server(args, kKeysEnv);
        const int port = server.Port();
        // The "proxy" at 127.0.3.1 passes on two players' submissions, each
        // also claiming to be someone else.
        EXPECT_EQ(submit(port, "127.0.3.1", "198.51.100.1", 1), 200);
        EXPECT_EQ(submit(port, "127.0.3.1", "198.51.100.1", 2), 200);
        EXPECT_EQ(submit(port, "127.0.3.1", "198.51.100.1", 3), 429) << trusted;
        EXPECT_EQ(submit(port, "127.0.3.1", "198.51.100.2", 4), trusted ? 200 : 429);
        // A direct client forging a header is still itself.
        EXPECT_EQ(submit(port, "127.0.4.1", "198.51.100.3", 5), 200);
        EXPECT_EQ(submit(port, "127.0.4.1", "198.51.100.4", 6), 200);
        EXPECT_EQ(submit(port, "127.0.4.1", "198.51.100.5", 7), 429);
        server.Stop();
        const std::string log = server.Log();
        EXPECT_EQ(log.find("198.51.100.1 POST") != std::string::npos, trusted) << log;
        EXPECT_EQ(log.find("127.0.3.1 POST") != std::string::npos, !trusted) << log;
        EXPECT_EQ(log.find("198.51.100.3"), std::string::npos) << log;
        EXPECT_NE(log.find("127.0.4.1 POST"), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace scorestest

// The transport under clients that misbehave: tricklers and half-sent
// requests meet the whole-request deadline, idle connections make room at
// the caps, oversize headers and bodies are refused before they are read.
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "server/tests/scores_fixture.h"
#include "server/tests/support/raw_http.h"

namespace scorestest {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

const std::string kTop = GetRequest("/games/highscores/get-scores.php?id=12");

class Transport : public ::testing::Test {
protected:
    ScoresServer& Start(std::vector<std::string> args) {
        std::vector<std::string> all = {"--db", "sqlite:" + dir.Path() + "/s.db", "--address-limit", "0",
                                        "--player-limit", "0"};
        all.insert(all.end(), args.begin(), args.end());
        server = std::make_unique<ScoresServer>(all, kKeysEnv);
        return *server;
    }
    /// A connection from `source` that has been served once and is now idle.
    RawConnection Idle(const std::string& source = "127.0.0.1") {
        RawConnection c(server->Port(), source);
        EXPECT_TRUE(c.Send(kTop));
        EXPECT_EQ(c.Read().status, 200);
        return c;
    }
    /// A connection from `source` in the middle of its request's headers.
    RawConnection HalfSent(const std::string& source = "127.0.0.1") {
        RawConnection c(server->Port(), source);
        EXPECT_TRUE(c.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n"));
        return c;
    }
    int Fetch(const std::string& source = "127.0.0.1") {
        RawConnection c(server->Port(), source);
        if (!c.Send(kTop)) return 0;
        return c.Read(milliseconds(3000)).status;
    }

    ScratchDir dir;
    std::unique_ptr<ScoresServer> server;
};

TEST_F(Transport, TricklingClientsAreCutAtTheDeadlineWhileOthersAreServed) {
    Start({"--request-timeout", "2", "--timeout", "10"});
    // 100 clients each send a byte of their headers every 100 ms: the request
    // would take 6 s to arrive whole, and each byte comes well within any
    // per-read time-out.
    const std::string request = "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: trickle\r\n\r\n";
    std::vector<RawConnection> tricklers;
    for (int i = 0; i < 100; ++i) tricklers.emplace_back(server->Port(), "127.0.1." + std::to_string(i + 1));
    std::atomic<bool> done{false};
    std::atomic<int> cut{0};
    std::thread trickle([&] {
        std::vector<bool> gone(tricklers.size());
        for (std::size_t k = 0; k < request.size() && !done; ++k) {
            for (std::size_t i = 0; i < tricklers.size(); ++i)
                if (!gone[i] && !tricklers[i].Send(request.substr(k, 1))) {
                    gone[i] = true;
                    ++cut;
                }
            std::this_thread::sleep_for(milliseconds(100));
        }
    });
    // Meanwhile normal fetches are answered at once.
    const auto start = Clock::now();
    int served = 0;
    while (Clock::now() - start < milliseconds(1500)) {
        const auto t0 = Clock::now();
        EXPECT_EQ(Fetch(), 200);
        if (Clock::now() - t0 < milliseconds(1000)) ++served;
        std::this_thread::sleep_for(milliseconds(50));
    }
    EXPECT_GE(served, 10);
    // Every trickler is closed by the server after its 2 s, long before its request is complete.
    for (auto& t : tricklers) EXPECT_TRUE(t.ClosedWithin(milliseconds(4000)));
    done = true;
    trickle.join();
    EXPECT_EQ(Fetch(), 200);
}

TEST_F(Transport, AKeptAliveConnectionIsClosedOnceIdleForTheTimeout) {
    Start({"--timeout", "1", "--request-timeout", "10"});
    RawConnection idle = Idle();
    // Served again while it keeps asking, then closed after a second of silence.
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(milliseconds(500));
        ASSERT_TRUE(idle.Send(kTop));
        EXPECT_EQ(idle.Read().status, 200);
    }
    const auto start = Clock::now();
    EXPECT_TRUE(idle.ClosedWithin(milliseconds(4000)));
    EXPECT_GE(Clock::now() - start, milliseconds(900));
}

TEST_F(Transport, AtTheCapTheLongestIdleConnectionMakesRoom) {
    Start({"--max-connections", "6", "--max-connections-per-address", "3", "--timeout", "30"});
    // Per address: three idle from one address, a fourth closes the oldest of them.
    std::vector<RawConnection> idle;
    for (int i = 0; i < 3; ++i) idle.push_back(Idle("127.0.2.1"));
    EXPECT_EQ(Fetch("127.0.2.1"), 200);
    EXPECT_TRUE(idle[0].ClosedWithin(milliseconds(2000)));
    EXPECT_FALSE(idle[2].ClosedWithin(milliseconds(100)));
    // Three busy (half-sent) from another address: a fourth from there is
    // refused, while other addresses are served.
    std::vector<RawConnection> busy;
    for (int i = 0; i < 3; ++i) busy.push_back(HalfSent("127.0.2.2"));
    std::this_thread::sleep_for(milliseconds(100));
    RawConnection refused(server->Port(), "127.0.2.2");
    ASSERT_TRUE(refused.Send(kTop));
    const RawReply r = refused.Read();
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.body, "too many connections\n");
    EXPECT_NE(server->Log().find("at the connection cap with nothing idle: refused 1 connection(s), the latest from 127.0.2.2"),
              std::string::npos)
        << server->Log();
    // Overall: the idle ones go first, oldest first, then new ones are refused.
    idle.clear();
    std::this_thread::sleep_for(milliseconds(100));
    for (int i = 0; i < 3; ++i) idle.push_back(Idle("127.0.2." + std::to_string(3 + i)));
    EXPECT_EQ(Fetch("127.0.2.9"), 200);  // six open: the oldest idle made room
    EXPECT_TRUE(idle[0].ClosedWithin(milliseconds(2000)));
    std::this_thread::sleep_for(milliseconds(100));
    for (int i = 0; i < 3; ++i) busy.push_back(HalfSent("127.0.2." + std::to_string(10 + i)));
    for (auto& c : idle) EXPECT_TRUE(c.ClosedWithin(milliseconds(2000)));
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(Fetch("127.0.2.20"), 503);
    // The busy ones still finish their requests.
    for (auto& b : busy) {
        ASSERT_TRUE(b.Send("\r\n"));
        EXPECT_EQ(b.Read().status, 200);
    }
}

TEST_F(Transport, OversizeHeadersAndBodiesAreRefusedBeforeTheyAreRead) {
    Start({"--max-body", "4096", "--max-header-bytes", "8192", "--max-headers", "64"});
    std::string manyHeaders, longHeader = "X-Long: " + std::string(9000, 'a') + "\r\n";
    for (int i = 0; i < 65; ++i) manyHeaders += "X-H" + std::to_string(i) + ": 1\r\n";
    const std::string post = "POST /games/highscores/submit-score.php HTTP/1.1\r\nHost: x\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\n";
    struct Case {
        const char* what;
        std::string head;
        int status;
        std::string reason;
    } cases[] = {
        {"65 header lines", GetRequest("/healthz", manyHeaders), 431, "too many request headers"},
        {"a 9000-byte header", GetRequest("/healthz", longHeader), 431, "request headers too large"},
        {"a body announced past the cap", post + "Content-Length: 100000000\r\n\r\n", 413, "request body too large"},
        {"64 header lines", GetRequest("/healthz", manyHeaders.substr(manyHeaders.find("X-H2:"))), 200, "ok"},
    };
    for (const Case& k : cases) {
        RawConnection c(server->Port());
        ASSERT_TRUE(c.Send(k.head)) << k.what;
        const RawReply r = c.Read();
        EXPECT_EQ(r.status, k.status) << k.what;
        EXPECT_EQ(r.body, k.reason + "\n") << k.what;
        if (k.status != 200) {
            EXPECT_TRUE(c.ClosedWithin(milliseconds(3000))) << k.what;
        }
    }
    // Endless header lines: refused once the cap is passed, without reading the rest.
    {
        RawConnection c(server->Port());
        ASSERT_TRUE(c.Send("GET /healthz HTTP/1.1\r\n"));
        bool refusedEarly = false;
        for (int i = 0; i < 50000 && !refusedEarly; ++i) refusedEarly = !c.Send("X-A: b\r\n");
        const RawReply r = c.Read(milliseconds(1000));
        EXPECT_TRUE(refusedEarly || r.status == 431) << r.status;
    }
    // A chunked body that keeps coming: 413 once it passes the cap, then the connection ends.
    {
        RawConnection c(server->Port());
        ASSERT_TRUE(c.Send(post + "Transfer-Encoding: chunked\r\n\r\n"));
        const std::string chunk = "400\r\n" + std::string(1024, 'a') + "\r\n";
        std::size_t sent = 0;
        while (sent < (100u << 20) && c.Send(chunk)) {
            sent += chunk.size();
            if (sent == 16 * chunk.size()) break;  // four times the cap
        }
        const RawReply r = c.Read();
        EXPECT_EQ(r.status, 413);
        EXPECT_EQ(r.body, "request body too large\n");
        EXPECT_TRUE(c.ClosedWithin(milliseconds(3000)));
    }
    // A client that asks before sending its body hears "100 Continue" first.
    {
        RawConnection c(server->Port());
        const std::string body = FormBody(Submission("CNTNUE1111", 5));
        ASSERT_TRUE(c.Send(post + "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"));
        ASSERT_TRUE(c.Send(body));
        EXPECT_EQ(c.Read().body, "ok: best score 5\n");
    }
    EXPECT_EQ(Fetch(), 200);
}

// On SIGTERM the server stops taking connections, closes idle ones and
// answers the requests under way before it exits.
TEST_F(Transport, StoppingAnswersTheRequestsUnderWay) {
    Start({"--timeout", "30"});
    RawConnection idle = Idle();
    RawConnection busy = HalfSent();
    int code = -2;
    std::thread stopper([&] { code = server->Stop(); });
    EXPECT_TRUE(idle.ClosedWithin(milliseconds(2000)));
    ASSERT_TRUE(busy.Send("\r\n"));
    const RawReply r = busy.Read();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.Header("connection"), "close");
    stopper.join();
    EXPECT_EQ(code, 0);
    EXPECT_NE(server->Log().find("127.0.0.1 GET /healthz 200 "), std::string::npos) << server->Log();
}

TEST_F(Transport, RaisesItsOpenFileLimitForItsCaps) {
    Start({"--max-connections", "12000"});
    std::ifstream limits("/proc/" + std::to_string(server->Pid()) + "/limits");
    std::string line;
    long soft = 0, hard = 0;
    while (std::getline(limits, line))
        if (line.rfind("Max open files", 0) == 0) std::istringstream(line.substr(26)) >> soft >> hard;
    ASSERT_GT(hard, 0);
    if (hard >= 12000 + 512) {
        EXPECT_GE(soft, 12000);
    } else {
        EXPECT_EQ(soft, hard);
        EXPECT_NE(server->Log().find("the open-file limit is"), std::string::npos) << server->Log();
    }
}

}  // namespace
}  // namespace scorestest

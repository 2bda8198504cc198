// Web requests against servers on 127.0.0.1: replies, form encoding, HTTP and
// network failures, stalls, the size limit, cancellation and routines.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"
#include "tests/net/local_server.h"

using engine::LogCapture;
using engine::WebRequest;
using engine::WebRequestSettings;
using engine::WebRequestSystem;
using nettest::LocalServer;
using nettest::Pump;

namespace {

// WebRequestSystem is static and shared by all tests here, so each test starts from default
// settings and ends with a shutdown. Otherwise a short time-out or small reply limit set by one
// test would carry over into the next.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override { WebRequestSystem::Configure(WebRequestSettings{}); }
    void TearDown() override {
        // Must come before Shutdown, which itself brings the count to zero and would hide a
        // leftover. The test body's local requests are already gone here, so anything counted is
        // held from elsewhere.
        EXPECT_EQ(WebRequestSystem::InFlightCount(), 0u) << "a test left a request in flight";
        WebRequestSystem::Shutdown();
    }

    /// Sends `r` and runs frames until it is done (bounded).
    static void SendAndWait(const std::shared_ptr<WebRequest>& r, double maxSeconds = 10) {
        // The awaitable that Send returns is ignored here; completion is watched through isDone
        // while Pump calls Update.
        r->Send();
        const auto pumped = Pump([&] { return r->isDone; }, maxSeconds);
        // A fatal failure leaves only this helper, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(pumped.done) << r->Url() << " not done after " << pumped.seconds << " s";
    }

    LogCapture log;
};

// A port nothing listens on: bound once to learn a free number, then closed.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to pick a free port; getsockname then reads back which one it chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // The order matters: a failed socket call skips bind and getsockname, so neither is given a
    // bad descriptor.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) ::close(fd);
        // Callers must check for this value before building an address from it.
        return -1;
    }
    // The port is stored in network byte order, so it has to be converted before it is put into a
    // URL.
    const int port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

TEST_F(WebRequestTest, GetReturnsTextAndLogsStartAndEnd) {
    LocalServer server;
    server.Http().Get("/scores", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("1,Jürgen,40\n2,Ana,39\n", "text/plain; charset=utf-8");
    });
    server.Start();

    auto r = WebRequest::Get(server.Url("/scores?id=12"));
    SendAndWait(r);
    EXPECT_FALSE(r->isNetworkError) << r->error;
    EXPECT_FALSE(r->isHttpError);
    EXPECT_EQ(r->responseCode, 200);
    EXPECT_EQ(r->error, "");
    EXPECT_EQ(r->text(), "1,Jürgen,40\n2,Ana,39\n");
    // The sizes agree because the reply is valid UTF-8 without a byte order mark, so text() has
    // nothing to drop or replace.
    EXPECT_EQ(r->bytes().size(), r->text().size());
    EXPECT_TRUE(log.Contains("web request start: GET " + server.Url("/scores?id=12")));
    // The ü takes two bytes, so the lines are 13 and 9 bytes long, 22 in all. Contains matches
    // part of a line, so whatever follows the last comma is left unchecked.
    EXPECT_TRUE(log.Contains("web request end: GET " + server.Url("/scores?id=12") + " -> 200, 22 bytes, "));
}

TEST_F(WebRequestTest, PostFormFieldsArriveExactlyAndInOrderAndAreNeverLogged) {
    // The values hold the characters that have a meaning in form encoding: &, =, +, % and space.
    // If "%41%" were sent unescaped, its first part would decode to A. The repeated dup key shows
    // that equal names are neither merged nor reordered.
    const WebRequest::FormFields fields = {
        {"secretKey", "Sekr1tKeyValue19chr"},
        {"playerName", "Tom & Jerry = 100% + more"},
        {"name with space", "a+b=c&d"},
        {"utf8", "Jürgen 🏀 ß"},
        {"empty", ""},
        {"percent", "%41%"},
        {"dup", "1"},
        {"dup", "2"},
    };
    LocalServer server;
    std::string body, contentType;
    server.Http().Post("/submit", [&](const httplib::Request& req, httplib::Response& res) {
        // The raw body is kept because the server's parsed parameters are a multimap sorted by
        // key, which would lose the sending order. The handler runs on the server's thread; the
        // test reads both strings only after the reply has come in.
        body = req.body;
        contentType = req.get_header_value("Content-Type");
        res.set_content("ok", "text/plain");
    });
    server.Start();

    auto r = WebRequest::PostForm(server.Url("/submit"), fields);
    SendAndWait(r);
    ASSERT_EQ(r->responseCode, 200) << r->error;
    EXPECT_EQ(r->text(), "ok");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");

    // Decode the raw body with the server library's own decoder, keeping order.
    WebRequest::FormFields received;
    size_t start = 0;
    // With <= a trailing & yields one last empty pair, which fails the check for '='. For
    // "a=1&b=2", 7 bytes long, start goes 0, 4, 8 and the loop ends.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const size_t eq = pair.find('=');
        ASSERT_NE(eq, std::string::npos) << "field without '=' in body: " << body;
        // The pair is split before decoding, so an escaped & or = inside a value cannot pass for a
        // separator. The true argument turns + into a space.
        received.emplace_back(httplib::detail::decode_url(pair.substr(0, eq), true),
                              httplib::detail::decode_url(pair.substr(eq + 1), true));
        start = end + 1;
    }
    EXPECT_EQ(received, fields) << "raw body: " << body;

    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find("Sekr1tKeyValue19chr"), std::string::npos) << "form value logged: " << line;
        EXPECT_EQ(line.find("secretKey"), std::string::npos) << "form body logged: " << line;
    }
    EXPECT_TRUE(log.Contains("web request start: POST " + server.Url("/submit")));
}

TEST_F(WebRequestTest, HttpErrorStatusSetsHttpErrorWithReadableTextAndKeepsBody) {
    struct Case {
        int status;
        std::string error;
    };
    const std::vector<Case> cases = {
        {404, "HTTP/1.1 404 Not Found"},
        {500, "HTTP/1.1 500 Internal Server Error"},
        {503, "HTTP/1.1 503 Service Unavailable"},
    };
    LocalServer server;
    // The number in the path selects the status, so one handler serves every case.
    server.Http().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("server says no", "text/plain");
    });
    server.Start();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto r = WebRequest::Get(server.Url("/status/" + std::to_string(c.status)));
        SendAndWait(r);
        // The exchange itself worked, so an error status sets only the HTTP flag and the body
        // stays readable.
        EXPECT_TRUE(r->isHttpError);
        EXPECT_FALSE(r->isNetworkError);
        EXPECT_EQ(r->responseCode, c.status);
        EXPECT_EQ(r->error, c.error);
        EXPECT_EQ(r->text(), "server says no");
    }
}

TEST_F(WebRequestTest, RedirectIsFollowedAndTheFinalStatusCounts) {
    LocalServer server;
    server.Http().Get("/old",
                      [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/gone"); });
    // Ending on 410 tells the outcomes apart: an unfollowed redirect would leave a 3xx code, while
    // 410 proves that the second reply decides both the code and the error text.
    server.Http().Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 410; });
    server.Start();

    auto r = WebRequest::Get(server.Url("/old"));
    SendAndWait(r);
    EXPECT_EQ(r->responseCode, 410);
    EXPECT_TRUE(r->isHttpError);
    EXPECT_EQ(r->error, "HTTP/1.1 410 Gone");
}

TEST_F(WebRequestTest, UnreachableOrUnusableAddressIsNetworkError) {
    const int port = ClosedPort();
    // ClosedPort returns -1 on failure, which would make the first address malformed rather than
    // refused.
    ASSERT_GT(port, 0);
    const std::vector<std::string> urls = {
        "http://127.0.0.1:" + std::to_string(port) + "/refused",  // nothing listens
        "file:///etc/passwd",                                     // not a web scheme
        "not an address",
        "",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        auto r = WebRequest::Get(url);
        // Unusable addresses take the same path as a refused connection: Send accepts them and the
        // failure shows up through isDone and error.
        SendAndWait(r);
        EXPECT_TRUE(r->isNetworkError);
        EXPECT_FALSE(r->isHttpError);
        // No HTTP status ever arrived, so the code stays 0.
        EXPECT_EQ(r->responseCode, 0);
        EXPECT_FALSE(r->error.empty());
        EXPECT_TRUE(r->bytes().empty());
    }
    EXPECT_TRUE(log.Contains("-> network error: "));
}

TEST_F(WebRequestTest, StalledServerFailsAfterStallTimeoutWhileFramesKeepRunning) {
    WebRequestSettings settings;
    // One second keeps the test short, as each of the two cases has to wait out the whole
    // time-out.
    settings.stallTimeoutSeconds = 1;
    WebRequestSystem::Configure(settings);
    LocalServer server;
    server.AddStalledBody("/headers-then-nothing");
    server.AddSilent("/no-answer");
    server.Start();

    struct Case {
        std::string path;
        long status;  // what arrived before the stall
    };
    // A status received before the stall is kept even though the request ends as a network error,
    // so responseCode alone does not tell success.
    const std::vector<Case> cases = {{"/headers-then-nothing", 200}, {"/no-answer", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = WebRequest::Get(server.Url(c.path));
        r->Send();
        // The request counts as in flight as soon as Send returns, before any Update.
        EXPECT_EQ(WebRequestSystem::InFlightCount(), 1u);
        const auto pumped = Pump([&] { return r->isDone; }, 20);
        ASSERT_TRUE(pumped.done) << "still in flight after " << pumped.seconds << " s";
        EXPECT_TRUE(r->isNetworkError);
        EXPECT_FALSE(r->isHttpError);
        EXPECT_EQ(r->responseCode, c.status);
        EXPECT_FALSE(r->error.empty());
        // Frames ran all along: a blocking Update would give a handful at most.
        EXPECT_GT(pumped.frames, 100);
        // The lower bound shows that the stall timer ended the request, not some earlier failure;
        // 0.9 leaves a little slack below the 1 s setting.
        EXPECT_GE(pumped.seconds, 0.9);
        EXPECT_EQ(WebRequestSystem::InFlightCount(), 0u);
    }
}

// A server that drips its reply never trips the stall time-out; the deadline ends it.
TEST_F(WebRequestTest, DrippingServerFailsAtTheDeadline) {
    WebRequestSettings settings;
    settings.deadlineSeconds = 1;
    WebRequestSystem::Configure(settings);
    LocalServer server;
    std::atomic<bool> stop{false};
    server.Http().Get("/drip", [&stop](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1000, "text/plain", [&stop](size_t offset, size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // One byte every 100 ms would need about 100 s for the promised 1000, so the 1 s
            // deadline strikes after roughly ten bytes.
            sink.write(".", 1);
            // Returning false ends the reply early, so the server thread can finish once stop is
            // set.
            return !stop && offset < 1000;
        });
    });
    server.Start();

    auto r = WebRequest::Get(server.Url("/drip"));
    r->Send();
    const auto pumped = Pump([&] { return r->isDone; }, 10);
    // Set before the fatal check, so the handler is released even when the test fails there.
    stop = true;
    ASSERT_TRUE(pumped.done) << "still in flight after " << pumped.seconds << " s";
    EXPECT_TRUE(r->isNetworkError);
    // The headers came in before the deadline, so their status is kept beside the network error.
    EXPECT_EQ(r->responseCode, 200);
    EXPECT_GE(pumped.seconds, 0.9);
    EXPECT_LT(pumped.seconds, 5.0);
    // Leaving off the first letter accepts both "Timed out" and "timed out".
    EXPECT_NE(r->error.find("imed out"), std::string::npos) << r->error;
}

TEST_F(WebRequestTest, ReplyOverTheLimitIsCutAndFlagged) {
    // This is 65536 bytes, the number spelled out in the expected error text below; change both
    // together.
    constexpr size_t limit = 64 * 1024;
    WebRequestSettings settings;
    settings.maxReplyBytes = limit;
    WebRequestSystem::Configure(settings);
    LocalServer server;
    // /fixed/N: N bytes with a Content-Length; /chunked/N: the same, length unknown ahead.
    server.Http().Get(R"(/fixed/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    server.Http().Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const size_t total = std::stoul(req.matches[1]);
        res.set_chunked_content_provider("text/plain", [total](size_t offset, httplib::DataSink& sink) {
            // The provider is called again until it reports done. For 65537 bytes it sends sixteen
            // pieces of 4096, then one of 1, and finishes on the next call.
            if (offset >= total) {
                sink.done();
                return true;
            }
            const std::string piece(std::min<size_t>(4096, total - offset), 'x');
            return sink.write(piece.data(), piece.size());
        });
    });
    server.Start();

    struct Case {
        std::string path;
        size_t size;
        bool cut;
    };
    // A reply of exactly the limit passes and one byte more is cut. Both forms are tried because
    // only /fixed/ announces its size ahead, so a check of Content-Length alone would miss the
    // chunked replies.
    const std::vector<Case> cases = {
        {"/fixed/", limit, false},   {"/fixed/", limit + 1, true},   {"/fixed/", 4 * limit, true},
        {"/chunked/", limit, false}, {"/chunked/", limit + 1, true}, {"/chunked/", 4 * limit, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + std::to_string(c.size));
        auto r = WebRequest::Get(server.Url(c.path + std::to_string(c.size)));
        SendAndWait(r);
        EXPECT_EQ(r->isNetworkError, c.cut) << r->error;
        // A cut reply still holds its first 65536 bytes, although it is flagged as a network
        // error.
        EXPECT_EQ(r->bytes().size(), c.cut ? limit : c.size);
        if (c.cut) {
            EXPECT_EQ(r->error, "reply larger than the limit of 65536 bytes; cut at the limit");
        }
    }
}

TEST_F(WebRequestTest, TextIsAlwaysValidUtf8WhileBytesStayAsReceived) {
    const std::string raw =
        "\xEF\xBB\xBF"
        "ok \xC3\xA9 \xFF \xC3 \xED\xA0\x80 \xF0\x9F\x8F\x80";
    LocalServer server;
    server.Http().Get("/raw", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(raw, "application/octet-stream");
    });
    server.Start();

    auto r = WebRequest::Get(server.Url("/raw"));
    SendAndWait(r);
    ASSERT_EQ(r->responseCode, 200) << r->error;
    // Only text() repairs the data; bytes() must still match the reply exactly, byte order mark
    // included.
    EXPECT_EQ(std::string(r->bytes().begin(), r->bytes().end()), raw);
    // BOM dropped; é and 🏀 kept; a stray byte, a cut sequence and each byte of
    // an encoded surrogate become U+FFFD.
    EXPECT_EQ(r->text(),
              "ok \xC3\xA9 \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xF0\x9F\x8F\x80");
}

TEST_F(WebRequestTest, ReleasedRequestIsCancelledAndLeavesTheDriverClean) {
    LocalServer server;
    server.AddStalledBody("/slow");
    server.Http().Get("/fast", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("fast", "text/plain");
    });
    server.Start();

    auto slow = WebRequest::Get(server.Url("/slow"));
    slow->Send();
    // The condition is never true, so this just runs frames for 0.2 s, giving the transfer time to
    // get under way.
    Pump([] { return false; }, 0.2);
    ASSERT_EQ(WebRequestSystem::InFlightCount(), 1u);
    // This is the last owner, so the system must not keep a request alive by itself. The count has
    // to drop at once, with no Update in between.
    slow.reset();
    EXPECT_EQ(WebRequestSystem::InFlightCount(), 0u);
    EXPECT_TRUE(log.Contains("web request cancelled: GET " + server.Url("/slow")));

    // The driver goes on serving new requests.
    auto fast = WebRequest::Get(server.Url("/fast"));
    SendAndWait(fast);
    EXPECT_EQ(fast->text(), "fast");
}

TEST_F(WebRequestTest, ShutdownFailsRequestsInFlightAndALaterSendRestarts) {
    LocalServer server;
    server.AddStalledBody("/slow");
    server.Http().Get("/fast", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("fast", "text/plain");
    });
    server.Start();

    auto slow = WebRequest::Get(server.Url("/slow"));
    slow->Send();
    Pump([] { return false; }, 0.1);
    WebRequestSystem::Shutdown();
    // Shutdown completes the request itself; no further frame is run, so a caller polling isDone
    // is not left waiting.
    EXPECT_TRUE(slow->isDone);
    EXPECT_TRUE(slow->isNetworkError);
    EXPECT_EQ(WebRequestSystem::InFlightCount(), 0u);

    auto fast = WebRequest::Get(server.Url("/fast"));
    // Nothing is configured or started again in between: Send alone has to bring the system back
    // up.
    SendAndWait(fast);
    EXPECT_EQ(fast->text(), "fast");
}

// Certificate checks stay on: a self-signed server is refused.
TEST_F(WebRequestTest, SelfSignedCertificateIsRefused) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("swishline-net-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    const std::string cmd =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        // The skip below leaves the test at once, so the directory has to be removed first.
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "the openssl tool is needed to make a test certificate";
    }
    {
        // The inner block stops the server before its certificate files are deleted.
        LocalServer server(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str()));
        server.Http().Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi", "text/plain");
        });
        server.Start();

        auto r = WebRequest::Get(server.Url("/", "https"));
        SendAndWait(r);
        EXPECT_TRUE(r->isNetworkError);
        EXPECT_TRUE(r->bytes().empty());
        // A refused connection would also be a network error with no bytes; the word "certificate"
        // shows that the check itself failed.
        EXPECT_NE(r->error.find("certificate"), std::string::npos) << r->error;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(WebRequestTest, BadLimitsKeepTheirDefaultsWithAWarning) {
    WebRequestSettings bad;
    bad.connectTimeoutSeconds = -1;
    // Comparisons with NaN are false, so a plain "at or below 0" test would let it through. If it
    // were stored, the equality check below would fail, since NaN equals nothing.
    bad.stallTimeoutSeconds = std::nan("");
    bad.deadlineSeconds = 0;
    bad.maxReplyBytes = 0;
    WebRequestSystem::Configure(bad);
    const WebRequestSettings defaults;
    EXPECT_EQ(WebRequestSystem::Settings().connectTimeoutSeconds, defaults.connectTimeoutSeconds);
    EXPECT_EQ(WebRequestSystem::Settings().stallTimeoutSeconds, defaults.stallTimeoutSeconds);
    EXPECT_EQ(WebRequestSystem::Settings().maxReplyBytes, defaults.maxReplyBytes);
    EXPECT_EQ(WebRequestSystem::Settings().deadlineSeconds, defaults.deadlineSeconds);
    EXPECT_TRUE(log.Contains("deadlineSeconds must be above 0"));
    EXPECT_TRUE(log.Contains("connectTimeoutSeconds must be above 0"));
    EXPECT_TRUE(log.Contains("stallTimeoutSeconds must be above 0"));
    EXPECT_TRUE(log.Contains("maxReplyBytes must be above 0"));
}

// A routine that awaits Send, driven by hand as the scene's scheduler will.
engine::Coroutine FetchInRoutine(std::shared_ptr<WebRequest> request, std::string& seen, int& steps) {
    // The counter shows how far the routine got: 1 when it reaches the wait, 2 once it has gone
    // past it. The request is a by-value parameter, so the coroutine frame owns a share of it;
    // seen and steps are references and must outlive the routine.
    ++steps;
    co_await request->Send();
    ++steps;
    seen = request->text();
}

TEST_F(WebRequestTest, RoutineAwaitingSendResumesOnlyAfterCompletion) {
    LocalServer server;
    server.Http().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        // The delay keeps the reply back long enough for frames to find the wait unfinished, which
        // framesWaiting checks.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        res.set_content("hello", "text/plain");
    });
    server.Start();

    auto request = WebRequest::Get(server.Url("/hello"));
    std::string seen;
    int steps = 0;
    engine::Coroutine routine = FetchInRoutine(request, seen, steps);
    // Runs the body up to co_await, which leaves its condition in the promise for whoever drives
    // the routine.
    routine.GetHandle().resume();
    ASSERT_EQ(steps, 1);
    ASSERT_FALSE(routine.Done());
    // A reference into the coroutine frame, valid only as long as routine keeps that frame alive.
    auto& wait = routine.GetHandle().promise().wait;
    ASSERT_EQ(wait.kind, engine::CoroutineWait::Kind::Until);
    EXPECT_FALSE(wait.until());
    EXPECT_EQ(WebRequestSystem::InFlightCount(), 1u);
    request.reset();  // the waiting routine alone keeps the request alive

    int framesWaiting = 0;
    const auto pumped = Pump([&] {
        // Stands in for a scheduler: poll the condition once a frame and resume only when it
        // holds.
        if (!wait.until()) {
            ++framesWaiting;
            return false;
        }
        routine.GetHandle().resume();
        // Ends the pump right after the resume, because resuming a finished coroutine is
        // undefined.
        return true;
    });
    ASSERT_TRUE(pumped.done);
    EXPECT_GT(framesWaiting, 0);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(routine.Done());
    EXPECT_EQ(seen, "hello");
}

}  // namespace

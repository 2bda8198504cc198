// The web game served from the service's own origin: types, precompressed
// variants, caching, isolation and CORS headers, and no way out of the folder.
#include <sys/stat.h>
#include <unistd.h>

#include <httplib.h>

#include <fstream>
#include <thread>

#include "server/tests/scores_fixture.h"
#include "server/tests/support/raw_http.h"

namespace scorestest {
namespace {

// Each test gets a fresh fixture: SetUp builds the folder tree, the test calls Start with its own
// flags, and Ask sends raw requests to that server. Start must come before Ask, because server is
// null until then.
class Web : public ::testing::Test {
protected:
    void SetUp() override {
        // The served folder is a child of the scratch folder, so the database and the secret file
        // can sit beside it, out of the web root but within reach of a "..".
        dist = dir.Path() + "/dist";
        mkdir(dist.c_str(), 0755);
        mkdir((dist + "/sub").c_str(), 0755);
        // The last name climbs out of dist, so TOPSECRET lands next to the served folder as the
        // bait for the escape test. Both folders must exist by now, since ofstream creates files
        // but not directories.
        for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
                 {"index.html", "<html>game</html>"}, {"app.0123abcd.js", "js"}, {"game.wasm", "WASM"},
                 {"game.wasm.br", "BR"}, {"game.wasm.gz", "GZ"}, {"sw.js", "sw"}, {"sub/page.txt", "page"},
                 {"../secret.txt", "TOPSECRET"}})
            std::ofstream(dist + "/" + name) << text;
        // A relative link target is resolved from the link's own folder: leak points to the secret
        // outside dist, while inner points to a file within it.
        ASSERT_EQ(symlink("../secret.txt", (dist + "/leak").c_str()), 0);
        ASSERT_EQ(symlink("app.0123abcd.js", (dist + "/inner").c_str()), 0);
    }
    ScoresServer& Start(std::vector<std::string> args) {
        // The arguments of the test follow the fixture's own, so a test adds flags without
        // repeating the database and folder.
        std::vector<std::string> all = {"--db", "sqlite:" + dir.Path() + "/s.db", "--web", dist};
        all.insert(all.end(), args.begin(), args.end());
        server = std::make_unique<ScoresServer>(all, kKeysEnv);
        return *server;
    }
    // Opens a new connection for each request, so no reply depends on an earlier one.
    RawReply Ask(const std::string& request, std::chrono::milliseconds wait = std::chrono::milliseconds(3000)) {
        RawConnection c(server->Port());
        c.Send(request);
        return c.Read(wait);
    }

    // Members are destroyed in reverse order, so the server is gone before the scratch folder that
    // holds its database and files.
    ScratchDir dir;
    std::string dist;
    std::unique_ptr<ScoresServer> server;
};

TEST_F(Web, ServesTheGameWithTypesCachingAndPrecompressedFiles) {
    Start({});
    const char* kHtml = "text/html; charset=utf-8";
    const char* kNoCache = "no-cache";
    const char* kYear = "public, max-age=31536000, immutable";
    // An empty acceptEncoding sends no such header, and an empty encoding expects none back. Type
    // and caching follow the requested name: /inner leads to the same bytes as app.0123abcd.js,
    // yet gets the generic type and no-cache. With "br;q=0" the client refuses Brotli, so the .gz
    // variant must be picked although a .br exists.
    struct Case {
        std::string path, acceptEncoding;
        std::string body, type, cache, encoding;
    } cases[] = {
        {"/", "", "<html>game</html>", kHtml, kNoCache, ""},
        {"/index.html", "gzip", "<html>game</html>", kHtml, kNoCache, ""},
        {"/app.0123abcd.js", "", "js", "text/javascript; charset=utf-8", kYear, ""},
        {"/inner", "", "js", "application/octet-stream", "no-cache", ""},  // a symlink inside the folder
        {"/game.wasm", "", "WASM", "application/wasm", "no-cache", ""},
        {"/game.wasm", "gzip, deflate, br", "BR", "application/wasm", "no-cache", "br"},
        {"/game.wasm", "gzip", "GZ", "application/wasm", "no-cache", "gzip"},
        {"/game.wasm", "br;q=0, gzip", "GZ", "application/wasm", "no-cache", "gzip"},
        {"/sw.js", "", "sw", "text/javascript; charset=utf-8", kNoCache, ""},
        {"/sub/page.txt", "", "page", "text/plain; charset=utf-8", "no-cache", ""},
    };
    for (const Case& k : cases) {
        const RawReply r =
            Ask(GetRequest(k.path, k.acceptEncoding.empty() ? "" : "Accept-Encoding: " + k.acceptEncoding + "\r\n"));
        EXPECT_EQ(r.status, 200) << k.path;
        EXPECT_EQ(r.body, k.body) << k.path << " " << k.acceptEncoding;
        EXPECT_EQ(r.Header("content-type"), k.type) << k.path;
        EXPECT_EQ(r.Header("cache-control"), k.cache) << k.path;
        EXPECT_EQ(r.Header("content-encoding"), k.encoding) << k.path << " " << k.acceptEncoding;
        // This server runs without --web-isolated, so the isolation header must be absent.
        EXPECT_EQ(r.Header("cross-origin-opener-policy"), "") << k.path;
    }
    // The plain reply must name Accept-Encoding too, or a shared cache could hand it to clients
    // that negotiate another variant.
    EXPECT_EQ(Ask(GetRequest("/game.wasm")).Header("vary"), "Accept-Encoding");
    // Revalidation and HEAD.
    const std::string etag = Ask(GetRequest("/")).Header("etag");
    ASSERT_FALSE(etag.empty());
    EXPECT_EQ(Ask(GetRequest("/", "If-None-Match: " + etag + "\r\n")).status, 304);
    // The reply names 17 bytes that do not follow, so a reader that waits for them would use up
    // its whole wait; hence 300 ms here.
    const RawReply head = Ask("HEAD / HTTP/1.1\r\nHost: x\r\n\r\n", std::chrono::milliseconds(300));
    EXPECT_EQ(head.status, 200);
    // 17 is the length of the GET body: 6 for the opening tag, 4 for "game" and 7 for the closing
    // tag.
    EXPECT_EQ(head.Header("content-length"), "17");
    EXPECT_EQ(head.body, "");
    // The API beside the files; files are only read.
    EXPECT_EQ(Ask(GetRequest("/games/highscores/get-scores.php?id=12")).status, 200);
    // The file exists, but a POST to it is answered as if it did not.
    EXPECT_EQ(Ask("POST /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n").status, 404);
    EXPECT_EQ(Ask(GetRequest("/missing.js")).status, 404);
}

// The write time-out is for a client that stops reading, not for a big file
// to a slow one: 16 MB read 2 MB at a time over some 5 s, with --timeout 1.
TEST_F(Web, ABigFileReachesASlowReaderPastTheWriteTimeout) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server starts.
    std::ofstream(dist + "/big.0123abcd.wasm") << std::string(16 << 20, 'w');
    Start({"--timeout", "1"});
    httplib::Client c("127.0.0.1", server->Port());
    // Each time got reaches the mark, the reader sleeps and the mark moves 2 MB on: eight sleeps
    // of 600 ms make 4.8 s, well past the 1 s time-out.
    std::size_t got = 0, pause = 2 << 20;
    const auto r = c.Get("/big.0123abcd.wasm", [&](const char*, std::size_t n) {
        got += n;
        if (got >= pause) {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            pause += 2 << 20;
        }
        // Returning false would make httplib cancel the download.
        return true;
    });
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);
    // The receiver took the body piece by piece, so its own count shows whether the file arrived
    // whole.
    EXPECT_EQ(got, std::size_t{16} << 20);
}

TEST_F(Web, RefusesEveryWayOutOfTheFolder) {
    Start({});
    // The list covers plain and percent-encoded dots, slashes and backslashes, an encoded NUL,
    // absolute paths and the leaking symlink. The last path stays inside the folder and must be
    // refused all the same.
    for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/%2E%2E/secret.txt", "/sub/..%2f..%2fsecret.txt",
                             "/sub/%2e%2e/%2e%2e/secret.txt", "//etc/passwd", "/%2fetc%2fpasswd", "/leak", "/etc/passwd",
                             "/sub/%00/x", "/sub\\..\\..\\secret.txt", "/sub%5c..%5c..%5csecret.txt", "/./index.html"}) {
        const RawReply r = Ask(GetRequest(path));
        EXPECT_TRUE(r.status == 400 || r.status == 403 || r.status == 404) << path << ": " << r.status;
        // The status alone does not prove that nothing leaked, so the body is searched for the
        // planted text and for the "root:" entry of the system's password file.
        EXPECT_EQ(r.body.find("TOPSECRET"), std::string::npos) << path;
        EXPECT_EQ(r.body.find("root:"), std::string::npos) << path;
    }
}

TEST_F(Web, IsolationAndCorsOnlyWhenAsked) {
    Start({"--web-isolated", "--allow-origin", "https://play.example.org"});
    const RawReply page = Ask(GetRequest("/"));
    EXPECT_EQ(page.Header("cross-origin-opener-policy"), "same-origin");
    EXPECT_EQ(page.Header("cross-origin-embedder-policy"), "require-corp");

    // The text stops after "Origin: " so that each request below adds its own origin and the blank
    // line that ends the headers.
    const std::string preflight = "OPTIONS /games/highscores/submit-score.php HTTP/1.1\r\nHost: x\r\n"
                                  "Access-Control-Request-Method: POST\r\nOrigin: ";
    const RawReply allowed = Ask(preflight + "https://play.example.org\r\n\r\n");
    EXPECT_EQ(allowed.status, 204);
    EXPECT_EQ(allowed.Header("access-control-allow-origin"), "https://play.example.org");
    EXPECT_NE(allowed.Header("access-control-allow-methods").find("POST"), std::string::npos);
    EXPECT_EQ(allowed.Header("access-control-allow-headers"), "Content-Type");
    const RawReply other = Ask(preflight + "https://evil.example.net\r\n\r\n");
    EXPECT_EQ(other.status, 403);
    EXPECT_EQ(other.Header("access-control-allow-origin"), "");

    const std::string top = "/games/highscores/get-scores.php?id=12";
    EXPECT_EQ(Ask(GetRequest(top, "Origin: https://play.example.org\r\n")).Header("access-control-allow-origin"),
              "https://play.example.org");
    // Without an Origin header the request is served as usual and carries no CORS header.
    const RawReply sameOrigin = Ask(GetRequest(top));
    EXPECT_EQ(sameOrigin.status, 200);
    EXPECT_EQ(sameOrigin.Header("access-control-allow-origin"), "");
    // A foreign origin is refused on the plain GET as well, not just at the preflight.
    EXPECT_EQ(Ask(GetRequest(top, "Origin: https://evil.example.net\r\n")).status, 403);
}

}  // namespace
}  // namespace scorestest

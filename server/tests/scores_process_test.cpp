// The server as a program: its command line, its log, its connections and
// HTTPS. These do not depend on the back end and run on SQLite.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "server/tests/scores_fixture.h"

namespace scorestest {
namespace {

TEST(ScoresProgram, CommandLineMistakesAreOneLineAndAnExitCode) {
    const CommandResult help = RunCommand({ScoresBinary(), "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--db ADDRESS"), std::string::npos);
    EXPECT_NE(help.out.find("SWISHLINE_SCORES_KEYS"), std::string::npos);

    ScratchDir dir;
    const std::string db = "sqlite:" + dir.Path() + "/s.db";
    struct Case {
        std::vector<std::string> args;
        Env env;
        int code;
        std::string message;
    } cases[] = {
        {{"--frobnicate"}, kKeysEnv, 2, "unknown option --frobnicate"},
        {{"--threads", "0"}, kKeysEnv, 2, "--threads expects a positive whole number"},
        {{"--listen", "localhost"}, kKeysEnv, 2, "--listen expects HOST:PORT"},
        {{"--player-limit", "fast"}, kKeysEnv, 2, "--player-limit expects COUNT/SECONDS"},
        {{"--plausibility", "fast"}, kKeysEnv, 2, "--plausibility expects off, on, RATE/FIRST or GAME_ID=RATE/FIRST"},
        {{"--key", "abc"}, kKeysEnv, 2, "keys are never given on the command line"},
        {{"--db", db}, {{"SWISHLINE_SCORES_KEYS", ""}}, 1, "no submission keys"},
        {{"--db", db}, {{"SWISHLINE_SCORES_KEYS", "12"}}, 1, "SWISHLINE_SCORES_KEYS entry 1: expected GAME_ID=KEY"},
        {{"--db", db, "--key-file", dir.Path() + "/none"}, kKeysEnv, 1, "cannot read the key file"},
        {{"--db", "mysql://x"}, kKeysEnv, 1, "unknown database address"},
        {{"--db", "sqlite:" + dir.Path() + "/no/such/folder/s.db"}, kKeysEnv, 1, "cannot open"},
        {{"--db", "postgresql://u:hunter2@127.0.0.1:1/x"}, kKeysEnv, 1, "postgresql://u:***@127.0.0.1:1/x"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {ScoresBinary()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandResult r = RunCommand(argv, c.env);
        EXPECT_EQ(r.exitCode, c.code) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.err.find("hunter2"), std::string::npos) << r.err;
    }
}

TEST(ScoresProgram, KeyFileAndConsentAnswer) {
    ScratchDir dir;
    const std::string keys = dir.Path() + "/keys";
    std::ofstream(keys) << "# game keys\n\n12 " << kKey << "\n";
    for (bool consent : {false, true}) {
        std::vector<std::string> args = {"--db", "sqlite:" + dir.Path() + "/s.db", "--key-file", keys};
        if (consent) args.push_back("--consent-required");
        ScoresServer server(args, {{"SWISHLINE_SCORES_KEYS", ""}});
        ScoresClient c(server.Port());
        EXPECT_EQ(c.Submit(Submission("AAAAAAAAAA", 3)).status, 200);
        const HttpReply r = c.Get("/getconfig/pubvendors");
        EXPECT_EQ(r.status, 200);
        // The game asks for consent exactly when the answer contains "true".
        EXPECT_EQ(r.body.find("true") != std::string::npos, consent) << r.body;
        EXPECT_EQ(c.Get("/healthz").status, 200);
    }
}

// The key file may give a game its plausibility limits; the command line wins over it.
TEST(ScoresProgram, KeyFileGivesAGameItsPlausibilityLimits) {
    ScratchDir dir;
    const std::string keys = dir.Path() + "/keys";
    std::ofstream(keys) << "12 " << kKey << " plausibility=1/100\n7 " << kOtherKey << "\n";
    struct Case {
        std::vector<std::string> extra;
        int firstAllowed;
    } cases[] = {{{}, 100}, {{"--plausibility", "12=1/50"}, 50}, {{"--plausibility", "off"}, 2147483647}};
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--db", "sqlite:" + dir.Path() + "/s" + std::to_string(c.firstAllowed) + ".db",
                                          "--key-file", keys};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ScoresServer server(args, {{"SWISHLINE_SCORES_KEYS", ""}});
        ScoresClient client(server.Port());
        if (c.firstAllowed < 2147483647) {
            EXPECT_EQ(client.Submit(Submission("AAAAAAAAAA", c.firstAllowed + 1)).status, 422) << c.firstAllowed;
        }
        EXPECT_EQ(client.Submit(Submission("AAAAAAAAAA", c.firstAllowed)).status, 200) << c.firstAllowed;
    }
    std::ofstream(keys) << "12 " << kKey << " plausibility=fast\n";
    const CommandResult bad = RunCommand({ScoresBinary(), "--db", "sqlite:" + dir.Path() + "/s.db", "--key-file", keys},
                                         {{"SWISHLINE_SCORES_KEYS", ""}});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find(keys + ":1: expected plausibility=RATE/FIRST"), std::string::npos) << bad.err;
}

TEST(ScoresProgram, AccessLogHasALinePerRequestAndNoSecrets) {
    ScratchDir dir;
    ScoresServer server({"--db", "sqlite:" + dir.Path() + "/s.db"}, kKeysEnv);
    ScoresClient c(server.Port());
    ASSERT_EQ(c.Submit(Submission("AAAAAAAAAA", 3, "SecretName")).status, 200);
    Form wrong = Submission("AAAAAAAAAA", 3, "SecretName");
    wrong[0].second = "WrongKeyWrongKey123";
    ASSERT_EQ(c.Submit(wrong).status, 403);
    ASSERT_EQ(c.Get("/games/highscores/get-scores.php?id=12&secretKey=" + std::string(kKey)).status, 200);
    // A control byte is refused raw (400) and logged escaped when it arrives encoded.
    ASSERT_EQ(c.Get("/bad\x01path").status, 400);
    ASSERT_EQ(c.Get("/bad%01path").status, 404);
    EXPECT_EQ(server.Stop(), 0);

    const std::string log = server.Log();
    for (const char* line : {"POST /games/highscores/submit-score.php 200 ", "POST /games/highscores/submit-score.php 403 ",
                             "GET /games/highscores/get-scores.php 200 ", "GET /bad\\x01path 404 "})
        EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
    EXPECT_NE(log.find("ms\n"), std::string::npos) << log;
    for (const char* secret : {kKey, kOtherKey, "WrongKeyWrongKey123", "SecretName", "AAAAAAAAAA"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
}

// A client that connects and sends half a request is dropped after the time-out.
TEST(ScoresProgram, DropsAClientThatStopsSending) {
    ScratchDir dir;
    ScoresServer server({"--db", "sqlite:" + dir.Path() + "/s.db", "--timeout", "1"}, kKeysEnv);
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(server.Port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    const char part[] = "POST /games/highscores/submit-score.php HTTP/1.1\r\nHost: x\r\n";
    ASSERT_EQ(send(fd, part, sizeof part - 1, 0), static_cast<ssize_t>(sizeof part - 1));
    timeval tv{5, 0};  // the test's own limit, well past the server's
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    const auto start = std::chrono::steady_clock::now();
    char buf[256];
    ssize_t n;
    while ((n = recv(fd, buf, sizeof buf, 0)) > 0) {
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    close(fd);
    EXPECT_EQ(n, 0) << "the server kept the connection";
    EXPECT_LT(waited, std::chrono::seconds(4));
    // Others are served meanwhile and after.
    EXPECT_EQ(ScoresClient(server.Port()).Get("/healthz").status, 200);
}

TEST(ScoresProgram, ServesHttpsWithACertificate) {
    ScratchDir dir;
    const std::string cert = dir.Path() + "/cert.pem", key = dir.Path() + "/key.pem";
    const CommandResult made = RunCommand({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days",
                                           "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ScoresServer server({"--db", "sqlite:" + dir.Path() + "/s.db", "--tls-cert", cert, "--tls-key", key}, kKeysEnv);
    EXPECT_NE(server.Log().find("listening on https://"), std::string::npos);
    httplib::SSLClient c("127.0.0.1", server.Port());
    c.set_ca_cert_path(cert.c_str());
    c.enable_server_certificate_verification(true);
    const auto r = c.Get("/games/highscores/get-scores.php?id=12");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);
    // Plain HTTP on the HTTPS port gets nothing.
    EXPECT_EQ(ScoresClient(server.Port()).Get("/healthz").status, 0);
}

}  // namespace
}  // namespace scorestest

// The service as the game meets it, on each back end: ranking, padding,
// best-score keeping, name cleaning, rejections, limits and concurrency.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "server/tests/scores_fixture.h"

namespace scorestest {
namespace {

// A filler has the same three comma-separated fields as a real row (uid, name, score), so a padded
// table can be compared line by line with an expected one.
std::vector<std::string> Fillers(std::size_t n) { return std::vector<std::string>(n, "-,---,0"); }

TEST_P(BackendTest, RanksBestFirstWithTiesByWhoReachedFirstAndPadsTo25) {
    ScoresClient c(Start().Port());
    EXPECT_EQ(c.Table(kGame), Fillers(25));

    // B reaches 50 before C does; A's later 50 does not move A ahead of either.
    for (auto [uid, score] : std::vector<std::pair<std::string, int>>{
             {"AAAAAAAAAA", 10}, {"BBBBBBBBBB", 50}, {"CCCCCCCCCC", 40}, {"CCCCCCCCCC", 50}, {"AAAAAAAAAA", 50},
             {"DDDDDDDDDD", 0}, {"BBBBBBBBBB", 50}})
        ASSERT_EQ(c.Submit(Submission(uid, score, uid.substr(0, 1))).status, 200);

    // B reached 50 with the second submission, C with the fourth and A with the fifth; B's
    // repeated 50 at the end costs it nothing. D's 0 is a real row and ranks above the fillers,
    // which also show 0. Four rows and 21 fillers make the 25.
    std::vector<std::string> expected = {"BBBBBBBBBB,B,50", "CCCCCCCCCC,C,50", "AAAAAAAAAA,A,50", "DDDDDDDDDD,D,0"};
    const auto filler = Fillers(21);
    expected.insert(expected.end(), filler.begin(), filler.end());
    EXPECT_EQ(c.Table(kGame), expected);
    const HttpReply r = c.Get("/games/highscores/get-scores.php?id=12");
    EXPECT_EQ(r.contentType, "text/plain; charset=utf-8");

    // More than 25 players: exactly the best 25 lines, and another game's table stays apart.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(c.Submit(Submission(PlayerId(i), 100 + i)).status, 200);
    // The thirty new players score 100 to 129, all above the earlier best of 50, so the four old
    // rows drop out. The 25 best run from 129 (player 29) down to 105 (player 5).
    const auto table = c.Table(kGame);
    ASSERT_EQ(table.size(), 25u);
    EXPECT_EQ(table.front(), PlayerId(29) + ",Ann,129");
    EXPECT_EQ(table.back(), PlayerId(5) + ",Ann,105");
    EXPECT_EQ(c.Table(7), Fillers(25));
}

TEST_P(BackendTest, KeepsTheBestScoreAndTheNameThatReachedIt) {
    ScoresClient c(Start().Port());
    const std::string uid = "KKKKKKKKKK";
    struct Step {
        int score;
        std::string name, reply, line;
    } steps[] = {
        {40, "Ann", "ok: best score 40\n", "KKKKKKKKKK,Ann,40"},
        {30, "Annie", "ok: best score 40\n", "KKKKKKKKKK,Ann,40"},  // a lower score renames nobody
        {41, "Anna", "ok: best score 41\n", "KKKKKKKKKK,Anna,41"},
        // Nothing of the name survives the cleaning: stored as "Player", commas and line breaks never reach the reply.
        {42, " ,\r\n\t,", "ok: best score 42\n", "KKKKKKKKKK,Player,42"},
        {43, "Ann, the\nbest", "ok: best score 43\n", "KKKKKKKKKK,Ann thebest,43"},
    };
    // The steps build on one another: each reply and table line depends on the best left by the
    // steps before, so their order matters. In the last one the comma and the line break vanish
    // without a space in their place, which turns "Ann, the\nbest" into "Ann thebest".
    for (const Step& s : steps) {
        const HttpReply r = c.Submit(Submission(uid, s.score, s.name));
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, s.reply);
        const auto table = c.Table(kGame);
        // This must be fatal, because the next check indexes the first line.
        ASSERT_EQ(table.size(), 25u) << s.name;
        EXPECT_EQ(table[0], s.line);
    }
}

TEST_P(BackendTest, RejectsBadRequestsWithAReasonAndLeavesTheTableAlone) {
    // The limit lies between the ordinary forms and the one with a 700-character name, so only the
    // oversize case may run into it.
    ScoresServer& server = Start({"--max-body", "600"});
    ScoresClient c(server.Port());
    // The seeded row gives the rejections something to damage. Its 7 is below the 99 used in the
    // bad requests, so a wrongly stored one would take the top line.
    ASSERT_EQ(c.Submit(Submission("SEEDSEED11", 7, "Seed")).status, 200);
    const auto before = c.Table(kGame);

    // Changes one field of an otherwise acceptable submission, so the expected reason can come
    // from that field alone. A field name that matches nothing leaves the form valid, and the case
    // then fails on its status.
    auto with = [](const std::string& field, const std::string& value) {
        Form f = Submission("NEWPLAYER1", 99);
        for (auto& [k, v] : f)
            if (k == field) v = value;
        return f;
    };
    // Removes the pair altogether rather than emptying its value; the service gives different
    // reasons for a missing uid and an empty one.
    auto without = [](const std::string& field) {
        Form f = Submission("NEWPLAYER1", 99);
        std::erase_if(f, [&](const auto& kv) { return kv.first == field; });
        return f;
    };
    // Both values of gameScore are valid in themselves, so only the repetition can cause the
    // refusal.
    Form twice = Submission("NEWPLAYER1", 99);
    twice.push_back({"gameScore", "5"});
    // The statuses separate the kinds of refusal: 403 for a key that does not fit the game, 404
    // for a well-formed but unknown game, 400 for a missing, repeated or malformed field, 413 for
    // size. The limits are probed one step outside: nine characters instead of ten, a 0 that the
    // id alphabet lacks, and 2147483648, one above the largest 32-bit signed integer.
    struct Case {
        const char* what;
        std::string body;
        int status;
        std::string reason;
    } cases[] = {
        {"wrong key", FormBody(with("secretKey", std::string(kKey).substr(0, 18) + "x")), 403, "wrong key"},
        {"key prefix", FormBody(with("secretKey", std::string(kKey).substr(0, 18))), 403, "wrong key"},
        {"another game's key", FormBody(with("secretKey", kOtherKey)), 403, "wrong key"},
        {"unknown game", FormBody(with("gameId", "13")), 404, "unknown game"},
        {"game id not a number", FormBody(with("gameId", "12x")), 400, "gameId is not a game id"},
        {"no key", FormBody(without("secretKey")), 400, "missing field secretKey"},
        {"no uid", FormBody(without("uid")), 400, "missing field uid"},
        {"no name", FormBody(without("playerName")), 400, "missing field playerName"},
        {"empty uid", FormBody(with("uid", "")), 400, "uid is not a player id"},
        {"short uid", FormBody(with("uid", "NEWPLAYER")), 400, "uid is not a player id"},
        {"uid outside the alphabet", FormBody(with("uid", "NEWPLAYER0")), 400, "uid is not a player id"},
        {"negative score", FormBody(with("gameScore", "-1")), 400, "gameScore is not a whole number"},
        {"huge score", FormBody(with("gameScore", "2147483648")), 400, "gameScore is not a whole number"},
        {"non-numeric score", FormBody(with("gameScore", "12abc")), 400, "gameScore is not a whole number"},
        {"empty score", FormBody(with("gameScore", "")), 400, "gameScore is not a whole number"},
        {"repeated field", FormBody(twice), 400, "repeated field gameScore"},
        {"oversize body", FormBody(with("playerName", std::string(700, 'a'))), 413, "request body too large"},
    };
    for (const Case& k : cases) {
        const HttpReply r = c.Post("/games/highscores/submit-score.php", k.body);
        EXPECT_EQ(r.status, k.status) << k.what;
        // Searching backwards from position 0 can match only at the start, so the body must begin
        // with the reason but may say more after it. The newline count below keeps the whole
        // answer to one line.
        EXPECT_EQ(r.body.rfind(k.reason, 0), 0u) << k.what << ": " << r.body;
        EXPECT_EQ(std::count(r.body.begin(), r.body.end(), '\n'), 1) << k.what;
    }
    const HttpReply json = c.Post("/games/highscores/submit-score.php", "{\"gameScore\":99}", "application/json");
    EXPECT_EQ(json.status, 415);

    // A malformed id is 400 and a well-formed unknown one is 404. Two ids are refused even though
    // 12 and 7 are both known games.
    struct Get {
        const char* query;
        int status;
    } gets[] = {{"", 400}, {"?id=", 400}, {"?id=abc", 400}, {"?id=-12", 400}, {"?id=99", 404}, {"?id=12&id=7", 400}};
    for (const Get& g : gets)
        EXPECT_EQ(c.Get(std::string("/games/highscores/get-scores.php") + g.query).status, g.status) << g.query;

    EXPECT_EQ(c.Table(kGame), before);
    // The admin listing has no filler lines, so this shows the stored rows themselves: only the
    // seed is there.
    const CommandResult top = Admin({"top", "12", "100"});
    EXPECT_EQ(top.out, "SEEDSEED11,Seed,7\n");
}

TEST_P(BackendTest, RateLimitsAnswer429WithRetryAfter) {
    ScoresServer& server = Start({"--address-limit", "5/60", "--player-limit", "2/60"});
    ScoresClient c(server.Port());
    // Every submission spends one of the address's 5; a player gets 2.
    struct Step {
        const char* uid;
        int score, status;
    } steps[] = {
        {"AAAAAAAAAA", 1, 200}, {"AAAAAAAAAA", 2, 200}, {"AAAAAAAAAA", 3, 429},
        {"BBBBBBBBBB", 4, 200}, {"CCCCCCCCCC", 5, 200}, {"DDDDDDDDDD", 6, 429},
    };
    // A's third submission is refused by the player limit but still counts against the address.
    // With A's three, B's and C's the five are spent, so D is refused on its very first try.
    for (const Step& s : steps) {
        const HttpReply r = c.Submit(Submission(s.uid, s.score));
        EXPECT_EQ(r.status, s.status) << s.uid << " " << s.score;
        if (s.status == 429) {
            // atoi gives 0 for a missing or non-numeric header, so the lower bound also proves
            // that one was sent. The upper bound is 60 / 2 from the player limit, the longer of
            // the two spacings; the address limit gives 60 / 5 = 12.
            EXPECT_GE(std::atoi(r.retryAfter.c_str()), 1) << s.uid;
            EXPECT_LE(std::atoi(r.retryAfter.c_str()), 30) << s.uid;
        }
    }
    // Refused submissions stored nothing; reads are never limited.
    EXPECT_EQ(Admin({"top", "12"}).out, "CCCCCCCCCC,Ann,5\nBBBBBBBBBB,Ann,4\nAAAAAAAAAA,Ann,2\n");
    // Twenty reads are far more than the five submissions the address was allowed.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(c.Table(kGame).size(), 25u);
}

TEST_P(BackendTest, ConcurrentSubmissionsEndInTheExactTable) {
    ScoresClient c(Start().Port());
    // This makes 48 players and 576 submissions. More than 25 players are needed for the served
    // table to be a real cut of the full one.
    constexpr int kThreads = 16, kPlayersEach = 3, kRounds = 12;
    // Each thread owns its players, so the submission of each player's best is known.
    std::map<std::string, std::pair<std::string, int>> expected;  // uid -> (name, best)
    std::vector<std::thread> threads;
    // Guards expected, the one container the threads share; the failure count is atomic and the
    // other working data is local to each thread.
    std::mutex m;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it. What is
        // captured by reference outlives the threads, which are joined before the test reads any
        // of it.
        threads.emplace_back([&, t] {
            // A fixed seed per thread repeats each player's order of scores from run to run; only
            // the interleaving of the threads varies.
            std::mt19937 rng(static_cast<unsigned>(t));
            for (int p = 0; p < kPlayersEach; ++p) {
                const int n = t * kPlayersEach + p;
                const std::string uid = PlayerId(n);
                std::vector<int> scores;
                // Player 4 submits 400 to 411 and player 5 submits 500 to 511. Since no two bests
                // are equal, the final ranking does not depend on which thread was faster.
                for (int k = 0; k < kRounds; ++k) scores.push_back(n * 100 + k);  // best scores all distinct
                std::shuffle(scores.begin(), scores.end(), rng);
                std::string name;  // the name that came with the best
                for (int k = 0; k < kRounds; ++k) {
                    const std::string given = "p" + std::to_string(n) + "r" + std::to_string(k);
                    // Each round sends a different name, so the stored name tells which submission
                    // set the best. If player 4's 411 comes sixth, the row must read p4r5.
                    if (scores[k] == n * 100 + kRounds - 1) name = given;
                    const HttpReply r = c.Submit(Submission(uid, scores[k], given));
                    // A fatal assertion here would only leave this thread's function, so failures
                    // are recorded and counted, and the test itself stops after the join.
                    if (r.status != 200) {
                        ++failures;
                        ADD_FAILURE() << uid << " got " << r.status << ": " << r.body << r.error;
                    }
                }
                std::lock_guard lock(m);
                expected[uid] = {name, n * 100 + kRounds - 1};
            }
        });
    }
    for (auto& th : threads) th.join();
    ASSERT_EQ(failures, 0);

    std::vector<std::pair<std::string, std::pair<std::string, int>>> rows(expected.begin(), expected.end());
    // The map was ordered by uid; the table is ordered by best score, highest first.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.second > b.second.second; });
    std::string all, top25;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string line = rows[i].first + "," + rows[i].second.first + "," + std::to_string(rows[i].second.second);
        all += line + "\n";
        if (i < 25) top25 += line + "\n";
    }
    // The count of 1000 is above the 48 players, so the listing must hold every one of them,
    // including those the served table cuts off.
    EXPECT_EQ(Admin({"top", "12", "1000"}).out, all);
    std::string served;
    for (const auto& line : c.Table(kGame)) served += line + "\n";
    EXPECT_EQ(served, top25);
}

TEST_P(BackendTest, InstancesSharingTheDatabaseSeeChangesWithinASecond) {
    // Two servers run at once on the same database, and each client talks to its own.
    ScoresClient a(Start().Port()), b(Start().Port());
    ASSERT_EQ(a.Submit(Submission("AAAAAAAAAA", 10)).status, 200);
    // A reads its own submission at once.
    EXPECT_EQ(a.Table(kGame)[0], "AAAAAAAAAA,Ann,10");

    // Polls every 20 ms until the wanted row leads the table. The deadline is looked at only after
    // a read that did not match, so a slow read that brings the right row still counts. The 1.5 s
    // leave some slack beyond the second the test is named for.
    auto seenWithin = [](const ScoresClient& c, const std::string& first) {
        const auto start = std::chrono::steady_clock::now();
        while (c.Table(kGame)[0] != first) {
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(1500)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    };
    EXPECT_TRUE(seenWithin(b, "AAAAAAAAAA,Ann,10"));  // B caches from here on
    ASSERT_EQ(a.Submit(Submission("BBBBBBBBBB", 20, "Bob")).status, 200);
    EXPECT_TRUE(seenWithin(b, "BBBBBBBBBB,Bob,20"));
    // The admin command works beside running servers, and they notice too.
    EXPECT_EQ(Admin({"remove", "12", "BBBBBBBBBB"}).exitCode, 0);
    // With Bob removed, Ann leads again. Neither server did the removal itself, so both have to
    // pick it up from the database.
    EXPECT_TRUE(seenWithin(a, "AAAAAAAAAA,Ann,10"));
    EXPECT_TRUE(seenWithin(b, "AAAAAAAAAA,Ann,10"));
}

TEST_P(BackendTest, AdminListsRemovesAndImports) {
    ScratchDir files("admin");
    const std::string good = files.Path() + "/good.csv", bad = files.Path() + "/bad.csv";
    // The second line has a comma inside the name and ends in CR LF: the name runs up to the last
    // comma, "Bo, b" is cleaned to "Bo b", and the score is still 9. The third line repeats a
    // player with a lower score. The stream is a temporary, so the file is closed before the
    // command reads it.
    std::ofstream(good) << "AAAAAAAAAA,Ann,5\nBBBBBBBBBB,Bo, b,9\r\nAAAAAAAAAA,Ann2,3\n";
    // The valid first line is there to show that an import is all or nothing: Cy must not appear
    // after the second line fails.
    std::ofstream(bad) << "CCCCCCCCCC,Cy,1\nnot-an-id,Dee,2\n";

    EXPECT_EQ(Admin({"import", "12", good}).exitCode, 0);
    const CommandResult refused = Admin({"import", "12", bad});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("bad.csv:2"), std::string::npos) << refused.err;

    const CommandResult top = Admin({"top", "12"});
    EXPECT_EQ(top.exitCode, 0);
    EXPECT_EQ(top.out, "BBBBBBBBBB,Bo b,9\nAAAAAAAAAA,Ann,5\n");  // nothing of bad.csv; a lower score renames nobody
    // The summary goes to the error stream, which leaves the output as pure rows.
    EXPECT_NE(top.err.find("2 players"), std::string::npos) << top.err;

    EXPECT_EQ(Admin({"remove", "12", "BBBBBBBBBB"}).exitCode, 0);
    // Removing a player who is not there fails with 1, while the malformed commands below exit
    // with 2.
    EXPECT_EQ(Admin({"remove", "12", "BBBBBBBBBB"}).exitCode, 1);
    EXPECT_EQ(Admin({"top", "12", "1"}).out, "AAAAAAAAAA,Ann,5\n");
    // In turn: no game, a game that is not a number, a malformed player id, an unknown command, a
    // count of zero and a count that is not a number. The first element spells out its type so
    // that the braced list can be deduced.
    for (std::vector<std::string> args : {std::vector<std::string>{"top"}, {"top", "x"}, {"remove", "12", "bad"},
                                          {"drop", "12"}, {"top", "12", "0"}, {"suspicious", "12", "x"}})
        EXPECT_EQ(Admin(args).exitCode, 2) << args[0];
    EXPECT_NE(Admin({"remove", "12", "bad"}).err.find("not a player id: bad (a player id is ten characters of "
                                                      "123456789ABCDEFGHKLMNPQRSTUVWXYZ"),
              std::string::npos);
}

TEST_P(BackendTest, AdminImportSaysWhatIsWrongWithWhichField) {
    ScratchDir files("import");
    struct Case {
        const char* line;
        std::string message;
    } cases[] = {
        {"AAAAAAAAAA", "f.csv:2: one field where uid,name,score are expected"},
        {"AAAAAAAAAA,5", "f.csv:2: two fields where uid,name,score are expected"},
        {"aaaaaaaaaa,Ann,5", "f.csv:2: uid \"aaaaaaaaaa\" is not a player id (ten characters of 1234"},
        {"AAAAAAAAA0,Ann,5", "f.csv:2: uid \"AAAAAAAAA0\" is not a player id"},
        {"AAAAAAAAAA,Ann,-5", "f.csv:2: score \"-5\" is not a whole number from 0 to 2147483647"},
        {"AAAAAAAAAA,Ann,", "f.csv:2: score \"\" is not a whole number"},
        {"AAAAAAAAAA,Ann,2147483648", "f.csv:2: score \"2147483648\" is not a whole number"},
    };
    for (const Case& c : cases) {
        const std::string file = files.Path() + "/f.csv";
        std::ofstream(file) << "CCCCCCCCCC,Cy,1\n" << c.line << "\n";
        const CommandResult r = Admin({"import", "12", file});
        EXPECT_EQ(r.exitCode, 1) << c.line;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.line << ": " << r.err;
        EXPECT_NE(r.err.find("nothing imported"), std::string::npos) << r.err;
    }
    // The row for Cy was valid in each file, so a single partial import would show up here.
    EXPECT_EQ(Admin({"top", "12"}).out, "");
}

TEST_P(BackendTest, RefusesImplausibleScoresAndListsThemForTheOperator) {
    // 1 a second, at most 100 for a first submission.
    ScoresServer& server = Start({"--plausibility", "1/100"});
    ScoresClient c(server.Port());
    struct Step {
        const char* what;
        std::string uid;
        int score, status;
        std::string reply;
    } steps[] = {
        {"a first submission above the limit", "AAAAAAAAAA", 101, 422, "implausible score\n"},
        {"the largest score from a fresh id", "BBBBBBBBBB", 2147483647, 422, "implausible score\n"},
        {"a first submission at the limit", "AAAAAAAAAA", 100, 200, "ok: best score 100\n"},
        {"a rise of 50 at once", "AAAAAAAAAA", 150, 422, "implausible score\n"},
        {"a lower score", "AAAAAAAAAA", 7, 200, "ok: best score 100\n"},
    };
    // Order matters, as A's later steps are judged against the 100 accepted in the third. At 1 a
    // second the rise to 150 would need 50 seconds and comes at once. The 7 is no rise, so it is
    // accepted and answered with the standing best.
    for (const Step& s : steps) {
        const HttpReply r = c.Submit(Submission(s.uid, s.score, "Eve"));
        EXPECT_EQ(r.status, s.status) << s.what;
        EXPECT_EQ(r.body, s.reply) << s.what;
    }
    // A filler in second place shows that B's refused score created no row.
    EXPECT_EQ(c.Table(kGame)[1], "-,---,0");
    EXPECT_EQ(c.Table(kGame)[0], "AAAAAAAAAA,Eve,100");
    EXPECT_NE(server.Log().find("implausible score refused: game 12 player BBBBBBBBBB best 0 -> 2147483647"),
              std::string::npos)
        << server.Log();

    // The listing is newest first. Its last field is the best at the time of the refusal, or
    // "first" if there was none, so A's 101 stays "first" although A has a best by now.
    const CommandResult listed = Admin({"suspicious", "12"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    std::vector<std::string> lines;
    std::istringstream in(listed.out);
    // Without a comma, find returns npos and adding 1 wraps to 0, so the whole line is kept and
    // shows up in the comparison.
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(',') + 1));  // past the time
    EXPECT_EQ(lines, (std::vector<std::string>{"AAAAAAAAAA,Eve,150,100", "BBBBBBBBBB,Eve,2147483647,first",
                                               "AAAAAAAAAA,Eve,101,first"}));
    EXPECT_EQ(listed.out.substr(0, 2), "20");  // an ISO time, UTC

    // With the rule off (an operator replaying history) the same rise is taken.
    ScoresClient off(Start().Port());
    EXPECT_EQ(off.Submit(Submission("AAAAAAAAAA", 150, "Eve")).body, "ok: best score 150\n");
}

// The parameter doubles as the test name suffix, which GoogleTest limits to letters, digits and
// underscores; a back end whose name has other characters needs a mapping here.
INSTANTIATE_TEST_SUITE_P(Backends, BackendTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace scorestest

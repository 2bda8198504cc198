// The fixture of the suite that runs against each back end: a fresh database
// and a real server process on it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "server/tests/support/process.h"
#include "server/tests/support/scores_client.h"

namespace scorestest {

constexpr int kGame = 12;
constexpr const char* kKey = "Sw1shL1neKey0000012";  // 19 letters and digits, as the game's
constexpr const char* kOtherKey = "AnotherGameKey00007";
inline const Env kKeysEnv = {{"SWISHLINE_SCORES_KEYS", std::string("12=") + kKey + ",7=" + kOtherKey}};

/// A valid submission of `uid` with `score` under `name`.
inline Form Submission(const std::string& uid, int score, const std::string& name = "Ann") {
    return {{"secretKey", kKey}, {"playerName", name}, {"gameScore", std::to_string(score)},
            {"gameId", std::to_string(kGame)}, {"uid", uid}, {"pl", "2"}};
}

/// The ten-character player id numbered n (n < 32^2): "P1111111" + two digits of the alphabet.
inline std::string PlayerId(int n) {
    static const char* a = "123456789ABCDEFGHKLMNPQRSTUVWXYZ";
    return std::string("PLAYER11") + a[(n / 32) % 32] + a[n % 32];
}

class BackendTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { db = NewDatabase(GetParam(), dir); }

    /// Starts another server on the test's database; limits and the
    /// plausibility rule are off unless `args` set them.
    ScoresServer& Start(std::vector<std::string> args = {}) {
        std::vector<std::string> all = {"--db", db, "--address-limit", "0", "--player-limit", "0", "--plausibility", "off"};
        all.insert(all.end(), args.begin(), args.end());
        servers.push_back(std::make_unique<ScoresServer>(all, kKeysEnv));
        return *servers.back();
    }
    /// Runs "swishline-scores admin --db DB ARGS".
    CommandResult Admin(std::vector<std::string> args) {
        std::vector<std::string> argv = {ScoresBinary(), "admin", "--db", db};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunCommand(argv);
    }

    /// Fails the test for every player (uid -> best acknowledged) whose
    /// acknowledged best the table does not hold.
    void ExpectEveryAcknowledgedKept(const std::map<std::string, int>& acknowledged) {
        const CommandResult top = Admin({"top", std::to_string(kGame), "100000"});
        ASSERT_EQ(top.exitCode, 0) << top.err;
        std::map<std::string, int> stored;
        std::istringstream in(top.out);
        for (std::string line; std::getline(in, line);)
            stored[line.substr(0, line.find(','))] = std::stoi(line.substr(line.rfind(',') + 1));
        for (const auto& [uid, score] : acknowledged) {
            ASSERT_TRUE(stored.count(uid)) << uid << " was acknowledged but is gone";
            EXPECT_GE(stored[uid], score) << uid;
        }
    }

    ScratchDir dir;
    std::string db;
    std::vector<std::unique_ptr<ScoresServer>> servers;
};

}  // namespace scorestest

// The service's systemd unit (packaging/swishline-scores.service): the
// hardening it promises, a command line the program accepts with its state
// where the unit lets it write, and systemd's own check of the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "server/src/command_line.h"
#include "server/tests/support/process.h"

namespace scorestest {
namespace {

const std::string kUnit = SCORES_SOURCE_DIR "/packaging/swishline-scores.service";

// "Key=value" lines of the unit; a key given more than once keeps every value.
std::multimap<std::string, std::string> ReadUnit(const std::string& path) {
    std::ifstream in(path);
    std::multimap<std::string, std::string> keys;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line[0] == '[') continue;
        const auto eq = line.find('=');
        if (eq != std::string::npos) keys.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return keys;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

TEST(SystemdUnit, IsHardenedAndRunsAValidCommandLine) {
    const auto unit = ReadUnit(kUnit);
    ASSERT_FALSE(unit.empty()) << kUnit;
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"DynamicUser", "yes"},           {"ProtectSystem", "strict"},         {"StateDirectory", "swishline-scores"},
        {"NoNewPrivileges", "yes"},       {"ProtectHome", "yes"},              {"PrivateTmp", "yes"},
        {"PrivateDevices", "yes"},        {"CapabilityBoundingSet", ""},       {"AmbientCapabilities", ""},
        {"RestrictSUIDSGID", "yes"},      {"ProtectKernelTunables", "yes"},    {"ProtectControlGroups", "yes"},
        {"RestrictNamespaces", "yes"},    {"MemoryDenyWriteExecute", "yes"},   {"SystemCallArchitectures", "native"},
        {"RestrictAddressFamilies", "AF_INET AF_INET6 AF_UNIX"},               {"UMask", "0077"},
        {"Restart", "on-failure"},        {"LoadCredential", "keys:/etc/swishline-scores/keys"},
    };
    for (const Case& c : cases) {
        const auto [first, last] = unit.equal_range(c.key);
        ASSERT_EQ(std::distance(first, last), 1) << c.key;
        EXPECT_EQ(first->second, c.value) << c.key;
    }
    ASSERT_EQ(unit.count("ExecStart"), 1u);
    const auto exec = Words(unit.find("ExecStart")->second);
    ASSERT_GE(exec.size(), 2u);
    EXPECT_EQ(exec[0], "/usr/bin/swishline-scores");
    const scores::CommandLine cl = scores::ParseCommandLine({exec.begin() + 1, exec.end()});
    EXPECT_EQ(cl.error, "");
    EXPECT_EQ(cl.action, scores::CommandLine::Action::Serve);
    // Only the state folder is writable under ProtectSystem=strict: the database lives there.
    EXPECT_EQ(cl.options.database.rfind("sqlite:/var/lib/swishline-scores/", 0), 0u) << cl.options.database;
    // The keys come from the credential, never from the command line.
    EXPECT_EQ(cl.options.keyFile, "%d/keys");
}

TEST(SystemdUnit, PassesSystemdsOwnCheck) {
    if (access("/usr/bin/systemd-analyze", X_OK) != 0) GTEST_SKIP() << "systemd-analyze is not installed here";
    // The check wants the program to exist: the built one stands in for the installed one.
    ScratchDir dir("unit");
    std::ifstream in(kUnit);
    std::stringstream text;
    text << in.rdbuf();
    std::string unit = text.str();
    const std::string installed = "/usr/bin/swishline-scores";
    unit.replace(unit.find(installed), installed.size(), ScoresBinary());
    const std::string copy = dir.Path() + "/swishline-scores.service";
    std::ofstream(copy) << unit;
    const CommandResult r = RunCommand({"/usr/bin/systemd-analyze", "verify", "--man=no", copy});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // An unknown or misspelt key is only a warning to systemd; here it is a fault.
    EXPECT_EQ(r.out + r.err, "");
}

}  // namespace
}  // namespace scorestest

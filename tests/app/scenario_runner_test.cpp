// The scenario runner: getters, comparisons, checks and the exit codes of
// the real executable.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/app/scenario_runner.h"
#include "engine/core/core_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"

namespace fs = std::filesystem;

namespace {

// Builds a small scene in memory around one Holder component, asks the runner for values by path,
// and drives scripts through Parse, BeforeFrame and Finish before reading the passed and failed
// counts. A true result from BeforeFrame stands for one frame to run, so the tests count frames by
// calling it in a loop without running any. Compare is static and tested without a scene. The last
// fixture starts the built program through a shell and reads its exit code and standard output.
// The scene tests share global engine state, which their fixture resets before and after each
// test.
enum class Screen { MainMenu, InGame };

struct Record {
    // The empty first name shows how a whole list is printed: the getter gives ",Player 2", so an
    // empty entry still keeps its comma.
    std::vector<std::string> playerNames{"", "Player 2"};
    int totalThrows = 4;
    static void ReflectFields(engine::RecordFields<Record>& f) {
        f.Field("playerNames", &Record::playerNames).Field("totalThrows", &Record::totalThrows);
    }
};

// The fields give the getters an enum, a nested record, a float and a bool to print. The scene
// text sets none of them, so the values the tests expect are these defaults.
class Holder : public engine::Behaviour {
    ENGINE_COMPONENT(Holder, engine::Behaviour)
public:
    Screen curScreen = Screen::InGame;
    Record saveData;
    float vol = 0.75f;
    bool flag = true;
};

}  // namespace

template <>
struct engine::EnumNames<Screen> {
    // The names follow the order of the enumerators: InGame has value 1 and takes the second
    // entry. Reorder both together.
    static constexpr std::array<const char*, 2> names{"MainMenu", "InGame"};
};

class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineContext::Reset();
        engine::RegisterCoreTypes();
        // Registration comes after the reset and before Build, because the scene text asks for the
        // component by the name Holder. The strings given here are the names the getter paths use.
        engine::RegisterType<Holder>()
            .Field("curScreen", &Holder::curScreen)
            .Field("saveData", &Holder::saveData)
            .Field("vol", &Holder::vol)
            .Field("flag", &Holder::flag);
        auto scene = engine::SceneLoader::Build(
            engine::Json::parse(R"({"objects": [{"name": "MainScriptObj", "components": [{"type": "Holder"}]},
                {"name": "Off", "active": false}]})"),
            "t.json");
        // The raw pointer is taken before the move, since the unique pointer is empty once the
        // scene manager owns the scene. The scene is already the active one when ActivateLoaded
        // runs.
        engine::Scene* s = scene.get();
        engine::SceneManager::SetActiveScene(std::move(scene));
        s->ActivateLoaded();
    }
    void TearDown() override { engine::EngineContext::Reset(); }
    engine::ScenarioRunner runner;
    // Drops the ok flag, so a getter that fails shows up here only as a text mismatch. A test that
    // cares about failure itself must call Evaluate directly.
    std::string Eval(const std::string& g) {
        bool ok = false;
        return runner.Evaluate(g, ok);
    }
};

TEST_F(ScenarioRunnerTest, GettersReadFieldsRecordsArraysAndActivity) {
    EXPECT_EQ(Eval("MainScriptObj:Holder.curScreen"), "InGame");
    EXPECT_EQ(Eval("/MainScriptObj:Holder.saveData.totalThrows"), "4");
    EXPECT_EQ(Eval("MainScriptObj:Holder.saveData.playerNames[1]"), "Player 2");
    EXPECT_EQ(Eval("MainScriptObj:Holder.saveData.playerNames"), ",Player 2");
    EXPECT_EQ(Eval("MainScriptObj:Holder.vol"), "0.75");
    EXPECT_EQ(Eval("MainScriptObj:Holder.flag"), "1");
    EXPECT_EQ(Eval("Off:active"), "0");
    EXPECT_EQ(Eval("MainScriptObj:active"), "1");
    // Starts as true, so the check passes only if Evaluate clears it for the unknown object.
    bool ok = true;
    runner.Evaluate("Nope:active", ok);
    EXPECT_FALSE(ok);
}

// Numbers a script gives are checked before they become counts, indexes or
// coordinates: each bad line is one failed check, runs no frame and reads nothing out of range.
TEST_F(ScenarioRunnerTest, BadNumbersFailTheirLineAndRunNothing) {
    // The words nan and inf and the hex form 0x10 are spellings that the C library's strtod
    // accepts as numbers, and 1e39 is above the largest float, about 3.4e38.
    const char* lines[] = {
        "frames 3e9", "frames 1.5", "frames -1", "frames nan", "frames 0x10", "frames",
        "wait 1e7", "wait nan", "wait inf", "wait -1",
        "down 1e39 0", "move nan 5", "up 5 inf", "swipe 0 0 10 10 1e9", "swipe 0 0 1e30 10 0.1",
        "expect MainScriptObj:Holder.saveData.playerNames[nan] == x",
        "expect MainScriptObj:Holder.saveData.playerNames[1e30] == x",
        "expect MainScriptObj:Holder.saveData.playerNames[-1] == x",
        "expect MainScriptObj:Holder.saveData.playerNames[inf] == x",
        "expect MainScriptObj:Holder.curScreen == 1e300",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        engine::ScenarioRunner r;
        std::string error;
        // Parse has to accept these lines: a bad number is a failed check when the script runs,
        // unlike an unknown command, which makes the whole script unreadable.
        ASSERT_TRUE(r.Parse(line, "s.txt", error)) << error;
        // The loop stops at ten frames, so a huge count accepted by mistake fails the test quickly
        // instead of running on.
        int frames = 0;
        while (r.BeforeFrame() && frames < 10) ++frames;
        EXPECT_EQ(frames, 0);
        EXPECT_EQ(r.failed, 1);
    }
}

// Long waits are counted down frame by frame, not stored, and end exactly.
TEST_F(ScenarioRunnerTest, WaitsRunTheirFramesOneByOne) {
    std::string error;
    ASSERT_TRUE(runner.Parse("wait 3600\nframes 3\nwait 0.5\nexpect MainScriptObj:active == 1\n", "s.txt", error));
    long long frames = 0;
    while (runner.BeforeFrame()) ++frames;
    // At 60 frames a second the waits give 216000 and 30 frames, and with the 3 between them
    // 216033. The expect line adds none.
    EXPECT_EQ(frames, 3600 * 60 + 3 + 30);
    EXPECT_EQ(runner.passed, 1);
    EXPECT_EQ(runner.failed, 0);
}

// A script fails on each error line it did not name with `expect log`, and
// passes over the ones it did.
TEST_F(ScenarioRunnerTest, UnexpectedErrorLinesFailTheScript) {
    struct Case {
        const char* what;
        const char* script;
        std::vector<const char*> logged;
        int failed;
    };
    const Case cases[] = {
        {"no error logged", "frames 1\n", {}, 0},
        {"an error nobody expects", "frames 1\n", {"the rink is on fire"}, 1},
        {"an error the script expects", "frames 1\nexpect log rink is on\n", {"the rink is on fire"}, 0},
        {"one expected, two not",
         "frames 1\nexpect log rink is on\n",
         {"the rink is on fire", "a flood in the hall", "the lights are out"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture quiet;
        engine::ScenarioRunner r;
        std::string error;
        ASSERT_TRUE(r.Parse(c.script, "s.txt", error)) << error;
        // This first call starts the single frame of "frames 1". The errors are logged during that
        // frame, before the next call goes on to the expect log line.
        ASSERT_TRUE(r.BeforeFrame());
        for (const char* line : c.logged) engine::Log::Error(line);
        while (r.BeforeFrame()) {
        }
        // Finish is called before the count is read, so failures it adds are included. Its result
        // is 1 however many there are: the last case has two failures and still returns 1.
        EXPECT_EQ(r.Finish(), c.failed > 0 ? 1 : 0);
        EXPECT_EQ(r.failed, c.failed);
    }
}

TEST(ScenarioCompareTest, NumbersCompareAsNumbersElseAsText) {
    struct Case {
        const char* actual;
        const char* op;
        const char* expected;
        bool result;
    };
    // As text "10" would sort before "9" and "0.75" would differ from ".75", so those rows pass
    // only with numeric comparison. "30s" is not wholly a number and is compared as text.
    const Case cases[] = {{"10", ">", "9", true},         {"10", "<", "9", false},  {"0.75", "==", ".75", true},
                          {"abc", "<", "abd", true},      {"30s", "==", "30s", true}, {"30s", "contains", "0s", true},
                          {"GAME OVER", "!=", "x", true}, {"2", ">=", "2", true},   {"", "==", "", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ScenarioRunner::Compare(c.actual, c.op, c.expected), c.result)
            << c.actual << " " << c.op << " " << c.expected;
    }
}

class ScenarioExeTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    fs::path dir = fs::temp_directory_path() / ("swishline_scn_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // Runs the executable on a script; returns the exit code and fills `out`.
    int Run(const std::string& script, std::string& out) {
        const fs::path file = dir / "s.txt";
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before the program starts.
        std::ofstream(file) << script;
        const std::string cmd = std::string(SWISHLINE_BINARY_DIR) + "/swishline --headless --data-dir " + dir.string() +
                                " --script " + file.string() + " 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        char buf[512];
        out.clear();
        while (fgets(buf, sizeof buf, p)) out += buf;
        // pclose waits for the program to end and returns a wait status, from which WEXITSTATUS
        // takes the exit code.
        const int status = pclose(p);
        return WEXITSTATUS(status);
    }
};

TEST_F(ScenarioExeTest, ExitCodesAndOutput) {
    std::string out;
    EXPECT_EQ(Run("wait 1\n", out), 0);
    EXPECT_EQ(out, "0 passed, 0 failed\n");
    EXPECT_EQ(Run("# a comment\nexpect /NoSuchObject:active == 1\n", out), 1);
    EXPECT_NE(out.find("FAIL line 2: /NoSuchObject:active is"), std::string::npos) << out;
    EXPECT_NE(out.find("0 passed, 1 failed"), std::string::npos);
    // An expected log line that never appears is a failed check too, hence exit code 1.
    EXPECT_EQ(Run("frames 2\nexpect log no such line at all\n", out), 1);
    EXPECT_EQ(Run("jump 3\n", out), 2) << "a line that is no command makes the script unreadable";
    // No file of this name is written, so the run shows that a script that cannot be read exits
    // with 2, like one that cannot be parsed.
    const std::string missing = "missing.txt";
    const std::string cmd = std::string(SWISHLINE_BINARY_DIR) + "/swishline --headless --script " + (dir / missing).string() +
                            " 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
}

// The save record's file form and its load policy, the launch counter and
// the statistics' time format.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/file_store.h"
#include "engine/storage/player_prefs.h"
#include "src/controller/main_script.h"
#include "src/game/save_system.h"

namespace fs = std::filesystem;
using engine::FileStore;
using game::MainScript;
using game::SaveSystem;

namespace {

// The exact text of a default record, without spaces and with the members in the writer's order.
// The lambda builds the list of 100 zeros, the first without a comma. A new member, a changed
// default or another order in the writer must be matched here, or the comparisons with this text
// fail.
const std::string kFresh =
    R"({"ywPlayerID":"","playerNames":["","Player 2","Player 3","Player 4"],"soundEnabled":true,"musicVolVal":0.75,)"
    R"("ballsUnlocked":[)" + [] {
        std::string s;
        for (int i = 0; i < 100; ++i) s += i ? ",0" : "0";
        return s;
    }() + R"(],"curSelectedBall":0,"randomBallEnabled":0,"timePlayed":0,"perfectDunks":0,"totalThrows":0,)"
          R"("totalMissed":0,"totalDunks":0,"bestEndless":0,"bestTimeTrial":0,"lusCurLevel":1,"lusXpToLevelUp":100,)"
          R"("lusXpForProgress":0,"bShowHelp":true})";

// Gives a test its own data folder, named after the process and the test, so that parallel runs
// and neighbouring tests do not read one another's saves.
class SaveTest : public ::testing::Test {
protected:
    fs::path dir;
    std::string path;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("swishline_save_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that died before TearDown may have left a folder of
        // this name, and its old save would upset the tests that expect no file.
        fs::remove_all(dir);
        engine::EngineContext::Reset();
        engine::DataFolder::Override(dir.string());
        path = (dir / "save.dat").string();
        engine::Random::InitState(7);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& text) { ASSERT_TRUE(FileStore::WriteAllTextAtomic(path, text)); }
};

}  // namespace

TEST_F(SaveTest, FreshRecordIsWrittenExactlyAndReadsBackUnchanged) {
    EXPECT_EQ(SaveSystem::ToJson(SaveSystem()), kFresh);
    SaveSystem r;
    // A quote and a letter outside ASCII test the string escaping. The two records are compared
    // through their JSON text, so a member that ToJson omits is not noticed; the next test looks
    // at the members themselves.
    r.ywPlayerID = "AB\"C";
    r.playerNames = {"Zoë", "Player 2", "x", "y"};
    r.musicVolVal = 0.1f;
    r.ballsUnlocked[15] = 1;
    r.lusCurLevel = 7;
    r.soundEnabled = false;
    SaveSystem back;
    ASSERT_TRUE(SaveSystem::FromJson(SaveSystem::ToJson(r), back));
    EXPECT_EQ(SaveSystem::ToJson(back), SaveSystem::ToJson(r));
    EXPECT_EQ(back.musicVolVal, 0.1f);
    // The comma after 0.1 is part of the search: a longer form such as 0.100000001 has another
    // digit there and is not found.
    EXPECT_NE(SaveSystem::ToJson(r).find("\"musicVolVal\":0.1,"), std::string::npos) << "shortest form of the float";
}

TEST_F(SaveTest, EveryMemberSurvivesTheFileAndLoad) {
    // Each member away from its fresh value: one left out of the file's list is lost here.
    SaveSystem r;
    r.ywPlayerID = "K2M4P6R8T9";
    r.playerNames = {"Ann", "Bo", "Cy", "Di"};
    r.soundEnabled = false;
    r.musicVolVal = 0.3f;
    r.ballsUnlocked[0] = 1;
    r.ballsUnlocked[99] = 1;
    r.curSelectedBall = 5;
    r.randomBallEnabled = 1;
    r.timePlayed = 3661;
    r.perfectDunks = 40;
    r.totalThrows = 300;
    r.totalMissed = 120;
    r.totalDunks = 180;
    r.bestEndless = 77;
    r.bestTimeTrial = 66;
    r.lusCurLevel = 9;
    r.lusXpToLevelUp = 1234;
    r.lusXpForProgress = 567;
    r.bShowHelp = false;
    r.Save(r);
    const SaveSystem b = SaveSystem().Load();
    EXPECT_EQ(b.ywPlayerID, r.ywPlayerID);
    EXPECT_EQ(b.playerNames, r.playerNames);
    EXPECT_EQ(b.soundEnabled, r.soundEnabled);
    EXPECT_EQ(b.musicVolVal, r.musicVolVal);
    EXPECT_EQ(b.ballsUnlocked, r.ballsUnlocked);
    EXPECT_EQ(b.curSelectedBall, r.curSelectedBall);
    EXPECT_EQ(b.randomBallEnabled, r.randomBallEnabled);
    EXPECT_EQ(b.timePlayed, r.timePlayed);
    EXPECT_EQ(b.perfectDunks, r.perfectDunks);
    EXPECT_EQ(b.totalThrows, r.totalThrows);
    EXPECT_EQ(b.totalMissed, r.totalMissed);
    EXPECT_EQ(b.totalDunks, r.totalDunks);
    EXPECT_EQ(b.bestEndless, r.bestEndless);
    EXPECT_EQ(b.bestTimeTrial, r.bestTimeTrial);
    EXPECT_EQ(b.lusCurLevel, r.lusCurLevel);
    EXPECT_EQ(b.lusXpToLevelUp, r.lusXpToLevelUp);
    EXPECT_EQ(b.lusXpForProgress, r.lusXpForProgress);
    EXPECT_EQ(b.bShowHelp, r.bShowHelp);
}

TEST_F(SaveTest, MissingUnknownAndMisSizedMembersAreRepaired) {
    SaveSystem r;
    ASSERT_TRUE(SaveSystem::FromJson(
        R"({"perfectDunks":12,"extra":{"a":1},"playerNames":["Ann"],"ballsUnlocked":[1,1,1],"bestEndless":4})", r));
    EXPECT_EQ(r.perfectDunks, 12);
    EXPECT_EQ(r.bestEndless, 4);
    EXPECT_EQ(r.playerNames[0], "Ann");
    EXPECT_EQ(r.playerNames[3], "Player 4") << "short lists keep the fresh names";
    EXPECT_EQ(r.ballsUnlocked[2], 1);
    EXPECT_EQ(r.ballsUnlocked[3], 0);
    EXPECT_EQ(r.lusXpToLevelUp, 100) << "missing members take fresh values";
    std::string longNames = R"({"playerNames":["a","b","c","d","e","f"]})";
    ASSERT_TRUE(SaveSystem::FromJson(longNames, r));
    EXPECT_EQ(r.playerNames[3], "d");
    engine::LogCapture log;  // a member of the wrong kind is logged
    // In turn: text that is no JSON, a top level that is no object, wrong kinds in a member and in
    // a list, a fraction for a whole number, and numbers out of range. 99999999999 is above the
    // 32-bit limit 2147483647, and 1e39 is above the largest float, about 3.4e38.
    for (const char* bad : {"not json", "[1,2]", R"({"perfectDunks":"many"})", R"({"playerNames":[1]})",
                            R"({"totalThrows":1.5})", R"({"timePlayed":99999999999})", R"({"musicVolVal":1e39})",
                            R"({"perfectDunks":1e30})", R"({"ballsUnlocked":[-1e300]})"}) {
        EXPECT_FALSE(SaveSystem::FromJson(bad, r)) << bad;
    }
    EXPECT_TRUE(log.Contains("\"perfectDunks\" cannot hold \"many\""));
}

TEST_F(SaveTest, LoadPolicyForMissingEmptyCorruptAndGoodFiles) {
    // One capture spans all four stages, so both checks for silence must stay ahead of the stage
    // that provokes the corrupt message.
    engine::LogCapture log;
    // Missing: a fresh record is written, silently; the id stays empty.
    SaveSystem loaded = SaveSystem().Load();
    EXPECT_EQ(*FileStore::ReadAllText(path), kFresh);
    EXPECT_TRUE(loaded.ywPlayerID.empty());
    EXPECT_FALSE(log.Contains("corrupt"));
    // Empty: the same, without a message.
    Write("");
    // Forces the length to zero, whatever the writer makes of an empty text.
    std::filesystem::resize_file(path, 0);
    SaveSystem().Load();
    EXPECT_EQ(*FileStore::ReadAllText(path), kFresh);
    EXPECT_FALSE(log.Contains("corrupt"));
    // Corrupt: kept aside, replaced, reported.
    Write("{\"perfectDunks\": 40, oops");
    SaveSystem().Load();
    EXPECT_TRUE(log.Contains("YW Error: corrupt save file, creating new"));
    EXPECT_EQ(*FileStore::ReadAllText(path), kFresh);
    EXPECT_EQ(*FileStore::ReadAllText(path + ".corrupt"), "{\"perfectDunks\": 40, oops");
    // Good: read as it is; an empty id gets a new one in memory only.
    Write(R"({"perfectDunks":3})");
    SaveSystem good = SaveSystem().Load();
    EXPECT_EQ(good.perfectDunks, 3);
    EXPECT_EQ(good.ywPlayerID.size(), 10u);
    // The allowed characters leave out 0, I, J and O.
    for (char c : good.ywPlayerID) EXPECT_NE(std::string("123456789ABCDEFGHKLMNPQRSTUVWXYZ").find(c), std::string::npos);
    EXPECT_EQ(*FileStore::ReadAllText(path), R"({"perfectDunks":3})") << "nothing written on a good load";
}

TEST_F(SaveTest, AFailedWriteIsLoggedAndThePreviousFileStays) {
    Write(kFresh);
    engine::LogCapture log;
    SaveSystem r;
    r.perfectDunks = 5;
    // Armed only after Write has stored the good file, since Write goes through FileStore too and
    // would take the failure itself.
    FileStore::FailNextWriteAfter(10);
    r.Save(r);
    EXPECT_TRUE(log.Contains("YW Error: save file write error, "));
    EXPECT_EQ(*FileStore::ReadAllText(path), kFresh);
}

TEST_F(SaveTest, LoadSavedDataCountsLaunchesAndUnlocksTheSixteenDesigns) {
    MainScript controller;
    controller.LoadSavedData();
    EXPECT_EQ(game::GameContext::startupCounter, 1);
    EXPECT_TRUE(controller.ctx.saveData.ywPlayerID.empty());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(controller.ctx.saveData.ballsUnlocked[static_cast<size_t>(i)], i < 16 ? 1 : 0);
    // Drops the values held in memory, so the count of 2 has to come from the stored file, as in a
    // new launch.
    engine::PlayerPrefs::Reload();
    controller.LoadSavedData();
    EXPECT_EQ(game::GameContext::startupCounter, 2);
    // The first launch found no file and kept the id empty, but it left a file behind, so this
    // load takes the good-file path, which fills an empty id.
    EXPECT_EQ(controller.ctx.saveData.ywPlayerID.size(), 10u) << "the second launch generates an id";
}

TEST(FormatTimeTest, Table) {
    // Zero and negative times share one placeholder. Units that are zero are left out, and hours
    // and minutes bring their own trailing space, hence "1h " with nothing after it. 3661 is 3600
    // + 60 + 1; 90000 / 3600 gives 25 hours, as hours do not roll over into days.
    const std::pair<int, const char*> cases[] = {{0, "- -"},       {-5, "- -"},         {45, "45s"},
                                                 {60, "1m "},      {3600, "1h "},       {3661, "1h 1m 1s"},
                                                 {3601, "1h 1s"},  {7320, "2h 2m "},    {86399, "23h 59m 59s"},
                                                 {90000, "25h "}};
    for (auto& [seconds, text] : cases) EXPECT_EQ(game::Stats::FormatTime(seconds), text) << seconds;
}

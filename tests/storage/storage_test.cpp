// Atomic whole-file writes and the preference store.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/file_store.h"
#include "engine/storage/player_prefs.h"

namespace fs = std::filesystem;
using engine::FileStore;
using engine::PlayerPrefs;

// Gives each test a data folder of its own, so that files and preferences written by one are not
// seen by another.
class StorageTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // Process id and test name together keep tests apart when several processes run at once.
        dir = fs::temp_directory_path() / ("swishline_storage_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        engine::EngineContext::Reset();
        // The folder was just removed and a write into a missing folder fails, so the tests rely
        // on this call to create it.
        engine::DataFolder::Override(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(StorageTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    const std::string path = (dir / "save.dat").string();
    ASSERT_TRUE(FileStore::WriteAllTextAtomic(path, "old progress"));
    // Spoils one write: the later one succeeds without the fault being switched off.
    FileStore::FailNextWriteAfter(3);
    std::string error;
    EXPECT_FALSE(FileStore::WriteAllTextAtomic(path, "new progress that never lands", &error));
    EXPECT_NE(error.find("write error"), std::string::npos);
    EXPECT_EQ(*FileStore::ReadAllText(path), "old progress");
    // The failed write must clean up after itself, so the folder holds the old file and nothing
    // else.
    for (auto& entry : fs::directory_iterator(dir)) EXPECT_EQ(entry.path().filename(), "save.dat") << "no temp file left";
    ASSERT_TRUE(FileStore::WriteAllTextAtomic(path, "new"));
    EXPECT_EQ(*FileStore::ReadAllText(path), "new");
    EXPECT_EQ(FileStore::Length(path), 3);
}

TEST_F(StorageTest, WritingIntoAMissingFolderFailsWithAReason) {
    std::string error;
    // Two folder levels are missing; the write reports that instead of creating them.
    EXPECT_FALSE(FileStore::WriteAllTextAtomic((dir / "no" / "such" / "f").string(), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(FileStore::ReadAllText((dir / "none").string(), &error).has_value());
}

TEST_F(StorageTest, PreferencesSurviveAReloadAndDeleteAllClearsThem) {
    EXPECT_EQ(PlayerPrefs::GetInt("startupCounter", 0), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("gdprConsentDone"));
    PlayerPrefs::SetInt("startupCounter", 3);
    PlayerPrefs::SetInt("gdprConsentDone", 1);
    // Nothing asks for a save between setting and reloading, so the values must survive without
    // one.
    PlayerPrefs::Reload();  // as at the next launch
    EXPECT_EQ(PlayerPrefs::GetInt("startupCounter", 0), 3);
    EXPECT_TRUE(PlayerPrefs::HasKey("gdprConsentDone"));
    PlayerPrefs::DeleteAll();
    // Reloaded again to show that the deletion holds for the stored file, not just for the values
    // in memory.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("startupCounter"));
    EXPECT_EQ(PlayerPrefs::GetInt("startupCounter", 7), 7);
}

TEST_F(StorageTest, AnUnreadablePreferenceFileIsKeptAsideAndReplacedOnTheNextWrite) {
    // Written past the preference store, straight into its file; the reload below is what meets
    // the broken text.
    ASSERT_TRUE(FileStore::WriteAllTextAtomic(PlayerPrefs::FilePath(), "{not json"));
    engine::LogCapture log;
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    EXPECT_TRUE(log.Contains("prefs.json is not readable"));
    // The text is kept unchanged next to the original, so the fresh store does not destroy it.
    EXPECT_EQ(*FileStore::ReadAllText(PlayerPrefs::FilePath() + ".corrupt"), "{not json");
    PlayerPrefs::SetInt("x", 1);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

// Values an int cannot hold are dropped with a note; the rest of the store loads.
TEST_F(StorageTest, PreferenceValuesOutOfRangeAreIgnoredWithAWarning) {
    ASSERT_TRUE(FileStore::WriteAllTextAtomic(
        PlayerPrefs::FilePath(),
        R"({"big":2147483648,"small":-2147483649,"huge":1e30,"half":0.5,"text":"1","whole":3.0,"max":2147483647})"));
    engine::LogCapture log;
    PlayerPrefs::Reload();
    // One past either end of the int range, far beyond it, a fraction, and a number held as text,
    // which is not converted.
    for (const char* key : {"big", "small", "huge", "half", "text"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
        EXPECT_TRUE(log.Contains(std::string("\"") + key + "\" ignored"));
    }
    // 3.0 has no fraction and is taken as 3; the largest int itself is still inside the range.
    EXPECT_EQ(PlayerPrefs::GetInt("whole"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), 2147483647);
}

// A write cut short by a kill leaves ".NAME.tmpXXXXXX"; the next opening of the folder removes it.
TEST_F(StorageTest, OpeningTheFolderRemovesTheLeftoversOfCutWrites) {
    // The pattern is a leading dot, the file's name, ".tmp" and exactly six letters or digits.
    const std::vector<std::string> leftovers = {".save.dat.tmpAb12Cd", ".prefs.json.tmp000000"};
    // Near misses: no temp ending at all, no leading dot, two characters instead of six, and six
    // with a "!" among them. Such files may belong to someone and must stay.
    const std::vector<std::string> kept = {"save.dat", ".hidden", "notes.tmp123456", ".save.dat.tmp12", ".x.tmp12345!"};
    for (const auto& name : leftovers) ASSERT_TRUE(FileStore::WriteAllTextAtomic((dir / name).string(), "half"));
    for (const auto& name : kept) ASSERT_TRUE(FileStore::WriteAllTextAtomic((dir / name).string(), "keep"));
    engine::LogCapture log;
    // Setting the same folder again counts as opening it, which is when the leftovers are swept.
    engine::DataFolder::Override(dir.string());
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(log.Contains("removed .save.dat.tmpAb12Cd"));
}

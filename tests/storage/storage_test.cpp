// Atomic whole-file writes and the preference store.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/data_folder.h"
#include "engine/storage/file_store.h"
#include "engine/storage/player_prefs.h"

namespace fs = std::filesystem;
using engine::FileStore;
using engine::PlayerPrefs;

class StorageTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("swishline_storage_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        engine::DataFolder::Override(dir.string());
        PlayerPrefs::Reload();
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(StorageTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    const std::string path = (dir / "save.dat").string();
    ASSERT_TRUE(FileStore::WriteAllTextAtomic(path, "old progress"));
    FileStore::FailNextWriteAfter(3);
    std::string error;
    EXPECT_FALSE(FileStore::WriteAllTextAtomic(path, "new progress that never lands", &error));
    EXPECT_NE(error.find("write error"), std::string::npos);
    EXPECT_EQ(*FileStore::ReadAllText(path), "old progress");
    for (auto& entry : fs::directory_iterator(dir)) EXPECT_EQ(entry.path().filename(), "save.dat") << "no temp file left";
    ASSERT_TRUE(FileStore::WriteAllTextAtomic(path, "new"));
    EXPECT_EQ(*FileStore::ReadAllText(path), "new");
    EXPECT_EQ(FileStore::Length(path), 3);
}

TEST_F(StorageTest, WritingIntoAMissingFolderFailsWithAReason) {
    std::string error;
    EXPECT_FALSE(FileStore::WriteAllTextAtomic((dir / "no" / "such" / "f").string(), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(FileStore::ReadAllText((dir / "none").string(), &error).has_value());
}

TEST_F(StorageTest, PreferencesSurviveAReloadAndDeleteAllClearsThem) {
    EXPECT_EQ(PlayerPrefs::GetInt("startupCounter", 0), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("gdprConsentDone"));
    PlayerPrefs::SetInt("startupCounter", 3);
    PlayerPrefs::SetInt("gdprConsentDone", 1);
    PlayerPrefs::Reload();  // as at the next launch
    EXPECT_EQ(PlayerPrefs::GetInt("startupCounter", 0), 3);
    EXPECT_TRUE(PlayerPrefs::HasKey("gdprConsentDone"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("startupCounter"));
    EXPECT_EQ(PlayerPrefs::GetInt("startupCounter", 7), 7);
}

TEST_F(StorageTest, AnUnreadablePreferenceFileStartsEmptyAndIsReplacedOnTheNextWrite) {
    ASSERT_TRUE(FileStore::WriteAllTextAtomic(PlayerPrefs::FilePath(), "{not json"));
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    PlayerPrefs::SetInt("x", 1);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

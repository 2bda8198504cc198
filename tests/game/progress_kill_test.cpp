// Kills during saves: a child process writes the save record and the
// preference store over and over and is killed at random moments; each time
// the next launch must find both files whole, holding the last value written
// or the one being written, and no temporary file left behind.
// SWISHLINE_KILL_ROUNDS sets the number of kills (scripts/test --kills N).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/file_store.h"
#include "engine/storage/player_prefs.h"
#include "src/game/save_system.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using game::SaveSystem;

namespace {

int Rounds() {
    const char* v = std::getenv("SWISHLINE_KILL_ROUNDS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 40;
}

// The child: saves generation 1, 2, 3... (the record's perfectDunks and the
// "startupCounter" preference), telling the parent each finished one.
[[noreturn]] void WriteForever(const std::string& dir, int report) {
    engine::Log::SetQuiet(true);
    engine::DataFolder::Override(dir);
    PlayerPrefs::Reload();
    SaveSystem record;
    for (int generation = 1;; ++generation) {
        record.perfectDunks = generation;
        record.playerNames[0] = std::string(static_cast<size_t>(generation % 300), 'n');  // lengths vary
        record.Save(record);
        PlayerPrefs::SetInt("startupCounter", generation);
        if (::write(report, &generation, sizeof generation) != sizeof generation) ::_exit(3);
    }
}

}  // namespace

TEST(KillDuringSaveTest, EveryKilledWriteLeavesWholeFilesAndNoTemporaries) {
    const fs::path dir = fs::temp_directory_path() / ("swishline_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::mt19937 random(12345);
    int leftovers = 0;
    int savedBefore = 0, counterBefore = 0;  // what the files held before this round's writer
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            WriteForever(dir.string(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 30000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
        int done = 0, generation = 0;  // the last generation the child finished
        while (::read(pipeFds[0], &generation, sizeof generation) == sizeof generation) done = generation;
        ::close(pipeFds[0]);
        for (const auto& e : fs::directory_iterator(dir)) leftovers += engine::FileStore::IsTemporaryName(e.path().filename());

        // The next launch: the folder is opened, the store and the record read.
        engine::LogCapture log;
        const bool quiet = engine::Log::SetQuiet(true);
        engine::DataFolder::Override(dir.string());
        PlayerPrefs::Reload();
        const int counter = PlayerPrefs::GetInt("startupCounter", 0);
        SaveSystem loaded = SaveSystem().Load();
        engine::Log::SetQuiet(quiet);
        EXPECT_FALSE(log.Contains("corrupt")) << "a killed write made a file unreadable";
        // Each file holds the last finished generation or the next, started
        // one; before the first finished write, what it held before or generation 1.
        auto oldOrNew = [&](int value, int before) {
            return done == 0 ? (value == before || value == 1) : (value == done || value == done + 1);
        };
        EXPECT_TRUE(oldOrNew(loaded.perfectDunks, savedBefore)) << loaded.perfectDunks << " after " << done;
        EXPECT_EQ(loaded.playerNames[0].size(), static_cast<size_t>(loaded.perfectDunks % 300)) << "one write's record";
        EXPECT_TRUE(oldOrNew(counter, counterBefore)) << counter << " after " << done;
        savedBefore = loaded.perfectDunks;
        counterBefore = counter;
        for (const auto& e : fs::directory_iterator(dir)) {
            EXPECT_FALSE(engine::FileStore::IsTemporaryName(e.path().filename())) << e.path();
            EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
        }
        if (HasFailure()) break;
    }
    std::printf("%d kills, %d left a temporary file that the next launch removed\n", rounds, leftovers);
    fs::remove_all(dir);
}

// SaveSystem: the save record — settings, names, ball choice, lifetime
// statistics, best scores and level progress — and its one-line JSON file
// "save.dat" in the data folder. The members are listed once, in
// EachMember: the file is written in that order, read by those names, and
// the same list publishes them for scenario getters.
#pragma once

#include <array>
#include <string>

#include "engine/core/field_codec.h"

namespace game {

class SaveSystem {
public:
    /// Appended to the data folder to form the path; never written to the file.
    std::string fileName = "/save.dat";

    std::string ywPlayerID;
    std::array<std::string, 4> playerNames{"", "Player 2", "Player 3", "Player 4"};
    bool soundEnabled = true;
    float musicVolVal = 0.75f;
    std::array<int, 100> ballsUnlocked{};
    int curSelectedBall = 0;
    int randomBallEnabled = 0;
    int timePlayed = 0;
    int perfectDunks = 0;
    int totalThrows = 0;
    int totalMissed = 0;
    int totalDunks = 0;
    int bestEndless = 0;
    int bestTimeTrial = 0;
    int lusCurLevel = 1;
    int lusXpToLevelUp = 100;
    int lusXpForProgress = 0;
    bool bShowHelp = true;

    /// Writes `record` to this record's path (atomically); a failure is logged.
    void Save(const SaveSystem& record) const;
    /// The record for this run: the file's, or a fresh one written over a missing, empty or corrupt file.
    SaveSystem Load();
    /// A new 10-character player id from "123456789ABCDEFGHKLMNPQRSTUVWXYZ".
    static std::string GeneratePlayerID();

    /// The one-line JSON text of a record, members in order.
    static std::string ToJson(const SaveSystem& record);
    /// Parses a record; false when the text is not a JSON object of this form.
    static bool FromJson(const std::string& text, SaveSystem& record);
    /// The file's full path.
    std::string FilePath() const;

    /// Publishes the members for scenario getters.
    static void ReflectFields(engine::RecordFields<SaveSystem>& f) {
        EachMember([&f](const char* name, auto member) { f.Field(name, member); });
    }

    /// Calls `visit(name, &SaveSystem::member)` for every member of the file, in file order.
    template <class Visit>
    static void EachMember(Visit&& visit) {
        visit("ywPlayerID", &SaveSystem::ywPlayerID);
        visit("playerNames", &SaveSystem::playerNames);
        visit("soundEnabled", &SaveSystem::soundEnabled);
        visit("musicVolVal", &SaveSystem::musicVolVal);
        visit("ballsUnlocked", &SaveSystem::ballsUnlocked);
        visit("curSelectedBall", &SaveSystem::curSelectedBall);
        visit("randomBallEnabled", &SaveSystem::randomBallEnabled);
        visit("timePlayed", &SaveSystem::timePlayed);
        visit("perfectDunks", &SaveSystem::perfectDunks);
        visit("totalThrows", &SaveSystem::totalThrows);
        visit("totalMissed", &SaveSystem::totalMissed);
        visit("totalDunks", &SaveSystem::totalDunks);
        visit("bestEndless", &SaveSystem::bestEndless);
        visit("bestTimeTrial", &SaveSystem::bestTimeTrial);
        visit("lusCurLevel", &SaveSystem::lusCurLevel);
        visit("lusXpToLevelUp", &SaveSystem::lusXpToLevelUp);
        visit("lusXpForProgress", &SaveSystem::lusXpForProgress);
        visit("bShowHelp", &SaveSystem::bShowHelp);
    }
};

}  // namespace game

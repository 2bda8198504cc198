// SaveSystem: the save file's exact one-line JSON form, atomic saves, and the
// load policy — a missing or empty file gets a fresh record, an unreadable
// one is kept aside as save.dat.corrupt before a fresh record replaces it.
#include "src/progress/save_system.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/random.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/file_store.h"
#include "src/game/main_script.h"

namespace game {
namespace {

// Turns the save record into text and back, and decides on loading whether the file's content or a
// fresh record is used. ToJson and FromJson must agree on the member names, because FromJson skips
// names it does not know. Load goes through FilePath, FromJson and, when nothing usable was read,
// Save; it returns a new record and leaves its own object unchanged, so the caller assigns the
// result. The file name travels beside the data and is never part of the JSON.
constexpr const char* kIdAlphabet = "123456789ABCDEFGHKLMNPQRSTUVWXYZ";

// Going through nlohmann escapes quotes, backslashes and control characters, so a player name such
// as A"B cannot end the string early.
std::string Quote(const std::string& s) { return nlohmann::json(s).dump(); }

// The shortest decimal that reads back as the same 32-bit float.
std::string ShortestFloat(float v) {
    // to_chars without a precision gives the shortest round-trip form: 0.1f becomes 0.1, where
    // widening to double first would give 0.10000000149011612. The buffer is larger than any float
    // needs in this form.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end comes from r.ptr.
    return std::string(buf, r.ptr);
}

template <size_t N>
std::string IntArray(const std::array<int, N>& a) {
    std::string s = "[";
    for (size_t i = 0; i < N; ++i) {
        if (i) s += ',';
        s += std::to_string(a[i]);
    }
    return s + "]";
}

// Accepts only JSON integers that fit an int: 1.5 and 2147483648 are both refused. On refusal
// `out` keeps its value.
bool ReadInt(const nlohmann::json& j, int& out) {
    if (!j.is_number_integer()) return false;
    const long long v = j.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// The two parts are joined as they are, so the folder path has to end with its own separator.
std::string SaveSystem::FilePath() const { return engine::DataFolder::Path() + fileName; }

// The order of these statements is the order of the members in the file; nlohmann's default object
// would sort them by name. A new member needs a line here and a branch in FromJson, otherwise its
// value is lost at the next load.
std::string SaveSystem::ToJson(const SaveSystem& r) {
    std::string s = "{";
    s += "\"ywPlayerID\":" + Quote(r.ywPlayerID);
    s += ",\"playerNames\":[";
    for (size_t i = 0; i < r.playerNames.size(); ++i) s += (i ? "," : "") + Quote(r.playerNames[i]);
    s += "]";
    s += std::string(",\"soundEnabled\":") + (r.soundEnabled ? "true" : "false");
    s += ",\"musicVolVal\":" + ShortestFloat(r.musicVolVal);
    s += ",\"ballsUnlocked\":" + IntArray(r.ballsUnlocked);
    s += ",\"curSelectedBall\":" + std::to_string(r.curSelectedBall);
    s += ",\"randomBallEnabled\":" + std::to_string(r.randomBallEnabled);
    s += ",\"timePlayed\":" + std::to_string(r.timePlayed);
    s += ",\"perfectDunks\":" + std::to_string(r.perfectDunks);
    s += ",\"totalThrows\":" + std::to_string(r.totalThrows);
    s += ",\"totalMissed\":" + std::to_string(r.totalMissed);
    s += ",\"totalDunks\":" + std::to_string(r.totalDunks);
    s += ",\"bestEndless\":" + std::to_string(r.bestEndless);
    s += ",\"bestTimeTrial\":" + std::to_string(r.bestTimeTrial);
    s += ",\"lusCurLevel\":" + std::to_string(r.lusCurLevel);
    s += ",\"lusXpToLevelUp\":" + std::to_string(r.lusXpToLevelUp);
    s += ",\"lusXpForProgress\":" + std::to_string(r.lusXpForProgress);
    s += std::string(",\"bShowHelp\":") + (r.bShowHelp ? "true" : "false");
    return s + "}";
}

// All or nothing: values are collected in a local record, and `out` is assigned only after every
// member has passed. One known member of the wrong type, such as "totalDunks":"5", rejects the
// whole text.
bool SaveSystem::FromJson(const std::string& text, SaveSystem& out) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const std::exception&) {
        return false;
    }
    if (!j.is_object()) return false;
    SaveSystem r;  // members the file lacks keep their fresh values
    // Carried over by hand because the closing assignment replaces all of `out`, including the
    // name that decides where it is saved.
    r.fileName = out.fileName;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& v = it.value();
        bool ok = true;
        if (k == "ywPlayerID") {
            ok = v.is_string();
            if (ok) r.ywPlayerID = v.get<std::string>();
        } else if (k == "playerNames") {
            ok = v.is_array();
            // Longer lists are cut to four names, shorter ones keep the fresh names.
            for (size_t i = 0; ok && i < v.size() && i < r.playerNames.size(); ++i) {
                ok = v[i].is_string();
                if (ok) r.playerNames[i] = v[i].get<std::string>();
            }
        } else if (k == "soundEnabled" || k == "bShowHelp") {
            ok = v.is_boolean();
            if (ok) (k == "soundEnabled" ? r.soundEnabled : r.bShowHelp) = v.get<bool>();
        } else if (k == "musicVolVal") {
            // Any JSON number will do here, so a volume written as 1 reads as 1.0.
            ok = v.is_number();
            if (ok) r.musicVolVal = v.get<float>();
        } else if (k == "ballsUnlocked") {
            ok = v.is_array();
            // Surplus entries are ignored without a type check, and a short list leaves the
            // remaining entries at their fresh values.
            for (size_t i = 0; ok && i < v.size() && i < r.ballsUnlocked.size(); ++i) ok = ReadInt(v[i], r.ballsUnlocked[i]);
        } else {
            // The remaining known members are all plain ints and share one range check through
            // this pointer.
            int* target = k == "curSelectedBall"     ? &r.curSelectedBall
                          : k == "randomBallEnabled" ? &r.randomBallEnabled
                          : k == "timePlayed"        ? &r.timePlayed
                          : k == "perfectDunks"      ? &r.perfectDunks
                          : k == "totalThrows"       ? &r.totalThrows
                          : k == "totalMissed"       ? &r.totalMissed
                          : k == "totalDunks"        ? &r.totalDunks
                          : k == "bestEndless"       ? &r.bestEndless
                          : k == "bestTimeTrial"     ? &r.bestTimeTrial
                          : k == "lusCurLevel"       ? &r.lusCurLevel
                          : k == "lusXpToLevelUp"    ? &r.lusXpToLevelUp
                          : k == "lusXpForProgress"  ? &r.lusXpForProgress
                                                     : nullptr;
            if (target) ok = ReadInt(v, *target);  // unknown members are ignored
        }
        if (!ok) return false;
    }
    out = r;
    return true;
}

// A failed write is only logged; the caller gets no result and the game goes on with the record in
// memory.
void SaveSystem::Save(const SaveSystem& record) const {
    std::string error;
    if (!engine::FileStore::WriteAllTextAtomic(FilePath(), ToJson(record), &error)) {
        MainScript::DebugLog("save file write error, " + error, "error");
    }
}

SaveSystem SaveSystem::Load() {
    const std::string path = FilePath();
    SaveSystem fresh;
    fresh.fileName = fileName;
    // A file of zero length counts as missing: it holds no progress, so no .corrupt copy is made.
    if (engine::FileStore::Exists(path) && engine::FileStore::Length(path) >= 1) {
        std::string error;
        auto text = engine::FileStore::ReadAllText(path, &error);
        SaveSystem parsed;
        parsed.fileName = fileName;
        // A failed read and a failed parse take the same way out, to the log line and the rename
        // below.
        if (text && FromJson(*text, parsed)) {
            // The new ID exists only in the returned record until the next Save writes it.
            if (parsed.ywPlayerID.empty()) parsed.ywPlayerID = GeneratePlayerID();
            return parsed;
        }
        MainScript::DebugLog("corrupt save file, creating new", "error");
        // Keep the old progress recoverable instead of overwriting it.
        if (!engine::FileStore::Rename(path, path + ".corrupt", &error)) {
            MainScript::DebugLog("cannot keep the corrupt save file: " + error, "error");
        }
    }
    // Reached for a missing, empty or unreadable file. It must stay after the rename, because it
    // writes to the same path.
    Save(fresh);
    return fresh;
}

std::string SaveSystem::GeneratePlayerID() {
    std::string id;
    // The bound 32 is the length of kIdAlphabet, which leaves out 0, I, J and O; change the two
    // together. Ten independent draws, repeats allowed, give 32^10 possible IDs.
    for (int i = 0; i < 10; ++i) id += kIdAlphabet[engine::Random::Range(0, 32)];
    return id;
}

}  // namespace game

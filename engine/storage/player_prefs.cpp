// PlayerPrefs: a JSON object of integers, loaded on first use.
#include "engine/storage/player_prefs.h"

#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/engine_context.h"
#include "engine/core/checked_number.h"
#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/file_store.h"

namespace engine {
namespace {

// Keeps the preferences in a map cached per engine context and mirrors it to a JSON file. Values()
// fills the map from the file on first use, and lookups and changes go through it. A change alters
// the map first, then Flush() rewrites the whole file.
struct PrefsCache {
    std::optional<std::map<std::string, int>> values;  ///< empty until first read
};

std::optional<std::map<std::string, int>>& Cache() { return EngineContext::Current().Service<PrefsCache>().values; }

std::map<std::string, int>& Values() {
    auto& cache = Cache();
    if (cache) return *cache;
    // Set before reading, so a missing or unreadable file leaves an empty map that counts as
    // loaded and is not tried again on each access.
    cache.emplace();
    const std::string path = PlayerPrefs::FilePath();
    if (!FileStore::Exists(path)) return *cache;
    std::string error;
    auto text = FileStore::ReadAllText(path, &error);
    if (!text) {
        Log::Error("preferences: " + error);
        return *cache;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const std::exception& e) {
        // Null is not an object, so broken JSON joins valid JSON of the wrong shape, such as [1,
        // 2], in the branch below.
        j = nullptr;
        Log::Error("preferences: " + path + " is not readable (" + e.what() + ")");
    }
    if (!j.is_object()) {
        // Keep the unreadable file for whoever wants to recover it; the next
        // change writes a fresh store.
        Log::Error("preferences: " + path + " is not an object of integers; kept as prefs.json.corrupt, starting empty");
        if (!FileStore::Rename(path, path + ".corrupt", &error)) Log::Error("preferences: " + error);
        return *cache;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        int v = 0;
        std::string why;
        // A bad value loses only its own key; the next Flush() then writes the file without it.
        if (CheckedFromJson(*it, v, &why)) {
            (*cache)[it.key()] = v;
        } else {
            Log::Warning("preferences: \"" + it.key() + "\" ignored (" + why + ", got " + it->dump() + ")");
        }
    }
    return *cache;
}

void Flush() {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : Values()) j[k] = v;
    std::string error;
    // On failure the map keeps the change, and a later Flush() writes it again.
    if (!FileStore::WriteAllTextAtomic(PlayerPrefs::FilePath(), j.dump(), &error)) {
        Log::Error("preferences: " + error);
    }
}

}  // namespace

std::string PlayerPrefs::FilePath() { return DataFolder::Path() + "/prefs.json"; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto& v = Values();
    auto it = v.find(key);
    return it == v.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    // Values() loads the file first, so the rewrite keeps the other keys.
    Values()[key] = value;
    Flush();
}

bool PlayerPrefs::HasKey(const std::string& key) { return Values().count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    // An absent key erases nothing and causes no write.
    if (Values().erase(key)) Flush();
}

void PlayerPrefs::DeleteAll() {
    Values().clear();
    Flush();
}

// Resets to no map at all; an empty map would count as loaded.
void PlayerPrefs::Reload() { Cache().reset(); }

}  // namespace engine

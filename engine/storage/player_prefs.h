// PlayerPrefs: the persistent store of integer preferences (prefs.json in
// the data folder), written through at once on every change.
// Depends on: file_store.h, data_folder.h.
#pragma once

#include <string>

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Forgets the loaded values so the next access reads the file again.
    static void Reload();
    /// The file the store lives in (data folder + "/prefs.json").
    static std::string FilePath();
};

}  // namespace engine

// Fuzz target: the preference store's loader. Whatever prefs.json holds, the
// launch counts on without overflow, the store answers, and the next write
// leaves a JSON object of integers (an unreadable file is kept aside first).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/checked_number.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/file_store.h"
#include "engine/storage/player_prefs.h"
#include "tests/fuzz/fuzz_check.h"

using engine::PlayerPrefs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::Quiet(), engine::DataFolder::Override(fuzz::ScratchFolder()), true);
    (void)ready;
    const std::string path = PlayerPrefs::FilePath();
    std::filesystem::remove(path + ".corrupt");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    PlayerPrefs::Reload();
    const int before = PlayerPrefs::GetInt("startupCounter", 0);
    const int launches = engine::SaturatingAdd(before, 1);
    fuzz::Check(launches > before || before == std::numeric_limits<int>::max(), "the launch count goes up or holds");
    PlayerPrefs::SetInt("startupCounter", launches);
    PlayerPrefs::HasKey("gdprConsentDone");
    const auto written = engine::FileStore::ReadAllText(path);
    fuzz::Check(written.has_value(), "the store was written");
    const auto j = nlohmann::json::parse(*written, nullptr, false);
    fuzz::Check(j.is_object(), "the store is written as a JSON object");
    for (const auto& v : j) fuzz::Check(v.is_number_integer(), "every stored value is an integer");
    fuzz::Check(j.contains("startupCounter") && j["startupCounter"] == launches, "the launch count was stored");
    return 0;
}

// Fuzz target: the save record's reader. Whatever the file holds, reading it
// is defined behaviour, and a record it accepts is written back as JSON that
// reads again to the same record (a bad number must never reach the next save).
#include <cstdint>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "src/game/save_system.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::Quiet(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    game::SaveSystem record;
    if (!game::SaveSystem::FromJson(text, record)) return 0;
    const std::string saved = game::SaveSystem::ToJson(record);
    if (!nlohmann::json::accept(saved)) std::fprintf(stderr, "saved as: %s\n", saved.c_str());
    fuzz::Check(nlohmann::json::accept(saved), "a record read from a file saves as JSON");
    game::SaveSystem again;
    fuzz::Check(game::SaveSystem::FromJson(saved, again), "a saved record reads back");
    fuzz::Check(game::SaveSystem::ToJson(again) == saved, "a saved record reads back unchanged");
    return 0;
}

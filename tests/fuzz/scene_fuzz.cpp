// Fuzz target: the scene and prefab loader. The input is a scene file (JSON
// with comments) built with every engine and game type registered and the
// game's own prefabs at hand; every fault must be a logged load error.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/engine_types.h"
#include "engine/core/scene_loader.h"
#include "src/controller/game_types.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzz::Quiet();
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        engine::SceneLoader::SetAssetsRoot(SWISHLINE_SOURCE_DIR "/assets");
        return true;
    }();
    (void)ready;
    const engine::Json doc =
        engine::Json::parse(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size, nullptr,
                            /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (doc.is_discarded()) return 0;
    std::vector<std::string> errors;
    auto scene = engine::SceneLoader::Build(doc, "fuzz.json", &errors);
    fuzz::Check(scene != nullptr, "a parsed document always gives a scene");
    return 0;
}

// Fuzz target: the scenario script parser and its commands. Any script is
// read or refused; an accepted one runs its first few thousand frames against
// a small scene without reading outside a field or queueing without bound.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/app/engine_types.h"
#include "engine/app/scenario_runner.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/input/input.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr const char* kScene = R"({"objects": [
    {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "rect": {}, "components": [{"type": "Text", "text": "hello"}]},
        {"name": "Volume", "rect": {}, "components": [{"type": "Slider"}]}]},
    {"name": "Off", "active": false}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzz::Quiet();
        fuzz::Check(std::freopen("/dev/null", "w", stdout) != nullptr, "stdout goes to /dev/null");
        engine::RegisterEngineTypes();
        auto scene = engine::SceneLoader::Build(engine::Json::parse(kScene), "fuzz_scene.json");
        engine::Scene* s = scene.get();
        engine::SceneManager::SetActiveScene(std::move(scene));
        s->ActivateLoaded();
        return true;
    }();
    (void)ready;
    engine::ScenarioRunner runner;
    std::string error;
    if (!runner.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error)) {
        fuzz::Check(!error.empty(), "a refused script says why");
        return 0;
    }
    for (int frame = 0; frame < 5000 && runner.BeforeFrame(); ++frame) {
        engine::Input::BeginFrame();
    }
    engine::Input::Reset();
    runner.Finish();
    return 0;
}

// Application: the program's lifetime and its frame loop.
#include "engine/app/application.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/command_line.h"
#include "engine/app/scenario_runner.h"
#include "engine/app/settings.h"
#include "engine/core/core_types.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/net/url_opener.h"
#include "engine/net/web_request_system.h"
#include "engine/storage/data_folder.h"

#ifndef SWISHLINE_VERSION
#define SWISHLINE_VERSION "dev"
#endif
#ifndef SWISHLINE_ASSETS_DIR
#define SWISHLINE_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

std::string& AssetsSlot() {
    static std::string folder;
    return folder;
}

// The assets folder: $SWISHLINE_ASSETS_DIR, else ./assets, else the source tree's.
std::string FindAssets() {
    if (const char* env = std::getenv("SWISHLINE_ASSETS_DIR"); env && *env) return env;
    if (std::filesystem::exists("assets/settings.json")) return "assets";
    return SWISHLINE_ASSETS_DIR;
}

std::string DefaultScene() {
    return std::filesystem::exists(SceneLoader::ScenePath("loading")) ? "loading" : "main";
}

}  // namespace

const char* AssetsFolder() { return AssetsSlot().c_str(); }

int RunApplication(int argc, char** argv, const ApplicationHooks& hooks) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = CommandLine::Parse(args, error);
    if (!parsed) {
        std::fprintf(stderr, "swishline: %s\n", error.c_str());
        return 2;
    }
    const CommandLine& cl = *parsed;
    if (cl.help) {
        std::fputs(CommandLine::HelpText().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("swishline %s\n", SWISHLINE_VERSION);
        return 0;
    }
    const RenderMode renderMode = cl.EffectiveRender();
    if (renderMode != RenderMode::None || !cl.headless) {
        std::fprintf(stderr,
                     "swishline: drawing is not available in this build yet; run with --headless (and --render none)\n");
        return 2;
    }

    AssetsSlot() = FindAssets();
    SceneLoader::SetAssetsRoot(AssetsSlot());
    if (!cl.dataDir.empty()) DataFolder::Override(cl.dataDir);
    Random::InitState(cl.seed ? *cl.seed
                              : static_cast<unsigned long long>(
                                    std::chrono::steady_clock::now().time_since_epoch().count()));
    if (!Settings::Load(AssetsSlot(), cl.configFile, error)) {
        std::fprintf(stderr, "swishline: %s\n", error.c_str());
        return 2;
    }
    const Settings& settings = Settings::Current();
    WebRequestSystem::Configure(settings.webRequests);
    UrlOpener::SetStoreSchemes(settings.storeSchemes);
    UrlOpener::SetHeadless(cl.headless);

    RegisterCoreTypes();
    if (hooks.registerTypes) hooks.registerTypes();

    std::unique_ptr<ScenarioRunner> runner;
    if (!cl.script.empty()) {
        runner = std::make_unique<ScenarioRunner>();
        runner->frameRate = cl.frameRate;
        if (!runner->Load(cl.script, error)) {
            std::fprintf(stderr, "swishline: %s\n", error.c_str());
            return 2;
        }
    }

    Time::Reset();
    const std::string sceneName = cl.scene.empty() ? DefaultScene() : cl.scene;
    std::vector<std::string> loadErrors;
    auto scene = SceneLoader::Load(sceneName, &loadErrors);
    if (!scene) {
        std::fprintf(stderr, "swishline: cannot load the scene \"%s\"\n", sceneName.c_str());
        return 1;
    }
    Scene* active = scene.get();
    SceneManager::SetActiveScene(std::move(scene));
    active->ActivateLoaded();

    // Headless: a fixed frame time, as fast as the machine runs; while a web
    // request is in flight, frames are paced to the wall clock so replies
    // arrive at a realistic game time.
    const double dt = 1.0 / cl.frameRate;
    auto wallStart = std::chrono::steady_clock::now();
    double pacedGameTime = 0;
    while (true) {
        Input::BeginFrame();
        if (runner && !runner->BeforeFrame()) break;
        if (cl.quitAfter && Time::unscaledTime + 1e-9 >= *cl.quitAfter) break;
        WebRequestSystem::Update();
        using Seconds = std::chrono::duration<double>;
        if (WebRequestSystem::InFlightCount() > 0) {
            std::this_thread::sleep_until(wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          Seconds(pacedGameTime)));
        } else {
            wallStart = std::chrono::steady_clock::now() -
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(pacedGameTime));
        }
        pacedGameTime += dt;
        SceneManager::ActiveScene()->Frame(dt);
    }
    const int code = runner ? runner->Finish() : 0;
    SceneManager::Unload();
    WebRequestSystem::Shutdown();
    return code;
}

}  // namespace engine

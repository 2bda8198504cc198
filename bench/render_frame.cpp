// Frame time of the render showcase at 720×1280 offscreen (llvmpipe,
// LP_NUM_THREADS=2), next to an empty frame (one camera clearing, present)
// at the same size in the same run. Each benchmark runs 300 frames after a
// warm-up and reports the median and 90th percentile frame in ms.
//   bench_render_frame [--screenshot FILE.png] [--msaa SAMPLES] [--scene NAME|FILE]
//                      [--lights PIXEL_LIGHTS] [--size WxH] [google benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/showcase_types.h"
#include "engine/assets/png_encode.h"
#include "engine/core/core_types.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/material_library.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"

namespace {

constexpr int kFrames = 300, kWarmUp = 30;
int kWidth = 720, kHeight = 1280;
std::string screenshotPath;
int msaaSamples = 4;
std::string sceneName = "showcase";
int pixelLights = -1;  ///< -1: the engine's default

engine::Display& TheDisplay() {
    static engine::Display display;
    return display;
}

bool Start(benchmark::State& state) {
    engine::Display& d = TheDisplay();
    if (d.IsOpen()) return true;
    d.requestedMsaaSamples = msaaSamples;
    if (!d.Open(engine::DisplayMode::Offscreen, kWidth, kHeight)) {
        state.SkipWithError(("no offscreen display: " + d.LastError()).c_str());
        return false;
    }
    if (pixelLights >= 0) engine::QualitySettings::pixelLightCount = pixelLights;
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterShowcaseTypes();
    engine::SceneLoader::SetAssetsRoot(SWISHLINE_SOURCE_DIR "/assets");
    engine::LoadMaterialLibrary(SWISHLINE_SOURCE_DIR "/assets/materials.json");
    return true;
}

void RunFrames(benchmark::State& state, engine::Scene& scene) {
    engine::Display& d = TheDisplay();
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < kWarmUp + kFrames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            scene.Frame(1.0 / 60);
            d.Present();
            d.Finish();
            const auto t1 = std::chrono::steady_clock::now();
            if (i >= kWarmUp) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["frames"] = static_cast<double>(ms.size());
}

void BM_EmptyFrame(benchmark::State& state) {
    if (!Start(state)) return;
    engine::Time::Reset();
    engine::SceneManager::SetActiveScene(std::make_unique<engine::Scene>("empty"));
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    scene->GetSystem<engine::RenderSystem>();
    RunFrames(state, *scene);
    engine::SceneManager::Unload();
}

void BM_ShowcaseFrame(benchmark::State& state) {
    if (!Start(state)) return;
    engine::Time::Reset();
    engine::Random::InitState(42);
    std::vector<std::string> errors;
    auto loaded = engine::SceneLoader::Load(sceneName, &errors);
    if (!loaded || !errors.empty()) {
        state.SkipWithError(("the showcase does not load cleanly: " + (errors.empty() ? std::string("no scene") : errors[0])).c_str());
        return;
    }
    engine::SceneManager::SetActiveScene(std::move(loaded));
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    scene->ActivateLoaded();
    scene->GetSystem<engine::RenderSystem>();
    RunFrames(state, *scene);
    if (!screenshotPath.empty()) engine::WritePng(screenshotPath, TheDisplay().ReadPixels());
    engine::SceneManager::Unload();
}

BENCHMARK(BM_EmptyFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowcaseFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshotPath = argv[++i];
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            std::sscanf(argv[++i], "%dx%d", &kWidth, &kHeight);
        } else if (std::strcmp(argv[i], "--lights") == 0 && i + 1 < argc) {
            pixelLights = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
            sceneName = argv[++i];
        } else if (std::strcmp(argv[i], "--msaa") == 0 && i + 1 < argc) {
            msaaSamples = std::atoi(argv[++i]);
        } else {
            rest.push_back(argv[i]);
        }
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    engine::Log::SetQuiet(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheDisplay().Close();
    return 0;
}

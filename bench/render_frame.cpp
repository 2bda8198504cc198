// Frame time of the render showcase at 720×1280 offscreen (llvmpipe,
// LP_NUM_THREADS=2), next to an empty frame (one camera clearing, present)
// at the same size in the same run; the showcase also at a 70 % render scale
// (3D drawn at 504×896 and stretched, UI sharp). Each benchmark runs 300
// frames after a warm-up and reports the median and 90th percentile frame in
// ms, the CPU time per frame of all threads and of the main thread alone, and
// the MSAA samples and pixel lights in use: the device's defaults, as the game
// picks them, unless --msaa / --lights choose (--msaa 4 --lights 1 is a
// graphics chip's picture).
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
#include <sys/resource.h>
#include <vector>

#include "engine/app/showcase_types.h"
#include "engine/assets/png_encode.h"
#include "engine/assets/texture_builder.h"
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
#include "engine/ui/ui_types.h"

namespace {

constexpr int kFrames = 300, kWarmUp = 30;
int kWidth = 720, kHeight = 1280;
std::string screenshotPath;
int msaaSamples = engine::QualitySettings::kAuto;
std::string sceneName = "showcase";
int pixelLights = engine::QualitySettings::kAuto;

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
    // The device's defaults unless the command line chose (as the game does).
    engine::QualitySettings::pixelLightCount =
        pixelLights >= 0 ? pixelLights : engine::QualitySettings::DefaultPixelLightCount(d.IsSoftwareRasteriser());
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    engine::RegisterShowcaseTypes();
    engine::SceneLoader::SetAssetsRoot(SWISHLINE_SOURCE_DIR "/assets");
    // The generated art first: materials and UI sprites name it.
    for (auto& g : engine::BuildAllTextures(SWISHLINE_SOURCE_DIR "/assets/recipes/textures")) {
        engine::AssetRegistry::Add(engine::Texture::FromImage(g.image, g.name));
    }
    engine::LoadMaterialLibrary(SWISHLINE_SOURCE_DIR "/assets/materials.json");
    return true;
}

/// CPU seconds used by the whole process (the rasteriser's threads included),
/// or by the calling thread alone.
double CpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void RunFrames(benchmark::State& state, engine::Scene& scene) {
    engine::Display& d = TheDisplay();
    std::vector<double> ms;
    double cpu0 = 0, cpu1 = 0, main0 = 0, main1 = 0;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < kWarmUp + kFrames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            scene.Frame(1.0 / 60);
            d.Present();
            d.Finish();
            const auto t1 = std::chrono::steady_clock::now();
            if (i >= kWarmUp) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            if (i == kWarmUp - 1) {
                cpu0 = CpuSeconds(RUSAGE_SELF);
                main0 = CpuSeconds(RUSAGE_THREAD);
            }
        }
        cpu1 = CpuSeconds(RUSAGE_SELF);
        main1 = CpuSeconds(RUSAGE_THREAD);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["frames"] = static_cast<double>(ms.size());
    state.counters["msaa"] = TheDisplay().MsaaSamples();
    state.counters["pixel_lights"] = engine::QualitySettings::pixelLightCount;
    // CPU time per frame over all threads: steadier than wall time on a busy machine.
    state.counters["cpu_ms_per_frame"] = (cpu1 - cpu0) * 1000.0 / static_cast<double>(ms.size());
    // The main thread's share: the game, the GL calls and the driver's vertex work
    // and binning, which the rasteriser's threads wait for (and it for them).
    state.counters["main_cpu_ms_per_frame"] = (main1 - main0) * 1000.0 / static_cast<double>(ms.size());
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
    TheDisplay().SetRenderScale(static_cast<float>(state.range(0)) / 100.0f);
    RunFrames(state, *scene);
    TheDisplay().SetRenderScale(1);
    if (!screenshotPath.empty()) engine::WritePng(screenshotPath, TheDisplay().ReadPixels());
    engine::SceneManager::Unload();
}

BENCHMARK(BM_EmptyFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
// Argument: the render scale of the 3D picture in percent (the UI stays at full size).
BENCHMARK(BM_ShowcaseFrame)->Arg(100)->Arg(70)->Iterations(1)->Unit(benchmark::kMillisecond);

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

// Frame time of the real game and of the render showcase at 720×1280
// offscreen (llvmpipe, LP_NUM_THREADS=2), next to an empty frame (one camera
// clearing, present). The main scene is played through its own input, as a
// scenario script plays it, and measured in its states: the main menu, a
// time trial with balls in flight, the ball selection's carousel opened from
// it, and the result screen over the blurred game; the showcase also at a 70 % render scale (3D drawn at 504×896 and
// stretched, UI sharp).
//
// Each state runs 300 timed frames after a warm-up and reports the median and
// 90th percentile frame in ms, the CPU time per frame of all threads and of
// the main thread alone, the machine's load average over the last minute
// (load_1min: figures taken beside other work are slower), and the MSAA
// samples and pixel lights in use: the device's defaults, as the game picks
// them, unless --msaa / --lights choose
// (--msaa 4 --lights 1 is a graphics chip's picture). Between the timed
// frames run as many profiled ones (RenderProfile: each pass fenced by
// glFinish), whose medians give every pass's time and pixels rasterised:
// 3d, reflection (cameras drawing into textures), ui, blur, resolve. Memory:
// the peak of the heap the program's own code holds (C++ allocations; the
// rasteriser's C allocations are not counted), the peak of the whole
// process's heap, and the GPU bytes of textures, render buffers and meshes.
//   bench_render_frame [--msaa SAMPLES] [--lights PIXEL_LIGHTS] [--size WxH]
//                      [--scene NAME|FILE] [--screenshot FILE.png] [--shots DIR]
//                      [--per-object N] [--scale PERCENT]
//                      [--governor] [--step N|NAME] [--target-fps 60|30] [--frames-json FILE]
//                      [google benchmark flags]
// --screenshot writes the last showcase frame, --shots DIR one PNG per
// measured state of the main scene (menu.png, play.png, balls.png, result.png).
// --scale PERCENT draws the main scene's 3D picture at that share of the
// size and stretches it (the UI stays sharp), as the showcase's second run does.
// --per-object N also fences every camera draw in the profiled frames and
// writes, per state, the N objects (by name, within their pass) that cost the
// most: ms, Mpx and draws per frame (to stderr; the pass figures of such a
// run include the extra waits, so take the pass figures from a run without).
// --governor lets the frame-budget governor choose the quality from the full
// picture down, as the game does, fed every frame's time (it keeps its step
// from one state to the next); --step pins a step of its ladder instead;
// either way each state reports the step it held (step; step_min, step_max
// over the timed frames) and the p95. --frames-json FILE writes every timed
// and profiled frame (state, ms, step held, profiled or not) for an outside
// harness to pair runs.
// Depends on: engine (core, render, ui, app), game (its types and the throw
// command), Google Benchmark.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/app/engine_setup.h"
#include "engine/app/engine_types.h"
#include "engine/app/scenario_runner.h"
#include "engine/app/scene_loading.h"
#include "engine/app/settings.h"
#include "engine/app/ui_touch_point.h"
#include "engine/assets/png_encode.h"
#include "engine/assets/sound_builder.h"
#include "engine/assets/texture_builder.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/asset.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/net/web_request_system.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/frame_budget_governor.h"
#include "engine/render/gpu_memory.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_profile.h"
#include "engine/render/render_system.h"
#include "engine/storage/data_folder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "src/art/art_types.h"
#include "src/controller/game_hooks.h"
#include "src/controller/game_types.h"
#include "src/showcase/showcase_types.h"

// ---------------------------------------------------------------------------
// The heap our own code holds: every C++ allocation of the process passes
// here (the rasteriser is C and allocates with malloc directly).

namespace {
std::atomic<long long> gHeapLive{0}, gHeapPeak{0};

void* Counted(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    const long long live = gHeapLive.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                           static_cast<long long>(malloc_usable_size(p));
    long long peak = gHeapPeak.load(std::memory_order_relaxed);
    while (live > peak && !gHeapPeak.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void Uncounted(void* p) {
    if (!p) return;
    gHeapLive.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
}  // namespace

void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Counted(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Counted(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace {

constexpr int kFrames = 300, kWarmUp = 30;
int kWidth = 720, kHeight = 1280;
std::string screenshotPath, shotsDir;
int msaaSamples = engine::QualitySettings::kAuto;
std::string sceneName = "showcase";
int pixelLights = engine::QualitySettings::kAuto;
int perObjectTop = 0;
int mainScalePercent = 100;
bool governed = false;
int pinnedStep = -1;
int targetFps = 60;
std::string framesJsonPath;
const std::string kAssets = SWISHLINE_SOURCE_DIR "/assets";

/// This process's scratch path under the temp folder: runs side by side must
/// not share the data folder (cleared at the start) or the script file.
std::string Scratch(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))).string();
}

engine::Display& TheDisplay() {
    static engine::Display display;
    return display;
}

/// The bench's own governor: it outlives the context resets between runs.
engine::FrameBudgetGovernor& TheGovernor() {
    static engine::FrameBudgetGovernor governor;
    return governor;
}

bool Governing() { return governed || pinnedStep >= 0; }

/// Feeds a frame's time to the governor and puts its step in force.
void Govern(double ms) {
    if (!Governing()) return;
    engine::FrameBudgetGovernor& g = TheGovernor();
    g.Hold(engine::FrameBudgetGovernor::Current().Held());
    if (g.AddFrame(ms, 1.0 / 60)) g.Apply(TheDisplay());
}

/// One line of --frames-json.
struct FrameRecord {
    std::string state;
    double ms;
    int step;
    bool profiled;
};
std::vector<FrameRecord> frameRecords;

/// A fresh run as the game starts one, with the random numbers seeded by `seed`.
bool NewRun(unsigned seed, std::string& error) {
    engine::RunOptions options;
    options.assetsFolder = kAssets;
    // The game plays offline: its outside services point at a closed local port.
    options.configFile = SWISHLINE_SOURCE_DIR "/tests/scenarios/offline.json";
    options.dataFolder = Scratch("swishline_render_bench");
    options.seed = seed;
    options.headless = true;
    if (!engine::SetUpRun(options, error)) return false;
    engine::SetUpDisplay(TheDisplay(), pixelLights);
    // A reset puts the quality knobs back: the governed step comes back into force.
    if (Governing()) TheGovernor().Apply(TheDisplay());
    return true;
}

/// Opens the display and builds what the game builds at start-up (once).
bool Start(benchmark::State& state) {
    engine::Display& d = TheDisplay();
    if (d.IsOpen()) return true;
    d.requestedMsaaSamples = msaaSamples;
    if (Governing()) {
        TheGovernor().SetTargetFps(targetFps);
        TheGovernor().Pin(pinnedStep);
    }
    if (!d.Open(engine::DisplayMode::Offscreen, kWidth, kHeight)) {
        state.SkipWithError(("no offscreen display: " + d.LastError()).c_str());
        return false;
    }
    std::filesystem::remove_all(Scratch("swishline_render_bench"));
    std::string error;
    if (!NewRun(1, error)) {
        state.SkipWithError(("settings: " + error).c_str());
        return false;
    }
    engine::BuildAllAssets(kAssets, game::GameHooks());
    game::RegisterShowcaseTypes();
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

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// One frame as the application's headless loop runs it, after the input.
void RunFrame(engine::Scene& scene) {
    engine::WebRequestSystem::Update();
    engine::AudioMixer::Main().Advance(1.0 / 60);
    TheDisplay().BeginFrame();
    scene.Frame(1.0 / 60);
    TheDisplay().Present();
    engine::SceneLoading::Update();
}

/// A frame on the way to a state: not measured, but the governor sees it, as in the game.
void ReachFrame(engine::Scene& scene) {
    const auto t0 = std::chrono::steady_clock::now();
    RunFrame(scene);
    Govern(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
}

/// What one measured state gathers.
struct Measure {
    explicit Measure(std::string name) : label(std::move(name)) {}
    std::string label;
    std::vector<double> ms;
    std::vector<int> steps;  ///< the step in force in each timed frame
    std::vector<engine::RenderProfile::Figures> passes;
    double cpu0 = 0, main0 = 0;
    long long heapPeak = 0, mallocPeak = 0, gpuPeak = 0;
    int frame = 0;

    /// Runs one frame: warm-up, then timed and profiled frames in turn.
    void Frame(engine::Scene& scene) {
        engine::Display& d = TheDisplay();
        const bool warm = frame >= kWarmUp;
        const bool profiled = warm && (frame - kWarmUp) % 2 == 1;
        if (frame == kWarmUp) {
            cpu0 = CpuSeconds(RUSAGE_SELF);
            main0 = CpuSeconds(RUSAGE_THREAD);
            gHeapPeak = gHeapLive.load();
        }
        engine::RenderProfile::SetEnabled(profiled);
        const int step = TheGovernor().Step();
        const auto t0 = std::chrono::steady_clock::now();
        RunFrame(scene);
        d.Finish();
        const auto t1 = std::chrono::steady_clock::now();
        const double frameMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        if (profiled) {
            passes.push_back(engine::RenderProfile::TakeFrame());
            engine::RenderProfile::SetEnabled(false);
        } else {
            // Profiled frames wait for every pass: the governor sees the others.
            Govern(frameMs);
            if (warm) {
                ms.push_back(frameMs);
                steps.push_back(step);
            }
        }
        if (warm && !framesJsonPath.empty()) frameRecords.push_back({label, frameMs, Governing() ? step : -1, profiled});
        if (warm) {
            const struct mallinfo2 mi = mallinfo2();
            mallocPeak = std::max(mallocPeak, static_cast<long long>(mi.uordblks + mi.hblkhd));
            gpuPeak = std::max(gpuPeak, engine::GpuBytes::Total());
        }
        ++frame;
    }
    bool Done() const { return static_cast<int>(ms.size()) >= kFrames && static_cast<int>(passes.size()) >= kFrames; }

    /// The objects that cost the most per frame, as a table on stderr.
    void ReportObjects(const char* label) const {
        std::map<std::string, engine::RenderProfile::ObjectFigures> sum;
        for (const auto& f : passes) {
            for (const auto& [name, o] : f.objects) {
                auto& s = sum[name];
                s.ms += o.ms;
                s.pixels += o.pixels;
                s.draws += o.draws;
            }
        }
        std::vector<std::pair<double, std::string>> order;
        for (const auto& [name, o] : sum) order.emplace_back(o.ms, name);
        std::sort(order.rbegin(), order.rend());
        const double n = std::max<double>(1, static_cast<double>(passes.size()));
        std::fprintf(stderr, "%s: the %d dearest objects, per frame (ms, Mpx rasterised, draws)\n", label, perObjectTop);
        for (size_t i = 0; i < order.size() && static_cast<int>(i) < perObjectTop; ++i) {
            const auto& o = sum[order[i].second];
            std::fprintf(stderr, "  %7.2f ms %6.3f Mpx %5.1f  %s\n", o.ms / n, o.pixels / n / 1e6, o.draws / n,
                         order[i].second.c_str());
        }
    }

    void Report(benchmark::State& state, const char* label) {
        if (perObjectTop > 0) ReportObjects(label);
        const double frames = static_cast<double>(ms.size() + passes.size());
        const double cpu = CpuSeconds(RUSAGE_SELF) - cpu0, main = CpuSeconds(RUSAGE_THREAD) - main0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        state.counters["median_ms"] = Median(ms);
        state.counters["p90_ms"] = sorted.empty() ? 0 : sorted[sorted.size() * 9 / 10];
        state.counters["p95_ms"] = sorted.empty() ? 0 : sorted[sorted.size() * 95 / 100];
        if (Governing() && !steps.empty()) {
            state.counters["step"] = TheGovernor().Step();
            state.counters["step_min"] = *std::min_element(steps.begin(), steps.end());
            state.counters["step_max"] = *std::max_element(steps.begin(), steps.end());
        }
        state.counters["scale_pct"] = 100.0 * TheDisplay().RenderScale();
        state.counters["frames"] = static_cast<double>(ms.size());
        state.counters["msaa"] = TheDisplay().MsaaSamples();
        state.counters["pixel_lights"] = static_cast<int>(engine::QualitySettings::pixelLightCount);
        // CPU time per frame over all threads: steadier than wall time on a busy machine.
        // (Profiled frames are counted too: their extra waits use no CPU.)
        state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / frames;
        // The main thread's share: the game, the GL calls and the driver's vertex work
        // and binning, which the rasteriser's threads wait for (and it for them).
        state.counters["main_cpu_ms_per_frame"] = main * 1000.0 / frames;
        // How busy the machine was: figures taken beside other work are slower.
        double load = 0;
        if (getloadavg(&load, 1) == 1) state.counters["load_1min"] = load;
        for (size_t p = 0; p < engine::kRenderPassCount; ++p) {
            std::vector<double> t, px;
            for (const auto& f : passes) {
                t.push_back(f.ms[p]);
                px.push_back(f.pixels[p]);
            }
            const std::string name = engine::RenderProfile::Name(static_cast<engine::RenderPass>(p));
            state.counters[name + "_ms"] = Median(t);
            state.counters[name + "_Mpx"] = Median(px) / 1e6;
        }
        state.counters["heap_peak_MB"] = static_cast<double>(gHeapPeak.load()) / 1048576.0;
        state.counters["process_heap_peak_MB"] = static_cast<double>(mallocPeak) / 1048576.0;
        state.counters["gpu_MB"] = static_cast<double>(gpuPeak) / 1048576.0;
    }
};

/// Plays a scenario script (its text) to the end, running each frame with `each`.
template <typename Each>
bool Play(const std::string& script, Each each, std::string& error) {
    const std::string file = Scratch("swishline_render_bench") + ".txt";
    std::ofstream(file) << script;
    engine::ScenarioRunner runner;
    runner.uiCentre = engine::UiTouchPoint;
    if (!runner.Load(file, error)) return false;
    while (true) {
        engine::Input::BeginFrame();
        if (!runner.BeforeFrame()) break;
        each();
    }
    if (runner.failed > 0) {
        error = "the script's checks failed (see its output)";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The main scene, played once through its states in order; each benchmark
// brings the game to its state (running earlier states' scripts unmeasured
// when a filter skipped them) and measures it.

struct GameState {
    const char* name;
    const char* reach;    ///< the script that brings the game here from the state before
    const char* measure;  ///< the script played while measuring (repeated until enough frames)
};

const GameState kStates[] = {
    {"menu", "wait 4.5\nexpect MainScriptObj:MainScript.curScreen == MainMenu\n", "wait 1\n"},
    {"play",
     "tap Canvas/AllParent/MainMenu/TimeTrialBtn\nwait 1\ntap Canvas/AllParent/EnterName/NamePlayerBtn0\nwait 0.8\n"
     "type Bo\nkey escape\nwait 0.8\ntap Canvas/AllParent/EnterName/StartGameBtn\nwait 1.5\n"
     "tap Canvas/AllParent/Help\nwait 1.5\nexpect MainScriptObj:MainScript.curScreen == InGame\n",
     // Five balls up one after the other; the first are back in the tray before the round repeats.
     "throw 0\nwait 0.25\nthrow 1 -120\nwait 0.25\nthrow 2 120\nwait 0.25\nthrow 3 -60\nwait 0.25\nthrow 4 60\nwait 3\n"},
    // The ball selection open from the game: the carousel turning under a drag
    // (two steps a swipe) while the arena is hidden.
    {"balls",
     "tap Canvas/AllParent/InGame/SelectBallBtn\nwait 1.5\nexpect MainScriptObj:MainScript.curScreen == BallSelect\n"
     "expect LevelParent:active == 0\n",
     "swipe 180 650 400 650 0.4\nwait 1.1\n"},
    // A throw first: the clock starts with the first valid throw, which the
    // play state's measuring makes only when that state is measured too; the
    // wait is longer than the trial's 30 s because dunks add time.
    {"result",
     "tap Canvas/AllParent/BallSelect/OkBtn\nwait 1.5\nthrow 0\nwait 0.5\n"
     "wait 45\nexpect MainScriptObj:MainScript.curScreen == GameOver\nwait 2.5\n",
     "wait 1\n"},
};

struct Game {
    engine::Scene* scene = nullptr;  ///< the active scene while the main scene's benchmarks run
    size_t reached = 0;  ///< states reached so far
    bool broken = false;
};

Game& TheGame() {
    static Game game;
    return game;
}

void BM_MainScene(benchmark::State& state) {
    if (!Start(state)) return;
    Game& g = TheGame();
    const size_t want = static_cast<size_t>(state.range(0));
    std::string error;
    if (g.broken) {
        state.SkipWithError("the main scene did not reach an earlier state");
        return;
    }
    if (!g.scene) {
        if (!NewRun(1, error)) {
            state.SkipWithError(("settings: " + error).c_str());
            return;
        }
        std::vector<std::string> errors;
        auto loaded = engine::SceneLoader::Load("main", &errors);
        if (!loaded || !errors.empty()) {
            g.broken = true;
            state.SkipWithError(("the main scene does not load cleanly: " + (errors.empty() ? std::string("no scene") : errors[0])).c_str());
            return;
        }
        g.scene = loaded.get();
        engine::SceneManager::SetActiveScene(std::move(loaded));
        g.scene->ActivateLoaded();
    }
    engine::Scene& scene = *g.scene;
    for (; g.reached <= want; ++g.reached) {
        // Getting there is not measured (it is drawn: the UI's layout follows its drawing).
        if (!Play(kStates[g.reached].reach, [&] { ReachFrame(scene); }, error)) {
            g.broken = true;
            state.SkipWithError((std::string("reaching ") + kStates[g.reached].name + ": " + error).c_str());
            return;
        }
    }
    if (!Governing()) TheDisplay().SetRenderScale(static_cast<float>(mainScalePercent) / 100.0f);
    Measure m(kStates[want].name);
    for (auto _ : state) {
        while (!m.Done()) {
            if (!Play(kStates[want].measure, [&] { m.Frame(scene); }, error)) {
                state.SkipWithError((std::string("measuring ") + kStates[want].name + ": " + error).c_str());
                return;
            }
        }
    }
    m.Report(state, kStates[want].name);
    if (!shotsDir.empty()) {
        std::filesystem::create_directories(shotsDir);
        engine::WritePng(shotsDir + "/" + kStates[want].name + ".png", TheDisplay().ReadPixels());
    }
    if (!Governing()) TheDisplay().SetRenderScale(1);
}

void BM_EmptyFrame(benchmark::State& state) {
    if (!Start(state)) return;
    engine::EngineContext::Reset();
    engine::SetUpDisplay(TheDisplay(), pixelLights);
    engine::SceneManager::SetActiveScene(std::make_unique<engine::Scene>("empty"));
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    scene->GetSystem<engine::RenderSystem>();
    if (Governing()) TheGovernor().Apply(TheDisplay());
    Measure m("empty");
    for (auto _ : state) {
        while (!m.Done()) m.Frame(*scene);
    }
    m.Report(state, "empty");
    engine::SceneManager::Unload();
}

void BM_ShowcaseFrame(benchmark::State& state) {
    if (!Start(state)) return;
    std::string error;
    if (!NewRun(42, error)) {
        state.SkipWithError(("settings: " + error).c_str());
        return;
    }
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
    if (Governing() && state.range(0) != 100) {
        state.SkipWithError("the governor chooses the scale");
        engine::SceneManager::Unload();
        return;
    }
    if (!Governing()) TheDisplay().SetRenderScale(static_cast<float>(state.range(0)) / 100.0f);
    Measure m(state.range(0) == 100 ? "showcase" : "showcase, scaled");
    for (auto _ : state) {
        while (!m.Done()) m.Frame(*scene);
    }
    m.Report(state, m.label.c_str());
    if (!Governing()) TheDisplay().SetRenderScale(1);
    if (!screenshotPath.empty()) engine::WritePng(screenshotPath, TheDisplay().ReadPixels());
    engine::SceneManager::Unload();
}

BENCHMARK(BM_EmptyFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
// Argument: the render scale of the 3D picture in percent (the UI stays at full size).
BENCHMARK(BM_ShowcaseFrame)->Arg(100)->Arg(70)->Iterations(1)->Unit(benchmark::kMillisecond);
// Argument: the state (0 menu, 1 in play, 2 the ball selection, 3 the result
// screen), played in that order; last, as the main scene then stays loaded to the end.
BENCHMARK(BM_MainScene)->ArgName("state")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Every recorded frame as JSON: the size, threads and mode of the run, then
/// one object a frame (state, ms, step: -1 when not governed, profiled).
bool WriteFramesJson(const std::string& path) {
    std::ofstream out(path);
    const char* threads = std::getenv("LP_NUM_THREADS");
    out << "{\"width\": " << kWidth << ", \"height\": " << kHeight << ", \"lp_num_threads\": " << (threads ? threads : "null")
        << ", \"governed\": " << (governed ? "true" : "false") << ", \"pinned_step\": " << pinnedStep
        << ", \"target_fps\": " << targetFps << ",\n \"frames\": [";
    for (size_t i = 0; i < frameRecords.size(); ++i) {
        const FrameRecord& f = frameRecords[i];
        char line[256];
        std::snprintf(line, sizeof line, "%s\n  {\"state\": \"%s\", \"ms\": %.3f, \"step\": %d, \"profiled\": %s}",
                      i ? "," : "", f.state.c_str(), f.ms, f.step, f.profiled ? "true" : "false");
        out << line;
    }
    out << "\n]}\n";
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshotPath = argv[++i];
        } else if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc) {
            shotsDir = argv[++i];
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            std::sscanf(argv[++i], "%dx%d", &kWidth, &kHeight);
        } else if (std::strcmp(argv[i], "--lights") == 0 && i + 1 < argc) {
            pixelLights = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
            sceneName = argv[++i];
        } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            mainScalePercent = std::clamp(std::atoi(argv[++i]), 10, 100);
        } else if (std::strcmp(argv[i], "--per-object") == 0 && i + 1 < argc) {
            perObjectTop = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--msaa") == 0 && i + 1 < argc) {
            msaaSamples = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--governor") == 0) {
            governed = true;
        } else if (std::strcmp(argv[i], "--step") == 0 && i + 1 < argc) {
            pinnedStep = engine::FrameBudgetGovernor::FindStep(argv[++i]);
            if (pinnedStep < 0) {
                std::fprintf(stderr, "bench_render_frame: no step \"%s\" in the quality ladder\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--target-fps") == 0 && i + 1 < argc) {
            targetFps = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--frames-json") == 0 && i + 1 < argc) {
            framesJsonPath = argv[++i];
        } else {
            rest.push_back(argv[i]);
        }
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    engine::RenderProfile::SetPerObject(perObjectTop > 0);
    engine::Log::SetQuiet(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    int code = 0;
    if (!framesJsonPath.empty() && !WriteFramesJson(framesJsonPath)) {
        std::fprintf(stderr, "bench_render_frame: cannot write %s\n", framesJsonPath.c_str());
        code = 1;
    }
    engine::SceneManager::Unload();
    TheDisplay().Close();
    std::error_code ignored;
    std::filesystem::remove_all(Scratch("swishline_render_bench"), ignored);
    std::filesystem::remove(Scratch("swishline_render_bench") + ".txt", ignored);
    return code;
}

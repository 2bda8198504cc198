// Application: the program's lifetime and its frame loop.
#include "engine/app/application.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/asset_generation.h"
#include "engine/app/command_line.h"
#include "engine/app/engine_setup.h"
#include "engine/app/platform_turn.h"
#include "engine/app/quit_signals.h"
#include "engine/app/scenario_runner.h"
#include "engine/app/scene_loading.h"
#include "engine/app/settings.h"
#include "engine/app/ui_touch_point.h"
#include "engine/assets/png_encode.h"
#include "engine/assets/texture_builder.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/wav_file.h"
#include "engine/core/asset.h"
#include "engine/core/asset_name.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/net/web_request_system.h"
#include "engine/render/display.h"
#include "engine/render/frame_budget_governor.h"
#include "engine/render/quality_settings.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"

#ifndef SWISHLINE_VERSION
#define SWISHLINE_VERSION "dev"
#endif
#ifndef SWISHLINE_ASSETS_DIR
#define SWISHLINE_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

// The assets folder: $SWISHLINE_ASSETS_DIR; else beside the executable, as
// installed (PREFIX/bin/swishline finds PREFIX/share/swishline/assets) or
// unpacked (assets/ next to it); else ./assets; else, for a development build,
// the source tree's.
std::string FindAssets() {
    if (const char* env = std::getenv("SWISHLINE_ASSETS_DIR"); env && *env) return env;
    std::vector<std::filesystem::path> candidates;
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path exeDir(base);
        SDL_free(base);
        candidates.push_back(exeDir / "../share/swishline/assets");
        candidates.push_back(exeDir / "assets");
    }
    candidates.emplace_back("assets");
    for (const auto& c : candidates) {
        std::error_code ec;
        if (std::filesystem::exists(c / "settings.json", ec)) return c.lexically_normal().string();
    }
    return SWISHLINE_ASSETS_DIR;
}

int WriteAssetsSheet(const std::string& file) {
    auto images = BuildAllTextures(SceneLoader::AssetsRoot() + "/recipes/textures");
    if (!WritePng(file, MakeContactSheet(images, 192))) {
        std::fprintf(stderr, "swishline: cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("wrote %zu textures to %s\n", images.size(), file.c_str());
    return 0;
}

int ExportAudio(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int written = 0;
    for (auto& clip : AssetRegistry::All<AudioClip>()) {
        if (std::string why; !IsConfinedName(clip->name, &why, /*allowFolders=*/false)) {
            std::fprintf(stderr, "swishline: sound %s; not exported\n", why.c_str());
            return 1;
        }
        const std::string path = folder + "/" + clip->name + ".wav";
        if (!WriteWav(path, *clip)) {
            std::fprintf(stderr, "swishline: cannot write %s\n", path.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("wrote %d sounds to %s\n", written, folder.c_str());
    return 0;
}

// The settings' window icon among the generated textures; null (logged) when
// the setting names none that exists.
std::shared_ptr<Texture> WindowIcon() {
    const std::string& name = Settings::Current().windowIcon;
    if (name.empty()) return nullptr;
    auto icon = AssetRegistry::Find<Texture>(name);
    if (!icon) Log::Error("settings: windowIcon \"" + name + "\" is no generated texture");
    return icon;
}

int WriteIcon(const std::string& file) {
    auto icon = WindowIcon();
    if (!icon) {
        std::fprintf(stderr, "swishline: no window icon to write (settings.json names none)\n");
        return 1;
    }
    if (!WritePng(file, icon->pixels())) {
        std::fprintf(stderr, "swishline: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}

bool Screenshot(Display& display, const std::string& file, std::string& error) {
    if (!display.HasGraphics()) {
        error = "this run draws nothing (use --render offscreen or window)";
        return false;
    }
    const Image image = display.ReadPixels();
    if (image.Empty() || !WritePng(file, image)) {
        error = "cannot write the screenshot " + file;
        return false;
    }
    return true;
}

/// Milliseconds of the start-up so far, for the start-up detail lines
/// ("start-up: PHASE at N ms") the start-up benchmark reads.
class StartupClock {
public:
    void Mark(const char* phase) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        Log::Detail(std::string("start-up: ") + phase + " at " + std::to_string(static_cast<int>(ms)) + " ms");
    }

private:
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

/// Every double-quoted string of a text file (a scene: the names of what it
/// shows among them); empty when it cannot be read.
std::vector<std::string> QuotedIn(const std::string& file) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    for (size_t open = text.find('"'); open != std::string::npos;) {
        const size_t close = text.find('"', open + 1);
        if (close == std::string::npos) break;
        out.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('"', close + 1);
    }
    return out;
}

/// Game seconds a script waits for the start scene to hand over.
constexpr double kScriptHandOverLimit = 30;

std::string DefaultScene() {
    return std::filesystem::exists(SceneLoader::ScenePath("loading")) ? "loading" : "main";
}

}  // namespace

const char* AssetsFolder() { return SceneLoader::AssetsRoot().c_str(); }

namespace {

/// The frame loop of a started run, until the window closes, the script ends
/// or the --quit-after time is up.
void RunFrames(const CommandLine& cl, const std::string& sceneName, Display& display, ScenarioRunner* runner,
               Scene* active, StartupClock& startup, bool governed) {
    FrameBudgetGovernor& governor = FrameBudgetGovernor::Current();
    const DisplayMode displayMode = cl.EffectiveRender();
    bool firstFrame = true;
    // The start scene's hand-over to the scene it loads, and the new scene's first frames (the start-up benchmark times them).
    constexpr int kHandOverFrames = 5;
    int framesSinceHandOver = -1;
    // Frames after the hand-over the quality governor does not judge (the new scene's first draws).
    constexpr int kSettleAfterHandOver = 30;
    // A script run on the default start begins in the scene the loading scene
    // hands over to, so scripts written for "main" need not know about the logo;
    // `--scene loading` scripts the loading scene itself.
    Scene* scriptHeldBy = (runner && cl.scene.empty() && sceneName == "loading") ? active : nullptr;

    // Headless runs use a fixed frame time, as fast as the machine runs; while
    // a web request is in flight, frames are paced to the wall clock so that
    // replies arrive at a realistic game time. Windowed runs use the wall clock.
    const bool fixedStep = cl.headless || runner;
    SceneLoading::SetWaitForParsing(fixedStep);
    const double dt = 1.0 / cl.frameRate;
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;
    auto wallStart = Clock::now();
    auto lastFrame = Clock::now();
    double pacedGameTime = 0;
    bool quit = false;  // a window close or a quit signal
    bool inBackground = false;
    QuitSignals::Install();
    while (!quit) {
        YieldToPlatform();
        Input::BeginFrame();
        if (displayMode != DisplayMode::None) {
            const PixelRect f = display.Frame();
            PumpSdlEvents({display.WindowWidth(), display.WindowHeight(), f.x, f.y, f.width, f.height}, quit);
        }
        if (QuitSignals::Received()) quit = true;
        if (quit) break;
        if (scriptHeldBy && SceneManager::ActiveScene() != scriptHeldBy) scriptHeldBy = nullptr;
        if (scriptHeldBy && Time::unscaledTime > kScriptHandOverLimit) {
            Log::Error("the start scene has not handed over after " + std::to_string(int(kScriptHandOverLimit)) +
                       " s; the script runs in it");
            scriptHeldBy = nullptr;
        }
        if (runner && !scriptHeldBy && !runner->BeforeFrame()) break;
        if (Input::inBackground() != inBackground) {
            // Going to the background silences the sound and tells the scene
            // (a running game pauses and saves); coming back resumes the sound.
            inBackground = Input::inBackground();
            Log::Info(inBackground ? "app: in the background" : "app: back in the foreground");
            AudioMixer::Main().SetPaused(inBackground);
            SceneManager::ActiveScene()->SendApplicationPause(inBackground);
        }
        if (cl.quitAfter && Time::unscaledTime + 1e-9 >= *cl.quitAfter) break;
        WebRequestSystem::Update();
        double frameSeconds = dt;
        if (fixedStep) {
            // (A browser's own turn already paces the frames; the replies arrive in it.)
            if (WebRequestSystem::InFlightCount() > 0 && !PlatformPacesFrames()) {
                std::this_thread::sleep_until(wallStart + std::chrono::duration_cast<Clock::duration>(Seconds(pacedGameTime)));
            } else {
                wallStart = Clock::now() - std::chrono::duration_cast<Clock::duration>(Seconds(pacedGameTime));
            }
            pacedGameTime += dt;
        } else {
            const int target = Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
            if (!PlatformPacesFrames())
                std::this_thread::sleep_until(lastFrame + std::chrono::duration_cast<Clock::duration>(Seconds(1.0 / target)));
            const auto now = Clock::now();
            frameSeconds = Seconds(now - lastFrame).count();
            lastFrame = now;
        }
        AudioMixer::Main().Advance(frameSeconds);  // headless: the voice clock; with a device: hand-over and ended voices
        Canvas::SetDefaultScreenSize(display.Width(), display.Height());
        const auto workStart = Clock::now();
        display.BeginFrame();
        SceneManager::ActiveScene()->Frame(frameSeconds);
        display.Present();
        // Frames while a scene loads or assets are made in the background say nothing of the device.
        const bool loading = SceneLoading::Busy() || !AssetGeneration::Done() ||
                             (framesSinceHandOver >= 0 && framesSinceHandOver < kSettleAfterHandOver);
        if (governed && !loading) {
            const double workMs = 1000 * (Seconds(Clock::now() - workStart).count() - display.LastSwapSeconds());
            if (governor.AddFrame(workMs, frameSeconds)) governor.Apply(display);
        }
        if (firstFrame) {
            // The driver may still be drawing it: the mark waits until the picture is whole.
            firstFrame = false;
            display.Finish();
            startup.Mark("first frame presented");
            AssetGeneration::ReleaseRest();
        }
        if (framesSinceHandOver >= 0 && ++framesSinceHandOver == kHandOverFrames) {
            display.Finish();
            startup.Mark("5 frames after the hand-over");
        }
        SceneLoading::Update();
        if (framesSinceHandOver < 0 && SceneManager::ActiveScene() != active) {
            framesSinceHandOver = 0;
            startup.Mark("hand-over");
        }
        AssetGeneration::Update();
    }
    if (quit && !inBackground) {
        // A desktop's window close or a quit signal leaves the game as a phone's
        // home key does (a running game pauses and saves) before the app ends.
        const int sig = QuitSignals::Received();
        Log::Info(std::string("app: quitting on ") + (sig ? QuitSignals::Name(sig) : "the window's close") +
                  "; paused and saved first");
        SceneManager::ActiveScene()->SendApplicationPause(true);
    }
}

/// Everything after the asset generation started: the tool runs, or the
/// display, the script, the start scene and the frames. Returns the exit code.
int RunStarted(const CommandLine& cl, const std::string& sceneName, Display& display, StartupClock& startup) {
    const Settings& settings = Settings::Current();
    std::string error;
    if (!cl.exportAudio.empty()) {
        AssetGeneration::Finish();
        return ExportAudio(cl.exportAudio);
    }
    if (!cl.writeIcon.empty()) {
        AssetGeneration::Finish();
        return WriteIcon(cl.writeIcon);
    }

    const DisplayMode displayMode = cl.EffectiveRender();
    if (displayMode != DisplayMode::None) SdlInputInit();
    display.requestedMsaaSamples = cl.msaa;
    display.SetFrameShape(settings.frameMinHeightPerWidth, settings.frameMaxHeightPerWidth);
    if (!display.Open(displayMode, cl.width, cl.height)) {
        std::fprintf(stderr, "swishline: cannot open the display: %s\n", display.LastError().c_str());
        return 1;
    }
    if (auto icon = WindowIcon(); icon && !display.SetIcon(icon->pixels()))
        Log::Error("window icon: " + display.LastError());
    SetUpDisplay(display, cl.pixelLights);
    // Where frames follow the wall clock and the command line chose no MSAA
    // or lights, the quality is measured from the full picture down.
    const bool governed = SetUpFrameBudget(display, !cl.headless && cl.script.empty() &&
                                                        cl.msaa == QualitySettings::kAuto &&
                                                        cl.pixelLights == QualitySettings::kAuto);
    startup.Mark("display open");

    std::unique_ptr<ScenarioRunner> runner;
    if (!cl.script.empty()) {
        runner = std::make_unique<ScenarioRunner>();
        runner->frameRate = cl.frameRate;
        runner->screenshot = [&display](const std::string& file, std::string& err) {
            return Screenshot(display, file, err);
        };
        runner->uiCentre = UiTouchPoint;
        if (!runner->Load(cl.script, error)) {
            std::fprintf(stderr, "swishline: %s\n", error.c_str());
            return 2;
        }
    }

    std::vector<std::string> loadErrors;
    auto scene = SceneLoader::Load(sceneName, &loadErrors);
    if (!scene) {
        std::fprintf(stderr, "swishline: cannot load the scene \"%s\"\n", sceneName.c_str());
        return 1;
    }
    Scene* active = scene.get();
    SceneManager::SetActiveScene(std::move(scene));
    active->ActivateLoaded();
    startup.Mark("scene started");
    RunFrames(cl, sceneName, display, runner.get(), active, startup, governed);
    if (!cl.screenshot.empty()) {
        if (!Screenshot(display, cl.screenshot, error)) std::fprintf(stderr, "swishline: %s\n", error.c_str());
    }
    return runner ? runner->Finish() : 0;
}

/// The one way out of a run whose asset generation started, whatever the
/// run's end: the workers stop before anything they may log into goes away.
void ShutDown(Display& display) {
    AssetGeneration::Stop();
    SceneLoading::CancelAll();
    SceneManager::Unload();
    AudioMixer::Main().CloseDevice();
    WebRequestSystem::Shutdown();
    display.Close();
}

}  // namespace

int RunApplication(int argc, char** argv, const ApplicationHooks& hooks) {
    StartupClock startup;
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

    RunOptions options;
    options.assetsFolder = FindAssets();
    options.configFile = cl.configFile;
    options.dataFolder = cl.dataDir;
    if (cl.seed) options.seed = *cl.seed;
    options.headless = cl.headless;
    if (!SetUpRun(options, error)) {
        std::fprintf(stderr, "swishline: %s\n", error.c_str());
        return 2;
    }
    const Settings& settings = Settings::Current();
    RegisterAllTypes(hooks);

    // Everything the player sees and hears is generated from recipes, in the
    // background while the first scene shows; what it needs first is made
    // when it asks, and a scene loading behind it builds once all is in.
    if (!cl.assetsSheet.empty()) return WriteAssetsSheet(cl.assetsSheet);
    const std::string sceneName = cl.scene.empty() ? DefaultScene() : cl.scene;
    // The window's icon is wanted as the display opens: it comes first too.
    std::vector<std::string> firstNames = QuotedIn(SceneLoader::ScenePath(sceneName));
    if (!settings.windowIcon.empty()) firstNames.push_back(settings.windowIcon);
    // The output opens first so that the sounds are made ready for its rate as they are generated.
    const bool toolRun = !cl.exportAudio.empty() || !cl.writeIcon.empty();
    if (!cl.headless && !toolRun) AudioMixer::Main().OpenDevice();
    AssetGeneration::Start(options.assetsFolder, AssetGeneration::DefaultWorkers(), firstNames,
                           toolRun ? 0 : AudioMixer::Main().SampleRate());
    startup.Mark("generation started");
    SceneLoading::SetBuildGate([](bool wait) {
        if (wait) AssetGeneration::Finish();
        return AssetGeneration::Update();
    });

    // From here every way out, early or not, goes through ShutDown.
    Display display;
    const int code = RunStarted(cl, sceneName, display, startup);
    ShutDown(display);
    return code;
}

}  // namespace engine

// EngineSetup: the run's set-up in the order its parts depend on each other.
#include "engine/app/engine_setup.h"

#include <chrono>
#include <filesystem>

#include "engine/app/asset_generation.h"
#include "engine/app/engine_types.h"
#include "engine/app/settings.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/net/url_opener.h"
#include "engine/net/web_request_system.h"
#include "engine/render/display.h"
#include "engine/render/frame_budget_governor.h"
#include "engine/render/quality_settings.h"
#include "engine/storage/data_folder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"

namespace engine {
namespace {

// The fonts: the configured folder; when it has no DejaVu Sans (a desktop
// without fonts-dejavu-core), the copy an install puts beside the assets.
std::string ChooseFontsFolder(const std::string& configured, const std::string& assetsFolder) {
    // With an error code, exists() reports a folder it can't examine as false instead of throwing,
    // and the search moves on.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(configured) / "DejaVuSans.ttf", ec)) return configured;
    const std::filesystem::path bundled = std::filesystem::path(assetsFolder) / "../fonts";
    // The path is tidied as text only: "/opt/app/assets/../fonts" becomes "/opt/app/fonts".
    if (std::filesystem::exists(bundled / "DejaVuSans.ttf", ec)) return bundled.lexically_normal().string();
    return configured;
}

// The fallback face likewise: the configured file, else the installed copy of that file.
std::string ChooseFallbackFont(const std::string& configured, const std::string& assetsFolder) {
    std::error_code ec;
    // The empty case must leave first: an empty file name joined below would give the fonts folder
    // itself, which could exist and be returned as if it were a font file.
    if (configured.empty() || std::filesystem::exists(configured, ec)) return configured;
    const std::filesystem::path bundled =
        std::filesystem::path(assetsFolder) / "../fonts" / std::filesystem::path(configured).filename();
    if (std::filesystem::exists(bundled, ec)) return bundled.lexically_normal().string();
    return configured;
}

}  // namespace

// The context reset comes first so that it can't undo what follows. On false, the reset, the
// folders and the seed have already taken effect, but nothing that depends on the settings has
// been configured.
bool SetUpRun(const RunOptions& options, std::string& error) {
    EngineContext::Reset();
    Log::Detail("assets: " + options.assetsFolder);
    SceneLoader::SetAssetsRoot(options.assetsFolder);
    if (!options.dataFolder.empty()) DataFolder::Override(options.dataFolder);
    Random::InitState(options.seed ? *options.seed
                                   : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (!Settings::Load(options.assetsFolder, options.configFile, error)) return false;
    const Settings& settings = Settings::Current();
    WebRequestSystem::Configure(settings.webRequests);
    UrlOpener::SetStoreSchemes(settings.storeSchemes);
    UrlOpener::SetHeadless(options.headless);
    Font::SetFontsFolder(ChooseFontsFolder(settings.fontsFolder, options.assetsFolder));
    const std::string fallback = ChooseFallbackFont(settings.fallbackFont, options.assetsFolder);
    // No fallback becomes an empty list, not a list holding one empty name.
    Font::SetFallbackFiles(fallback.empty() ? std::vector<std::string>{} : std::vector<std::string>{fallback});
    return true;
}

void RegisterAllTypes(const ApplicationHooks& hooks) {
    RegisterEngineTypes();
    // Either hook may be left unset, and calling an empty std::function would throw.
    if (hooks.registerTypes) hooks.registerTypes();
    if (hooks.registerArt) hooks.registerArt();
}

void BuildAllAssets(const std::string& assetsFolder, const ApplicationHooks& hooks) {
    RegisterAllTypes(hooks);
    // The initialiser of a function-local static runs once per process, so the first call's folder
    // decides the assets; a later call with another folder generates nothing.
    static const bool built = [&] {
        // The sounds at the mixer's rate, as the app keeps them.
        AssetGeneration::Start(assetsFolder, AssetGeneration::DefaultWorkers(), {}, AudioMixer::Main().SampleRate());
        // Finish has to come before Stop, which lets workers leave with jobs still waiting. Finish
        // also joins the workers once the last job is registered.
        AssetGeneration::Finish();
        AssetGeneration::Stop();
        return true;
    }();
    (void)built;
}

void SetUpDisplay(const Display& display, int pixelLights) {
    // Zero is a real choice, no pixel lights; only a negative count asks for the device's default.
    QualitySettings::pixelLightCount =
        pixelLights >= 0 ? pixelLights : QualitySettings::DefaultPixelLightCount(display.IsSoftwareRasteriser());
    Canvas::SetDefaultScreenSize(display.Width(), display.Height());
}

bool SetUpFrameBudget(Display& display, bool measure) {
    FrameBudgetGovernor& governor = FrameBudgetGovernor::Current();
    const Settings& settings = Settings::Current();
    governor.SetTargetFps(settings.frameBudgetTargetFps);
    // A negative index means that no fixed step is set. `measure` matters only then: a pinned step
    // is applied either way, provided the display has graphics.
    const int pinned = FrameBudgetGovernor::FindStep(settings.frameBudgetStep);
    if (!display.HasGraphics() || (pinned < 0 && !measure)) return false;
    governor.Pin(pinned);
    if (pinned < 0) Log::Info(std::string("render: quality step 0 \"") + governor.CurrentStep().name + "\" (measured from here)");
    // Comes after Pin, so that the step put into force is the one just chosen.
    governor.Apply(display);
    return true;
}

}  // namespace engine

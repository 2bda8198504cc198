// Settings: the build settings (assets/settings.json), overridden by a
// --config file: the web-request limits, the store schemes links may use,
// fonts, the window icon, the picture's shape. A part another layer owns
// (the game's addresses and links) is read from the same documents through
// a SettingsPart. No secret lives here.
// Depends on: core (Json), net (WebRequestSettings), render (the quality ladder's step names).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/type_info.h"
#include "engine/net/web_request_settings.h"

namespace engine {

/// Settings another layer owns, read from every settings document in turn.
struct SettingsPart {
    /// Back to the defaults, before the first document.
    std::function<void()> reset;
    /// Reads this part's keys of one document; false with `error` naming the file on a bad value.
    std::function<bool(const Json& doc, const std::string& fileName, std::string& error)> apply;
    /// After the last document (environment overrides).
    std::function<void()> finish;
};

struct Settings {
    WebRequestSettings webRequests;
    std::vector<std::string> storeSchemes{"market", "itms-apps"};
    std::string fontsFolder = "/usr/share/fonts/truetype/dejavu";
    /// The face for characters DejaVu lacks (Chinese, Japanese, Korean names).
    std::string fallbackFont = "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf";
    /// Name of the generated texture shown as the window's and the desktop's icon ("" for none).
    std::string windowIcon;
    /// The shapes the picture may take, as height / width (0: any); a window
    /// outside them shows the picture in the middle with black bars.
    double frameMinHeightPerWidth = 0, frameMaxHeightPerWidth = 0;
    /// "frameBudget": the frame rate the quality governor holds (60, or 30 to
    /// save the battery) and the step of its ladder to pin ("auto": measured;
    /// a step's number or name pins it, as tests and benchmarks do).
    int frameBudgetTargetFps = 60;
    std::string frameBudgetStep = "auto";

    /// The settings in force.
    static Settings& Current();
    /// Reads `assetsFolder`/settings.json, then `configFile` (if not empty),
    /// each for these settings and then for every part; then the parts' finish.
    /// False with `error` naming the file on a bad file or value.
    static bool Load(const std::string& assetsFolder, const std::string& configFile, std::string& error);
    /// Adds a part under `name` that every later Load reads (process-wide, like
    /// the type registry; adding a name again replaces it).
    static void AddPart(const std::string& name, SettingsPart part);
    /// Applies one settings document (keys as in settings.json); false with `error` on a bad value.
    bool Apply(const Json& doc, const std::string& fileName, std::string& error);
};

}  // namespace engine

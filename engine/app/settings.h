// Settings: the build settings (assets/settings.json), overridden by a
// --config file and by environment variables. No secret lives here: the
// high-score submission key comes only from the environment or a file in the
// data folder, and is never logged or shown.
// Depends on: core (Json), net (WebRequestSettings), render (the quality ladder's step names).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/type_info.h"
#include "engine/net/web_request_settings.h"

namespace engine {

struct Settings {
    std::string highScoresBaseUrl;
    std::string consentBaseUrl;
    std::map<std::string, std::string> links;  ///< URL_GAME, URL_PRIVACY_POLICY, ...
    WebRequestSettings webRequests;
    std::vector<std::string> storeSchemes{"market", "itms-apps"};
    std::string fontsFolder = "/usr/share/fonts/truetype/dejavu";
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
    /// then SWISHLINE_HIGHSCORES_BASE_URL / SWISHLINE_CONSENT_BASE_URL.
    /// False with `error` naming the file on a bad file or value.
    static bool Load(const std::string& assetsFolder, const std::string& configFile, std::string& error);
    /// Applies one settings document (keys as in settings.json); false with `error` on a bad value.
    bool Apply(const Json& doc, const std::string& fileName, std::string& error);
    /// The link of that name, or "" (logged) when it is not set.
    std::string Link(const std::string& name) const;

    /// The high-score submission key: SWISHLINE_HIGHSCORE_KEY, else the file
    /// highscore.key in the data folder (trimmed); "" when neither exists.
    static std::string HighScoreKey();
};

}  // namespace engine

// OnlineSettings: the game's own part of the build settings — the addresses
// of the high-score and consent services (scheme and host, optionally a
// port), the seven outside links — and the rule for the high-score
// submission key. The engine reads its generic settings from the same files;
// this part reads highScoresBaseUrl, consentBaseUrl and links from each, then
// SWISHLINE_HIGHSCORES_BASE_URL and SWISHLINE_CONSENT_BASE_URL override them.
// The key is no setting: it comes only from the environment or a file in the
// data folder, and is never logged or shown.
// Depends on: engine/app (Settings, SettingsPart), engine/core (EngineContext).
#pragma once

#include <map>
#include <string>

#include "engine/core/type_info.h"

namespace game {

struct OnlineSettings {
    std::string highScoresBaseUrl;
    std::string consentBaseUrl;
    std::map<std::string, std::string> links;  ///< URL_GAME, URL_PRIVACY_POLICY, ...

    /// The settings in force (an engine context service).
    static OnlineSettings& Current();
    /// Makes every later settings load read this part (once per process).
    static void Register();
    /// Reads this part's keys of one settings document; false with `error` naming the file.
    bool Apply(const engine::Json& doc, const std::string& fileName, std::string& error);
    /// The link of that name, or "" (logged) when it is not set.
    std::string Link(const std::string& name) const;
    /// The high-score submission key: SWISHLINE_HIGHSCORE_KEY, else the file
    /// highscore.key in the data folder (trimmed); "" when neither exists.
    static std::string HighScoreKey();
};

}  // namespace game

// OnlineSettings: the game's addresses and links, and the key rule.
#include "src/online/online_settings.h"

#include <cstdlib>

#include "engine/app/settings.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/file_store.h"

namespace game {

// Keeps one settings object as a service of the engine context, reached through Current. Register
// ties it into settings loading: reset restores the defaults, apply lays a JSON document's values
// over them, and finish lets environment variables override both addresses. The submission key is
// not part of that object; HighScoreKey looks it up on each call.
OnlineSettings& OnlineSettings::Current() {
    return engine::EngineContext::Current().Service<OnlineSettings>();
}

void OnlineSettings::Register() {
    engine::SettingsPart part;
    // Assigning a fresh object also drops links added by earlier documents.
    part.reset = [] { Current() = OnlineSettings(); };
    part.apply = [](const engine::Json& doc, const std::string& fileName, std::string& error) {
        return Current().Apply(doc, fileName, error);
    };
    part.finish = [] {
        OnlineSettings& s = Current();
        // The `*v` test treats a variable that is set but empty as not set.
        if (const char* v = std::getenv("SWISHLINE_HIGHSCORES_BASE_URL"); v && *v) s.highScoresBaseUrl = v;
        if (const char* v = std::getenv("SWISHLINE_CONSENT_BASE_URL"); v && *v) s.consentBaseUrl = v;
    };
    engine::Settings::AddPart("online", std::move(part));
}

bool OnlineSettings::Apply(const engine::Json& doc, const std::string& fileName, std::string& error) {
    if (!doc.is_object()) {
        error = fileName + ": settings must be one JSON object";
        return false;
    }
    for (auto [key, out] :
         {std::pair{"highScoresBaseUrl", &highScoresBaseUrl}, {"consentBaseUrl", &consentBaseUrl}}) {
        // An absent key keeps the present value, so a document may give just what it changes.
        if (!doc.contains(key)) continue;
        if (!doc[key].is_string()) {
            error = fileName + ": \"" + key + "\" must be a string";
            return false;
        }
        *out = doc[key].get<std::string>();
    }
    if (doc.contains("links")) {
        if (!doc["links"].is_object()) {
            error = fileName + ": \"links\" must be an object of addresses";
            return false;
        }
        for (auto it = doc["links"].begin(); it != doc["links"].end(); ++it) {
            if (!it->is_string()) {
                error = fileName + ": link \"" + it.key() + "\" must be a string";
                return false;
            }
            // Links merge by name: a repeated name replaces its address, the others stay.
            links[it.key()] = it->get<std::string>();
        }
    }
    return true;
}

std::string OnlineSettings::Link(const std::string& name) const {
    auto it = links.find(name);
    if (it == links.end()) {
        // An unknown name is logged and gives an empty string, so callers must expect one.
        engine::Log::Error("settings: no link named " + name);
        return "";
    }
    return it->second;
}

std::string OnlineSettings::HighScoreKey() {
    if (const char* v = std::getenv("SWISHLINE_HIGHSCORE_KEY"); v && *v) return v;
    const std::string path = engine::DataFolder::Path() + "/highscore.key";
    if (!engine::FileStore::Exists(path)) return "";
    auto text = engine::FileStore::ReadAllText(path);
    if (!text) return "";
    // Trimmed because a text file often ends in a line break, which would otherwise become part of
    // the key.
    std::string k = *text;
    while (!k.empty() && (k.back() == '\n' || k.back() == '\r' || k.back() == ' ')) k.pop_back();
    while (!k.empty() && (k.front() == ' ' || k.front() == '\t')) k.erase(k.begin());
    return k;
}

}  // namespace game

// Settings: loading and overrides.
#include "engine/app/settings.h"

#include <map>
#include <utility>

#include "engine/core/checked_number.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/render/frame_budget_governor.h"

namespace engine {

// Builds the one Settings object in force by layering JSON documents over the built-in defaults.
// Load resets everything, then runs Apply on settings.json and on the optional config file, so a
// key in the later document wins and an absent key keeps what was there. Registered parts see the
// same documents after Apply has accepted them, through a process-wide registry that outlives each
// Load. The first bad value stops the run with a message in error.
Settings& Settings::Current() { return EngineContext::Current().Service<Settings>(); }

// Keys are handled in a fixed order and written straight into the members, so on false the keys
// accepted before the bad one already hold their new values. Unknown keys are ignored here, since
// a part may own them.
bool Settings::Apply(const Json& doc, const std::string& fileName, std::string& error) {
    if (!doc.is_object()) {
        error = fileName + ": settings must be one JSON object";
        return false;
    }
    auto str = [&](const char* key, std::string& out) {
        if (!doc.contains(key)) return true;
        if (!doc[key].is_string()) {
            error = fileName + ": \"" + key + "\" must be a string";
            return false;
        }
        out = doc[key].get<std::string>();
        return true;
    };
    // A limit above 0 that its type holds (seconds as doubles, byte counts as size_t).
    auto num = [&]<class T>(const Json& obj, const char* key, T& out) {
        if (!obj.contains(key)) return true;
        // Converts into a temporary so a refused value never reaches the setting; 0 is refused
        // too.
        T v{};
        std::string why;
        if (!CheckedFromJson(obj[key], v, &why) || !(v > 0)) {
            error = fileName + ": \"webRequests\": \"" + key + "\" must be a number above 0 (" +
                    (why.empty() ? "got " + obj[key].dump() : why + ", got " + obj[key].dump()) + ")";
            return false;
        }
        out = v;
        return true;
    };
    if (!str("fontsFolder", fontsFolder) || !str("fallbackFont", fallbackFont) || !str("windowIcon", windowIcon)) return false;
    if (doc.contains("storeSchemes")) {
        if (!doc["storeSchemes"].is_array()) {
            error = fileName + ": \"storeSchemes\" must be an array of scheme names";
            return false;
        }
        // A present list replaces the earlier one instead of extending it, so an empty array
        // leaves no schemes.
        storeSchemes.clear();
        for (const auto& s : doc["storeSchemes"]) {
            if (s.is_string()) storeSchemes.push_back(s.get<std::string>());
        }
    }
    if (doc.contains("screenFrame")) {
        const Json& f = doc["screenFrame"];
        if (!f.is_object()) {
            error = fileName + ": \"screenFrame\" must be an object";
            return false;
        }
        if (!num(f, "minHeightPerWidth", frameMinHeightPerWidth) || !num(f, "maxHeightPerWidth", frameMaxHeightPerWidth)) {
            return false;
        }
        // Compares the merged values, not just this document's: with 1.5 and 2 from settings.json,
        // a config file giving only a maximum of 1.2 fails here.
        if (frameMaxHeightPerWidth < frameMinHeightPerWidth) {
            error = fileName + ": \"screenFrame\" has maxHeightPerWidth below minHeightPerWidth";
            return false;
        }
    }
    if (doc.contains("frameBudget")) {
        const Json& f = doc["frameBudget"];
        if (!f.is_object()) {
            error = fileName + ": \"frameBudget\" must be an object";
            return false;
        }
        if (f.contains("targetFps")) {
            // The type test comes first, so 60.0, which JSON holds as a float, is refused like 45.
            if (!f["targetFps"].is_number_integer() || (f["targetFps"] != 60 && f["targetFps"] != 30)) {
                error = fileName + ": \"frameBudget\": \"targetFps\" must be 60 or 30, not " + f["targetFps"].dump();
                return false;
            }
            frameBudgetTargetFps = f["targetFps"].get<int>();
        }
        if (f.contains("step")) {
            const Json& step = f["step"];
            // A step may be written as a number or a string; both become text, so 2 and "2" are
            // looked up and stored alike.
            const std::string text = step.is_string() ? step.get<std::string>()
                                     : step.is_number_integer() ? std::to_string(step.get<long long>())
                                                                : std::string();
            if (text != "auto" && FrameBudgetGovernor::FindStep(text) < 0) {
                error = fileName + ": \"frameBudget\": \"step\" must be \"auto\" or a step of the quality ladder (0.." +
                        std::to_string(FrameBudgetGovernor::Ladder().size() - 1) + " or its name), not " + step.dump();
                return false;
            }
            frameBudgetStep = text;
        }
    }
    if (doc.contains("webRequests")) {
        const Json& w = doc["webRequests"];
        if (!w.is_object()) {
            error = fileName + ": \"webRequests\" must be an object";
            return false;
        }
        if (!num(w, "connectTimeoutSeconds", webRequests.connectTimeoutSeconds) ||
            !num(w, "stallTimeoutSeconds", webRequests.stallTimeoutSeconds) ||
            !num(w, "deadlineSeconds", webRequests.deadlineSeconds) ||
            !num(w, "maxReplyBytes", webRequests.maxReplyBytes)) {
            return false;
        }
    }
    return true;
}

namespace {

// A function-local static is built on first use, so AddPart works even during static
// initialisation. The map makes parts run in name order, not in the order added.
std::map<std::string, SettingsPart>& Parts() {
    static std::map<std::string, SettingsPart> parts;
    return parts;
}

}  // namespace

void Settings::AddPart(const std::string& name, SettingsPart part) {
    Parts()[name] = std::move(part);
}

bool Settings::Load(const std::string& assetsFolder, const std::string& configFile, std::string& error) {
    Settings& s = Current();
    // Assigns in place, so references from Current() stay valid while values from an earlier Load
    // are dropped.
    s = Settings();
    for (auto& [name, part] : Parts())
        if (part.reset) part.reset();
    auto apply = [&](const std::string& file) {
        const Json doc = SceneLoader::ParseFile(file);
        if (!s.Apply(doc, file, error)) return false;
        for (auto& [name, part] : Parts())
            if (part.apply && !part.apply(doc, file, error)) return false;
        return true;
    };
    try {
        if (!apply(assetsFolder + "/settings.json")) return false;
        if (!configFile.empty() && !apply(configFile)) return false;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // Reached only when every document was accepted, so what a part sets here has the last word
    // over both files.
    for (auto& [name, part] : Parts())
        if (part.finish) part.finish();
    return true;
}

}  // namespace engine

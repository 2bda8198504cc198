// Sound builder: folder walk (files in name order, recipes in file order),
// JSON parsing with comments, dispatch by type, error reporting per recipe.
#include "engine/assets/sound_builder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "engine/assets/sound_recipe.h"
#include "engine/audio/clip_edges.h"
#include "engine/core/asset_name.h"
#include "engine/core/log.h"

namespace engine {
namespace {

/// The registered types, in registration order (the order error messages list them in).
std::vector<std::pair<std::string, SoundGenerator>>& SoundTypes() {
    // Created on the first call, so a registration made during static initialisation of another
    // source file still finds a ready list.
    static std::vector<std::pair<std::string, SoundGenerator>> types;
    return types;
}

std::string KnownTypes() {
    const auto& types = SoundTypes();
    if (types.empty()) return "none is registered";
    std::string list;
    for (size_t i = 0; i < types.size(); ++i) {
        // The last separator is " or ", the others are commas: three types read "a, b or c".
        if (i > 0) list += i + 1 == types.size() ? " or " : ", ";
        list += types[i].first;
    }
    return list;
}

}  // namespace

void RegisterSoundType(const std::string& type, SoundGenerator build) {
    for (auto& [known, existing] : SoundTypes()) {
        if (known == type) {
            // Replaced in place, so the type keeps its position in the list and the lookup in
            // BuildSound still meets one entry per type.
            existing = std::move(build);
            return;
        }
    }
    SoundTypes().emplace_back(type, std::move(build));
}

std::shared_ptr<AudioClip> BuildSound(const nlohmann::json& recipe) {
    SoundRecipe r(recipe);
    const std::string name = r.RequiredText("name");
    // The name is also the file name of an exported sound: it stays a plain name.
    if (std::string why; !IsConfinedName(name, &why, /*allowFolders=*/false)) throw SoundRecipeError("'name' " + why);
    const std::string type = r.RequiredText("type");
    for (const auto& [known, build] : SoundTypes()) {
        if (known != type) continue;
        // The builder gets the same reader that "name" and "type" came from. If it returns null,
        // the edges are not sealed and the null goes on to the caller; BuildAllSounds leaves such
        // a clip out.
        auto clip = build(r, name, type);
        // Every generated sound starts and ends at rest, whatever its composition.
        if (clip) SealClipEdges(*clip);
        return clip;
    }
    throw SoundRecipeError("unknown type '" + type + "' (" + KnownTypes() + ")");
}

std::vector<SoundRecipeEntry> ReadSoundRecipes(const std::string& recipesDir) {
    namespace fs = std::filesystem;
    std::vector<SoundRecipeEntry> clips;
    std::error_code ec;
    // With an error code this call does not throw, so a folder that cannot be examined is logged
    // like a missing one.
    if (!fs::is_directory(recipesDir, ec)) {
        Log::Error("sounds: recipe folder " + recipesDir + " does not exist");
        return clips;
    }
    std::vector<fs::path> files;
    // Only the folder itself is walked, not its subfolders.
    for (const auto& entry : fs::directory_iterator(recipesDir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory iteration has no fixed order. Sorting makes the result the same on each run, and
    // also settles which of two recipes with the same name is kept.
    std::sort(files.begin(), files.end());
    std::set<std::string> names;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json doc;
        try {
            // The flags keep exceptions on and let comments through. A file that could not be
            // opened arrives here as empty text, fails to parse and is logged like any other bad
            // file.
            doc = nlohmann::json::parse(text.str(), nullptr, true, true);
        } catch (const nlohmann::json::exception& e) {
            Log::Error("sounds: " + file.string() + ": not valid JSON: " + e.what());
            continue;
        }
        std::vector<nlohmann::json> recipes;
        if (doc.is_object() && doc.contains("sounds")) {
            // The wrapper may hold nothing beside the array; a file mixing "sounds" with other
            // keys is left out whole, not read in part.
            if (!doc["sounds"].is_array() || doc.size() != 1) {
                Log::Error("sounds: " + file.string() + ": \"sounds\" must be the file's only key, holding an array");
                continue;
            }
            recipes.assign(doc["sounds"].begin(), doc["sounds"].end());
        } else {
            recipes.push_back(doc);
        }
        for (size_t i = 0; i < recipes.size(); ++i) {
            const nlohmann::json& recipe = recipes[i];
            // A recipe without a usable name is labelled by its place in the file, counted from 1,
            // so the second is "#2". It is still listed, and BuildSound judges it later.
            const std::string label = recipe.is_object() && recipe.contains("name") && recipe["name"].is_string()
                                          ? recipe["name"].get<std::string>()
                                          : "#" + std::to_string(i + 1);
            // The set spans all files, so the first use of a name wins: one in a.json shuts out
            // the same name in b.json.
            if (!names.insert(label).second) {
                Log::Error("sounds: " + file.string() + ": " + label + ": the name is already used; skipped");
                continue;
            }
            clips.push_back({label, file.string(), recipe});
        }
    }
    return clips;
}

std::shared_ptr<AudioClip> BuildSoundOrLog(const SoundRecipeEntry& recipe) {
    // Catches any standard exception, not just recipe errors, so one failing builder costs its own
    // sound and the rest still get built.
    try {
        return BuildSound(recipe.recipe);
    } catch (const std::exception& e) {
        Log::Error("sounds: " + recipe.file + ": " + recipe.name + ": " + e.what());
        return nullptr;
    }
}

std::vector<std::shared_ptr<AudioClip>> BuildAllSounds(const std::string& recipesDir) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const SoundRecipeEntry& recipe : ReadSoundRecipes(recipesDir)) {
        // Failed recipes leave no gap, so a clip's index here can differ from its recipe's index
        // in the list.
        if (auto clip = BuildSoundOrLog(recipe)) clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace engine

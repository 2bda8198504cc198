// SoundRecipe: checked field access with messages that name the key.
#include "engine/assets/sound_recipe.h"

#include <cmath>
#include <sstream>
#include <utility>

namespace engine {

// Wraps a JSON object so that reads are checked for type and range, and failures throw
// SoundRecipeError with the dotted path of the key. The typed readers go through Find, which
// records each key asked for; CheckAllRead compares that record with the object, so it belongs
// after the last read. Nested objects become readers of their own with a longer prefix. The JSON
// is held by reference and must outlive the reader.
const nlohmann::json SoundRecipe::emptyObject = nlohmann::json::object();

SoundRecipe::SoundRecipe(const nlohmann::json& recipe, std::string where) : json(recipe), prefix(std::move(where)) {
    if (!json.is_object()) throw SoundRecipeError((prefix.empty() ? "recipe" : prefix) + " must be a JSON object");
}

std::string SoundRecipe::Where(const std::string& key) const { return prefix.empty() ? key : prefix + "." + key; }

bool SoundRecipe::Has(const std::string& key) const { return json.contains(key); }

const nlohmann::json* SoundRecipe::Find(const std::string& key) {
    // Recorded before the lookup, so absent keys land in the set too; that is harmless, because
    // CheckAllRead walks only the keys the object holds.
    read.insert(key);
    auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
}

float SoundRecipe::Number(const std::string& key, float fallback, float lo, float hi) {
    const nlohmann::json* v = Find(key);
    if (v == nullptr) return fallback;
    if (!v->is_number()) throw SoundRecipeError("'" + Where(key) + "' must be a number");
    const double x = v->get<double>();
    // Both bounds are inclusive. They apply to values from the recipe only; a fallback is returned
    // unchecked.
    if (!std::isfinite(x) || x < lo || x > hi) {
        std::ostringstream s;
        s << "'" << Where(key) << "' is " << x << ", outside [" << lo << ", " << hi << "]";
        throw SoundRecipeError(s.str());
    }
    return static_cast<float>(x);
}

int SoundRecipe::Integer(const std::string& key, int fallback, int lo, int hi) {
    const nlohmann::json* v = Find(key);
    if (v == nullptr) return fallback;
    // A value written as 3.0 is stored as floating point and is refused here.
    if (!v->is_number_integer()) throw SoundRecipeError("'" + Where(key) + "' must be an integer");
    const long long x = v->get<long long>();
    if (x < lo || x > hi) {
        throw SoundRecipeError("'" + Where(key) + "' is " + std::to_string(x) + ", outside [" + std::to_string(lo) +
                               ", " + std::to_string(hi) + "]");
    }
    return static_cast<int>(x);
}

std::string SoundRecipe::Text(const std::string& key, const std::string& fallback) {
    const nlohmann::json* v = Find(key);
    if (v == nullptr) return fallback;
    if (!v->is_string()) throw SoundRecipeError("'" + Where(key) + "' must be a string");
    return v->get<std::string>();
}

std::string SoundRecipe::RequiredText(const std::string& key) {
    if (!Has(key)) throw SoundRecipeError("missing '" + Where(key) + "'");
    return Text(key, "");
}

const nlohmann::json& SoundRecipe::Value(const std::string& key) {
    const nlohmann::json* v = Find(key);
    if (v == nullptr) throw SoundRecipeError("missing '" + Where(key) + "'");
    return *v;
}

// An absent child refers to the static empty object, since a temporary would leave the stored
// reference dangling. The child keeps its own read set, so its keys need a separate CheckAllRead.
SoundRecipe SoundRecipe::Child(const std::string& key) {
    const nlohmann::json* v = Find(key);
    return SoundRecipe(v ? *v : emptyObject, Where(key));
}

void SoundRecipe::CheckAllRead() const {
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!read.count(it.key())) throw SoundRecipeError("unknown key '" + Where(it.key()) + "'");
    }
}

}  // namespace engine

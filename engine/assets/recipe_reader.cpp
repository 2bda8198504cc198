// RecipeReader: typed, checked access to one texture recipe.
#include "engine/assets/recipe_reader.h"

namespace engine {

// Reads typed values out of one JSON object and keeps track of which keys were asked for. The
// typed readers look keys up through Find, which records them, and CheckAllUsed then rejects a key
// in the recipe that was never recorded, so it belongs after the last read. The reader holds only
// a reference, so the JSON must outlive it. A wrong type or range throws RecipeError; an absent
// optional key gives the fallback, which is not range-checked.
RecipeReader::RecipeReader(const nlohmann::json& recipe) : json(recipe) {
    if (!json.is_object()) throw RecipeError("a texture recipe must be a JSON object");
}

const nlohmann::json* RecipeReader::Find(const std::string& key) {
    // Recorded before the lookup, so asking for an optional key is enough to make it known. A key
    // holding JSON null is still found, and then fails the caller's type check.
    used.insert(key);
    auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
}

std::string RecipeReader::String(const std::string& key) {
    const nlohmann::json* v = Find(key);
    if (!v) throw RecipeError("missing \"" + key + "\"");
    if (!v->is_string()) throw RecipeError("\"" + key + "\" must be a string");
    return v->get<std::string>();
}

std::string RecipeReader::String(const std::string& key, const std::string& fallback) {
    // Has does not record the key, so the fallback branch does it itself.
    return Has(key) ? String(key) : (used.insert(key), fallback);
}

int RecipeReader::RequiredInt(const std::string& key, int lo, int hi) {
    if (!Has(key)) throw RecipeError("missing \"" + key + "\"");
    // The second argument is only a filler: the key is known to be present, so Int never returns
    // it as a fallback.
    return Int(key, lo, lo, hi);
}

int RecipeReader::Int(const std::string& key, int fallback, int lo, int hi) {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    // This tests how the number is stored, so 3.0 is refused even though its value is whole.
    if (!v->is_number_integer())
        throw RecipeError("\"" + key + "\" must be a whole number");
    // Read wide and narrowed only after the range check: 3000000000 is reported as out of range
    // instead of wrapping in an int.
    const long long n = v->get<long long>();
    if (n < lo || n > hi)
        throw RecipeError("\"" + key + "\" is " + std::to_string(n) + ", expected " + std::to_string(lo) +
                          ".." + std::to_string(hi));
    return static_cast<int>(n);
}

float RecipeReader::Float(const std::string& key, float fallback, float lo, float hi) {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_number()) throw RecipeError("\"" + key + "\" must be a number");
    const double n = v->get<double>();
    // The negated form refuses NaN as well, since any comparison with NaN is false.
    if (!(n >= lo && n <= hi))
        throw RecipeError("\"" + key + "\" is " + std::to_string(n) + ", expected " + std::to_string(lo) +
                          ".." + std::to_string(hi));
    return static_cast<float>(n);
}

std::vector<tex::Col> RecipeReader::Colors(const std::string& key, const std::vector<tex::Col>& fallback,
                                           size_t minCount) {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    // The minimum applies only to a list that is present; the fallback is returned without
    // counting it.
    if (!v->is_array() || v->size() < minCount)
        throw RecipeError("\"" + key + "\" must be a list of at least " + std::to_string(minCount) + " colours");
    std::vector<tex::Col> out;
    for (const auto& item : *v) {
        if (!item.is_string()) throw RecipeError("\"" + key + "\" must hold colour strings");
        try {
            out.push_back(ParseColor(item.get<std::string>()));
        } catch (const RecipeError& e) {
            // ParseColor knows only the text, so the key is added here to tell which setting is
            // wrong.
            throw RecipeError("\"" + key + "\": " + e.what());
        }
    }
    return out;
}

bool RecipeReader::Bool(const std::string& key, bool fallback) {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw RecipeError("\"" + key + "\" must be true or false");
    return v->get<bool>();
}

tex::Col RecipeReader::Color(const std::string& key, tex::Col fallback) {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_string()) throw RecipeError("\"" + key + "\" must be a colour string like \"#ff8800\"");
    try {
        return ParseColor(v->get<std::string>());
    } catch (const RecipeError& e) {
        throw RecipeError("\"" + key + "\": " + e.what());
    }
}

uint32_t RecipeReader::Seed() {
    const uint32_t seed = static_cast<uint32_t>(Int("seed", 1, 0, 2147483647));
    uint32_t h = 2166136261U;  // FNV-1a of the name
    // Read directly, not through Find, so this does not mark "name" as used. Without a name the
    // hash keeps its starting value and the seed alone decides.
    if (json.contains("name") && json["name"].is_string())
        for (unsigned char c : json["name"].get<std::string>()) h = (h ^ c) * 16777619U;
    return tex::Hash(seed ^ h);
}

void RecipeReader::CheckAllUsed() const {
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!used.count(it.key())) throw RecipeError("unknown key \"" + it.key() + "\"");
}

tex::Col RecipeReader::ParseColor(const std::string& text) {
    // The length is tested first, so text[0] is not looked at for an empty string.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw RecipeError("colour \"" + text + "\" is not #rrggbb or #rrggbbaa");
    // Alpha starts at 1, so the six-digit form is opaque.
    float ch[4] = {0, 0, 0, 1};
    // Two hex digits make one channel: "#ff8800" gives 255, 136 and 0, which become 1, about 0.533
    // and 0.
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        int v = 0;
        for (size_t j = i; j < i + 2; ++j) {
            const char c = text[j];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else throw RecipeError("colour \"" + text + "\" has a non-hex digit");
            v = v * 16 + d;
        }
        ch[k] = static_cast<float>(v) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

}  // namespace engine

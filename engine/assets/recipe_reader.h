// RecipeReader: typed, checked access to one texture recipe (a JSON object).
// Every key a painter reads is remembered, so a misspelt or unknown key is an
// error instead of a silently ignored setting.
// Depends on: nlohmann-json, texture_math.h.
#pragma once

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/texture_math.h"

namespace engine {

/// A fault in a texture recipe; the message names the key and what is wrong.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads the fields of one recipe; throws RecipeError on a bad value.
class RecipeReader {
public:
    explicit RecipeReader(const nlohmann::json& recipe);

    /// A required string field.
    std::string String(const std::string& key);
    /// An optional string field.
    std::string String(const std::string& key, const std::string& fallback);
    /// An integer field within [lo, hi].
    int Int(const std::string& key, int fallback, int lo, int hi);
    /// A required integer field within [lo, hi].
    int RequiredInt(const std::string& key, int lo, int hi);
    /// A number field within [lo, hi].
    float Float(const std::string& key, float fallback, float lo, float hi);
    /// A colour written "#rrggbb" or "#rrggbbaa".
    tex::Col Color(const std::string& key, tex::Col fallback);
    /// A list of colours (at least `minCount`), or the fallback when absent.
    std::vector<tex::Col> Colors(const std::string& key, const std::vector<tex::Col>& fallback, size_t minCount);
    /// A true/false field.
    bool Bool(const std::string& key, bool fallback);
    /// The recipe's seed (default 1), mixed with the texture name so two
    /// textures never share a noise field by accident.
    uint32_t Seed();
    /// True when the recipe has the key (does not count as reading it).
    bool Has(const std::string& key) const { return json.contains(key); }

    /// Throws if the recipe has keys nobody read.
    void CheckAllUsed() const;

    /// Parses "#rrggbb" / "#rrggbbaa"; throws RecipeError otherwise.
    static tex::Col ParseColor(const std::string& text);

private:
    const nlohmann::json* Find(const std::string& key);

    const nlohmann::json& json;
    std::set<std::string> used;
};

}  // namespace engine

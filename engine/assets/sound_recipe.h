// SoundRecipe: typed, checked access to one sound or music recipe (a JSON
// object). Every key the generator reads is remembered, so a misspelt key is
// reported instead of silently falling back to a default.
// Depends on: nlohmann-json.
#pragma once

#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// A fault in a sound recipe; the message names the key and what is wrong.
class SoundRecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads the fields of one recipe object; throws SoundRecipeError on a bad value.
class SoundRecipe {
public:
    /// `where` prefixes messages (e.g. "lead" for a nested object).
    explicit SoundRecipe(const nlohmann::json& recipe, std::string where = "");

    /// True when the recipe holds `key` (reading it is still up to the caller).
    bool Has(const std::string& key) const;
    /// A number in [lo, hi], or `fallback` when the key is absent.
    float Number(const std::string& key, float fallback, float lo, float hi);
    /// An integer in [lo, hi], or `fallback` when absent.
    int Integer(const std::string& key, int fallback, int lo, int hi);
    /// A string, or `fallback` when absent.
    std::string Text(const std::string& key, const std::string& fallback);
    /// A string that must be present.
    std::string RequiredText(const std::string& key);
    /// A present value of any JSON type (objects, arrays); marks it read.
    const nlohmann::json& Value(const std::string& key);
    /// A nested object as its own recipe (absent: an empty one).
    SoundRecipe Child(const std::string& key);
    /// Throws when the recipe holds a key nobody read.
    void CheckAllRead() const;
    /// "key" qualified by the nesting, for messages.
    std::string Where(const std::string& key) const;

private:
    const nlohmann::json* Find(const std::string& key);

    const nlohmann::json& json;
    std::string prefix;
    std::set<std::string> read;
    static const nlohmann::json emptyObject;
};

}  // namespace engine

// Material: property tables with shader defaults.
#include "engine/render/material.h"

#include "engine/core/log.h"

namespace engine {

// Resolves a material's shader by name and answers property lookups, falling back to defaults for
// values never set. The name is assigned before SetShader so that its error can quote it. On
// failure SetShader leaves shaderRef null here, hence the Lit fallback: renderQueue() dereferences
// it.
Material::Material(const std::string& shaderName, const std::string& materialName) {
    name = materialName;
    if (!SetShader(shaderName)) shaderRef = Shader::Find("Lit");
}

bool Material::SetShader(const std::string& shaderName) {
    const Shader* s = Shader::Find(shaderName);
    if (!s) {
        std::string known;
        for (const auto& n : Shader::Names()) known += (known.empty() ? "" : ", ") + n;
        Log::Error("render: material \"" + name + "\": unknown shader \"" + shaderName + "\" (known: " + known + ")");
        return false;
    }
    shaderRef = s;
    return true;
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors.find(property);
    if (it != colors.end()) return it->second;
    return property == "_EmissionColor" ? Color(0, 0, 0, 1) : Color::White();
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats.find(property);
    // Presence decides, not value: a stored 0 for "_Glossiness" returns 0, not 0.5.
    if (it != floats.end()) return it->second;
    if (property == "_Glossiness") return 0.5f;
    if (property == "_Specular") return 0.3f;
    if (property == "_ReflectionStrength") return 0.5f;
    return 0;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    auto it = textures.find(property);
    return it != textures.end() ? it->second : nullptr;
}

bool Material::HasProperty(const std::string& property) const {
    // Looks at stored entries only: a property that merely has a default gives false, while a
    // texture set to null gives true.
    return colors.count(property) || floats.count(property) || textures.count(property);
}

}  // namespace engine

// Material: a shader and its named properties — colours ("_Color",
// "_EmissionColor"), floats ("_Glossiness", "_Specular",
// "_ReflectionStrength") and textures ("_MainTex", "_ReflectionTex").
// Renderers share materials; Renderer::material() gives a renderer its own copy.
// Depends on: shader.h, texture.h.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/math/math_types.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

class Material : public Asset {
public:
    /// A material on `shaderName` ("Lit" when unknown, with a logged error).
    explicit Material(const std::string& shaderName = "Lit", const std::string& materialName = "Material");
    /// A copy of every property (the renderer's own material).
    Material(const Material& other) = default;
    Material& operator=(const Material&) = delete;

    const Shader* shader() const { return shaderRef; }
    /// Switches shader; false (shader kept, error logged) for an unknown name.
    bool SetShader(const std::string& shaderName);

    void SetColor(const std::string& property, const Color& value) { colors[property] = value; }
    /// The colour, or white ("_EmissionColor": black) when never set.
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { floats[property] = value; }
    /// The float, or the shader default (0 when there is none).
    float GetFloat(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture) { textures[property] = std::move(texture); }
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    /// "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }
    /// "_MainTex".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    /// Tiling (xy) and offset (zw) of _MainTex.
    Vector4 mainTextureScaleOffset{1, 1, 0, 0};

    /// The queue this material draws in: its own when set (≥ 0), else the shader's.
    int renderQueue() const { return queueOverride >= 0 ? queueOverride : shaderRef->renderQueue; }
    void SetRenderQueue(int queue) { queueOverride = queue; }

    const std::map<std::string, Color>& colorProperties() const { return colors; }
    const std::map<std::string, float>& floatProperties() const { return floats; }
    const std::map<std::string, std::shared_ptr<Texture>>& textureProperties() const { return textures; }

private:
    const Shader* shaderRef = nullptr;
    int queueOverride = -1;
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    std::map<std::string, std::shared_ptr<Texture>> textures;
};

}  // namespace engine

// ShaderPrograms: the GLSL of the surface shaders and the full-screen
// passes, compiled per variant and cached for the GL context's life.
#include "engine/render/shader_programs.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/gl_api.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Both stages.
const char* kSurfaceCommon = R"(
precision highp float;
#ifdef REFLECT
uniform float uReflectionStrength;
// How much of the reflection shows: more towards grazing angles.
float Fresnel(vec3 n, vec3 v) {
    float grazing = 1.0 - max(dot(n, v), 0.0);
    grazing *= grazing;
    return uReflectionStrength * (0.65 + 0.35 * grazing * grazing);
}
#endif
)";

// Moves vertices to world space and lights them as far as the variant allows. A light fades by (1
// - d²/range²)²: with range 10, w is 0.01, so at distance 5 the factor is 0.75² = 0.5625, and from
// 10 on it is 0. The floor of 1e-8 keeps inversesqrt finite when a vertex sits on the light.
// uMainTexST scales by xy and then shifts by zw.
const char* kSurfaceVertex = R"(
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uNormalMatrix;
uniform vec4 uMainTexST;
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
#ifdef VERTEX_COLOR
in vec4 aColor;
#endif
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
#ifdef VERTEX_COLOR
out vec4 vColor;
#endif
#if VERTEX_LIGHTS > 0
// Lights past the pixel-light count: diffuse only, per vertex (cheap).
uniform vec4 uVertexLightPos[VERTEX_LIGHTS];   // xyz, 1 / range²
uniform vec3 uVertexLightColor[VERTEX_LIGHTS];
#endif
#ifdef VERTEX_DIFFUSE
// Without a highlight, ambient and directional light change smoothly over a
// surface (not at all over a flat one): they are lit per vertex.
uniform vec3 uAmbient;
uniform vec3 uDirDir;
uniform vec3 uDirColor;
#endif
#if VERTEX_LIGHTS > 0 || defined(VERTEX_DIFFUSE)
out vec3 vVertexLight;
#endif
#if defined(REFLECT) && defined(VERTEX_DIFFUSE)
// Without a highlight nothing else needs the view direction per pixel.
uniform vec3 uCameraPos;
out float vFresnel;
#endif
void main() {
    vec4 w = uModel * vec4(aPosition, 1.0);
    vWorldPos = w.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
#if VERTEX_LIGHTS > 0 || defined(VERTEX_DIFFUSE)
    vec3 wn = normalize(vNormal);
    vVertexLight = vec3(0.0);
#endif
#ifdef VERTEX_DIFFUSE
    vVertexLight = uAmbient + uDirColor * max(dot(wn, uDirDir), 0.0);
#ifdef REFLECT
    vFresnel = Fresnel(wn, normalize(uCameraPos - w.xyz));
#endif
#endif
#if VERTEX_LIGHTS > 0
    for (int i = 0; i < VERTEX_LIGHTS; ++i) {
        vec3 d = uVertexLightPos[i].xyz - w.xyz;
        float dist2 = max(dot(d, d), 1e-8);
        float fall = clamp(1.0 - dist2 * uVertexLightPos[i].w, 0.0, 1.0);
        vVertexLight += uVertexLightColor[i] * (fall * fall * max(dot(wn, d), 0.0) * inversesqrt(dist2));
    }
#endif
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
#ifdef VERTEX_COLOR
    vColor = aColor;
#endif
    gl_Position = uViewProj * w;
}
)";

// Multiplies the colour sources, lights the result, then mixes in reflection and lastly fog, so
// fog covers the reflection too. With VERTEX_DIFFUSE, vVertexLight already holds ambient and
// directional light, so only point lights are added per pixel. The highlight is an approximation:
// for exponent 32 and n·h = 0.99 it gives 0.96^8 = 0.721, against 0.725 from pow. Fog from 20 to
// 80 at distance 50 gives t = 0.5. Additive surfaces fade to black instead of the fog colour,
// which would otherwise be added on top of the fogged background.
const char* kSurfaceFragment = R"(
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform vec2 uFogRange;   // start, end (FOG only)
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
#ifdef VERTEX_COLOR
in vec4 vColor;
#endif
out vec4 fragColor;
#ifdef LIT
#ifndef VERTEX_DIFFUSE
uniform vec3 uAmbient;
uniform vec3 uDirDir;     // towards the light
uniform vec3 uDirColor;
#endif
#if POINT_LIGHTS > 0
uniform vec4 uPointPos[POINT_LIGHTS];   // xyz, 1 / range²
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
uniform float uSpecSharpness;  // the Blinn-Phong exponent from _Glossiness, / 8
uniform float uSpecScale;      // _Specular × the exponent's normalisation
uniform vec3 uEmission;
#if VERTEX_LIGHTS > 0 || defined(VERTEX_DIFFUSE)
in vec3 vVertexLight;
#endif
vec3 Shade(vec3 albedo, vec3 n, vec3 v, vec3 l, vec3 light) {
    float ndl = max(dot(n, l), 0.0);
#ifdef SPECULAR
    vec3 h = normalize(l + v);
    // pow(n·h, e) as (1 - (1 - n·h)·e/8)^8: the same lobe to the eye, without
    // the exp2/log2 pair that costs a software rasteriser most of this shader.
    float t = max(1.0 - (1.0 - dot(n, h)) * uSpecSharpness, 0.0);
    t *= t;
    t *= t;
    float highlight = t * t * uSpecScale;
    return light * ((albedo + highlight) * ndl);
#else
    return light * (albedo * ndl);
#endif
}
#endif
#ifdef REFLECT
uniform sampler2D uReflectionTex;
uniform vec4 uScreenToUv;  // gl_FragCoord.xy × xy + zw: the viewport's 0..1
#ifdef VERTEX_DIFFUSE
in float vFresnel;
#endif
#endif
void main() {
    vec4 base = uColor;
#ifdef VERTEX_COLOR
    base *= vColor;
#endif
#ifdef SOFT_SPRITE
    {
        // The soft round sprite's alpha (Texture::SoftSpriteAlpha), computed:
        // cheaper than a filtered fetch for a software rasteriser.
        vec2 d = vUv * 2.0 - 1.0;
        float edge = exp2(-SOFT_FALLOFF * 1.442695);
        base.a *= clamp((exp2(-SOFT_FALLOFF * 1.442695 * dot(d, d)) - edge) / (1.0 - edge), 0.0, 1.0);
    }
#elif defined(TEXTURED)
    base *= texture(uMainTex, vUv);
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
#if POINT_LIGHTS > 0 || !defined(VERTEX_DIFFUSE)
    vec3 n = normalize(vNormal);
#ifdef TWO_SIDED
    if (!gl_FrontFacing) n = -n;
#endif
#endif
#if defined(SPECULAR) || (defined(REFLECT) && !defined(VERTEX_DIFFUSE))
    vec3 v = normalize(uCameraPos - vWorldPos);
#else
    vec3 v = vec3(0.0);
#endif
#ifdef VERTEX_DIFFUSE
    vec3 lit = vVertexLight * base.rgb;
#else
    vec3 lit = uAmbient * base.rgb;
#if VERTEX_LIGHTS > 0
    lit += vVertexLight * base.rgb;
#endif
    lit += Shade(base.rgb, n, v, uDirDir, uDirColor);
#endif
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPos[i].xyz - vWorldPos;
        float dist2 = max(dot(d, d), 1e-8);
        float fall = clamp(1.0 - dist2 * uPointPos[i].w, 0.0, 1.0);
        lit += Shade(base.rgb, n, v, d * inversesqrt(dist2), uPointColor[i] * (fall * fall));
    }
#endif
    rgb = lit + uEmission;
#endif
#ifdef REFLECT
    vec2 suv = gl_FragCoord.xy * uScreenToUv.xy + uScreenToUv.zw;
    vec3 refl = texture(uReflectionTex, suv).rgb;
#ifdef VERTEX_DIFFUSE
    float fresnel = vFresnel;
#else
    float fresnel = Fresnel(n, v);
#endif
    rgb = rgb * (1.0 - 0.5 * fresnel) + refl * fresnel;
#endif
#ifdef FOG
    {
        float t = clamp((length(uCameraPos - vWorldPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
#ifdef ADDITIVE
        rgb *= 1.0 - t;
#else
        rgb = mix(rgb, uFogColor.rgb, t);
#endif
    }
#endif
    fragColor = vec4(rgb, base.a);
}
)";

// Full-screen passes: one triangle from gl_VertexID covering the viewport.
const char* kPostVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kBlitFragment = R"(
uniform sampler2D uTex;
#ifdef TINT
uniform vec4 uTint;  // straight alpha: laid over the picture as a UI rectangle of that colour would be
#endif
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec3 c = texture(uTex, vUv).rgb;
#ifdef TINT
    c = mix(c, uTint.rgb, uTint.a);
#endif
    fragColor = vec4(c, 1.0);
}
)";

// Blurs along one direction, so a full blur needs a second draw with uStep turned. The weights add
// up to 1 (0.227 + 2 × 0.316 + 2 × 0.070), which keeps the brightness. The odd offsets rely on
// linear filtering: with a step of one texel, 1.385 reads texels 1 and 2 in one fetch, about 62%
// and 38%.
const char* kBlurFragment = R"(
uniform sampler2D uTex;
uniform vec2 uStep;   // direction × spread / texture size
in vec2 vUv;
out vec4 fragColor;
void main() {
    // 9 taps folded into 5 bilinear fetches.
    vec3 c = texture(uTex, vUv).rgb * 0.2270270270;
    c += texture(uTex, vUv + uStep * 1.3846153846).rgb * 0.3162162162;
    c += texture(uTex, vUv - uStep * 1.3846153846).rgb * 0.3162162162;
    c += texture(uTex, vUv + uStep * 3.2307692308).rgb * 0.0702702703;
    c += texture(uTex, vUv - uStep * 3.2307692308).rgb * 0.0702702703;
    fragColor = vec4(c, 1.0);
}
)";

// Owns the compiled programs of the current GL context. Clearing the maps destroys the GlProgram
// objects, so a pointer handed out earlier must not be kept across a context change.
struct ProgramCache {
    std::map<std::tuple<const Shader*, int, int, unsigned>, std::unique_ptr<GlProgram>> surfaces;
    std::map<std::string, std::unique_ptr<GlProgram>> post;
    // Variants that did not build. Only the presence of a key counts; it stops a broken shader
    // from being compiled again for each draw.
    std::map<std::tuple<const Shader*, int, int, unsigned>, bool> failed;
    unsigned generation = 0;
    // Must run before a lookup, otherwise a program from a lost context could be returned.
    void Sync() {
        if (generation != GlApi::Generation()) {
            surfaces.clear();
            post.clear();
            failed.clear();
            generation = GlApi::Generation();
        }
    }
};

ProgramCache& Cache() {
    static ProgramCache cache;
    return cache;
}

}  // namespace

// Reduces the request to what the shader can use, looks that up, and builds the program on a miss.
// The cache keeps ownership. Null means no live context, no shader or a failed build, so callers
// must check.
GlProgram* ShaderPrograms::Surface(const Shader* shader, SurfaceVariant variant) {
    if (!GlApi::Live() || !shader) return nullptr;
    ProgramCache& cache = Cache();
    cache.Sync();
    // Each light count, texturing, fog, specular and two-sidedness is its own
    // program: a software rasteriser runs both sides of every branch, so
    // unused work is compiled out.
    const int pointLights =
        shader->lit ? std::clamp(variant.pixelLights, 0, static_cast<int>(QualitySettings::kMaxPointLights)) : 0;
    // Unlit shaders get 0 whatever was asked, so their variants do not multiply with the number of
    // lights nearby.
    const int vertexLights =
        shader->lit ? std::clamp(variant.vertexLights, 0, static_cast<int>(QualitySettings::kMaxPointLights)) : 0;
    // Read on each call, so switching fog on or off picks another program at the next draw without
    // clearing the cache.
    const bool fog = RenderSettings::fog;
    const bool textured = variant.textured;
    // A highlight asked of an unlit shader is dropped here, and so is a reflection on a
    // non-reflective one below; otherwise identical programs would be built under different keys.
    const bool specular = variant.specular && shader->lit;
    const bool reflection = variant.reflection && shader->reflective;
    // One bit per option: textured with fog and vertex colours gives 1 + 2 + 16 = 19. A new option
    // that changes the defines needs its own bit, or two different programs would share a key.
    const unsigned flags = (textured ? 1u : 0u) | (fog ? 2u : 0u) | (specular ? 4u : 0u) | (reflection ? 8u : 0u) |
                           (variant.vertexColors ? 16u : 0u) | (variant.softSprite ? 32u : 0u);
    // Lighting, culling and blending also change the defines but need no bits, because the shader
    // pointer already fixes them.
    const auto key = std::make_tuple(shader, pointLights, vertexLights, flags);
    auto it = cache.surfaces.find(key);
    if (it != cache.surfaces.end()) return it->second.get();
    if (cache.failed.count(key)) return nullptr;
    // Both counts are defined even when 0, since the GLSL tests them with #if and uses them as
    // array sizes.
    std::string defines = "#define POINT_LIGHTS " + std::to_string(pointLights) + "\n#define VERTEX_LIGHTS " +
                          std::to_string(vertexLights) + "\n";
    if (textured) defines += "#define TEXTURED\n";
    if (variant.vertexColors) defines += "#define VERTEX_COLOR\n";
    // The GLSL tests SOFT_SPRITE before TEXTURED, so with both set the computed alpha replaces the
    // texture fetch.
    if (variant.softSprite) {
        defines += "#define SOFT_SPRITE\n#define SOFT_FALLOFF " + std::to_string(Texture::kSoftSpriteFalloff) + "\n";
    }
    if (fog) defines += "#define FOG\n";
    if (specular) defines += "#define SPECULAR\n";
    // Back faces are drawn too, so the fragment stage turns their normal round before lighting
    // them.
    if (shader->cull == CullMode::Off) defines += "#define TWO_SIDED\n";
    if (shader->lit) defines += "#define LIT\n";
    // Per-vertex diffuse needs a surface without a highlight, which varies too sharply between
    // vertices, and with one visible side, because the vertex stage cannot tell which side of a
    // face will be seen.
    if (shader->lit && !specular && shader->cull != CullMode::Off) defines += "#define VERTEX_DIFFUSE\n";
    if (reflection) defines += "#define REFLECT\n";
    if (shader->blend == BlendMode::Additive) defines += "#define ADDITIVE\n";
    auto p = std::make_unique<GlProgram>();
    // The defines go in front of the common block, so both stages see the same switches and their
    // in and out variables match.
    if (!p->Build(shader->name, defines + kSurfaceCommon, kSurfaceVertex, kSurfaceFragment)) {
        cache.failed[key] = true;
        return nullptr;
    }
    // Taken before the move empties p. The object stays at this address while the map owns it,
    // even as other entries are added.
    GlProgram* raw = p.get();
    cache.surfaces.emplace(key, std::move(p));
    return raw;
}

// Returns a full-screen program by name, built on first use. "Blur" selects the blur, "BlitTint"
// the copy with a tint, and any other name the plain copy, cached under the name given. A failure
// is not remembered, so the next call tries again.
GlProgram* ShaderPrograms::Post(const char* which) {
    if (!GlApi::Live()) return nullptr;
    ProgramCache& cache = Cache();
    cache.Sync();
    auto it = cache.post.find(which);
    if (it != cache.post.end()) return it->second.get();
    auto p = std::make_unique<GlProgram>();
    const std::string name = which;
    const bool blur = name == "Blur";
    if (!p->Build(which, name == "BlitTint" ? "#define TINT\n" : "", kPostVertex, blur ? kBlurFragment : kBlitFragment))
        return nullptr;
    GlProgram* raw = p.get();
    cache.post.emplace(which, std::move(p));
    return raw;
}

// Draws one triangle over the viewport with whatever program, uniforms and target the caller has
// bound. Depth test, depth writes, culling and blending are left off, so later passes must set
// what they need; a depth clear, for one, has no effect while the depth mask is off.
void ShaderPrograms::DrawFullScreen() {
    static GLuint vao = 0;
    static unsigned gen = 0;
    // The old array name went away with its context, so it is replaced without being deleted.
    if (gen != GlApi::Generation()) {
        glGenVertexArrays(1, &vao);
        gen = GlApi::Generation();
    }
    // The array has no attributes, as the vertex shader works from gl_VertexID alone, but a core
    // profile still requires one to be bound for drawing.
    glBindVertexArray(vao);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Ids 0, 1 and 2 become the corners (-1,-1), (3,-1) and (-1,3). The part outside the viewport
    // is clipped, and vUv runs from 0 to 1 across the visible square.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Unbound so that later attribute setup cannot end up in this empty array.
    glBindVertexArray(0);
}

}  // namespace engine

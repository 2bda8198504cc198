// RenderPipeline: the GLSL of the surface shaders and the per-camera draw.
#include "engine/render/render_pipeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/blur_effect.h"
#include "engine/render/camera.h"
#include "engine/render/debug.h"
#include "engine/render/display.h"
#include "engine/render/gl_api.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"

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
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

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

struct ProgramCache {
    std::map<std::tuple<const Shader*, int, int, unsigned>, std::unique_ptr<GlProgram>> surfaces;
    std::map<std::string, std::unique_ptr<GlProgram>> post;
    std::map<std::tuple<const Shader*, int, int, unsigned>, bool> failed;
    unsigned generation = 0;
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

std::vector<Camera*>& CameraStack() {
    static std::vector<Camera*> stack;
    return stack;
}

Mesh& LineMesh() {
    static Mesh mesh("debugLines");
    mesh.topology = MeshTopology::Lines;
    mesh.dynamic = true;
    return mesh;
}

float Brightness(const Color& c) { return std::max({c.r, c.g, c.b}); }

void SetFrontFace(bool flipped) { glFrontFace((Renderer::GetInvertCulling() != flipped) ? GL_CCW : GL_CW); }

}  // namespace

GlProgram* RenderPipeline::ProgramFor(const Shader* shader, SurfaceVariant variant) {
    if (!GlApi::Live() || !shader) return nullptr;
    ProgramCache& cache = Cache();
    cache.Sync();
    // Each light count, texturing, fog, specular and two-sidedness is its own
    // program: a software rasteriser runs both sides of every branch, so
    // unused work is compiled out.
    const int pointLights =
        shader->lit ? std::clamp(variant.pixelLights, 0, static_cast<int>(QualitySettings::kMaxPointLights)) : 0;
    const int vertexLights =
        shader->lit ? std::clamp(variant.vertexLights, 0, static_cast<int>(QualitySettings::kMaxPointLights)) : 0;
    const bool fog = RenderSettings::fog;
    const bool textured = variant.textured;
    const bool specular = variant.specular && shader->lit;
    const bool reflection = variant.reflection && shader->reflective;
    const unsigned flags = (textured ? 1u : 0u) | (fog ? 2u : 0u) | (specular ? 4u : 0u) | (reflection ? 8u : 0u) |
                           (variant.vertexColors ? 16u : 0u) | (variant.softSprite ? 32u : 0u);
    const auto key = std::make_tuple(shader, pointLights, vertexLights, flags);
    auto it = cache.surfaces.find(key);
    if (it != cache.surfaces.end()) return it->second.get();
    if (cache.failed.count(key)) return nullptr;
    std::string defines = "#define POINT_LIGHTS " + std::to_string(pointLights) + "\n#define VERTEX_LIGHTS " +
                          std::to_string(vertexLights) + "\n";
    if (textured) defines += "#define TEXTURED\n";
    if (variant.vertexColors) defines += "#define VERTEX_COLOR\n";
    if (variant.softSprite) {
        defines += "#define SOFT_SPRITE\n#define SOFT_FALLOFF " + std::to_string(Texture::kSoftSpriteFalloff) + "\n";
    }
    if (fog) defines += "#define FOG\n";
    if (specular) defines += "#define SPECULAR\n";
    if (shader->cull == CullMode::Off) defines += "#define TWO_SIDED\n";
    if (shader->lit) defines += "#define LIT\n";
    if (shader->lit && !specular && shader->cull != CullMode::Off) defines += "#define VERTEX_DIFFUSE\n";
    if (reflection) defines += "#define REFLECT\n";
    if (shader->blend == BlendMode::Additive) defines += "#define ADDITIVE\n";
    auto p = std::make_unique<GlProgram>();
    if (!p->Build(shader->name, defines + kSurfaceCommon, kSurfaceVertex, kSurfaceFragment)) {
        cache.failed[key] = true;
        return nullptr;
    }
    GlProgram* raw = p.get();
    cache.surfaces.emplace(key, std::move(p));
    return raw;
}

GlProgram* RenderPipeline::PostProgram(const char* which) {
    if (!GlApi::Live()) return nullptr;
    ProgramCache& cache = Cache();
    cache.Sync();
    auto it = cache.post.find(which);
    if (it != cache.post.end()) return it->second.get();
    auto p = std::make_unique<GlProgram>();
    const bool blur = std::string(which) == "Blur";
    if (!p->Build(which, "", kPostVertex, blur ? kBlurFragment : kBlitFragment)) return nullptr;
    GlProgram* raw = p.get();
    cache.post.emplace(which, std::move(p));
    return raw;
}

void RenderPipeline::DrawFullScreen() {
    static GLuint vao = 0;
    static unsigned gen = 0;
    if (gen != GlApi::Generation()) {
        glGenVertexArrays(1, &vao);
        gen = GlApi::Generation();
    }
    glBindVertexArray(vao);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

float RenderPipeline::ViewConeAngle(const Matrix4x4& p) {
    constexpr float kUnbounded = 3.14159265f;
    // glm is column-major: p[column][row].
    if (p[0][3] == 0 && p[1][3] == 0 && p[2][3] == 0 && p[3][3] == 1) return 0;  // orthographic
    if (p[0][3] != 0 || p[1][3] != 0 || p[2][3] != -1 || p[3][3] != 0) return kUnbounded;
    // Each corner of the view is the ray through (x, y, −1) that lands on it;
    // x and y come from the first two rows (an oblique near plane changes only the third).
    const float a = p[0][0], b = p[1][0], c = p[0][1], d = p[1][1];
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return kUnbounded;
    float widest = 0;
    for (float nx : {-1.0f, 1.0f}) {
        for (float ny : {-1.0f, 1.0f}) {
            const float rx = nx + p[2][0] - p[3][0], ry = ny + p[2][1] - p[3][1];
            const float x = (rx * d - b * ry) / det, y = (a * ry - c * rx) / det;
            widest = std::max(widest, std::atan(std::sqrt(x * x + y * y)));
        }
    }
    return widest;
}

bool RenderPipeline::SunHighlightCanShow(const DrawContext& ctx, const Vector3& normal, float exponent) {
    const Light* sun = ctx.directional;
    if (!sun || Brightness(sun->color) * sun->intensity <= 0) return false;
    const Vector3 l = -sun->transform()->forward();
    if (glm::dot(normal, l) <= 0) return false;  // lit from behind: no light, no highlight
    if (exponent <= 8) return true;              // the lobe reaches every angle
    // The lobe is zero where the half vector is more than β from the normal;
    // the direction to the eye is then more than 2β from the sun's mirror
    // direction r, so a pixel can show it only if the view holds a direction
    // within 2β of −r.
    const float beta = std::acos(1 - 8 / exponent);
    const Vector3 r = glm::reflect(-l, normal);
    const float toMirror = std::acos(std::clamp(glm::dot(ctx.cameraForward, -r), -1.0f, 1.0f));
    return toMirror <= ctx.viewConeAngle + 2 * beta;
}

void RenderPipeline::BindMaterial(DrawContext& ctx, Material& material, const DrawSurface& surface) {
    const Shader* shader = material.shader();
    const WorldBox* box = surface.hasBox ? &surface.box : nullptr;
    // The point lights that reach this object, strongest at its place first.
    struct Pick {
        Light* light;
        float weight;
    };
    Pick picks[QualitySettings::kMaxPointLights];
    int count = 0;
    // The strongest pixelLightCount lights shade per pixel, the next ones per vertex.
    const int allowed = QualitySettings::kMaxPointLights;
    if (shader->lit) {
        for (Light* l : ctx.pointLights) {
            const Vector3 lightAt = l->transform()->position();
            float dist, reach;
            if (box) {
                // A light lights nothing past its range: one that cannot reach the box is skipped.
                dist = glm::length(lightAt - glm::clamp(lightAt, box->min, box->max));
                reach = l->range;
                if (dist >= reach) continue;
            } else {
                dist = glm::length(lightAt - surface.where);
                reach = l->range + 2.0f;  // objects have size: let lights near the edge in
                if (dist > reach) continue;
            }
            const Pick pick{l, Brightness(l->color) * l->intensity * (1.0f - dist / reach)};
            // Insertion into the short sorted list.
            int at = count < allowed ? count++ : allowed;
            if (at == allowed) {
                if (pick.weight <= picks[allowed - 1].weight) continue;
                at = allowed - 1;
            }
            while (at > 0 && picks[at - 1].weight < pick.weight) {
                picks[at] = picks[at - 1];
                --at;
            }
            picks[at] = pick;
        }
    }
    // White is the texture of "no texture": shading without the fetch looks
    // the same; the soft sprite is a formula the shader computes instead.
    auto mainTex = material.mainTexture();
    if (mainTex == Texture::White()) mainTex = nullptr;
    const bool softSprite = mainTex == Texture::SoftSprite();
    if (softSprite) mainTex = nullptr;
    const int perPixel = std::min(count, std::clamp(QualitySettings::pixelLightCount, 0, allowed));
    const int perVertex = count - perPixel;
    // A reflective surface without a picture to reflect (or at strength 0)
    // shades as the plain lit surface it then is: no fetch, no Fresnel term.
    auto reflection = shader->reflective ? material.GetTexture("_ReflectionTex") : nullptr;
    const GLuint reflectionHandle = reflection ? reflection->NativeHandle() : 0;
    const float reflectionStrength = material.GetFloat("_ReflectionStrength");
    const bool reflects = reflectionHandle != 0 && reflectionStrength > 0.0f;
    // Normalised Blinn-Phong: tighter highlights are brighter, not just smaller.
    const float exponent = std::exp2(std::clamp(material.GetFloat("_Glossiness"), 0.0f, 1.0f) * 10.0f + 1.0f);
    bool specular = material.GetFloat("_Specular") > 0.0f;
    // Lit by the sun alone (no pixel lights), a flat surface's highlight is
    // where the view mirrors the sun: when no view direction comes near that,
    // the highlight is nowhere on screen and is not computed.
    if (specular && perPixel == 0 && surface.flat && shader->cull != CullMode::Off &&
        !SunHighlightCanShow(ctx, surface.normal, exponent)) {
        specular = false;
    }
    SurfaceVariant variant;
    variant.pixelLights = perPixel;
    variant.vertexLights = perVertex;
    variant.textured = mainTex != nullptr;
    variant.softSprite = softSprite;
    variant.specular = specular;
    variant.reflection = reflects;
    variant.vertexColors = surface.vertexColors;
    GlProgram* program = ProgramFor(shader, variant);
    ctx.program = program;
    ctx.material = &material;
    ctx.shader = shader;
    if (!program) return;
    program->Use();
    switch (shader->blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(shader->zWrite ? GL_TRUE : GL_FALSE);
    if (shader->cull == CullMode::Back) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }

    program->Set("uViewProj", ctx.viewProjection);
    program->Set("uCameraPos", ctx.cameraPosition);
    program->Set("uColor", material.color());
    program->Set("uMainTexST", material.mainTextureScaleOffset);
    if (RenderSettings::fog) {
        program->Set("uFogColor", RenderSettings::fogColor);
        program->Set("uFogRange", Vector2(RenderSettings::fogStartDistance, RenderSettings::fogEndDistance));
    }
    if (mainTex) {
        glActiveTexture(GL_TEXTURE0);
        GLuint handle = mainTex->NativeHandle();
        if (!handle) handle = Texture::White()->NativeHandle();
        glBindTexture(GL_TEXTURE_2D, handle);
        program->Set("uMainTex", 0);
    }

    if (shader->lit) {
        const Color amb = RenderSettings::ambientLight;
        program->Set("uAmbient", Vector3(amb.r, amb.g, amb.b));
        if (ctx.directional) {
            const Light* d = ctx.directional;
            program->Set("uDirDir", -d->transform()->forward());
            program->Set("uDirColor", Vector3(d->color.r, d->color.g, d->color.b) * d->intensity);
        } else {
            program->Set("uDirDir", Vector3(0, 1, 0));
            program->Set("uDirColor", Vector3(0));
        }
        if (count > 0) {
            Vector4 pos[QualitySettings::kMaxPointLights] = {};
            Vector3 col[QualitySettings::kMaxPointLights] = {};
            for (int i = 0; i < count; ++i) {
                const Light* l = picks[i].light;
                const float range = std::max(l->range, 1e-3f);
                pos[i] = Vector4(l->transform()->position(), 1.0f / (range * range));
                col[i] = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
            }
            if (perPixel > 0) {
                glUniform4fv(program->Location("uPointPos"), perPixel, &pos[0].x);
                glUniform3fv(program->Location("uPointColor"), perPixel, &col[0].x);
            }
            if (perVertex > 0) {
                glUniform4fv(program->Location("uVertexLightPos"), perVertex, &pos[perPixel].x);
                glUniform3fv(program->Location("uVertexLightColor"), perVertex, &col[perPixel].x);
            }
        }
        program->Set("uSpecSharpness", exponent / 8.0f);
        program->Set("uSpecScale", material.GetFloat("_Specular") * (exponent + 8.0f) / 25.1327f);
        const Color e = material.GetColor("_EmissionColor");
        program->Set("uEmission", Vector3(e.r, e.g, e.b));
    }
    if (reflects) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, reflectionHandle);
        program->Set("uReflectionTex", 1);
        program->Set("uReflectionStrength", reflectionStrength);
        // Screen position to reflection texture coordinates: a scale and an offset.
        const Vector4& vp = ctx.viewportPixels;
        program->Set("uScreenToUv", Vector4(1 / vp.z, 1 / vp.w, -vp.x / vp.z, -vp.y / vp.w));
        glActiveTexture(GL_TEXTURE0);
    }
}

void DrawContext::DrawMesh(Mesh& mesh, const Matrix4x4& model) {
    if (!program) return;
    program->Set("uModel", model);
    const glm::mat3 m3(model);
    program->Set("uNormalMatrix", Matrix4x4(glm::transpose(glm::inverse(m3))));
    // A mirroring transform turns the winding inside out.
    SetFrontFace(glm::determinant(m3) < 0);
    mesh.DrawNow();
}

float DrawContext::PixelsAcross(const Vector3& centre, float radius) const {
    // Projected y spans 2 over the viewport's height: a diameter of 2r at
    // depth z covers r · P11 · height / z pixels (no division when orthographic).
    const float across = radius * projection[1][1] * viewportPixels.w;
    if (projection[2][3] == 0) return across;
    const float depth = glm::dot(centre - cameraPosition, cameraForward);
    if (depth <= radius) return std::numeric_limits<float>::infinity();
    return across / depth;
}

void RenderPipeline::RenderCamera(Camera& camera) {
    if (!GlApi::Live()) return;
    Scene* scene = camera.gameObject ? camera.gameObject->scene : nullptr;
    auto& stack = CameraStack();
    if (std::find(stack.begin(), stack.end(), &camera) != stack.end()) {
        Log::Warning("render: camera \"" + camera.transform()->GetPath() + "\" asked to draw inside its own draw; skipped");
        return;
    }
    stack.push_back(&camera);
    struct Pop {
        ~Pop() { CameraStack().pop_back(); }
    } pop;

    // Who is visible, and tell their objects before anything is bound.
    // Geometry wholly outside the view volume is not drawn, nor told.
    std::vector<Renderer*> visible;
    for (Renderer* r : RenderRegistry::List<Renderer>()) {
        GameObject* g = r->gameObject;
        if (!g || !r->isActiveAndEnabled() || (scene && g->scene != scene)) continue;
        if (g->layer < 0 || g->layer > 31 || !((static_cast<unsigned>(camera.cullingMask) >> g->layer) & 1u)) continue;
        WorldBox box;
        if (r->WorldBounds(box.min, box.max) && !camera.IsBoxVisible(box.min, box.max)) continue;
        visible.push_back(r);
    }
    std::vector<GameObject*> told;
    for (Renderer* r : visible) {
        GameObject* g = r->gameObject;
        if (std::find(told.begin(), told.end(), g) != told.end()) continue;
        told.push_back(g);
        std::vector<Component*> comps;
        for (auto& c : g->GetAllComponents()) comps.push_back(c.get());
        for (Component* c : comps) {
            const TypeInfo* info = c->GetTypeInfo();
            if (info && !(info->hooks & kHookOnWillRenderObject)) continue;
            if (!c->isActiveAndEnabled()) continue;
            Scene::SafeCall(c, "OnWillRenderObject", [c, &camera] { c->OnWillRenderObject(&camera); });
        }
    }

    // Where to draw.
    Display* display = Display::Current();
    GLuint targetFbo = 0;
    if (camera.targetTexture) {
        targetFbo = camera.targetTexture->FramebufferHandle();
        if (!targetFbo) return;
    } else if (display && display->HasGraphics()) {
        targetFbo = display->SceneBuffer();
    } else {
        return;
    }
    const Vector4 pr = DrawnPixelRect(camera);
    const int vx = static_cast<int>(std::lround(pr.x)), vy = static_cast<int>(std::lround(pr.y));
    const int vw = std::max(1, static_cast<int>(std::lround(pr.z))), vh = std::max(1, static_cast<int>(std::lround(pr.w)));
    BlurEffect* blur = camera.gameObject ? camera.gameObject->GetComponent<BlurEffect>() : nullptr;
    if (blur && !blur->isActiveAndEnabled()) blur = nullptr;
    DrawContext ctx;
    ctx.camera = &camera;
    if (blur) {
        const GLuint sceneFbo = blur->BeginScene(vw, vh);
        if (!sceneFbo) {
            blur = nullptr;
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
            glViewport(0, 0, blur->SceneWidth(), blur->SceneHeight());
            ctx.viewportPixels = Vector4(0, 0, blur->SceneWidth(), blur->SceneHeight());
        }
    }
    if (!blur) {
        glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
        glViewport(vx, vy, vw, vh);
        ctx.viewportPixels = Vector4(vx, vy, vw, vh);
    }

    // Clear (limited to the viewport).
    // A clear of the whole target is a fast path in most drivers; scissor only part-screen viewports.
    GLint targetSize[2] = {vw, vh};
    if (blur) {
        // The blur's scene texture is exactly the viewport.
    } else if (camera.targetTexture) {
        targetSize[0] = camera.targetTexture->width();
        targetSize[1] = camera.targetTexture->height();
    } else if (display) {
        targetSize[0] = static_cast<GLint>(std::lround(display->Width() * (targetFbo == display->FrameBuffer() ? 1.0f : display->RenderScale())));
        targetSize[1] = static_cast<GLint>(std::lround(display->Height() * (targetFbo == display->FrameBuffer() ? 1.0f : display->RenderScale())));
    }
    const bool partial = ctx.viewportPixels.x > 0 || ctx.viewportPixels.y > 0 || vw < targetSize[0] || vh < targetSize[1];
    if (partial) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(ctx.viewportPixels.x), static_cast<GLint>(ctx.viewportPixels.y), vw, vh);
    }
    glDepthMask(GL_TRUE);
    GLbitfield clearBits = 0;
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        clearBits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        clearBits = GL_DEPTH_BUFFER_BIT;
    }
    if (clearBits) glClear(clearBits);
    glDisable(GL_SCISSOR_TEST);

    ctx.view = camera.worldToCameraMatrix();
    ctx.projection = camera.projectionMatrix();
    ctx.viewProjection = ctx.projection * ctx.view;
    const Matrix4x4 camToWorld = glm::inverse(ctx.view);
    ctx.cameraPosition = Vector3(camToWorld[3]);
    ctx.cameraRight = glm::normalize(Vector3(camToWorld[0]));
    ctx.cameraUp = glm::normalize(Vector3(camToWorld[1]));
    ctx.cameraForward = -glm::normalize(Vector3(camToWorld[2]));  // camera space looks down −z
    ctx.viewConeAngle = ViewConeAngle(ctx.projection);

    float strongest = -1;
    for (Light* l : RenderRegistry::List<Light>()) {
        if (!l->isActiveAndEnabled() || (scene && l->gameObject->scene != scene)) continue;
        if (l->lightType == LightType::Point) {
            ctx.pointLights.push_back(l);
        } else if (Brightness(l->color) * l->intensity > strongest) {
            strongest = Brightness(l->color) * l->intensity;
            ctx.directional = l;
        }
    }

    struct Item {
        Renderer* renderer;
        Material* material;
        size_t index;
        int queue;
        float distance;
        DrawSurface surface;
    };
    std::vector<Item> opaque, transparent;
    for (Renderer* r : visible) {
        if (!r->isActiveAndEnabled()) continue;  // a hook may have switched it off
        r->PrepareForCamera(ctx);                // billboards face this camera; default materials appear
        DrawSurface surface;
        surface.where = r->SortPoint();
        surface.hasBox = r->WorldBounds(surface.box.min, surface.box.max);
        surface.flat = r->WorldFlatNormal(surface.normal);
        surface.vertexColors = r->HasVertexColors();
        const float dist = glm::dot(surface.where - ctx.cameraPosition, ctx.cameraForward);
        for (size_t i = 0; i < r->sharedMaterials.size(); ++i) {
            Material* m = r->sharedMaterials[i].get();
            if (!m) continue;
            const int q = m->renderQueue();
            (q >= render_queue::kTransparentStart ? transparent : opaque).push_back({r, m, i, q, dist, surface});
        }
    }
    // Opaque front to back so the depth test rejects hidden pixels before
    // they are shaded (fill rate is what mobile GPUs and llvmpipe run out of).
    std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance < b.distance;
    });
    std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    });
    auto drawItems = [&](std::vector<Item>& items) {
        for (Item& it : items) {
            BindMaterial(ctx, *it.material, it.surface);
            if (ctx.program) it.renderer->DrawGeometry(ctx, it.index);
        }
    };
    drawItems(opaque);
    drawItems(transparent);

    // Diagnostic lines, depth tested, unlit.
    const auto& lines = Debug::Lines();
    if (!lines.empty()) {
        static Material lineMaterial("Unlit", "debugLines");
        Mesh& lm = LineMesh();
        lm.Clear();
        for (const auto& l : lines) {
            const uint32_t base = static_cast<uint32_t>(lm.vertices.size());
            lm.vertices.push_back(l.start);
            lm.vertices.push_back(l.end);
            lm.colors.push_back(l.color);
            lm.colors.push_back(l.color);
            lm.indices.push_back(base);
            lm.indices.push_back(base + 1);
        }
        lm.MarkDirty();
        DrawSurface at;
        at.where = ctx.cameraPosition;
        BindMaterial(ctx, lineMaterial, at);
        ctx.DrawMesh(lm, Matrix4x4(1));
    }

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
    if (blur) blur->Apply(targetFbo, Vector4(vx, vy, vw, vh));
    GlApi::CheckError("camera draw");
}

Vector4 RenderPipeline::DrawnPixelRect(const Camera& camera) {
    Vector4 pr = camera.pixelRect();
    const Display* display = Display::Current();
    // Cameras without a target draw into the display's 3D buffer, smaller at a render scale below 1.
    if (!camera.targetTexture && display && display->HasGraphics() &&
        display->SceneBuffer() != display->FrameBuffer()) {
        pr *= display->RenderScale();
    }
    return pr;
}

Camera* RenderPipeline::CurrentCamera() {
    auto& s = CameraStack();
    return s.empty() ? nullptr : s.back();
}

}  // namespace engine

// GlCameraPass: a CameraFrame executed with GL ES 3.0.
#include "engine/render/gl_camera_pass.h"

#include <utility>

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/blur_effect.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/gl_api.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/render_profile.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/shader_programs.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

/// A depth clear that a camera with nothing to draw left to whoever draws next
/// into the same framebuffer (0: none). Nothing reads depth before a draw.
GLuint pendingDepthClear = 0;

/// A held blurred picture not drawn yet (blur null: none).
struct HeldShow {
    // Borrowed, not owned: the effect must stay alive until the record is finished or BeginFrame
    // drops it.
    BlurEffect* blur = nullptr;
    GLuint fbo = 0;
    Vector4 viewport{0};
    int targetWidth = 0, targetHeight = 0;
    bool display = false;  ///< into the display's 3D picture
} pendingShow;

bool displayDrawn = false;  ///< something was drawn into the display's 3D picture this frame

/// A camera that would only clear depth and draw nothing: its clear matters
/// only to a later camera that draws without clearing depth itself.
bool OnlyClearsDepth(const CameraFrame& f) {
    // A part-screen viewport is left out because Execute replays the postponed clear over the
    // whole target.
    return f.opaque.empty() && f.transparent.empty() && !f.lines && !f.clearColor && f.clearDepth && !f.blur &&
           !f.PartialViewport();
}

// The two reversals cancel out: inverted culling or a mirrored model alone selects
// counter-clockwise fronts, both together or neither select clockwise.
void SetFrontFace(bool flipped) { glFrontFace((Renderer::GetInvertCulling() != flipped) ? GL_CCW : GL_CW); }

Vector3 Rgb(const Color& c, float scale = 1) { return Vector3(c.r, c.g, c.b) * scale; }

/// The framebuffer of the frame's target; 0 when there is none to draw into.
GLuint TargetFramebuffer(const CameraFrame& f) {
    Display* display = Display::Current();
    switch (f.target) {
        case FrameTarget::Texture: return f.view.camera->targetTexture->FramebufferHandle();
        // Without an open display the result is 0, and callers then skip the draw.
        case FrameTarget::Display: return display ? display->SceneBuffer() : 0;
        case FrameTarget::None: break;
    }
    return 0;
}

/// Binds where the view is drawn: the blur's work texture, else the target at the viewport.
void BindTarget(CameraFrame& f, GLuint targetFbo) {
    if (f.blur) {
        const GLuint sceneFbo = f.blur->BeginScene(static_cast<int>(f.viewport.z), static_cast<int>(f.viewport.w));
        if (sceneFbo) {
            glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
            glViewport(0, 0, f.blur->SceneWidth(), f.blur->SceneHeight());
            return;
        }
        // Clearing the pointer also makes Execute skip Apply at the end. The view's viewport goes
        // back to the one on the target, because Clear scissors with it and the reflection mapping
        // is computed from it.
        f.blur = nullptr;  // no work texture: drawn unblurred
        f.view.viewportPixels = f.viewport;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    const Vector4& v = f.viewport;
    glViewport(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.z), static_cast<GLsizei>(v.w));
}

void Clear(const CameraFrame& f) {
    if (!f.clearColor && !f.clearDepth) return;
    // A clear of the whole target is a fast path in most drivers; scissor only part-screen viewports.
    const bool partial = f.PartialViewport();
    if (partial) {
        const Vector4& v = f.view.viewportPixels;
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.z), static_cast<GLsizei>(v.w));
    }
    // glClear obeys the depth mask, so a mask left off by an earlier draw would silently block the
    // depth clear.
    glDepthMask(GL_TRUE);
    if (f.clearColor) glClearColor(f.background.r, f.background.g, f.background.b, f.background.a);
    glClear((f.clearColor ? GL_COLOR_BUFFER_BIT : 0u) | (f.clearDepth ? GL_DEPTH_BUFFER_BIT : 0u));
    if (partial) glDisable(GL_SCISSOR_TEST);
}

void SetRenderState(const Shader& shader) {
    switch (shader.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha is blended apart from colour so that coverage adds up: 0.5 drawn over 0.5
            // gives 0.5 + 0.5 x 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds light scaled by source alpha and leaves the target's own alpha unchanged.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a surface at exactly the stored depth draw again, which a strict test
    // would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(shader.zWrite ? GL_TRUE : GL_FALSE);
    if (shader.cull == CullMode::Back) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

/// The camera, colour, texture and fog uniforms every surface shader reads.
void SetSurfaceUniforms(GlProgram& p, const DrawContext& ctx, Material& material, const Shading& s) {
    p.Set("uViewProj", ctx.viewProjection);
    p.Set("uCameraPos", ctx.cameraPosition);
    p.Set("uColor", material.color());
    p.Set("uMainTexST", material.mainTextureScaleOffset);
    if (RenderSettings::fog) {
        p.Set("uFogColor", RenderSettings::fogColor);
        p.Set("uFogRange", Vector2(RenderSettings::fogStartDistance, RenderSettings::fogEndDistance));
    }
    if (s.mainTexture) {
        glActiveTexture(GL_TEXTURE0);
        GLuint handle = s.mainTexture->NativeHandle();
        // A texture without a GL handle is replaced by the white one, so the sampler never reads
        // from texture 0.
        if (!handle) handle = Texture::White()->NativeHandle();
        glBindTexture(GL_TEXTURE_2D, handle);
        p.Set("uMainTex", 0);
    }
}

/// Ambient, sun, point lights, highlight and emission of a lit shader.
void SetLightUniforms(GlProgram& p, const DrawContext& ctx, Material& material, const Shading& s) {
    p.Set("uAmbient", Rgb(RenderSettings::ambientLight));
    const Light* sun = ctx.directional;
    // The vector points towards the sun, hence the minus. Without a sun the colour is black and
    // the direction is just a valid unit vector.
    p.Set("uDirDir", sun ? -sun->transform()->forward() : Vector3(0, 1, 0));
    p.Set("uDirColor", sun ? Rgb(sun->color, sun->intensity) : Vector3(0));
    const int perPixel = s.variant.pixelLights, perVertex = s.variant.vertexLights;
    Vector4 pos[QualitySettings::kMaxPointLights] = {};
    Vector3 col[QualitySettings::kMaxPointLights] = {};
    // The list holds the per-pixel lights first and the per-vertex ones after them; the uploads
    // below split the arrays at perPixel. The two counts together must not exceed kMaxPointLights.
    for (int i = 0; i < perPixel + perVertex; ++i) {
        const Light* l = s.lights[i];
        // Keeps the division finite: range 10 sends 0.01 in w, while range 0 is treated as 0.001
        // and sends 1000000.
        const float range = std::max(l->range, 1e-3f);
        pos[i] = Vector4(l->transform()->position(), 1.0f / (range * range));
        col[i] = Rgb(l->color, l->intensity);
    }
    if (perPixel > 0) {
        glUniform4fv(p.Location("uPointPos"), perPixel, &pos[0].x);
        glUniform3fv(p.Location("uPointColor"), perPixel, &col[0].x);
    }
    if (perVertex > 0) {
        glUniform4fv(p.Location("uVertexLightPos"), perVertex, &pos[perPixel].x);
        glUniform3fv(p.Location("uVertexLightColor"), perVertex, &col[perPixel].x);
    }
    p.Set("uSpecSharpness", s.exponent / 8.0f);
    p.Set("uSpecScale", material.GetFloat("_Specular") * (s.exponent + 8.0f) / 25.1327f);
    p.Set("uEmission", Rgb(material.GetColor("_EmissionColor")));
}

void SetReflection(GlProgram& p, const DrawContext& ctx, const Shading& s, GLuint handle) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, handle);
    p.Set("uReflectionTex", 1);
    p.Set("uReflectionStrength", s.reflectionStrength);
    // Screen position to reflection texture coordinates: a scale and an offset.
    const Vector4& vp = ctx.viewportPixels;
    // With a viewport at x = 100 and 400 wide, pixel 300 maps to 300/400 - 100/400 = 0.5.
    p.Set("uScreenToUv", Vector4(1 / vp.z, 1 / vp.w, -vp.x / vp.z, -vp.y / vp.w));
    // Unit 0 is made active again so that later binds that select no unit do not replace the
    // reflection.
    glActiveTexture(GL_TEXTURE0);
}

void DrawItems(DrawContext& ctx, std::vector<DrawItem>& items) {
    for (DrawItem& it : items) {
        const RenderProfile::ObjectScope profiled(it.renderer->name());
        // Rebinds for each item and keeps the order of the list. A null program afterwards means
        // the material could not be set up, and the item is skipped.
        GlCameraPass::BindMaterial(ctx, *it.material, it.shading);
        if (ctx.program) it.renderer->DrawGeometry(ctx, it.index);
    }
}

/// Diagnostic lines, depth tested, unlit.
void DrawLines(DrawContext& ctx, Mesh& lines) {
    // Built on the first call and kept for the life of the process.
    static Material lineMaterial("Unlit", "debugLines");
    DrawSurface at;
    at.where = ctx.cameraPosition;
    GlCameraPass::BindMaterial(ctx, lineMaterial, FramePlanner::ShadingFor(ctx, lineMaterial, at));
    // The identity matrix, as the points are already in world space.
    ctx.DrawMesh(lines, Matrix4x4(1));
}

}  // namespace

void GlCameraPass::BindMaterial(DrawContext& ctx, Material& material, const Shading& shading) {
    const Shader* shader = material.shader();
    // A reflection whose picture cannot be made shades as the plain surface.
    const GLuint reflection = shading.variant.reflection ? shading.reflectionTexture->NativeHandle() : 0;
    SurfaceVariant variant = shading.variant;
    // The variant is corrected before the program is looked up, so a shader that samples a
    // reflection is never chosen without a texture to bind.
    variant.reflection = reflection != 0;
    GlProgram* program = ShaderPrograms::Surface(shader, variant);
    // The context is filled in even when there is no program: a null here is what tells DrawItems
    // and DrawMesh to draw nothing, instead of using the previous material's program.
    ctx.program = program;
    ctx.material = &material;
    ctx.shader = shader;
    if (!program) return;
    // Uniforms go to the program in use, so this must come before the setters below.
    program->Use();
    SetRenderState(*shader);
    SetSurfaceUniforms(*program, ctx, material, shading);
    if (shader->lit) SetLightUniforms(*program, ctx, material, shading);
    if (reflection) SetReflection(*program, ctx, shading, reflection);
}

// Queues the blurred picture the effect still holds for this viewport size, without drawing it.
// False means nothing was queued and the camera's frame still has to be drawn.
bool GlCameraPass::ShowHeldBlur(const CameraFrame& f) {
    if (!f.blur || !f.blur->Holds(static_cast<int>(f.viewport.z), static_cast<int>(f.viewport.w))) return false;
    const GLuint targetFbo = TargetFramebuffer(f);
    if (!targetFbo) return false;
    // A picture queued earlier is drawn first, so it stays underneath and is not lost when the
    // record is overwritten.
    FinishHeldBlur();
    pendingShow = {f.blur, targetFbo, f.viewport, f.targetWidth, f.targetHeight, f.target == FrameTarget::Display};
    return true;
}

bool GlCameraPass::HeldBlurCoversScreen() {
    const HeldShow& h = pendingShow;
    // True only for a queued picture on the display whose viewport spans the whole target, such as
    // 0, 0, 540, 960 on a 540 x 960 target.
    return h.blur && h.display && h.viewport.x <= 0 && h.viewport.y <= 0 &&
           h.viewport.z >= static_cast<float>(h.targetWidth) && h.viewport.w >= static_cast<float>(h.targetHeight);
}

void GlCameraPass::FinishHeldBlur() {
    // Emptying the record as it is read means a queued picture is shown at most once, and later
    // calls do nothing.
    const HeldShow h = std::exchange(pendingShow, {});
    if (!h.blur) return;
    displayDrawn = displayDrawn || h.display;
    h.blur->Show(h.fbo, h.viewport);
}

void GlCameraPass::FinishHeldBlurInto(unsigned fbo, int width, int height, const Color* tint) {
    // Uses up the queued picture but draws it over all of the given framebuffer, ignoring the
    // recorded target and viewport. displayDrawn stays as it was, since the 3D picture is not
    // touched.
    const HeldShow h = std::exchange(pendingShow, {});
    if (h.blur) h.blur->Show(fbo, Vector4(0, 0, static_cast<float>(width), static_cast<float>(height)), tint);
}

bool GlCameraPass::DrewIntoDisplay() { return displayDrawn; }

void GlCameraPass::BeginFrame() {
    // A postponed clear or queued picture that nobody used in the last frame must not leak into
    // this one.
    pendingDepthClear = 0;
    pendingShow = {};
    displayDrawn = false;
}

void GlCameraPass::Execute(CameraFrame& f) {
    const GLuint targetFbo = TargetFramebuffer(f);
    if (!targetFbo) return;
    if (OnlyClearsDepth(f)) {
        // Only remembers the target. A queued blur stays queued too, as this camera draws nothing
        // over it.
        pendingDepthClear = targetFbo;
        return;
    }
    FinishHeldBlur();  // under whatever this camera draws
    displayDrawn = displayDrawn || f.target == FrameTarget::Display;
    // May set f.blur to null when no work texture can be had, so the tests of f.blur below must
    // come after it.
    BindTarget(f, targetFbo);
    // With a blur the work texture is bound here, not the target, so the postponed clear waits for
    // a camera that draws into the target directly.
    if (pendingDepthClear == targetFbo && !f.blur) {
        if (!f.clearDepth) {
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);  // the whole target, as the empty camera would have
        }
        pendingDepthClear = 0;
    }
    Clear(f);
    DrawContext ctx;
    // Copied after BindTarget, which may have changed the viewport in the view.
    static_cast<CameraView&>(ctx) = f.view;
    // Opaque items go first so that the transparent ones blend over them and are hidden by their
    // depth; the lines come last.
    DrawItems(ctx, f.opaque);
    DrawItems(ctx, f.transparent);
    if (f.lines) DrawLines(ctx, *f.lines);
    // Puts back the state the draws changed, so that what follows starts with blending off, depth
    // writes on and clockwise fronts.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
    // The scene is in the work texture until now; this puts the blurred result into the real
    // target.
    if (f.blur) f.blur->Apply(targetFbo, f.viewport);
    GlApi::CheckError("camera draw");
}

void DrawContext::DrawMesh(Mesh& mesh, const Matrix4x4& model) {
    if (!program) return;
    program->Set("uModel", model);
    const glm::mat3 m3(model);
    // The inverse transpose keeps normals perpendicular under uneven scale: a model stretched by 2
    // along x scales the normal's x by 0.5.
    program->Set("uNormalMatrix", Matrix4x4(glm::transpose(glm::inverse(m3))));
    // A mirroring transform turns the winding inside out.
    const bool flipped = glm::determinant(m3) < 0;
    SetFrontFace(flipped);
    // Counting walks every triangle on the CPU, so it runs only while profiling.
    if (RenderProfile::Enabled()) CountPixels(mesh, model, flipped);
    mesh.DrawNow();
}

void DrawContext::CountPixels(Mesh& mesh, const Matrix4x4& model, bool flipped) const {
    if (mesh.topology != MeshTopology::Triangles) return;
    // Back faces are culled: only the front winding (as SetFrontFace chose it) is rasterised.
    const bool frontIsCcw = Renderer::GetInvertCulling() != flipped;
    // 1 counts counter-clockwise triangles, -1 clockwise ones, 0 both. A plain model with back
    // culling has clockwise fronts and gets -1.
    const int cull = shader && shader->cull == CullMode::Back ? (frontIsCcw ? 1 : -1) : 0;
    const Matrix4x4 clip = viewProjection * model;
    // The offset is dropped because moving the viewport does not change a triangle's area.
    const Vector4 viewport(0, 0, viewportPixels.z, viewportPixels.w);
    double pixels = 0;
    const auto& v = mesh.vertices;
    // Stops before an incomplete last triple: 7 indices give two triangles. Triangles that point
    // past the vertex list are skipped below.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
        pixels += RenderProfile::TrianglePixels(clip * Vector4(v[a], 1), clip * Vector4(v[b], 1), clip * Vector4(v[c], 1),
                                                viewport, cull);
    }
    RenderProfile::AddPixels(pixels);
}

}  // namespace engine

// ShaderWarmUp: the scene walked as its cameras would see it, then drawn a few items at a time.
#include "engine/render/shader_warm_up.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_camera_pass.h"
#include "engine/render/light.h"
#include "engine/render/render_environment.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

/// Active objects of a scene (the scene need not be active: objects are walked, not registered).
struct SceneParts {
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<Renderer*> renderers;
    // Stays null when the walk finds no enabled RenderEnvironment; with several, the last one
    // reached wins.
    const RenderEnvironment* environment = nullptr;

    // Depth first, parents before children. Returning at an inactive object also skips its whole
    // subtree, which is why testing activeSelf alone is enough.
    void Walk(Transform* t) {
        GameObject* go = t->gameObject;
        if (!go->activeSelf()) return;
        for (const auto& c : go->GetAllComponents()) {
            if (!c->GetEnabled()) continue;
            if (auto* cam = dynamic_cast<Camera*>(c.get())) cameras.push_back(cam);
            if (auto* light = dynamic_cast<Light*>(c.get())) lights.push_back(light);
            if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->DrawnByCameras()) renderers.push_back(r);
            if (auto* env = dynamic_cast<RenderEnvironment*>(c.get())) environment = env;
        }
        for (Transform* child : t->children()) Walk(child);
    }
};


}  // namespace

ShaderWarmUp::ShaderWarmUp(Scene& scene) {
    // With no live GL the list stays empty, so the first Step reports that it is done.
    if (!GlApi::Live()) return;
    SceneParts parts;
    for (Transform* root : scene.roots()) parts.Walk(root);
    fog = parts.environment ? parts.environment->fog : RenderSettings::fog;
    for (Camera* cam : parts.cameras) {
        CameraView view;
        view.LookThrough(*cam);
        // Matches the 4×4 target that Step draws into.
        view.viewportPixels = Vector4(0, 0, 4, 4);
        for (Light* l : parts.lights) FramePlanner::AddLight(view, *l);
        for (Renderer* r : parts.renderers) {
            if (!FramePlanner::Draws(*cam, r->gameObject->layer)) continue;
            // Has to run before the material loop: a renderer such as TrailRenderer fills an empty
            // sharedMaterials here, and its default material would otherwise be missed.
            r->PrepareForCamera(view);  // default materials appear
            const DrawSurface surface = FramePlanner::SurfaceOf(*r);
            for (size_t i = 0; i < r->sharedMaterials.size(); ++i) {
                Material* m = r->sharedMaterials[i].get();
                if (!m || !m->shader()) continue;
                const Shading shading = FramePlanner::ShadingFor(view, *m, surface);
                // Compares shader and variant only, across all cameras and renderers: ten objects
                // sharing one shader and variant give a single item, drawn with the first one's
                // geometry and view.
                const bool listed = std::any_of(pending.begin(), pending.end(), [&](const Item& it) {
                    return it.draw.material->shader() == m->shader() && it.draw.shading.variant == shading.variant;
                });
                // The item keeps pointers to the scene's renderer and material, so the scene must
                // stay alive until the last Step.
                if (!listed) pending.push_back({view, DrawItem{r, m, i, m->renderQueue(), 0, surface, shading}});
            }
        }
    }
}

ShaderWarmUp::~ShaderWarmUp() = default;

// Resumes at `next` on each call. The clock is read after a draw, so a budget of 0 still draws one
// item per call.
bool ShaderWarmUp::Step(double budgetMs) {
    if (next >= pending.size()) return true;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // A target of its own, in the display's format: nothing the player sees changes.
    if (!target) target = std::make_shared<RenderTexture>(4, 4, 24, "shaderWarmUp");
    const GLuint fbo = target->FramebufferHandle();
    if (!fbo) {
        // Without a framebuffer nothing can be drawn; the whole list counts as done so that a
        // caller waiting for true is not held up.
        next = pending.size();
        return true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, 4, 4);
    // Drawn as the scene will draw: under its fog.
    const bool fogBefore = RenderSettings::fog;
    RenderSettings::fog = fog;
    while (next < pending.size()) {
        // Advanced before drawing, so an item that gets no program is passed over and not tried
        // again.
        Item& it = pending[next++];
        DrawContext ctx;
        static_cast<CameraView&>(ctx) = it.view;
        GlCameraPass::BindMaterial(ctx, *it.draw.material, it.draw.shading);
        if (ctx.program) it.draw.renderer->DrawGeometry(ctx, it.draw.index);
        if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs) break;
    }
    // The fog flag is global, and whatever is drawn between steps reads it too.
    RenderSettings::fog = fogBefore;
    glDisable(GL_BLEND);
    // Depth writes must be on again, since glClear leaves the depth buffer untouched while the
    // mask is off.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
    const Display* display = Display::Current();
    glBindFramebuffer(GL_FRAMEBUFFER, display ? display->FrameBuffer() : 0);
    if (next >= pending.size()) target.reset();
    GlApi::CheckError("shader warm-up");
    return next >= pending.size();
}

}  // namespace engine

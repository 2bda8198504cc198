// BlurEffect: the scene drawn small, separable Gaussian passes, stretch back.
#include "engine/render/blur_effect.h"

#include <algorithm>

#include "engine/render/gl_api.h"
#include "engine/render/shader_programs.h"
#include "engine/render/render_profile.h"

namespace engine {

namespace {
// Creates the texture on first use and only resizes it afterwards, so the depth bits, name and
// bilinear filter are fixed by the first call.
void Fit(std::shared_ptr<RenderTexture>& rt, int w, int h, int depthBits, const char* rtName) {
    if (!rt) {
        rt = std::make_shared<RenderTexture>(w, h, depthBits, rtName);
        rt->filterMode = FilterMode::Bilinear;
    } else {
        rt->SetSize(w, h);
    }
}
}  // namespace

void BlurEffect::WorkSize(int width, int height, int& workWidth, int& workHeight) const {
    // The clamp rules out division by zero, and the floor of 1 keeps tiny viewports drawable: 1080
    // × 1920 at 2 gives 540 × 960, while 3 × 3 at 8 gives 1 × 1.
    const int ds = std::clamp(downsample, 1, 8);
    workWidth = std::max(width / ds, 1);
    workHeight = std::max(height / ds, 1);
}

unsigned BlurEffect::BeginScene(int width, int height) {
    if (!GlApi::Live()) return 0;
    int w = 0, h = 0;
    WorkSize(width, height, w, h);
    Fit(workA, w, h, 24, "blurA");
    // No depth here, since only full-screen passes draw into this one; the scene itself goes into
    // workA.
    Fit(workB, w, h, 0, "blurB");
    return workA->FramebufferHandle();
}

void BlurEffect::Apply(unsigned targetFbo, const Vector4& viewport) {
    GlProgram* blit = ShaderPrograms::Post("Blit");
    GlProgram* blur = ShaderPrograms::Post("Blur");
    // The work textures exist only after BeginScene has run with a live GL context.
    if (!blit || !blur || !workA || !workB) return;
    const RenderProfile::Scope pass(RenderPass::Blur);
    const int w = workA->width(), h = workA->height();
    glActiveTexture(GL_TEXTURE0);
    glViewport(0, 0, w, h);

    blur->Use();
    blur->Set("uTex", 0);
    // Zero or negative strength skips the loop, so the picture is stretched back unblurred.
    const float spread = std::max(strength, 0.0f);
    for (int i = 0; i < std::clamp(iterations, 0, 8) && spread > 0; ++i) {
        // Each pair goes A to B horizontally, then B to A vertically. No pass samples the texture
        // it draws into, and the result always ends in workA, where Show reads it.
        glBindFramebuffer(GL_FRAMEBUFFER, workB->FramebufferHandle());
        glBindTexture(GL_TEXTURE_2D, workA->NativeHandle());
        // The step is in texture coordinates, so texels are divided by the size: 1.5 texels at
        // width 540 is about 0.0028.
        blur->Set("uStep", Vector2(spread / static_cast<float>(w), 0));
        ShaderPrograms::DrawFullScreen();
        glBindFramebuffer(GL_FRAMEBUFFER, workA->FramebufferHandle());
        glBindTexture(GL_TEXTURE_2D, workB->NativeHandle());
        blur->Set("uStep", Vector2(0, spread / static_cast<float>(h)));
        ShaderPrograms::DrawFullScreen();
        RenderProfile::AddPixels(2.0 * w * h);
    }
    // Set only once workA is blurred, because Holds takes this flag as proof that the picture is
    // finished.
    holding = holdStill;
    Show(targetFbo, viewport);
}

bool BlurEffect::Holds(int width, int height) const {
    if (!holdStill || !holding || !workA || !workA->IsCreated()) return false;
    int w = 0, h = 0;
    WorkSize(width, height, w, h);
    // A resized viewport or a changed downsample gives another work size, so the held picture no
    // longer counts.
    return workA->width() == w && workA->height() == h;
}

void BlurEffect::Show(unsigned targetFbo, const Vector4& viewport, const Color* tint) {
    GlProgram* blit = ShaderPrograms::Post(tint ? "BlitTint" : "Blit");
    if (!blit || !workA) return;
    const RenderProfile::Scope pass(RenderPass::Blur);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    // Apply leaves the GL viewport at the work texture's size, so it has to be set again for the
    // target.
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.z), static_cast<GLsizei>(viewport.w));
    blit->Use();
    blit->Set("uTex", 0);
    if (tint) blit->Set("uTint", *tint);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, workA->NativeHandle());
    ShaderPrograms::DrawFullScreen();
    RenderProfile::AddPixels(static_cast<double>(viewport.z) * viewport.w);
    GlApi::CheckError("BlurEffect");
}

}  // namespace engine

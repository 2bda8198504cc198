// BlurEffect: the scene drawn small, separable Gaussian passes, stretch back.
#include "engine/render/blur_effect.h"

#include <algorithm>

#include "engine/render/gl_api.h"
#include "engine/render/render_pipeline.h"

namespace engine {

namespace {
void Fit(std::shared_ptr<RenderTexture>& rt, int w, int h, int depthBits, const char* rtName) {
    if (!rt) {
        rt = std::make_shared<RenderTexture>(w, h, depthBits, rtName);
        rt->filterMode = FilterMode::Bilinear;
    } else {
        rt->SetSize(w, h);
    }
}
}  // namespace

unsigned BlurEffect::BeginScene(int width, int height) {
    if (!GlApi::Live()) return 0;
    const int ds = std::clamp(downsample, 1, 8);
    const int w = std::max(width / ds, 1), h = std::max(height / ds, 1);
    Fit(workA, w, h, 24, "blurA");
    Fit(workB, w, h, 0, "blurB");
    return workA->FramebufferHandle();
}

void BlurEffect::Apply(unsigned targetFbo, const Vector4& viewport) {
    GlProgram* blit = RenderPipeline::PostProgram("Blit");
    GlProgram* blur = RenderPipeline::PostProgram("Blur");
    if (!blit || !blur || !workA || !workB) return;
    const int w = workA->width(), h = workA->height();
    glActiveTexture(GL_TEXTURE0);
    glViewport(0, 0, w, h);

    blur->Use();
    blur->Set("uTex", 0);
    const float spread = std::max(strength, 0.0f);
    for (int i = 0; i < std::clamp(iterations, 0, 8) && spread > 0; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, workB->FramebufferHandle());
        glBindTexture(GL_TEXTURE_2D, workA->NativeHandle());
        blur->Set("uStep", Vector2(spread / static_cast<float>(w), 0));
        RenderPipeline::DrawFullScreen();
        glBindFramebuffer(GL_FRAMEBUFFER, workA->FramebufferHandle());
        glBindTexture(GL_TEXTURE_2D, workB->NativeHandle());
        blur->Set("uStep", Vector2(0, spread / static_cast<float>(h)));
        RenderPipeline::DrawFullScreen();
    }

    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.z), static_cast<GLsizei>(viewport.w));
    blit->Use();
    blit->Set("uTex", 0);
    glBindTexture(GL_TEXTURE_2D, workA->NativeHandle());
    RenderPipeline::DrawFullScreen();
    GlApi::CheckError("BlurEffect");
}

}  // namespace engine

// RenderPipeline: plan a camera's frame, then execute it.
#include "engine/render/render_pipeline.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/gl_api.h"
#include "engine/render/render_profile.h"

namespace engine {

namespace {

std::vector<Camera*>& CameraStack() {
    static std::vector<Camera*> stack;
    return stack;
}

}  // namespace

void RenderPipeline::RenderCamera(Camera& camera) {
    if (!GlApi::Live()) return;
    auto& stack = CameraStack();
    if (std::find(stack.begin(), stack.end(), &camera) != stack.end()) {
        Log::Warning("render: camera \"" + camera.transform()->GetPath() + "\" asked to draw inside its own draw; skipped");
        return;
    }
    stack.push_back(&camera);
    struct Pop {
        ~Pop() { CameraStack().pop_back(); }
    } pop;
    const RenderProfile::Scope pass(camera.targetTexture ? RenderPass::Reflection : RenderPass::Scene);
    // A blur holding its picture still needs no new one.
    if (GlCameraPass::ShowHeldBlur(FramePlanner::Target(camera))) return;
    CameraFrame frame = FramePlanner::Plan(camera);
    GlCameraPass::Execute(frame);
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

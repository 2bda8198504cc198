// UiBatch: one streaming vertex buffer, one program, scissor clipping.
#include "engine/render/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gl_api.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_profile.h"

namespace engine {

namespace {

// Draws lists of 2D triangles given in screen pixels. A call drops the fully transparent
// triangles, sets scissor and blend state, uploads the rest to one shared vertex buffer and issues
// a single draw. Both programs, the vertex array and the buffer sit in one static object, built on
// the first draw and again when the GL generation changes. The vertex shader maps pixels to clip
// space: with a screen 800 wide, x = 200 gives 200 / 800 * 2 - 1 = -0.5.
const char* kUiVertex = R"(
uniform vec2 uScreen;
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One source gives both programs. With PLAIN defined the sampler and uAlphaOnly vanish, so Draw
// sets those two uniforms on the textured program only. With uAlphaOnly on, the texel counts as
// white and the vertex colour alone tints it.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
#ifdef PLAIN
void main() { fragColor = vColor; }
#else
uniform sampler2D uTex;
uniform int uAlphaOnly;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uAlphaOnly != 0) t = vec4(1.0, 1.0, 1.0, t.a);
    fragColor = vColor * t;
}
#endif
)";

struct UiGpu {
    unsigned generation = 0;
    GlProgram program;
    GlProgram plain;  ///< vertex colour only: no texture to sample
    GLuint vao = 0, vbo = 0;
    // Handles belong to one GL generation, so a changed generation rebuilds everything. The new
    // generation is stored only after both programs are built, so a failed build is tried again on
    // the next draw.
    bool Ready() {
        if (generation == GlApi::Generation() && program.Valid() && plain.Valid()) return true;
        if (!program.Build("UI", "", kUiVertex, kUiFragment)) return false;
        if (!plain.Build("UI plain", "#define PLAIN\n", kUiVertex, kUiFragment)) return false;
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        // The buffer must be bound before the attribute pointers are set: each pointer records the
        // buffer bound at that moment into the vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const GLsizei stride = sizeof(UiVertex);
        glEnableVertexAttribArray(kAttrPosition);
        glVertexAttribPointer(kAttrPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(kAttrUv);
        glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(kAttrColor);
        glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
        glBindVertexArray(0);
        generation = GlApi::Generation();
        return true;
    }
};

UiGpu& Gpu() {
    static UiGpu gpu;
    return gpu;
}

// Counts only draws that reached glDrawArrays; a call that returns early adds nothing.
int drawCount = 0;

/// Adds the pixels the triangles cover inside the clip rectangle (or the viewport) to the render profile.
void CountPixels(const std::vector<UiVertex>& triangles, size_t count, const Vector4* clipRectPixels, const GLint* vp) {
    const Vector4 area = clipRectPixels ? *clipRectPixels : Vector4(0, 0, vp[2], vp[3]);
    const float w = area.z - area.x, h = area.w - area.y;
    // An empty area covers no pixels, and its width or height would be a divisor in the mapping
    // below.
    if (w <= 0 || h <= 0) return;
    // Pixels as clip coordinates of the area, so the clipper trims them to it.
    const auto clip = [&](const Vector2& p) { return Vector4((p.x - area.x) / w * 2 - 1, (p.y - area.y) / h * 2 - 1, 0, 1); };
    double pixels = 0;
    for (size_t i = 0; i + 2 < count; i += 3) {
        pixels += RenderProfile::TrianglePixels(clip(triangles[i].position), clip(triangles[i + 1].position),
                                                clip(triangles[i + 2].position), Vector4(0, 0, w, h), 0);
    }
    RenderProfile::AddPixels(pixels);
}

}  // namespace

int UiBatch::TakeDrawCount() {
    const int n = drawCount;
    drawCount = 0;
    return n;
}

namespace {

/// The triangles that change a pixel: a triangle with alpha 0 at every corner
/// is invisible whatever its texture (the blend keeps colour and alpha behind
/// it). Returns `all` itself when every triangle shows, else `kept`.
const std::vector<UiVertex>& Showing(const std::vector<UiVertex>& all, std::vector<UiVertex>& kept) {
    // Leftover vertices that form no whole triangle are not examined: 8 vertices give a count of
    // 6.
    const size_t count = all.size() - all.size() % 3;
    const auto hidden = [&](size_t i) { return all[i].color.a <= 0 && all[i + 1].color.a <= 0 && all[i + 2].color.a <= 0; };
    size_t i = 0;
    while (i < count && !hidden(i)) i += 3;
    // The usual case copies nothing. The list goes back with any leftover vertices, so Draw rounds
    // the count down again.
    if (i == count) return all;
    // Copies the visible run before the first hidden triangle; the loop then goes on from that
    // triangle. The result refers to the caller's `kept`, which must outlive it.
    kept.assign(all.begin(), all.begin() + static_cast<long>(i));
    for (; i < count; i += 3) {
        if (!hidden(i)) kept.insert(kept.end(), all.begin() + static_cast<long>(i), all.begin() + static_cast<long>(i + 3));
    }
    return kept;
}

bool AllOpaque(const std::vector<UiVertex>& triangles) {
    return std::all_of(triangles.begin(), triangles.end(), [](const UiVertex& v) { return v.color.a >= 1; });
}

}  // namespace

void UiBatch::Draw(const std::shared_ptr<Texture>& texture, const std::vector<UiVertex>& all, bool alphaTexture,
                   const Vector4* clipRectPixels, bool additive) {
    if (!GlApi::Live() || all.size() < 3) return;
    std::vector<UiVertex> kept;
    const std::vector<UiVertex>& triangles = Showing(all, kept);
    if (triangles.size() < 3) return;
    UiGpu& gpu = Gpu();
    if (!gpu.Ready()) return;
    GLint vp[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, vp);

    GLuint handle = texture ? texture->NativeHandle() : 0;
    if (!handle && texture) handle = Texture::White()->NativeHandle();  // pixels lost: drawn plain white

    if (clipRectPixels) {
        const Vector4& c = *clipRectPixels;
        // Rounds outwards so partly covered edge pixels stay: a clip from 10.4 to 20.2 becomes 10
        // to 21, 11 pixels wide.
        const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
        const int x1 = static_cast<int>(std::ceil(c.z)), y1 = static_cast<int>(std::ceil(c.w));
        if (x1 <= x0 || y1 <= y0) return;
        glEnable(GL_SCISSOR_TEST);
        // The scissor box is in window coordinates while the clip is relative to the viewport,
        // hence the added viewport origin.
        glScissor(vp[0] + x0, vp[1] + y0, x1 - x0, y1 - y0);
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Opaque plain colour covers what is behind: the blend would change nothing (and reads every pixel behind).
    if (additive) {
        glEnable(GL_BLEND);
        // Source 0.5 at alpha 0.5 over 0.2 gives 0.25 + 0.2 = 0.45; the factors ZERO and ONE leave
        // the destination alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else if (!handle && AllOpaque(triangles)) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has its own source factor ONE, so it is not multiplied by itself: alpha 0.5 over 1
        // stays 0.5 + 0.5 = 1, where SRC_ALPHA would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    // Without a texture the colour is the vertex colour (a white texture's result, unsampled).
    GlProgram& program = handle ? gpu.program : gpu.plain;
    program.Use();
    program.Set("uScreen", Vector2(static_cast<float>(vp[2]), static_cast<float>(vp[3])));
    if (handle) {
        program.Set("uTex", 0);
        program.Set("uAlphaOnly", alphaTexture ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, handle);
    }

    const size_t count = triangles.size() - triangles.size() % 3;
    if (RenderProfile::Enabled()) CountPixels(triangles, count, clipRectPixels, vp);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    // Fresh storage for each draw lets the driver keep the old data for draws still in flight
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(UiVertex)), triangles.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    glBindVertexArray(0);
    ++drawCount;

    // Only scissor and blend are switched off again. Depth test, depth writes and culling stay
    // disabled, so a later pass must set the state it needs.
    if (clipRectPixels) glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    GlApi::CheckError("UiBatch::Draw");
}

}  // namespace engine

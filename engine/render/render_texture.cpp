// RenderTexture: colour texture + depth renderbuffer behind a framebuffer.
#include "engine/render/render_texture.h"

#include "engine/core/log.h"
#include "engine/render/gl_api.h"

namespace engine {

namespace {
// Keeps a colour texture, and a depth buffer when depthBits is above 0, behind a framebuffer that
// is built lazily. The constructor and SetSize only record sizes; NativeHandle and
// FramebufferHandle go through Create, which makes the GL objects or returns at once when they
// still exist. The GL names are valid only in the context generation that made them, so IsCreated
// and Release compare generations before relying on them.
bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
}  // namespace

RenderTexture::RenderTexture(int w, int h, int depth, const std::string& textureName) : depthBits(depth) {
    name = textureName;
    texWidth = w > 0 ? w : 1;
    texHeight = h > 0 ? h : 1;
    // Create allocates level 0 only, so there is no mip chain to sample.
    mipmaps = false;
    dirty = false;
}

RenderTexture::~RenderTexture() { Release(); }

bool RenderTexture::isPowerOfTwo() const { return PowerOfTwo(texWidth) && PowerOfTwo(texHeight); }

// An unchanged size returns early and keeps the picture; a real change drops the GL objects and
// what was drawn in them.
void RenderTexture::SetSize(int w, int h) {
    w = w > 0 ? w : 1;
    h = h > 0 ? h : 1;
    if (w == texWidth && h == texHeight) return;
    Release();
    texWidth = w;
    texHeight = h;
}

bool RenderTexture::IsCreated() const { return fbo != 0 && handleGeneration == GlApi::Generation() && GlApi::Live(); }

bool RenderTexture::Create() {
    if (IsCreated()) return true;
    if (!GlApi::Live()) return false;
    fbo = depthBuffer = handle = 0;  // any old names belonged to a dead context
    // Set before the objects are made, so that Release can delete them if the framebuffer turns
    // out incomplete.
    handleGeneration = GlApi::Generation();
    // Create can run in the middle of another pass, so the caller's framebuffer binding is saved
    // here and put back after the status check.
    GLint oldFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFbo);

    GLuint tex = 0;
    glGenTextures(1, &tex);
    handle = tex;
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texWidth, texHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetSamplerParameters(false);

    GLuint f = 0;
    glGenFramebuffers(1, &f);
    fbo = f;
    glBindFramebuffer(GL_FRAMEBUFFER, f);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    if (depthBits > 0) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        depthBuffer = rb;
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        // Above 16 bits selects the 24-bit format; 1 to 16 selects the 16-bit one.
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, texWidth,
                              texHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFbo));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render: render texture \"" + name + "\" " + std::to_string(texWidth) + "x" +
                   std::to_string(texHeight) + " is incomplete (status " + std::to_string(status) + ")");
        Release();
        return false;
    }
    // A 24-bit depth texel is counted as 4 bytes: 512x512 gives 1 MiB of colour plus 1 MiB of
    // depth. The 4LL makes the product 64-bit.
    gpuBytes.Set(4LL * texWidth * texHeight + (depthBits > 0 ? (depthBits > 16 ? 4LL : 2LL) * texWidth * texHeight : 0));
    GlApi::CheckError("RenderTexture::Create");
    return true;
}

void RenderTexture::Release() {
    // After a context change the old numbers may name other objects, so they are forgotten below
    // without being deleted.
    if (fbo && handleGeneration == GlApi::Generation() && GlApi::Live()) {
        GLuint f = fbo;
        glDeleteFramebuffers(1, &f);
        if (depthBuffer) {
            GLuint rb = depthBuffer;
            glDeleteRenderbuffers(1, &rb);
        }
    }
    fbo = depthBuffer = 0;
    FreeHandle();
}

unsigned RenderTexture::NativeHandle() {
    if (!Create()) return 0;
    return handle;
}

unsigned RenderTexture::FramebufferHandle() {
    if (!Create()) return 0;
    return fbo;
}

}  // namespace engine

// Display back end on SDL2 + EGL/GL ES 3.0.
#include "engine/render/display.h"
#include "engine/render/screen.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_name.h"
#include "engine/render/render_profile.h"
#include "engine/render/resident_libraries.h"
#include "engine/render/shader_programs.h"

namespace engine {
namespace {
#if defined(__EMSCRIPTEN__)
// WebGL 2 refuses any wait on a fence (its longest is 0): the fence is only
// polled there, and the browser paces the frames.
constexpr GLuint64 kFrameWaitNs = 0;
#else
// Largest 64-bit value: as a wait in nanoseconds it outlasts any run, so Present blocks until the
// fence signals.
constexpr GLuint64 kFrameWaitNs = GL_TIMEOUT_IGNORED;
#endif
}  // namespace


namespace {
// Borrowed pointer, never deleted here. Open sets it once a display is up, and Close clears it
// only if it still points at the display being closed.
Display* currentDisplay = nullptr;

SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }
}  // namespace

Display* Display::Current() { return currentDisplay; }

Display::~Display() { Close(); }

// All three must hold: a DisplayMode::None display is open with no context, and GlApi has its own
// view of whether GL is live. Methods that issue GL calls test this first, so they do nothing on
// the null back end.
bool Display::HasGraphics() const { return open && context != nullptr && GlApi::Live(); }

// Having nothing to do (another mode, no window yet, an empty image) counts as success and leaves
// LastError alone; only a refused surface returns false.
bool Display::SetIcon(const Image& image) {
    if (displayMode != DisplayMode::Window || !window || image.Empty()) return true;
    // The surface borrows the pixels for the call; SDL copies them into the window.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("no icon surface: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowIcon(Win(window), surface);
    // Frees just the SDL wrapper; the pixels still belong to `image`.
    SDL_FreeSurface(surface);
    return true;
}

// Works in stages: sizes first, then the SDL video driver, window and context, then the buffers
// that depend on all of these. A failure before `open` is set undoes its own work, because Close
// does nothing on a display that is not open; a later one goes through Close.
bool Display::Open(DisplayMode mode, int w, int h) {
    Close();
    error.clear();
    displayMode = mode;
    width = w > 0 ? w : 540;
    height = h > 0 ? h : 960;
    // Fills windowWidth and windowHeight, which the window creation below reads, and fits the
    // picture to the frame shape. With DisplayMode::None this is all the sizing there is.
    ApplyWindowSize(width, height);
    if (mode == DisplayMode::None) {
        open = true;
        currentDisplay = this;
        return true;
    }
    // Only a display holding a GL context blocks another one; an open null display does not.
    if (currentDisplay && currentDisplay->context) {
        error = "another display with a GL context is open";
        return false;
    }
    // SDL picks its video driver when the subsystem starts, so the hint has to come before
    // SDL_InitSubSystem.
    if (mode == DisplayMode::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Snapshot taken before SDL loads any graphics driver, so that KeepLoadedSince can tell what
    // opening the display brought in.
    const std::vector<std::string> librariesBefore = LoadedLibraries();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL video does not start: ") + SDL_GetError();
            return false;
        }
        // Close shuts the video subsystem down only when this display started it; otherwise it
        // belongs to other code in the process.
        ownsVideo = true;
    } else if (mode == DisplayMode::Offscreen && std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0) {
        error = std::string("SDL video already runs the \"") + SDL_GetCurrentVideoDriver() +
                "\" driver; an offscreen display needs the \"offscreen\" driver";
        return false;
    }

    // Tries one window and context with the given depth size. The members are assigned only after
    // both exist, so a failed try leaves them null and the next one starts afresh.
    auto attempt = [&](int depthBits, bool setDepth) -> bool {
        // Drops what the previous try asked for. Without it the last try, which sets no depth
        // size, would still carry the 16 bits of the one before.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        if (setDepth) SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
        Uint32 flags = SDL_WINDOW_OPENGL;
        if (mode == DisplayMode::Window) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
        SDL_Window* sw = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                          windowHeight, flags);
        if (!sw) {
            error = std::string("no window: ") + SDL_GetError();
            return false;
        }
        SDL_GLContext ctx = SDL_GL_CreateContext(sw);
        if (!ctx) {
            error = std::string("no GL ES 3.0 context: ") + SDL_GetError();
            SDL_DestroyWindow(sw);
            return false;
        }
        window = sw;
        context = ctx;
        return true;
    };
    // Asks for less each time: 24 depth bits, then 16, then whatever SDL defaults to. The `error`
    // kept is that of the last try.
    if (!attempt(24, true) && !attempt(16, true) && !attempt(0, false)) {
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ownsVideo = false;
        return false;
    }
    // The driver stays loaded after Close (see resident_libraries.h).
    KeepLoadedSince(librariesBefore);
    SDL_GL_MakeCurrent(Win(window), static_cast<SDL_GLContext>(context));
    // Must follow MakeCurrent and precede the first GL use below: HasGraphics and the Destroy
    // methods rely on GlApi::Live.
    GlApi::ContextCreated();
    // Offscreen runs without vsync, as no screen sets a pace. A window asks for adaptive vsync
    // (-1), which shows a late frame at once, and falls back to plain vsync (1) where the driver
    // refuses it.
    if (mode == DisplayMode::Offscreen) {
        SDL_GL_SetSwapInterval(0);
    } else if (SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    }
    // Set before the buffers are made, so that the Close on their failure really tears down the
    // context and window.
    open = true;
    currentDisplay = this;
    {
        // A renderer that hides its name is drawn with the cheap settings too.
        const std::string gpu = GpuName();
        // Has to be known before CreateFrameBuffers, which picks the default sample count by it.
        software = gpu.empty() || NamesSoftwareRasteriser(gpu);
    }
    // On a high-DPI screen the drawable can be larger than the size asked for. frameFbo is still 0
    // here, so this only records the size, and the buffers are then made once at the right one.
    SyncDrawableSize();
    if (!CreateFrameBuffers()) {
        const std::string why = error;
        Close();
        error = why;
        return false;
    }
    Log::Detail("render: display " + std::to_string(width) + "x" + std::to_string(height) + " on " + RendererName() +
                (samples > 1 ? ", " + std::to_string(samples) + "x MSAA" : ", no MSAA") +
                (software ? " (a software rasteriser)" : ""));
    return true;
}

// Tears down in reverse order of Open: GL objects while the context lives, then the context, the
// window, and the video subsystem if owned. Calling it twice is harmless, since the second call
// finds `open` false.
void Display::Close() {
    if (!open) return;
    if (context) {
        if (lastFrameDone) glDeleteSync(static_cast<GLsync>(lastFrameDone));
        lastFrameDone = nullptr;
        // Must run before ContextDestroyed, as it deletes GL names only while GlApi::Live holds.
        DestroyFrameBuffers();
        GlApi::ContextDestroyed();
        SDL_GL_MakeCurrent(Win(window), nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
        context = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(Win(window));
        window = nullptr;
    }
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo = false;
    open = false;
    software = false;
    if (currentDisplay == this) currentDisplay = nullptr;
}

std::string Display::RendererName() const {
    if (!HasGraphics()) return "none";
    const std::string gpu = GpuName();
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return (gpu.empty() ? "an unnamed renderer" : gpu) + " | " + (v ? v : "?");
}

// Reads the real pixel size, falling back to the window's size when SDL reports no drawable. If
// both are zero or less, the last good size stays, so the buffers are never remade with an empty
// size.
void Display::SyncDrawableSize() {
    if (!window) return;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(Win(window), &dw, &dh);
    if (dw <= 0 || dh <= 0) SDL_GetWindowSize(Win(window), &dw, &dh);
    if (dw > 0 && dh > 0) ApplyWindowSize(dw, dh);
}

void Display::ApplyWindowSize(int drawableWidth, int drawableHeight) {
    windowWidth = drawableWidth;
    windowHeight = drawableHeight;
    frame = FitFrame(drawableWidth, drawableHeight, frameMinShape, frameMaxShape);
    // Compared after `frame` is stored: when the window grows but the picture keeps its size, only
    // the bars and the picture's offset change, and the buffers can stay.
    if (frame.width == width && frame.height == height) return;
    width = frame.width;
    height = frame.height;
    // Zero before the first CreateFrameBuffers and on the null back end, where a new size is only
    // recorded.
    if (frameFbo) {
        DestroyFrameBuffers();
        CreateFrameBuffers();
    }
}

void Display::SetFrameShape(double minHeightPerWidth, double maxHeightPerWidth) {
    frameMinShape = minHeightPerWidth;
    frameMaxShape = maxHeightPerWidth;
    // Before Open there is no size to fit; the limits are kept and Open applies them.
    if (windowWidth > 0 && windowHeight > 0) ApplyWindowSize(windowWidth, windowHeight);
}

void Display::SetSize(int w, int h) {
    if (w <= 0 || h <= 0) {
        Log::Warning("render: display size " + std::to_string(w) + "x" + std::to_string(h) + " ignored");
        return;
    }
    // Without a window the size is simply taken. With one, SDL is asked to resize and the result
    // is read back, as the drawable may differ from the request.
    if (!window) {
        ApplyWindowSize(w, h);
        return;
    }
    SDL_SetWindowSize(Win(window), w, h);
    // The offscreen driver's drawable follows the window size.
    SyncDrawableSize();
}

// Case-insensitive substring search, so "llvmpipe (LLVM, 256 bits)" matches through "llvmpipe".
bool Display::NamesSoftwareRasteriser(const std::string& renderer) {
    std::string r = renderer;
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "swrast", "software rasterizer"}) {
        if (r.find(name) != std::string::npos) return true;
    }
    return false;
}

// Makes the frame buffer, the one-sample resolve copy when multisampled, and the scaled scene
// buffer when renderScale is below 1. It overwrites the stored names without deleting them, so
// callers run DestroyFrameBuffers first. On failure the names made so far stay in the members for
// that method to free.
bool Display::CreateFrameBuffers() {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int wanted = requestedMsaaSamples == QualitySettings::kAuto ? QualitySettings::DefaultMsaaSamples(software)
                                                                      : requestedMsaaSamples;
    // Never ends up as 1: asking for 4 where the device allows 8 gives 4, asking for 16 gives 8,
    // and 1 gives 0. The rest of the class can therefore read `samples` as "multisampled or not".
    samples = wanted > 1 ? std::min(wanted, static_cast<int>(maxSamples)) : 0;
    if (samples < 2) samples = 0;

    GLuint ids[2] = {0, 0};
    glGenFramebuffers(1, ids);
    frameFbo = ids[0];
    glGenRenderbuffers(2, ids);
    frameColor = ids[0];
    frameDepth = ids[1];
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glBindRenderbuffer(GL_RENDERBUFFER, frameColor);
    // With 0 samples this call gives ordinary single-sample storage, so one path serves both
    // cases.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the frame buffer is incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    // Colour only, as overlays and reads need no depth. Size and format match frameColor, which GL
    // ES requires for a multisample resolve.
    if (samples > 0) {
        glGenFramebuffers(1, ids);
        resolveFbo = ids[0];
        glGenRenderbuffers(1, ids);
        resolveColor = ids[0];
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            error = "the resolve buffer is incomplete (status " + std::to_string(status) + ")";
            return false;
        }
    }
    // Colour and depth at every sample, and the one-sample copy when multisampled.
    const long long pixels = static_cast<long long>(width) * height;
    // Four bytes each for colour and depth per sample. A 540x960 picture at 4 samples has 518400
    // pixels: 8 x 518400 x 4 + 4 x 518400 = 18662400 bytes.
    frameBytes.Set(8 * pixels * std::max(samples, 1) + (samples ? 4 * pixels : 0));
    // The result is not checked: on failure sceneFbo is 0 again and SceneBuffer falls back to the
    // full-size frame.
    if (renderScale < 1) CreateSceneBuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    // New renderbuffers hold undefined contents; this starts the frame buffer at opaque black.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return !GlApi::CheckError("Display frame buffers");
}

void Display::SetMsaaSamples(int wanted) {
    requestedMsaaSamples = std::max(wanted, 0);
    // Without GL the request is just remembered until Open makes the buffers.
    if (!HasGraphics()) return;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int next = wanted > 1 ? std::min(wanted, static_cast<int>(maxSamples)) : 0;
    // Compares what would be in use, not what was asked: going from 8 to 16 on a device that
    // allows 8 rebuilds nothing.
    if ((next < 2 ? 0 : next) == samples) return;
    DestroyFrameBuffers();
    if (!CreateFrameBuffers()) Log::Error("render: " + error);
}

void Display::SetRenderScale(float scale) {
    // Out-of-range values are pulled in: 0.1 becomes 0.25, and 2 becomes 1, which means no scene
    // buffer.
    scale = std::clamp(scale, 0.25f, 1.0f);
    if (scale == renderScale) return;
    renderScale = scale;
    if (HasGraphics()) {
        DestroySceneBuffer();
        if (renderScale < 1) CreateSceneBuffer();
        // CreateSceneBuffer leaves one of its own framebuffers bound.
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    }
}

bool Display::CreateSceneBuffer() {
    // At scale 0.5 a 540x960 picture is drawn at 270x480; the floor of 1 keeps a tiny window from
    // giving an empty texture.
    sceneWidth = std::max(1, static_cast<int>(std::lround(width * renderScale)));
    sceneHeight = std::max(1, static_cast<int>(std::lround(height * renderScale)));
    GLuint id = 0;
    glGenTextures(1, &id);
    sceneColor = id;
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sceneWidth, sceneHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps, and with only level 0 the texture would be
    // incomplete. Linear filtering also smooths the stretch, and clamping keeps opposite edges
    // from bleeding into each other.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &id);
    sceneDepth = id;
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneWidth, sceneHeight);
    glGenFramebuffers(1, &id);
    sceneFbo = id;
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples > 0) {
        // Drawn multisampled, resolved into the texture, then stretched.
        GLuint rb[2] = {0, 0};
        glGenRenderbuffers(2, rb);
        sceneMsaaColor = rb[0];
        sceneMsaaDepth = rb[1];
        glBindRenderbuffer(GL_RENDERBUFFER, sceneMsaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, sceneWidth, sceneHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneMsaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, sceneWidth, sceneHeight);
        glGenFramebuffers(1, &id);
        sceneMsaaFbo = id;
        glBindFramebuffer(GL_FRAMEBUFFER, id);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneMsaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneMsaaDepth);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // One single-sample set plus `samples` multisampled ones: 270x480 at 4 samples is 8 x 129600 x
    // 5 = 5184000 bytes.
    sceneBytes.Set(8LL * sceneWidth * sceneHeight * (1 + (sceneMsaaFbo ? samples : 0)));
    if (!ok) {
        Log::Warning("render: the scaled scene buffer is incomplete; drawing at full size");
        DestroySceneBuffer();
    }
    return ok;
}

void Display::DestroySceneBuffer() {
    if (GlApi::Live() && sceneFbo) {
        GLuint f[2] = {sceneFbo, sceneMsaaFbo}, r[3] = {sceneDepth, sceneMsaaColor, sceneMsaaDepth}, t = sceneColor;
        // GL ignores the name 0 in deletes, so the multisampled names need no test of their own.
        glDeleteFramebuffers(2, f);
        glDeleteRenderbuffers(3, r);
        glDeleteTextures(1, &t);
    }
    sceneFbo = sceneColor = sceneDepth = 0;
    sceneMsaaFbo = sceneMsaaColor = sceneMsaaDepth = 0;
    sceneBytes.Set(0);
}

void Display::ComposeScene(bool sceneShows) {
    if (!HasGraphics()) return;
    // Overlays are flat and anti-aliased by their textures: they draw after
    // the multisampled 3D picture is resolved, at one sample a pixel.
    const GLuint overlayFbo = OverlayBuffer();
    if (sceneShows && renderScale < 1 && sceneFbo) {
        GlProgram* blit = ShaderPrograms::Post("Blit");
        if (blit) {
            const RenderProfile::Scope pass(RenderPass::Resolve);
            RenderProfile::AddPixels(static_cast<double>(width) * height);
            // A shader cannot sample the multisampled renderbuffer, so it is first resolved into
            // sceneColor at the same size; the draw below does the stretching.
            if (sceneMsaaFbo) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneMsaaFbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo);
                glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, sceneWidth, sceneHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            }
            glBindFramebuffer(GL_FRAMEBUFFER, overlayFbo);
            glViewport(0, 0, width, height);
            blit->Use();
            blit->Set("uTex", 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, sceneColor);
            ShaderPrograms::DrawFullScreen();
        }
    } else if (sceneShows) {
        Resolve();
    }
    // Set even when the 3D picture was skipped. Overlays now go into the overlay buffer, and a
    // Resolve in Present or ReadPixels would overwrite them with the bare 3D picture.
    composed = true;
    glBindFramebuffer(GL_FRAMEBUFFER, overlayFbo);
    glViewport(0, 0, width, height);
}

void Display::DestroyFrameBuffers() {
    if (!GlApi::Live()) return;
    DestroySceneBuffer();
    GLuint f[2] = {frameFbo, resolveFbo};
    GLuint r[3] = {frameColor, frameDepth, resolveColor};
    glDeleteFramebuffers(2, f);
    glDeleteRenderbuffers(3, r);
    frameFbo = resolveFbo = frameColor = frameDepth = resolveColor = 0;
    frameBytes.Set(0);
}

void Display::BeginFrame() {
    if (!HasGraphics()) return;
    composed = false;
    // Touches the window only when the wanted state changes. It comes before SyncDrawableSize, so
    // a new size that is already in effect is used for this very frame.
    if (displayMode == DisplayMode::Window && Screen::fullScreen != fullScreenShown) {
        fullScreenShown = Screen::fullScreen;
        SDL_SetWindowFullscreen(Win(window), fullScreenShown ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    SyncDrawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glViewport(0, 0, width, height);
}

void Display::Resolve() {
    // Without multisampling, frameFbo is itself the one-sample picture and there is nothing to
    // copy.
    if (!samples) return;
    const RenderProfile::Scope pass(RenderPass::Resolve);
    RenderProfile::AddPixels(static_cast<double>(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void Display::Present() {
    if (!HasGraphics()) return;
    // Covers frames where ComposeScene never ran; otherwise the resolve is already done and has
    // overlays on top.
    if (!composed) Resolve();
    if (displayMode == DisplayMode::Window) {
        // Reads the one-sample buffer because GL ES resolves only between identical rectangles,
        // while the blit below shifts the picture by the frame's offset.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, samples ? resolveFbo : frameFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The back buffer's contents are undefined after a swap, so bars must be painted each
        // frame; when the picture fills the window the blit covers everything.
        if (frame.width != windowWidth || frame.height != windowHeight) {
            glClearColor(0, 0, 0, 1);  // the bars beside or above and below the picture
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBlitFramebuffer(0, 0, width, height, frame.x, frame.y, frame.x + width, frame.y + height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    const auto swapStart = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(Win(window));
    lastSwapSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - swapStart).count();
    // At most one frame waits queued behind the one drawing: without vsync
    // (offscreen) nothing else paces the frames, and a driver that queues work
    // (llvmpipe) piles up every frame's buffers when a frame never waits for
    // the GPU itself (a held blur under a menu: no texture drawn and sampled).
    if (lastFrameDone) {
        auto done = static_cast<GLsync>(lastFrameDone);
        // Waits on the previous frame's fence, not this one's, so CPU and GPU can still overlap by
        // a frame. The flush bit makes sure the fence reaches the GPU, without which an endless
        // wait might not end.
        glClientWaitSync(done, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
        glDeleteSync(done);
    }
    lastFrameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    GlApi::CheckError("Display::Present");
}

void Display::Finish() {
    if (HasGraphics()) glFinish();
}

// Reads the picture bottom row first, as GL delivers it, and copies it flipped into an image the
// size of the window.
Image Display::ReadPixels() {
    if (!HasGraphics()) return Image();
    if (!composed) Resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, samples ? resolveFbo : frameFbo);
    Image bottomUp(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    GlApi::CheckError("Display::ReadPixels");
    // The whole window, as a player sees it: the picture between its bars.
    Image out(windowWidth, windowHeight);
    // Touches only the alpha bytes (3, 7, 11 and so on), making the bars opaque; the rows copied
    // below bring their own alpha.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    const size_t row = static_cast<size_t>(width) * 4;
    // frame.y counts from the bottom, the image from the top. In a window 1001 high with a picture
    // 960 high at y 20, top is 1001 - 20 - 960 = 21, and output row 21 takes GL row 959.
    const int top = windowHeight - frame.y - height;
    for (int y = 0; y < height; ++y) {
        std::memcpy(&out.pixels[(static_cast<size_t>(top + y) * windowWidth + frame.x) * 4],
                    &bottomUp.pixels[static_cast<size_t>(height - 1 - y) * row], row);
    }
    return out;
}

}  // namespace engine

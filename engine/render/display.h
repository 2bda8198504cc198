// Display: the screen the game draws on — an SDL window with a GL ES 3.0
// context, an offscreen EGL surface (SDL's "offscreen" video driver, for
// tests, screenshots and benchmarks), or nothing at all (the null back end:
// sizes only, no GL, so camera maths still works). Cameras without a target
// draw into the display's frame buffer (multisampled when the device offers
// it); Present() resolves it and shows it; ReadPixels() reads it back.
// Sizes are drawable pixels, origin bottom-left.
// Depends on: engine/core (Image), SDL2 and GL ES inside the .cpp.
#pragma once

#include <array>
#include <string>

#include "engine/render/gpu_memory.h"
#include "engine/render/quality_settings.h"
#include "engine/core/field_codec.h"
#include "engine/core/image.h"
#include "engine/render/frame_fit.h"

namespace engine {

/// Where frames go.
enum class DisplayMode { Window, Offscreen, None };

template <>
struct EnumNames<DisplayMode> {
    static constexpr std::array<const char*, 3> names{"Window", "Offscreen", "None"};
};

class Display {
public:
    Display() = default;
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Window title, set before Open.
    std::string title = "Swishline";
    /// Samples of the frame buffer asked for (0 or 1: none; QualitySettings::kAuto:
    /// the device's default); the device may give fewer.
    int requestedMsaaSamples = QualitySettings::kAuto;

    /// Opens the display at `width` × `height` (window points; drawable
    /// pixels may be more on a high-DPI screen) and makes it current.
    /// False with LastError() set when no window or context can be made.
    bool Open(DisplayMode mode, int width = 540, int height = 960);
    /// Shows `image` as the window's icon (a window display only; other modes
    /// have none). False with LastError() set when SDL refuses it.
    bool SetIcon(const Image& image);
    /// Destroys the context and the window; GPU objects of assets are let go.
    void Close();
    const std::string& LastError() const { return error; }

    bool IsOpen() const { return open; }
    DisplayMode mode() const { return displayMode; }
    /// True when frames are really drawn (a GL context exists).
    bool HasGraphics() const;
    /// The picture's size in pixels: the screen size the game reads. It is the
    /// window's drawable size, or the part of it the frame shape allows.
    int Width() const { return width; }
    int Height() const { return height; }
    /// The window's drawable size in pixels, bars included.
    int WindowWidth() const { return windowWidth; }
    int WindowHeight() const { return windowHeight; }
    /// Where the picture lies in the window (pixels, origin bottom-left).
    PixelRect Frame() const { return frame; }
    /// Limits the picture's shape to height / width within [min, max] (0:
    /// open); a window outside them shows the picture centred between black
    /// bars. Takes effect at once.
    void SetFrameShape(double minHeightPerWidth, double maxHeightPerWidth);
    /// Resizes the window or the offscreen surface (pixels for offscreen and none).
    void SetSize(int width, int height);
    /// Asks for `samples` of the frame buffer from now on (0: none); the
    /// buffers are made again when that changes what is in use.
    void SetMsaaSamples(int samples);
    /// Samples of the frame buffer actually in use (0: not multisampled).
    int MsaaSamples() const { return samples; }
    /// "llvmpipe (…) | OpenGL ES 3.2 Mesa …", or "none".
    std::string RendererName() const;
    /// True when the context draws on the CPU (llvmpipe, softpipe, SwiftShader…).
    bool IsSoftwareRasteriser() const { return software; }
    /// Whether a GL_RENDERER string names a software rasteriser.
    static bool NamesSoftwareRasteriser(const std::string& renderer);

    /// Picks up a changed drawable size (window resized) and binds the frame
    /// buffer; the render system calls it at the start of every frame.
    void BeginFrame();
    /// Shows the finished frame (window: resolve, blit, swap; offscreen: resolve).
    void Present();
    /// Seconds the last Present spent in the swap (waiting for the screen's
    /// refresh with vsync): not part of what the frame's work cost.
    double LastSwapSeconds() const { return lastSwapSeconds; }
    /// Waits until the GPU has finished every command so far (benchmarks).
    void Finish();
    /// The current frame as RGBA, top row first; empty with the null back end.
    Image ReadPixels();
    /// The GL framebuffer overlays (UI) draw into, at the full size (0 without GL).
    unsigned FrameBuffer() const { return frameFbo; }

    /// Share of the width and height at which cameras without a target draw
    /// (0.25..1). Below 1 the 3D picture is drawn smaller and stretched onto
    /// the frame before the overlays, which stay sharp: fill rate for
    /// high-DPI screens and software rasterisers. Camera maths is unaffected;
    /// a multisampled frame stays multisampled at the smaller size.
    void SetRenderScale(float scale);
    float RenderScale() const { return renderScale; }
    /// The framebuffer cameras without a target draw into (the frame buffer at scale 1).
    /// A scaled picture keeps the frame's multisampling (resolved before it is stretched).
    unsigned SceneBuffer() const { return renderScale < 1 && sceneFbo ? (sceneMsaaFbo ? sceneMsaaFbo : sceneFbo) : frameFbo; }
    /// Ends the 3D part of the frame (the render system calls it after the
    /// cameras): a scaled picture is stretched onto the frame, a multisampled
    /// one resolved; binds the buffer overlays draw into (one sample a pixel).
    /// `sceneShows` false: what comes next covers the whole frame, so the 3D
    /// picture is neither stretched nor resolved.
    void ComposeScene(bool sceneShows = true);
    /// The buffer overlays draw into (one sample a pixel, full size).
    unsigned OverlayBuffer() const { return samples ? resolveFbo : frameFbo; }

    /// The display opened last and not closed yet (null when none).
    static Display* Current();

private:
    DisplayMode displayMode = DisplayMode::None;
    bool open = false;
    int width = 0, height = 0;              ///< the picture (the frame's size)
    int windowWidth = 0, windowHeight = 0;  ///< the drawable, bars included
    PixelRect frame;
    double frameMinShape = 0, frameMaxShape = 0;
    int samples = 0;
    bool software = false;
    std::string error;
    void* window = nullptr;   ///< SDL_Window*
    void* context = nullptr;  ///< SDL_GLContext
    bool ownsVideo = false;
    unsigned frameFbo = 0, frameColor = 0, frameDepth = 0;  ///< what cameras draw into
    unsigned resolveFbo = 0, resolveColor = 0;              ///< single-sample copy when multisampled
    float renderScale = 1;
    unsigned sceneFbo = 0, sceneColor = 0, sceneDepth = 0;  ///< the scaled 3D picture (a texture)
    unsigned sceneMsaaFbo = 0, sceneMsaaColor = 0, sceneMsaaDepth = 0;  ///< what it is drawn into when multisampled
    int sceneWidth = 0, sceneHeight = 0;
    bool fullScreenShown = false;  ///< the Screen::fullScreen last applied to the window
    void* lastFrameDone = nullptr;  ///< GLsync: the last presented frame's work is complete
    GpuBytes frameBytes, sceneBytes;  ///< the frame (and resolve) buffers; the scaled 3D picture
    double lastSwapSeconds = 0;
    bool composed = false;  ///< ComposeScene ran since BeginFrame: the resolved frame is final
    bool CreateSceneBuffer();
    void DestroySceneBuffer();
    bool CreateFrameBuffers();
    void DestroyFrameBuffers();
    void SyncDrawableSize();
    void ApplyWindowSize(int drawableWidth, int drawableHeight);
    void Resolve();
};

}  // namespace engine

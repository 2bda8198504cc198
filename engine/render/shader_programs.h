// ShaderPrograms: the compiled GL programs — one per surface shader variant
// (lights, texturing, fog, highlight, reflection, vertex colours: a software
// rasteriser runs both sides of every branch, so unused work is compiled
// out) and the full-screen passes' "Blit" and "Blur". Private to the render
// module; GL back end only.
// Depends on: gl_program.h, camera_frame.h (SurfaceVariant), shader.h.
#pragma once

#include "engine/render/camera_frame.h"
#include "engine/render/gl_program.h"

namespace engine {

class Shader;

class ShaderPrograms {
public:
    /// The program of a shader variant (null without GL or when it fails to build);
    /// `reflection` counts only for reflective shaders, `specular` only for lit ones.
    static GlProgram* Surface(const Shader* shader, SurfaceVariant variant);
    /// Program of the full-screen passes: "Blit", "BlitTint" (a blit with the colour
    /// `uTint`, straight alpha, laid over the picture) or "Blur".
    static GlProgram* Post(const char* which);
    /// Draws a full-screen triangle with the bound program.
    static void DrawFullScreen();
};

}  // namespace engine

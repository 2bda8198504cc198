// GlApi: the module's private door to OpenGL ES 3.0 — the one header of the
// render module that includes the GL headers. Tracks whether a context is
// live and which context generation GPU objects belong to, so assets that
// outlive a context never delete names in a dead one.
// Depends on: GLES3.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine {

/// Process-wide GL context bookkeeping (one context at a time).
class GlApi {
public:
    /// True while a GL context is current on this thread.
    static bool Live() { return live; }
    /// Changes every time a context is made or destroyed; GPU objects
    /// remember the generation they were created in.
    static unsigned Generation() { return generation; }
    static void ContextCreated();
    static void ContextDestroyed();
    /// Logs (as a warning) any pending GL error with `where`; true when there was one.
    static bool CheckError(const char* where);

private:
    static inline bool live = false;
    static inline unsigned generation = 1;
};

}  // namespace engine

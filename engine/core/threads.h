// Threads: whether this build may start threads. A browser build without
// shared memory (one that plays from any static web server) has none; work
// meant for a worker then runs on the main thread, in slices.
// Depends on: nothing.
#pragma once

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace engine

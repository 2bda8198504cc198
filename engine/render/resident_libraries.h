// Resident libraries: a GL driver is a set of shared libraries that EGL loads
// when a display opens and unloads when it closes. Mesa keeps caches in its
// driver's globals (the compiler's types, llvmpipe's state) and does not free
// them before it is unloaded, so every close orphans that memory — a leak
// checker reports it from a module it can no longer name, and the next
// display loads the driver and LLVM all over again. The display keeps what
// its opening loaded in memory until the process ends.
// Depends on: the C library's dynamic loader (Linux and Android; elsewhere
// both calls do nothing).
#pragma once

#include <string>
#include <vector>

namespace engine {

/// The paths of the shared libraries loaded in the process now.
std::vector<std::string> LoadedLibraries();

/// Keeps every library loaded now that is not in `before` loaded until the
/// process ends, whoever closes it; returns how many that is.
int KeepLoadedSince(const std::vector<std::string>& before);

}  // namespace engine

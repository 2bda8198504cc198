// What the fuzz harnesses share: a check that aborts (so libFuzzer keeps the
// input and the replay test fails) and a quiet, throw-away data folder.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace fuzz {

/// Aborts with `what` when `ok` is false: a property every input must keep.
inline void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

/// Silences the log's terminal output (the sinks still see every line).
inline void Quiet() { engine::Log::SetQuiet(true); }

/// A data folder of this process under the temporary folder, made on first
/// use and removed when the process ends.
inline const std::string& ScratchFolder() {
    struct Folder {
        std::string path;
        Folder() {
            const auto dir = std::filesystem::temp_directory_path() / ("swishline-fuzz-" + std::to_string(::getpid()));
            std::filesystem::create_directories(dir);
            path = dir.string();
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

}  // namespace fuzz

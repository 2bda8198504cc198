// Scratch folders for tests: each one new and empty under the temp folder,
// named PREFIX-XXXXXX by mkdtemp, so that test runs going at the same time
// (two worktrees, ctest -j, repeated copies) never share one; removed with
// everything in it when the owner ends. The game's tests and the server's
// harness both use it.
// Depends on: POSIX (mkdtemp).
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

/// A fresh folder under the temp folder, removed with everything in it.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix = "swishline") {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a scratch folder " + tmpl);
        path = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        if (ec) std::fprintf(stderr, "scratch folder %s not removed: %s\n", path.c_str(), ec.message().c_str());
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    /// The folder's full path.
    const std::string& Path() const { return path; }

private:
    std::string path;
};

}  // namespace testsupport

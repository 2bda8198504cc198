// FileStore: whole-file reads and atomic whole-file writes. A write goes to a
// temporary file in the same folder, is flushed, renamed over the old file,
// and the folder is flushed; a failed write leaves the old file whole.
// Depends on: nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class FileStore {
public:
    static bool Exists(const std::string& path);
    /// Length in bytes, or -1 when the file cannot be examined.
    static long long Length(const std::string& path);
    /// The whole file, or nullopt with `error` set.
    static std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr);
    /// Writes atomically; returns false with `error` set (the old file stays whole).
    static bool WriteAllTextAtomic(const std::string& path, const std::string& text, std::string* error = nullptr);
    /// Renames (replacing the target); false with `error` set on failure.
    static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);

    /// Deletes the temporary files that atomic writes left in `folder` when
    /// they were cut short (".NAME.tmpXXXXXX"); returns how many went. Each
    /// removal is logged.
    static int RemoveStaleTemporaries(const std::string& folder);
    /// True for a name an atomic write gives its temporary file.
    static bool IsTemporaryName(const std::string& fileName);

    /// Test hook: makes the next atomic write fail after writing this many bytes (−1: off).
    static void FailNextWriteAfter(long long bytes);
};

}  // namespace engine

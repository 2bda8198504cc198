// FileStore: POSIX implementation of atomic writes and of the clean-up of
// their leftovers.
#include "engine/storage/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/storage/persist.h"

namespace engine {
namespace {

// Reads and replaces whole files, and cleans up what interrupted writes leave behind.
// WriteAllTextAtomic and IsTemporaryName share one naming scheme, so a change to the temporary's
// name in one must be made in the other, or RemoveStaleTemporaries stops finding leftovers.
// Failures come back as a return value plus an optional message. The one piece of shared state is
// this byte count, armed by FailNextWriteAfter and spent by the next write that gets its temporary
// file; negative means off.
long long failAfter = -1;

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

void FileStore::FailNextWriteAfter(long long bytes) { failAfter = bytes; }

bool FileStore::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

long long FileStore::Length(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

std::optional<std::string> FileStore::ReadAllText(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = ErrnoText("cannot open " + path);
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // Tests the input stream, not `ss`: inserting an empty file sets failbit on `ss`, yet an empty
    // file is a valid result.
    if (in.bad()) {
        if (error) *error = "read error on " + path;
        return std::nullopt;
    }
    return ss.str();
}

bool FileStore::Rename(const std::string& from, const std::string& to, std::string* error) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        if (error) *error = ErrnoText("cannot rename " + from + " to " + to);
        return false;
    }
    PersistDataFolder();
    return true;
}

bool FileStore::IsTemporaryName(const std::string& name) {
    // "." + target name + ".tmp" + the six characters mkstemp chose.
    constexpr size_t kSuffix = 4 + 6;
    // At least one character of target name is required: ".a.tmpAb12Cd", 12 long, is the shortest
    // match.
    if (name.size() < 2 + kSuffix || name[0] != '.') return false;
    const size_t tmp = name.size() - kSuffix;
    if (name.compare(tmp, 4, ".tmp") != 0) return false;
    for (size_t i = tmp + 4; i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

// Must not overlap a write in the same folder: a temporary still in use matches the pattern too.
int FileStore::RemoveStaleTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!IsTemporaryName(name) || !it->is_regular_file(typeError)) continue;
        std::error_code removeError;
        // False without an error means the file was already gone, which is neither counted nor
        // logged.
        if (std::filesystem::remove(it->path(), removeError)) {
            ++removed;
            Log::Info("data folder: removed " + name + ", left by a write that was cut short");
        } else if (removeError) {
            Log::Warning("data folder: cannot remove " + name + ": " + removeError.message());
        }
    }
    if (ec) Log::Warning("data folder: cannot list " + folder + ": " + ec.message());
    return removed;
}

bool FileStore::WriteAllTextAtomic(const std::string& path, const std::string& text, std::string* error) {
    const std::filesystem::path target(path);
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    std::string tmp = folder + "/." + target.filename().string() + ".tmpXXXXXX";
    // mkstemp overwrites the six X's in place, so from here `tmp` holds the real name.
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        if (error) *error = ErrnoText("cannot create a temporary file in " + folder);
        return false;
    }
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    size_t limit = text.size();
    const bool injected = failAfter >= 0;
    // Arming 10 bytes for a 4-byte text writes all 4 and still fails below.
    if (injected) limit = std::min<size_t>(limit, static_cast<size_t>(failAfter));
    failAfter = -1;
    size_t written = 0;
    while (written < limit) {
        ssize_t n = ::write(fd, text.data() + written, limit - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ErrnoText("write error on " + tmp));
        }
        // write may accept fewer bytes than asked; the loop continues from there.
        written += static_cast<size_t>(n);
    }
    if (injected) return fail("write error on " + tmp + ": simulated failure");
    if (::fsync(fd) != 0) return fail(ErrnoText("cannot flush " + tmp));
    // mkstemp creates the file as 0600, and the rename carries the temporary's mode to the target.
    if (::fchmod(fd, 0644) != 0) return fail(ErrnoText("cannot set permissions on " + tmp));
    if (::close(fd) != 0) {
        // Bypasses `fail`, which would close the descriptor a second time.
        fd = -1;
        ::unlink(tmp.c_str());
        if (error) *error = ErrnoText("cannot close " + tmp);
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // Built before unlink, which could overwrite errno.
        const std::string message = ErrnoText("cannot replace " + path);
        ::unlink(tmp.c_str());
        if (error) *error = message;
        return false;
    }
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // Failing to open the folder is not reported, since the new file is already in place.
    if (dfd >= 0) {
        ::fsync(dfd);  // the rename itself must survive a crash
        ::close(dfd);
    }
    PersistDataFolder();
    return true;
}

}  // namespace engine

// StaticFiles: the web game's files (the web build's dist/ folder) served
// from the same origin as the API: content types (wasm included),
// precompressed .br / .gz variants when the client takes them, caching
// headers (hashed assets for a year, index.html and the service worker
// revalidated every time), and no way out of the folder (.., encoded or not,
// absolute paths and symlinks that lead outside are refused).
// Depends on: http_message.
#pragma once

#include <string>

#include "server/src/http_message.h"

namespace scores {

class StaticFiles {
public:
    /// Throws std::runtime_error unless `dir` is a readable folder.
    explicit StaticFiles(const std::string& dir);

    /// Answers a GET or HEAD of req.path (decoded): the file, 304, 403 for a
    /// path that leaves the folder, or 404.
    void Serve(const HttpRequest& req, HttpResponse& res) const;

    /// The Content-Type of a file name.
    static std::string ContentType(const std::string& name);
    /// The Cache-Control of a file name.
    static std::string CacheControl(const std::string& name);

private:
    /// The real path of `path` when it is a regular file inside the folder; "" otherwise.
    std::string Inside(const std::string& path) const;

    std::string root;  // real path, no trailing slash
};

}  // namespace scores

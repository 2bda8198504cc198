#include "server/src/static_files.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace scores {
namespace {

bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether a coding is in Accept-Encoding with a weight above zero.
bool Accepts(std::string_view header, std::string_view coding) {
    while (!header.empty()) {
        const auto comma = header.find(',');
        std::string_view item = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        const auto semi = item.find(';');
        std::string_view name = item.substr(0, semi);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!EqualsIgnoringCase(name, coding)) continue;
        if (semi == std::string_view::npos) return true;
        std::string_view q = item.substr(semi + 1);
        while (!q.empty() && q.front() == ' ') q.remove_prefix(1);
        if (q.rfind("q=", 0) != 0) return true;
        return std::strtod(std::string(q.substr(2)).c_str(), nullptr) > 0;
    }
    return false;
}

}  // namespace

StaticFiles::StaticFiles(const std::string& dir) {
    char real[PATH_MAX];
    struct stat st {};
    if (!realpath(dir.c_str(), real) || stat(real, &st) != 0 || !S_ISDIR(st.st_mode))
        throw std::runtime_error("--web " + dir + ": not a folder");
    root = real;
    if (root.size() > 1 && root.back() == '/') root.pop_back();
}

std::string StaticFiles::ContentType(const std::string& name) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"},     {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
        {".wasm", "application/wasm"},              {".json", "application/json"},
        {".webmanifest", "application/manifest+json"}, {".txt", "text/plain; charset=utf-8"},
        {".png", "image/png"},                      {".jpg", "image/jpeg"},
        {".svg", "image/svg+xml"},                  {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},                   {".wav", "audio/wav"},
        {".ogg", "audio/ogg"},                      {".data", "application/octet-stream"},
    };
    for (const auto& [ext, type] : kTypes)
        if (EndsWith(name, ext)) return type;
    return "application/octet-stream";
}

std::string StaticFiles::CacheControl(const std::string& name) {
    const std::string base = name.substr(name.rfind('/') + 1);
    if (base == "index.html" || base == "sw.js" || EndsWith(base, ".html")) return "no-cache";
    // A content hash in the name (app.3f9c2a1b.js, app-3f9c2a1b.wasm): the name changes with the content.
    std::size_t run = 0;
    for (char c : base) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (hex) {
            if (++run >= 8) return "public, max-age=31536000, immutable";
        } else {
            run = 0;
        }
    }
    // Any other name may change content under the same name (the game's .js and .wasm must stay a
    // pair): the browser asks again each time and gets a 304 while the ETag still matches.
    return "no-cache";
}

std::string StaticFiles::Inside(const std::string& path) const {
    char real[PATH_MAX];
    if (!realpath((root + path).c_str(), real)) return "";
    const std::string r = real;
    if (r.size() <= root.size() || r.compare(0, root.size(), root) != 0 || r[root.size()] != '/') return "";
    struct stat st {};
    if (stat(real, &st) != 0 || !S_ISREG(st.st_mode)) return "";
    return r;
}

void StaticFiles::Serve(const HttpRequest& req, HttpResponse& res) const {
    std::string path = req.path;
    // Only plain relative segments: no "..", no ".", no empty ones, no NUL or backslash.
    bool bad = path.empty() || path.front() != '/' || path.find('\0') != std::string::npos ||
               path.find('\\') != std::string::npos || path.find("//") != std::string::npos;
    for (std::size_t start = 1; !bad && start <= path.size();) {
        const auto end = std::min(path.find('/', start), path.size());
        const std::string_view seg(path.data() + start, end - start);
        bad = seg == ".." || seg == ".";
        start = end + 1;
    }
    if (bad) return res.Text(403, "path not allowed");
    if (path.back() == '/') path += "index.html";
    const std::string file = Inside(path);
    if (file.empty()) return res.Text(404, "not found");

    std::string serve = file, encoding;
    bool variants = false;
    const std::string_view accept = req.Header("Accept-Encoding");
    for (const auto& [coding, ext] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
        const std::string packed = Inside(path + ext);
        if (packed.empty()) continue;
        variants = true;
        if (encoding.empty() && Accepts(accept, coding)) {
            serve = packed;
            encoding = coding;
        }
    }
    struct stat st {};
    if (stat(serve.c_str(), &st) != 0) return res.Text(404, "not found");
    const std::string etag = "\"" + std::to_string(st.st_size) + "-" + std::to_string(st.st_mtim.tv_sec) + "-" +
                             std::to_string(st.st_mtim.tv_nsec / 1000) + (encoding.empty() ? "" : "-" + encoding) + "\"";
    res.status = 200;
    res.contentType = ContentType(path);
    res.Header("Cache-Control", CacheControl(path));  // by the name the client asked for
    res.Header("ETag", etag);
    res.Header("X-Content-Type-Options", "nosniff");
    if (variants) res.Header("Vary", "Accept-Encoding");
    if (!encoding.empty()) res.Header("Content-Encoding", encoding);
    if (req.Header("If-None-Match") == etag) {
        res.status = 304;
        res.body.clear();
        return;
    }
    res.filePath = serve;
}

}  // namespace scores

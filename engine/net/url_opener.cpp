// UrlOpener: the scheme filter and the hand-off to the platform's opener,
// started directly (never through a shell): xdg-open on a Linux desktop,
// SDL_OpenURL elsewhere.
#include "engine/net/url_opener.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <optional>

#if defined(__linux__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
extern char** environ;
#endif

#include "engine/core/log.h"

namespace engine {
namespace {

struct OpenerState {
    bool headless = false;
    std::vector<std::string> storeSchemes{"market", "itms-apps"};
};

OpenerState& State() {
    static OpenerState state;
    return state;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The scheme in lower case, when `url` begins with one (ALPHA *(ALPHA / DIGIT / + - .) ":").
std::optional<std::string> SchemeOf(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return std::nullopt;
    for (size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    return Lower(url.substr(0, colon));
}

// Schemes that reach local files, run script or carry their own content, and
// the platforms' launchers of arbitrary local apps: never a store scheme,
// whatever a settings file lists.
bool IsLocalScheme(const std::string& scheme) {
    static const char* const kLocal[] = {
        "file",    "javascript", "data",       "vbscript", "about", "blob",        "filesystem", "content",
        "resource", "jar",       "view-source", "chrome",  "intent", "android-app", "shell",      "ms-settings",
        "smb",     "nfs",        "ftp",        "ws",       "wss"};
    return std::find(std::begin(kLocal), std::end(kLocal), scheme) != std::end(kLocal);
}

// Why `url` may not be opened, or nullopt when it may.
std::optional<std::string> RefusalReason(const std::string& url) {
    if (url.empty()) return "empty address";
    // Addresses never hold raw spaces or control characters; a link that does
    // is not one (and could be read as several arguments by an opener).
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) return "white space or control character in the address";
    }
    const std::optional<std::string> scheme = SchemeOf(url);
    if (!scheme) return "no scheme";
    const std::string rest = url.substr(scheme->size() + 1);
    if (*scheme == "http" || *scheme == "https") {
        if (rest.size() < 3 || rest.compare(0, 2, "//") != 0 || rest[2] == '/') return "no host";
        return std::nullopt;
    }
    const auto& allowed = State().storeSchemes;
    if (IsLocalScheme(*scheme) || std::find(allowed.begin(), allowed.end(), *scheme) == allowed.end()) {
        return "scheme \"" + *scheme + "\" is not allowed";
    }
    if (rest.empty()) return "nothing after the scheme";
    return std::nullopt;
}

#if defined(__linux__) && !defined(__ANDROID__)
// A desktop's opener (xdg-open and the browser it starts) prints its own
// complaints; the player's terminal gets ours only. The opener runs directly,
// never through a shell, and is reaped off the main thread.
bool OpenQuietly(const std::string& url, std::string& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = std::string("cannot start xdg-open: ") + std::strerror(rc);
        return false;
    }
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
#else
bool OpenQuietly(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}
#endif

}  // namespace

std::string UrlOpener::StoreWebPage(const std::string& url) {
    const std::optional<std::string> scheme = SchemeOf(url);
    if (!scheme) return "";
    std::string rest = url.substr(scheme->size() + 1);
    if (rest.rfind("//", 0) == 0) rest.erase(0, 2);
    if (rest.empty()) return "";
    // The store app's addresses and their pages on the web name the item alike.
    if (*scheme == "market") {
        if (rest.rfind("search?", 0) == 0) return "https://play.google.com/store/" + rest;
        return "https://play.google.com/store/apps/" + rest;
    }
    if (*scheme == "itms-apps") return "https://" + rest;
    return "";
}

bool UrlOpener::IsAllowed(const std::string& url) {
    return !RefusalReason(url).has_value();
}

bool UrlOpener::Open(const std::string& url) {
    if (const std::optional<std::string> reason = RefusalReason(url)) {
        Log::Warning("url refused (" + *reason + "), not opened: " + url);
        return false;
    }
    std::string target = url;
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(__APPLE__)
    Log::Info("open url: " + url);  // phones (and a phone's browser) hand store links to the store
#else
    // A desktop has no store app for a store link: the store's web page for the same item.
    if (std::string page = StoreWebPage(url); !page.empty()) {
        Log::Info("open url: " + url + " (a desktop has no app store: opening " + page + ")");
        target = std::move(page);
    } else {
        Log::Info("open url: " + url);
    }
#endif
    if (State().headless) return true;
    if (std::string error; !OpenQuietly(target, error)) {
        Log::Error("could not open url " + target + ": " + error);
        return false;
    }
    return true;
}

void UrlOpener::SetHeadless(bool headless) {
    State().headless = headless;
}

void UrlOpener::SetStoreSchemes(std::vector<std::string> schemes) {
    for (auto& s : schemes) s = Lower(s);
    // http and https are always allowed; anything listed that is not a bare
    // scheme name would never match and is dropped with a note.
    std::erase_if(schemes, [](const std::string& s) {
        if (!SchemeOf(s + ":").has_value()) {
            Log::Warning("url opener: ignoring bad scheme name \"" + s + "\"");
            return true;
        }
        if (IsLocalScheme(s)) {
            Log::Warning("url opener: ignoring store scheme \"" + s + "\": it opens local content, not a store");
            return true;
        }
        return false;
    });
    State().storeSchemes = std::move(schemes);
}

const std::vector<std::string>& UrlOpener::StoreSchemes() {
    return State().storeSchemes;
}

}  // namespace engine

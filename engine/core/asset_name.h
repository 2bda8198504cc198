// Asset names: the names by which files read or written inside a folder of
// their own are chosen (prefabs under prefabs/, sounds exported into a
// folder). A name from a file may hold sub-folders ("ui/Button") but never
// leave its folder: no absolute path, no "." or ".." step, no empty step, no
// backslash or control character.
// Depends on: nothing.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace engine {

/// True when `name` stays inside the folder it is looked up in; otherwise
/// false with `why` saying what is wrong. With `allowFolders` false a "/" is refused too.
inline bool IsConfinedName(std::string_view name, std::string* why = nullptr, bool allowFolders = true) {
    auto refuse = [&](const char* reason) {
        if (why) *why = "\"" + std::string(name) + "\" " + reason;
        return false;
    };
    if (name.empty()) return refuse("is empty");
    if (name.front() == '/') return refuse("is an absolute path");
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '\\' || c == ':') return refuse("holds a character a name may not hold");
        if (c == '/' && !allowFolders) return refuse("holds a \"/\"");
    }
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view step = name.substr(start, end - start);
        if (step.empty()) return refuse("has an empty folder step");
        if (step == "." || step == "..") return refuse("leaves its folder");
        start = end + 1;
    }
    return true;
}

}  // namespace engine

// FailureNotes: the seen-failure set and the reserved example names.
#include "engine/net/failure_notes.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test must come first, or the unsigned subtraction would wrap.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The error text without its numbers ("after 1004 ms", a port), so that two
// failures of the same kind compare equal.
std::string KindOf(const std::string& error) {
    std::string kind;
    for (char c : error) {
        if (!std::isdigit(static_cast<unsigned char>(c))) kind += c;
    }
    return kind;
}

}  // namespace

std::string FailureNotes::HostOf(const std::string& url) {
    const size_t schemeEnd = url.find("://");
    size_t start = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const size_t end = std::min(url.find_first_of("/?#", start), url.size());
    // Searching back from the end of the authority ignores an '@' in the path, and the check
    // against start rejects one found before it.
    const size_t at = url.rfind('@', end);
    if (at != std::string::npos && at >= start) start = at + 1;
    std::string host = url.substr(start, end - start);
    if (!host.empty() && host.front() == '[') {
        // Without a closing bracket, npos + 1 wraps to 0 and the host comes out empty.
        host = host.substr(0, host.find(']') + 1);  // an IPv6 literal keeps its colons
    } else if (const size_t colon = host.find(':'); colon != std::string::npos) {
        host.resize(colon);
    }
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "example.com." names the same host as "example.com", so one trailing dot goes before names
    // are compared.
    if (EndsWith(host, ".")) host.pop_back();
    return host;
}

bool FailureNotes::IsPlaceholderHost(const std::string& host) {
    for (const char* tld : {".example", ".invalid", ".test"}) {
        // tld + 1 skips the dot, so the bare name "test" matches too, while "mytest" does not.
        if (EndsWith(host, tld) || host == tld + 1) return true;
    }
    for (const char* name : {"example.com", "example.net", "example.org"}) {
        // The added dot limits this to true subdomains: "api.example.com" matches,
        // "notexample.com" does not.
        if (host == name || EndsWith(host, std::string(".") + name)) return true;
    }
    return false;
}

FailureNotes::Note FailureNotes::OnFailure(const std::string& url, const std::string& kind) {
    const std::string host = HostOf(url);
    if (IsPlaceholderHost(host)) {
        // One line for all of them: the shipped settings name two, and one says it all.
        if (placeholderExplained) return {LogLevel::Detail, std::nullopt};
        placeholderExplained = true;
        return {LogLevel::Detail,
                "web requests: " + host +
                    " is a placeholder address that no server answers; online features stay off in this run "
                    "(SWISHLINE_HIGHSCORES_BASE_URL and SWISHLINE_CONSENT_BASE_URL point the game at a server)"};
    }
    if (!seen.insert(host + "|" + KindOf(kind)).second) return {LogLevel::Detail, std::nullopt};
    return {LogLevel::Warning, std::nullopt};
}

}  // namespace engine

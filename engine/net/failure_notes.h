// FailureNotes: how loudly a failed web request is reported. The first failure
// of a kind at a host is a warning; the same failure again in the same run is
// a detail line (the terminal has already said it). A placeholder address —
// a host under a name reserved for examples, which no server ever answers —
// gets one line that says so instead, the first one only: the others say nothing new.
// Depends on: core (log levels).
#pragma once

#include <optional>
#include <set>
#include <string>

#include "engine/core/log.h"

namespace engine {

class FailureNotes {
public:
    /// The host part of an http(s) address ("user@host:port" gives "host").
    static std::string HostOf(const std::string& url);
    /// True for hosts no server answers: *.example, *.invalid, *.test,
    /// example.com/.net/.org.
    static bool IsPlaceholderHost(const std::string& host);

    struct Note {
        LogLevel level;
        std::optional<std::string> explanation;  ///< a line to log before the request's own
    };
    /// The level of a failed request's end line, `kind` being its error text or status.
    Note OnFailure(const std::string& url, const std::string& kind);

private:
    std::set<std::string> seen;  // "host|kind" already told
    bool placeholderExplained = false;
};

}  // namespace engine

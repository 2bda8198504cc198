// HttpRequest / HttpResponse: one request as the routes see it and the reply
// they fill, free of the HTTP library that carries them.
// Depends on: nothing of ours.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scores {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;   ///< "GET", "POST", ...
    std::string target;   ///< as sent: path and query, still encoded
    std::string path;     ///< decoded, without the query
    std::string query;    ///< after '?', still encoded
    Fields headers;       ///< names as sent
    std::string body;
    std::string peer;     ///< the connecting address
    std::string client;   ///< the player's address: the peer, or the one a trusted proxy forwarded
    std::chrono::steady_clock::time_point started;  ///< when its first byte arrived

    /// The first header of that name (case-insensitive), or "".
    std::string_view Header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    Fields headers;       ///< besides Content-Type and Content-Length
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::string filePath;  ///< when set, the body is this file's content instead
    bool close = false;    ///< close the connection after this reply

    /// A one-line text reply (the line and a line feed).
    void Text(int status, std::string_view line);
    void Header(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
};

/// `a` and `b` equal ignoring ASCII case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

/// %XX sequences decoded (and '+' as a space when `plusIsSpace`); nullopt for
/// a broken escape.
std::optional<std::string> PercentDecoded(std::string_view text, bool plusIsSpace);

/// The name=value pairs of a query string or a form body, decoded, in order.
/// Pieces with a broken escape are dropped.
Fields FormFields(std::string_view text);

}  // namespace scores

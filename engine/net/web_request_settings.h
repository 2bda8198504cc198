// WebRequestSettings: the limits every web request runs under, read from the
// build settings by the app and handed to WebRequestSystem::Configure.
// Depends on: nothing.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Limits applied to each request when it is sent (a later Configure does not
/// change requests already in flight).
struct WebRequestSettings {
    /// Seconds allowed for DNS, TCP connect and the TLS handshake together.
    double connectTimeoutSeconds = 10;
    /// Seconds without a single byte arriving after which the transfer fails
    /// (whole seconds, rounded up; at least 1).
    double stallTimeoutSeconds = 15;
    /// Seconds the whole request may take, however steadily bytes arrive: a
    /// server that drips its reply cannot hold a request open for ever.
    double deadlineSeconds = 30;
    /// Largest reply body kept, in bytes; a larger reply is cut there and fails.
    std::size_t maxReplyBytes = 1024 * 1024;
    /// Sent as the User-Agent header.
    std::string userAgent = "Swishline";
};

}  // namespace engine

// WebRequestSystem: the process-wide driver of web requests on libcurl's multi
// interface. The app loop calls Update once per frame; it never waits on the
// network, so a slow server never stalls a frame.
// Depends on: core (log); back end: libcurl.
#pragma once

#include <cstddef>
#include <string>

#include "engine/net/web_request_settings.h"

namespace engine {

class WebRequest;

/// Static driver of all requests; main thread only.
class WebRequestSystem {
public:
    /// Sets the limits used by requests sent from now on; a limit that is not
    /// above 0 is logged and keeps its default.
    static void Configure(const WebRequestSettings& settings);
    /// The limits in force.
    static const WebRequestSettings& Settings();
    /// Advances every transfer without blocking and completes the finished ones.
    static void Update();
    /// Number of requests sent and not yet done.
    static std::size_t InFlightCount();
    /// Fails every request still in flight and releases libcurl; a later Send
    /// starts it again.
    static void Shutdown();

private:
    friend class WebRequest;
    static void Start(WebRequest& request);
    static void Cancel(WebRequest& request);
    /// The browser back end: ends a request as its fetch reported or as a limit cut it.
    static void Complete(WebRequest& request, bool networkError, const std::string& error);
};

}  // namespace engine

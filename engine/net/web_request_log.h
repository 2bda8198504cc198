// The request log lines both back ends write. Back-end helper: engine/net only.
// Depends on: core (log).
#pragma once

#include <string>

#include "engine/net/web_request.h"

namespace engine {

const char* RequestMethodName(WebRequest::Method m);
/// The address as logged: any "user:password@" part is dropped.
std::string LoggedRequestUrl(const std::string& url);
/// Logs the end of `r` (its outcome, size and time), at the level its failure notes give.
void LogRequestEnd(const WebRequest& r, long long ms);

}  // namespace engine

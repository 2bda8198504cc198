// WebRequestSystem: the limits, and the one-line log of every request's end
// (never its body), shared by the back ends (libcurl; the browser's fetch).
#include "engine/net/web_request_system.h"

#include <string>

#include "engine/core/log.h"
#include "engine/net/failure_notes.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_log.h"

namespace engine {
namespace {

// Allocated on first use and never deleted, so the settings stay readable even while other static
// objects are being destroyed at exit.
WebRequestSettings& CurrentSettings() {
    static WebRequestSettings* settings = new WebRequestSettings;
    return *settings;
}

// One set of notes serves the whole run, so a failure is compared with those of earlier requests,
// not just its own. Never deleted, like the settings.
FailureNotes& Notes() {
    static FailureNotes* notes = new FailureNotes;
    return *notes;
}

}  // namespace

const char* RequestMethodName(WebRequest::Method m) {
    return m == WebRequest::Method::Get ? "GET" : "POST";
}

// The address as logged: any "user:password@" part is dropped.
std::string LoggedRequestUrl(const std::string& url) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return url;
    const size_t hostStart = schemeEnd + 3;
    const size_t hostEnd = url.find_first_of("/?#", hostStart);
    const size_t at = url.rfind('@', hostEnd == std::string::npos ? url.size() : hostEnd);
    if (at == std::string::npos || at < hostStart) return url;
    return url.substr(0, hostStart) + url.substr(at + 1);
}

void LogRequestEnd(const WebRequest& r, long long ms) {
    std::string line =
        std::string("web request end: ") + RequestMethodName(r.GetMethod()) + " " + LoggedRequestUrl(r.Url());
    // Tested before the status because a transfer cut at the size limit can carry a response code
    // as well; the error text then says more.
    if (r.isNetworkError) {
        line += " -> network error: " + r.error;
    } else {
        line += " -> " + std::to_string(r.responseCode);
    }
    line += ", " + std::to_string(r.bytes().size()) + " bytes, " + std::to_string(ms) + " ms";
    if (r.isNetworkError || r.isHttpError) {
        // OnFailure gets the raw address but uses only its host, without the login part. It
        // ignores digits in the error, so time-outs after 1004 ms and 1010 ms count as one kind.
        const FailureNotes::Note note = Notes().OnFailure(
            r.Url(), r.isNetworkError ? r.error : "HTTP " + std::to_string(r.responseCode));
        if (note.explanation) Log::Warning(*note.explanation);
        Log::Write(note.level, line);
    } else {
        Log::Info(line);
    }
}

void WebRequestSystem::Configure(const WebRequestSettings& settings) {
    // A bad limit (from a hand-edited settings file, say) keeps its default, with a note.
    const WebRequestSettings defaults;
    WebRequestSettings checked = settings;
    // Written as a negated comparison so that NaN is replaced too, along with zero and negatives.
    if (!(checked.connectTimeoutSeconds > 0)) {
        Log::Warning("web requests: connectTimeoutSeconds must be above 0 (got " +
                     std::to_string(checked.connectTimeoutSeconds) + "); using " +
                     std::to_string(defaults.connectTimeoutSeconds));
        checked.connectTimeoutSeconds = defaults.connectTimeoutSeconds;
    }
    if (!(checked.stallTimeoutSeconds > 0)) {
        Log::Warning("web requests: stallTimeoutSeconds must be above 0 (got " +
                     std::to_string(checked.stallTimeoutSeconds) + "); using " +
                     std::to_string(defaults.stallTimeoutSeconds));
        checked.stallTimeoutSeconds = defaults.stallTimeoutSeconds;
    }
    if (!(checked.deadlineSeconds > 0)) {
        Log::Warning("web requests: deadlineSeconds must be above 0 (got " +
                     std::to_string(checked.deadlineSeconds) + "); using " +
                     std::to_string(defaults.deadlineSeconds));
        checked.deadlineSeconds = defaults.deadlineSeconds;
    }
    // The type is unsigned, so zero is the only bad value: with no room, the first byte received
    // would fail the transfer.
    if (checked.maxReplyBytes == 0) {
        Log::Warning("web requests: maxReplyBytes must be above 0; using " +
                     std::to_string(defaults.maxReplyBytes));
        checked.maxReplyBytes = defaults.maxReplyBytes;
    }
    // Stored in one assignment after all the checks; a reference obtained earlier from Settings()
    // shows the new values.
    CurrentSettings() = checked;
}

const WebRequestSettings& WebRequestSystem::Settings() {
    return CurrentSettings();
}

}  // namespace engine

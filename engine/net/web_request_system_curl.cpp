// WebRequestSystem on libcurl: the multi handle, per-frame progress and completion.
#include "engine/net/web_request_system.h"

#include <curl/curl.h>

#include <string>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/net/curl_transfer.h"
#include "engine/net/web_request_log.h"
#include "engine/net/web_request.h"

namespace engine {
namespace {

// Shared by the static methods below. While a request is in inFlight, its transfer is set and its
// easy handle is attached to multi. Start sets up these conditions together and Update, Cancel and
// Shutdown end them together, so a change to one must keep the others in step. curlReady is true
// only while both libcurl and multi exist.
struct SystemState {
    bool curlReady = false;
    CURLM* multi = nullptr;
    std::unordered_set<WebRequest*> inFlight;
};

// Never destroyed: a request released during static destruction still finds it.
SystemState& State() {
    static SystemState* state = new SystemState;
    return *state;
}

// Starts libcurl for the first request, or for the first one after Shutdown; later calls return at
// the flag. On failure the flag stays false and the text in failure becomes the request's error,
// so the next request tries again.
bool EnsureCurl(std::string& failure) {
    SystemState& s = State();
    if (s.curlReady) return true;
    const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK) {
        failure = std::string("could not start libcurl: ") + curl_easy_strerror(rc);
        return false;
    }
    s.multi = curl_multi_init();
    if (!s.multi) {
        // Undoes the global init that succeeded above, because the next attempt calls it again and
        // libcurl expects these calls in pairs.
        curl_global_cleanup();
        failure = "could not create the libcurl multi handle";
        return false;
    }
    s.curlReady = true;
    // Without an asynchronous resolver a DNS look-up would block a frame.
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    // Only a warning: requests still work, so the function goes on to return true.
    if (!(info->features & CURL_VERSION_ASYNCHDNS)) {
        Log::Warning(std::string("web requests: libcurl ") + info->version +
                     " resolves names synchronously; a slow DNS server will stall frames");
    }
    return true;
}

}  // namespace

std::size_t WebRequestSystem::InFlightCount() {
    return State().inFlight.size();
}

// Made and ended where the transfer type is complete.
WebRequest::WebRequest(Method m, std::string u, std::string b)
    : method(m), url(std::move(u)), body(std::move(b)) {}

// transfer is set only while a request is in flight, so one that finished or failed to start is
// destroyed without a cancel.
WebRequest::~WebRequest() {
    if (transfer) WebRequestSystem::Cancel(*this);
}

void WebRequestSystem::Start(WebRequest& r) {
    SystemState& s = State();
    Log::Detail(std::string("web request start: ") + RequestMethodName(r.method) + " " + LoggedRequestUrl(r.url));
    std::string failure;
    if (EnsureCurl(failure)) {
        // The transfer is given the request's address, and Update gets it back through
        // CURLINFO_PRIVATE, so a request must not change its address while in flight.
        auto t = std::make_unique<WebTransfer>(static_cast<void*>(&r), r.url,
                                                r.method == WebRequest::Method::Post ? &r.body : nullptr,
                                                WebRequestSystem::Settings());
        if (!t->SetupError().empty()) {
            failure = t->SetupError();
        } else if (const CURLMcode mc = curl_multi_add_handle(s.multi, t->Easy()); mc != CURLM_OK) {
            failure = std::string("could not start the transfer: ") + curl_multi_strerror(mc);
        } else {
            r.transfer = std::move(t);
            s.inFlight.insert(&r);
            return;
        }
    }
    // Not started: the request is done at once, as a network failure.
    r.isDone = true;
    // The request never entered inFlight, so Update will not touch it; the caller finds it done as
    // soon as Start returns.
    r.isNetworkError = true;
    r.error = failure;
    LogRequestEnd(r, 0);
}

void WebRequestSystem::Update() {
    SystemState& s = State();
    if (!s.curlReady || s.inFlight.empty()) return;
    int running = 0;
    const CURLMcode mc = curl_multi_perform(s.multi, &running);
    if (mc != CURLM_OK)
        Log::Error(std::string("web requests: curl_multi_perform failed: ") + curl_multi_strerror(mc));
    int queued = 0;
    // Several transfers can finish in one frame, so the queue is read until empty, even after a
    // failed perform.
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        // Copied out now because curl_multi_remove_handle below invalidates what msg points to.
        const CURLcode result = msg->data.result;
        void* owner = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
        auto* r = static_cast<WebRequest*>(owner);
        curl_multi_remove_handle(s.multi, easy);
        // The set is asked before r is dereferenced, since only membership shows that the pointer
        // still names a live request. The last test ties the message to the transfer that request
        // holds now.
        if (!r || !s.inFlight.contains(r) || !r->transfer || r->transfer->Easy() != easy) {
            Log::Error("web requests: a finished transfer has no owner; dropped");
            continue;
        }
        const TransferOutcome out = r->transfer->Finish(result);
        r->responseCode = out.responseCode;
        r->isNetworkError = out.isNetworkError;
        r->isHttpError = out.isHttpError;
        r->error = out.error;
        r->reply = r->transfer->TakeReply();
        // Outcome, reply and time all come from the transfer, so they are read before the reset
        // destroys it.
        const long long ms = r->transfer->ElapsedMs();
        r->transfer.reset();
        s.inFlight.erase(r);
        r->isDone = true;
        LogRequestEnd(*r, ms);
    }
}

void WebRequestSystem::Cancel(WebRequest& r) {
    SystemState& s = State();
    if (!r.transfer) return;
    // libcurl needs an easy handle detached from its multi before it is cleaned up, so this comes
    // ahead of the reset.
    if (s.multi) curl_multi_remove_handle(s.multi, r.transfer->Easy());
    const long long ms = r.transfer->ElapsedMs();
    r.transfer.reset();
    s.inFlight.erase(&r);
    Log::Info(std::string("web request cancelled: ") + RequestMethodName(r.method) + " " + LoggedRequestUrl(r.url) +
              " (released by its owner after " + std::to_string(ms) + " ms)");
}

void WebRequestSystem::Shutdown() {
    SystemState& s = State();
    if (!s.curlReady) return;
    // Copy: completing a request edits the set.
    const std::unordered_set<WebRequest*> pending = s.inFlight;
    for (WebRequest* r : pending) {
        curl_multi_remove_handle(s.multi, r->transfer->Easy());
        const long long ms = r->transfer->ElapsedMs();
        // Bytes that arrived before the shutdown stay readable in reply, although the request ends
        // as a network error.
        r->reply = r->transfer->TakeReply();
        r->transfer.reset();
        r->isDone = true;
        r->isNetworkError = true;
        r->error = "web requests shut down before the reply arrived";
        LogRequestEnd(*r, ms);
    }
    s.inFlight.clear();
    // The multi handle goes after its easy handles are detached and before the global cleanup.
    // Clearing curlReady then sends the next Start through EnsureCurl again.
    curl_multi_cleanup(s.multi);
    s.multi = nullptr;
    curl_global_cleanup();
    s.curlReady = false;
}

}  // namespace engine

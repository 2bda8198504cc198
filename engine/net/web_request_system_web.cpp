// WebRequestSystem in a browser: each request is one emscripten fetch (the
// browser's XMLHttpRequest), polled once a frame for the same limits libcurl
// keeps natively: the connect time, a stall, the deadline and the size cap.
// The callbacks only mark their transfer; Update completes it.
#include "engine/net/web_request_system.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_log.h"

namespace engine {

/// One fetch in flight, owned by its WebRequest.
class WebTransfer {
public:
    using Clock = std::chrono::steady_clock;
    emscripten_fetch_t* fetch = nullptr;
    bool ended = false;       ///< success or error reported by the browser
    // Selects the time limit Update applies: the connect limit while false, the stall limit once
    // true.
    bool bytesSeen = false;   ///< any reply byte (or the headers) arrived
    std::size_t received = 0;
    Clock::time_point started = Clock::now();
    // Counts only once bytesSeen is true; the callbacks set both together, so the stall clock
    // starts at the first sign of a reply.
    Clock::time_point lastProgress = Clock::now();
    long long ElapsedMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
    }
    ~WebTransfer();
};

namespace {

// A request in inFlight has a non-null transfer, which Update relies on when it dereferences
// without a test. Complete and Cancel reset the transfer and erase the request together to keep
// this true.
struct SystemState {
    std::unordered_set<WebRequest*> inFlight;
    std::unordered_map<emscripten_fetch_t*, WebTransfer*> byFetch;  ///< the live ones only
};

SystemState& State() {
    static SystemState* state = new SystemState;
    return *state;
}

// Callbacks receive only the fetch pointer, so each looks its transfer up here. Null means the
// transfer is already destroyed, and the callback then does nothing.
WebTransfer* Live(emscripten_fetch_t* f) {
    auto it = State().byFetch.find(f);
    return it == State().byFetch.end() ? nullptr : it->second;
}

// Serves both success and error; Complete later tells them apart by the status of the fetch.
void OnEnd(emscripten_fetch_t* f) {
    if (WebTransfer* t = Live(f)) t->ended = true;
}

void OnProgress(emscripten_fetch_t* f) {
    if (WebTransfer* t = Live(f)) {
        t->bytesSeen = true;
        t->lastProgress = WebTransfer::Clock::now();
        // Offset plus length of the current piece gives the running total: 4096 + 1024 makes 5120.
        // Update compares it with the size cap while the reply is still loading.
        t->received = static_cast<std::size_t>(f->dataOffset + f->numBytes);
    }
}

void OnReadyState(emscripten_fetch_t* f) {
    if (WebTransfer* t = Live(f); t && f->readyState >= 2) {  // headers received
        t->bytesSeen = true;
        t->lastProgress = WebTransfer::Clock::now();
    }
}

double Seconds(WebTransfer::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

// Ends a request in one place for Update, Start and Shutdown. With networkError false the result
// is read from the fetch; with true the fetch is not read, so it may be null, and no partial reply
// is stored.
void WebRequestSystem::Complete(WebRequest& r, bool networkError, const std::string& error) {
    SystemState& s = State();
    WebTransfer& t = *r.transfer;
    const long long ms = t.ElapsedMs();
    if (!networkError) {
        const emscripten_fetch_t* f = t.fetch;
        r.responseCode = f->status;
        const std::size_t cap = WebRequestSystem::Settings().maxReplyBytes;
        const std::size_t n = static_cast<std::size_t>(f->numBytes);
        // Copies at most cap bytes, and does so before the reset below closes the fetch that owns
        // the data. With a cap of 1000, a reply of 1500 bytes keeps its first 1000.
        r.reply.assign(reinterpret_cast<const std::uint8_t*>(f->data),
                       reinterpret_cast<const std::uint8_t*>(f->data) + std::min(n, cap));
        // The order decides which error wins: status 0 means no usable HTTP answer, so the reply
        // is emptied; an oversized reply counts as a network error even when its status is 404;
        // only then does a status from 400 up become an HTTP error, with its body kept.
        if (f->status == 0) {
            r.isNetworkError = true;
            r.error = "the browser could not reach the server (offline, refused, or not allowed by CORS)";
            r.reply.clear();
        } else if (n > cap) {
            r.isNetworkError = true;
            r.error = "reply larger than the limit of " + std::to_string(cap) + " bytes; cut at the limit";
        } else if (f->status >= 400) {
            r.isHttpError = true;
            // With a status text this gives "HTTP 404 Not Found", without one just "HTTP 404".
            r.error = "HTTP " + std::to_string(f->status) + (f->statusText[0] ? std::string(" ") + f->statusText : "");
        }
    } else {
        r.isNetworkError = true;
        r.error = error;
    }
    r.transfer.reset();
    s.inFlight.erase(&r);
    // Set after the result fields are filled and the request has left inFlight, so a done request
    // is complete.
    r.isDone = true;
    LogRequestEnd(r, ms);
}

WebTransfer::~WebTransfer() {
    if (!fetch) return;
    // The entry goes first because closing a running fetch can call onerror; Live then finds
    // nothing and the dying transfer is not touched.
    State().byFetch.erase(fetch);
    emscripten_fetch_close(fetch);  // aborts it when still running
}

// Made and ended where the transfer type is complete.
WebRequest::WebRequest(Method m, std::string u, std::string b)
    : method(m), url(std::move(u)), body(std::move(b)) {}

WebRequest::~WebRequest() {
    if (transfer) WebRequestSystem::Cancel(*this);
}

std::size_t WebRequestSystem::InFlightCount() {
    return State().inFlight.size();
}

void WebRequestSystem::Start(WebRequest& r) {
    SystemState& s = State();
    Log::Detail(std::string("web request start: ") + RequestMethodName(r.method) + " " + LoggedRequestUrl(r.url));
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, RequestMethodName(r.method));
    // Makes the browser gather the whole reply in memory, where Complete reads it from data and
    // numBytes.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = OnEnd;
    attr.onerror = OnEnd;
    attr.onprogress = OnProgress;
    attr.onreadystatechange = OnReadyState;
    // Name and value alternate, ended by a null pointer. Static, so the array outlives this call.
    static const char* const formHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    if (r.method == WebRequest::Method::Post) {
        attr.requestHeaders = formHeaders;
        // Passed as pointer and size with no copy made here, so the body may hold zero bytes.
        attr.requestData = r.body.data();
        attr.requestDataSize = r.body.size();
    }
    auto t = std::make_unique<WebTransfer>();
    WebTransfer* raw = t.get();
    r.transfer = std::move(t);
    s.inFlight.insert(&r);
    // The fetch may report at once (a refused address): the transfer is known first.
    raw->fetch = emscripten_fetch(&attr, r.url.c_str());
    // The transfer's fetch is null here, so its destructor has nothing to close, and the request
    // is done when Start returns.
    if (!raw->fetch) {
        Complete(r, true, "the browser refused to start the request");
        return;
    }
    s.byFetch[raw->fetch] = raw;
}

void WebRequestSystem::Update() {
    SystemState& s = State();
    if (s.inFlight.empty()) return;
    const WebRequestSettings& limits = Settings();
    const auto now = WebTransfer::Clock::now();
    const std::unordered_set<WebRequest*> pending = s.inFlight;  // completing edits the set
    for (WebRequest* r : pending) {
        WebTransfer& t = *r->transfer;
        const double elapsed = Seconds(now - t.started);
        // Tested first, so a reply that finished since the last frame is delivered even if its
        // deadline has passed meanwhile.
        if (t.ended) {
            Complete(*r, false, "");
        } else if (t.received > limits.maxReplyBytes) {
            Complete(*r, true, "reply larger than the limit of " + std::to_string(limits.maxReplyBytes) +
                                   " bytes; cut at the limit");
        } else if (elapsed > limits.deadlineSeconds) {
            Complete(*r, true, "no complete reply within " + std::to_string(limits.deadlineSeconds) + " s");
        } else if (!t.bytesSeen && elapsed > limits.connectTimeoutSeconds) {
            // Applies only before the first sign of a reply. With a limit of 10 s, a silent
            // request goes on at exactly 10 s and ends at the first Update after that.
            Complete(*r, true, "no connection within " + std::to_string(limits.connectTimeoutSeconds) + " s");
        } else if (t.bytesSeen && Seconds(now - t.lastProgress) > limits.stallTimeoutSeconds) {
            Complete(*r, true, "the reply stalled for " + std::to_string(limits.stallTimeoutSeconds) + " s");
        }
    }
}

void WebRequestSystem::Cancel(WebRequest& r) {
    if (!r.transfer) return;
    const long long ms = r.transfer->ElapsedMs();
    // Destroying the transfer closes the fetch, which aborts it if still running. isDone stays
    // unset, as the owner is releasing the request.
    r.transfer.reset();
    State().inFlight.erase(&r);
    Log::Info(std::string("web request cancelled: ") + RequestMethodName(r.method) + " " + LoggedRequestUrl(r.url) +
              " (released by its owner after " + std::to_string(ms) + " ms)");
}

void WebRequestSystem::Shutdown() {
    // A copy, because Complete erases each request from the set being walked. Nothing else needs
    // releasing, so Start works again straight away.
    const std::unordered_set<WebRequest*> pending = State().inFlight;
    for (WebRequest* r : pending) Complete(*r, true, "web requests shut down before the reply arrived");
}

}  // namespace engine

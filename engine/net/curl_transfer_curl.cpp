// WebTransfer on libcurl: easy-handle options, the capped write callback and the mapping
// of curl results to network / HTTP errors.
#include "engine/net/curl_transfer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {
namespace {

// Time limits are clamped to a day so a huge setting cannot overflow a long.
constexpr double kLongestLimitSeconds = 24 * 3600;

long WholeSeconds(double seconds) {
    return std::max(1L, static_cast<long>(std::ceil(std::min(seconds, kLongestLimitSeconds))));
}

long Milliseconds(double seconds) {
    return std::max(1L, static_cast<long>(std::min(seconds, kLongestLimitSeconds) * 1000));
}

}  // namespace

WebTransfer::WebTransfer(void* owner, const std::string& url, const std::string* body,
                           const WebRequestSettings& settings)
    : maxReplyBytes(settings.maxReplyBytes), started(std::chrono::steady_clock::now()) {
    easy = curl_easy_init();
    if (!easy) {
        setupError = "could not create a transfer handle";
        return;
    }
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_ERRORBUFFER, errorBuffer);
    set(CURLOPT_PRIVATE, owner);
    set(CURLOPT_URL, url.c_str());
    // Only web addresses, also after a redirect: never file:, ftp: or the like;
    // and a request that started encrypted is never redirected to plain http.
    const bool secure = url.size() >= 8 && std::equal(url.begin(), url.begin() + 8, "https://",
                                                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    // TLS is always verified, against the system's certificate store.
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // No signals: curl must not use SIGALRM for DNS time-outs in a game process.
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(settings.connectTimeoutSeconds));
    // A stall is less than one byte per second over the whole stall window.
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, WholeSeconds(settings.stallTimeoutSeconds));
    // The whole request, connection and redirects included.
    set(CURLOPT_TIMEOUT_MS, Milliseconds(settings.deadlineSeconds));
    set(CURLOPT_USERAGENT, settings.userAgent.c_str());
    // Every encoding curl can decode; the size limit applies to the decoded bytes.
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_WRITEFUNCTION, &WebTransfer::OnWrite);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    if (body) {
        // COPYPOSTFIELDS: the handle keeps its own copy, so the caller's string may go.
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        set(CURLOPT_COPYPOSTFIELDS, body->c_str());
    } else {
        set(CURLOPT_HTTPGET, 1L);
    }
    if (rc != CURLE_OK) {
        setupError = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(rc));
    }
}

WebTransfer::~WebTransfer() {
    if (easy) curl_easy_cleanup(easy);
}

size_t WebTransfer::OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<WebTransfer*>(self);
    const size_t n = size * count;
    const size_t room = t->maxReplyBytes - std::min(t->maxReplyBytes, t->reply.size());
    if (n > room) {
        // Keep what fits, then stop the transfer: returning short makes curl fail it.
        t->reply.insert(t->reply.end(), data, data + room);
        t->overLimit = true;
        return 0;
    }
    t->reply.insert(t->reply.end(), data, data + n);
    return n;
}

size_t WebTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<WebTransfer*>(self);
    const size_t n = size * count;
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.pop_back();
        t->statusLine = std::move(line);
    }
    return n;
}

TransferOutcome WebTransfer::Finish(CURLcode result) {
    TransferOutcome out;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &out.responseCode);
    if (overLimit) {
        out.isNetworkError = true;
        out.error =
            "reply larger than the limit of " + std::to_string(maxReplyBytes) + " bytes; cut at the limit";
    } else if (result != CURLE_OK) {
        out.isNetworkError = true;
        out.error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
    } else if (out.responseCode >= 400) {
        out.isHttpError = true;
        out.error = statusLine.empty() ? "HTTP " + std::to_string(out.responseCode) : statusLine;
    }
    return out;
}

long long WebTransfer::ElapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
        .count();
}

}  // namespace engine

// WebTransfer (libcurl back end): the easy handle behind one in-flight WebRequest, with
// the reply buffer, the size limit and the status line. Back-end file: only
// engine/net includes it.
// Depends on: libcurl.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/web_request_settings.h"

namespace engine {

/// How a transfer ended, in the terms WebRequest reports.
struct TransferOutcome {
    long responseCode = 0;
    bool isNetworkError = false;
    bool isHttpError = false;
    std::string error;
};

/// One easy handle, configured for a GET or a form POST. Owned by its
/// WebRequest while the multi handle runs it.
class WebTransfer {
public:
    /// Builds the handle; `body` is null for a GET. `owner` is stored as the
    /// handle's private pointer. Check SetupError() before adding it to a multi.
    WebTransfer(void* owner, const std::string& url, const std::string* body,
                 const WebRequestSettings& settings);
    ~WebTransfer();
    WebTransfer(const WebTransfer&) = delete;
    WebTransfer& operator=(const WebTransfer&) = delete;

    /// The easy handle, null when setup failed.
    CURL* Easy() const { return easy; }
    /// Empty when the handle was configured; else why it could not be.
    const std::string& SetupError() const { return setupError; }
    /// Maps curl's result code to the outcome (call once, when the multi reports done).
    TransferOutcome Finish(CURLcode result);
    /// Hands over the received bytes (cut at the limit).
    std::vector<std::uint8_t> TakeReply() { return std::move(reply); }
    /// Bytes received so far.
    std::size_t ReplySize() const { return reply.size(); }
    /// Milliseconds since the handle was built.
    long long ElapsedMs() const;

private:
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    CURL* easy = nullptr;
    std::string setupError;
    std::vector<std::uint8_t> reply;
    std::size_t maxReplyBytes;
    bool overLimit = false;
    std::string statusLine;  // the last "HTTP/..." line seen (after redirects and 100-continue)
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::chrono::steady_clock::time_point started;
};

}  // namespace engine

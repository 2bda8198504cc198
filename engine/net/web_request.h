// WebRequest: one HTTP(S) GET or URL-encoded form POST, run asynchronously by
// WebRequestSystem on the main thread. A behaviour's routine writes
// `co_await request->Send();` and reads the outcome in a later frame.
// Depends on: core (coroutine awaitables, log).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/coroutine.h"

namespace engine {

class WebTransfer;

/// A single request. Made only through Get / PostForm; shared so that a
/// waiting routine keeps it alive. Releasing the last reference while the
/// transfer runs cancels it.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    /// The HTTP method of a request.
    enum class Method { Get, Post };
    /// Name/value pairs of a form, sent in this order.
    using FormFields = std::vector<std::pair<std::string, std::string>>;

    /// A GET of `url` (http or https), not yet sent.
    static std::shared_ptr<WebRequest> Get(std::string url);
    /// A POST of `fields` as application/x-www-form-urlencoded, not yet sent;
    /// every name and value is percent-encoded, the order is kept.
    static std::shared_ptr<WebRequest> PostForm(std::string url, FormFields fields);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    /// Starts the transfer (once; a second call only waits) and returns the
    /// awaitable that resumes a routine in the frame after the request is done.
    WaitUntil Send();

    /// The reply body as UTF-8 text: a leading byte-order mark is dropped and
    /// invalid sequences become U+FFFD, so the text is always valid UTF-8.
    std::string text() const;
    /// The reply body exactly as received (cut at the size limit, if any).
    const std::vector<std::uint8_t>& bytes() const { return reply; }

    /// The address as given.
    const std::string& Url() const { return url; }
    /// GET or POST.
    Method GetMethod() const { return method; }
    /// True once Send has been called.
    bool IsSent() const { return sent; }

    // Outcome, written by WebRequestSystem when the transfer ends; read-only to callers.
    bool isDone = false;          ///< the transfer has ended, well or not
    long responseCode = 0;        ///< the final HTTP status, 0 when none arrived
    bool isNetworkError = false;  ///< connect, DNS, TLS, time-out or size-limit failure
    bool isHttpError = false;     ///< a reply arrived with status 400 or above
    std::string error;            ///< readable failure text, empty on success

private:
    friend class WebRequestSystem;
    WebRequest(Method m, std::string u, std::string b);

    Method method;
    std::string url;
    std::string body;  // the encoded form of a POST; never logged
    bool sent = false;
    std::vector<std::uint8_t> reply;
    std::unique_ptr<WebTransfer> transfer;  // present only while in flight
};

}  // namespace engine

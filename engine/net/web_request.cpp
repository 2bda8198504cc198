// WebRequest: factories, form encoding, Send and the UTF-8 view of the reply.
#include "engine/net/web_request.h"

#include "engine/core/log.h"
#include "engine/net/web_request_system.h"

namespace engine {
namespace {

// RFC 3986 unreserved characters pass; every other byte becomes %XX. A space
// is %20 rather than '+', which every form decoder reads the same way.
void PercentEncode(const std::string& in, std::string& out) {
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : in) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one
// (overlong forms, surrogates and code points above U+10FFFF are invalid).
size_t ValidSequenceLength(const std::vector<std::uint8_t>& s, size_t i) {
    const std::uint8_t c = s[i];
    if (c < 0x80) return 1;
    size_t len;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF) return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    return len;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(Method::Get, std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, FormFields fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        PercentEncode(name, body);
        body += '=';
        PercentEncode(value, body);
    }
    return std::shared_ptr<WebRequest>(new WebRequest(Method::Post, std::move(url), std::move(body)));
}

WaitUntil WebRequest::Send() {
    if (!sent) {
        sent = true;
        WebRequestSystem::Start(*this);
    } else {
        Log::Warning("web request sent twice (the second Send only waits): " + url);
    }
    // The wait holds the request, so a routine awaiting a temporary still finds it done.
    std::shared_ptr<WebRequest> self = shared_from_this();
    return WaitUntil([self] { return self->isDone; });
}

std::string WebRequest::text() const {
    std::string out;
    out.reserve(reply.size());
    size_t i = 0;
    if (reply.size() >= 3 && reply[0] == 0xEF && reply[1] == 0xBB && reply[2] == 0xBF) i = 3;
    while (i < reply.size()) {
        const size_t len = ValidSequenceLength(reply, i);
        if (len == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for one bad byte, then resynchronise
            ++i;
        } else {
            out.append(reinterpret_cast<const char*>(reply.data() + i), len);
            i += len;
        }
    }
    return out;
}

}  // namespace engine

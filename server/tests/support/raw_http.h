// RawConnection: a plain TCP connection to a test server from any loopback
// source address, for what a well-behaved client library will not do:
// trickle a request, send half of one, hold a connection idle, send exactly
// the bytes a test names.
// Depends on: POSIX sockets.
#pragma once

#include <chrono>
#include <map>
#include <string>

namespace scorestest {

/// A reply read off the wire; status 0 when none arrived.
struct RawReply {
    int status = 0;
    std::map<std::string, std::string> headers;  ///< names in lower case
    std::string body;
    std::string Header(const std::string& lowerName) const {
        const auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
};

class RawConnection {
public:
    /// Connects to 127.0.0.1:port from `source` (any 127.0.0.0/8 address);
    /// Ok() is false when that failed.
    explicit RawConnection(int port, const std::string& source = "127.0.0.1");
    ~RawConnection();
    RawConnection(RawConnection&& other) noexcept : fd(other.fd), pending(std::move(other.pending)) { other.fd = -1; }
    RawConnection& operator=(RawConnection&& other) noexcept;
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Ok() const { return fd >= 0; }
    /// Sends all of `bytes`; false when the connection is gone.
    bool Send(const std::string& bytes);
    /// Reads one reply (headers, then a Content-Length body) within `wait`.
    RawReply Read(std::chrono::milliseconds wait = std::chrono::milliseconds(5000));
    /// True when the server closed (or reset) the connection within `wait`;
    /// anything it sent before is dropped.
    bool ClosedWithin(std::chrono::milliseconds wait);
    void Close();

private:
    int fd = -1;
    std::string pending;  // bytes read past the last reply
};

/// "GET PATH HTTP/1.1" with a Host header and the extra header lines given
/// (each ending in "\r\n").
std::string GetRequest(const std::string& path, const std::string& extraHeaders = "");

}  // namespace scorestest

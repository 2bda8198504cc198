/*
 * Speaks HTTP/1.1 over a bare socket, so a test decides which bytes leave and when. One descriptor
 * carries the state: -1 means no connection, and sending, reading and waiting for the close all
 * check for it first. Reading works from a buffer that outlives the call, so bytes received beyond
 * one reply are the start of the next. Deadlines use the steady clock, so changes to the system
 * time don't affect them.
 */
#include "server/tests/support/raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace scorestest {

RawConnection::RawConnection(int port, const std::string& source) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // The port stays 0, so the kernel picks a free one and only the source address is fixed.
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Without this, Nagle's algorithm could hold back and merge the small writes of a trickling
    // test.
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
        Close();
}

RawConnection::~RawConnection() { Close(); }

RawConnection& RawConnection::operator=(RawConnection&& other) noexcept {
    if (this != &other) {
        Close();
        fd = other.fd;
        pending = std::move(other.pending);
        // Ownership moves with the descriptor; otherwise both destructors would close the same
        // number.
        other.fd = -1;
    }
    return *this;
}

void RawConnection::Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool RawConnection::Send(const std::string& bytes) {
    std::size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error instead of a SIGPIPE that would end the test program.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return fd >= 0;
}

RawReply RawConnection::Read(std::chrono::milliseconds wait) {
    RawReply r;
    const auto until = std::chrono::steady_clock::now() + wait;
    // Head and body share the one deadline, as each call polls only for the time left.
    auto more = [&]() -> bool {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (fd < 0 || left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char buf[16384];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        pending.append(buf, static_cast<std::size_t>(n));
        return true;
    };
    std::size_t end;
    // On a time-out the partial head stays in `pending` and the status stays 0.
    while ((end = pending.find("\r\n\r\n")) == std::string::npos)
        if (!more()) return r;
    const std::string head = pending.substr(0, end);
    pending.erase(0, end + 4);
    std::size_t lineEnd = head.find("\r\n");
    const std::string statusLine = head.substr(0, lineEnd);
    if (statusLine.size() < 12) return r;
    // In "HTTP/1.1 200 OK" the code starts at offset 9 and ends at 12, hence the length check.
    r.status = std::atoi(statusLine.c_str() + 9);
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        // A repeated name keeps its last value.
        r.headers[name] = value;
    }
    if (r.status == 100) return Read(wait);  // the final reply follows
    // Without a Content-Length this is 0 and the body stays empty. With 30 bytes pending and a
    // length of 20, 10 remain for the next call.
    const std::size_t length = static_cast<std::size_t>(std::atoll(r.Header("content-length").c_str()));
    while (pending.size() < length)
        if (!more()) break;
    r.body = pending.substr(0, length);
    pending.erase(0, std::min(length, pending.size()));
    return r;
}

bool RawConnection::ClosedWithin(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // 0 is an orderly close, a negative result an error such as a reset.
        if (n <= 0) return true;
    }
    return true;
}

std::string GetRequest(const std::string& path, const std::string& extraHeaders) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
}

}  // namespace scorestest

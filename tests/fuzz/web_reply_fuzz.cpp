// Fuzz target: the handling of a web reply. The input is the whole raw reply a
// server on 127.0.0.1 sends (status line, headers, body) before closing the
// connection; the real request code reads it through libcurl, and the game's
// use of it follows: the text, the log line of it, the status flags.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// One connection at a time: read the request head, send `reply`, close.
class ReplyServer {
public:
    ReplyServer() {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The address leaves the port at 0, so the system picks a free one and getsockname reads
        // it back; several fuzz processes can then run side by side without fighting over a fixed
        // port.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        fuzz::Check(listener >= 0 && ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                        ::listen(listener, 8) == 0 &&
                        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) == 0,
                    "the reply server listens on 127.0.0.1");
        port = ntohs(addr.sin_port);
        // Started last, once the socket listens and the port is known. The detached thread keeps
        // using this object and Serve never returns, so a ReplyServer must live until the process
        // ends.
        std::thread([this] { Serve(); }).detach();
    }
    // Call it before the request is sent: Serve copies the reply once per connection, so a later
    // call would leave the previous input on the wire.
    void SetReply(std::string r) {
        std::lock_guard lock(mutex);
        reply = std::move(r);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/getconfig/pubvendors"; }

private:
    void Serve() {
        for (;;) {
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) continue;
            std::string head;
            char buf[1024];
            // Reads up to the blank line that ends a request head, or 64 KiB. Closing a socket
            // with unread bytes can reset the connection and lose the reply on its way to the
            // client.
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, static_cast<size_t>(n));
            }
            std::string out;
            {
                // Copies under the lock and sends without it, so a slow client never holds up
                // SetReply.
                std::lock_guard lock(mutex);
                out = reply;
            }
            // send may take only part of the data, hence the loop. The client may hang up early,
            // for instance at its size limit; MSG_NOSIGNAL turns that into an error return where
            // SIGPIPE would end the process. An empty reply skips the loop and the connection just
            // closes.
            for (size_t sent = 0; sent < out.size();) {
                const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        }
    }
    int listener = -1;
    int port = 0;
    std::mutex mutex;
    std::string reply;
};

// Tab and bytes from 0x80 up pass, so UTF-8 text is accepted, while an embedded newline fails. The
// unsigned type matters: as signed chars those high bytes would be negative and count as control
// characters.
bool Printable(const std::string& line) {
    for (const unsigned char c : line) {
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs on the first input only; later inputs share the server and limits. It is never deleted
    // because its thread runs on.
    static ReplyServer* server = [] {
        fuzz::Quiet();
        engine::WebRequestSettings limits;
        limits.connectTimeoutSeconds = 2;
        limits.stallTimeoutSeconds = 2;
        limits.deadlineSeconds = 3;
        limits.maxReplyBytes = 64 * 1024;
        engine::WebRequestSystem::Configure(limits);
        return new ReplyServer;
    }();
    server->SetReply(std::string(reinterpret_cast<const char*>(data), size));
    engine::LogCapture log;
    auto request = engine::WebRequest::Get(server->Url());
    request->Send();
    const auto started = std::chrono::steady_clock::now();
    // The request advances through Update, so it is polled here. The 10 s guard lies well beyond
    // the 3 s deadline: a request that never ends fails the check below and does not hang the run.
    while (!request->isDone && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
        engine::WebRequestSystem::Update();
        if (!request->isDone) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    fuzz::Check(request->isDone, "every reply ends the request within its deadline");
    fuzz::Check(request->bytes().size() <= 64 * 1024, "the reply is cut at the limit");
    if (request->isNetworkError || request->isHttpError) {
        fuzz::Check(!request->error.empty(), "a failed request says why");
        engine::Log::Info("No connection, going with null. Error: " + request->error);
    } else {
        const std::string text = request->text();
        // The body goes to the log raw, control bytes included, so the check on the captured lines
        // tests the log's own escaping.
        engine::Log::Info(text);
        (void)(text.find("true") != std::string::npos);
    }
    for (const auto& line : log.Lines()) fuzz::Check(Printable(line), "every log line is printable");
    return 0;
}

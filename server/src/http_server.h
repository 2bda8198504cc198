// HttpServer: the event-driven HTTP/1.1 (and HTTPS) transport of the
// service, on Boost.Beast and Asio with C++20 coroutines. A connection costs
// a coroutine and its buffers, never a thread: a few event-loop threads
// carry every connection, and the routes' blocking work (the database) runs
// on a bounded pool of workers.
//
// Every connection has a deadline for a whole request (headers and body),
// an idle time-out between kept-alive requests and a write time-out; open
// connections are capped overall and per address, and when a cap is reached
// the longest-idle connection is closed to make room (a new one is refused
// only when none is idle). Headers are capped in count and bytes (431), the
// body while it is read, chunked or not (413, and nothing more is read).
// Depends on: http_message, trusted_proxies, metrics, access_log, Boost.Beast.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/src/http_message.h"
#include "server/src/trusted_proxies.h"

namespace scores {

struct TransportOptions {
    int workers = 64;                     ///< threads for blocking route work
    int ioThreads = 0;                    ///< event-loop threads; 0: from the core count
    int requestTimeoutSeconds = 5;        ///< headers and body within this
    int idleTimeoutSeconds = 5;           ///< between kept-alive requests; also the write time-out
    int maxConnections = 16384;           ///< open client connections
    int maxConnectionsPerAddress = 256;   ///< from one address (trusted proxies are not capped)
    std::size_t maxHeaderBytes = 8192;
    int maxHeaders = 64;
    std::size_t maxBodyBytes = 4096;
    std::string tlsCert, tlsKey;          ///< both set: the main listener speaks HTTPS
};

/// What a listener does with a request. `quick` runs on the event loop and
/// must not block: it answers and returns true, or returns false to pass the
/// request to `handle`, which runs on a worker. `finished` runs once the
/// reply is written (or the connection failed), for the log and the counters.
struct HttpHandler {
    std::function<bool(HttpRequest&, HttpResponse&)> quick;
    std::function<void(HttpRequest&, HttpResponse&)> handle;
    std::function<void(const HttpRequest&, const HttpResponse&)> finished;
};

class HttpServer {
public:
    /// Raises the process's open-file limit to what the caps need (or lowers
    /// the overall cap to what the hard limit allows, saying so); throws
    /// std::runtime_error when the certificate cannot be loaded.
    HttpServer(TransportOptions options, TrustedProxies proxies);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Listens on host:port (0: any free port) with that handler; HTTPS when
    /// `tls` and a certificate is configured. Returns the port; throws
    /// std::runtime_error when it cannot listen.
    int Listen(const std::string& host, int port, HttpHandler handler, bool tls);
    /// Serves until Stop; returns false when serving failed.
    bool Run();
    /// Makes Run return; safe from any thread.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace scores

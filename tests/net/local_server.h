// LocalServer: an HTTP (or HTTPS) server on 127.0.0.1 at a free port, run on
// its own thread for the length of a test; plus the frame pump the tests use.
// Depends on: cpp-httplib, engine/net.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/net/web_request_system.h"

namespace nettest {

/// Owns an httplib server; register handlers on Http(), then Start().
class LocalServer {
public:
    explicit LocalServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : svr(std::move(server)) {
        // One request per connection, so stopping never waits out a kept-alive socket.
        svr->set_keep_alive_max_count(1);
        svr->set_keep_alive_timeout(1);
    }
    ~LocalServer() {
        stopping = true;
        svr->stop();
        if (thread.joinable()) thread.join();
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    /// The server, for registering handlers before Start.
    httplib::Server& Http() { return *svr; }
    /// Binds a free port (connections queue from here on) and serves on a thread.
    void Start() {
        port = svr->bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("test server could not bind 127.0.0.1");
        thread = std::thread([this] { svr->listen_after_bind(); });
    }
    /// GET `path` sends its status and headers (promising 100 bytes), then nothing.
    void AddStalledBody(const std::string& path) {
        svr->Get(path, [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100, "text/plain", [this](size_t, size_t, httplib::DataSink&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return !stopping;
            });
        });
    }
    /// GET `path` reads the request and never answers at all.
    void AddSilent(const std::string& path) {
        svr->Get(path, [this](const httplib::Request&, httplib::Response& res) {
            while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.status = 503;
        });
    }
    /// Full address of `path` on this server.
    std::string Url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + path;
    }

private:
    std::unique_ptr<httplib::Server> svr;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping{false};  // set first on teardown; held-open handlers watch it
};

/// What a pumped frame loop saw.
struct PumpResult {
    int frames = 0;      ///< Update calls made
    double seconds = 0;  ///< wall-clock time spent
    bool done = false;   ///< the condition became true
};

/// Runs frames (Update, then a 1 ms nap) until `done` holds, at most
/// `maxSeconds` of wall time and 100000 frames.
inline PumpResult Pump(const std::function<bool()>& done, double maxSeconds = 10) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    PumpResult r;
    while (r.frames < 100000) {
        engine::WebRequestSystem::Update();
        ++r.frames;
        r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (done()) {
            r.done = true;
            break;
        }
        if (r.seconds > maxSeconds) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return r;
}

}  // namespace nettest

// ScoresService: routes and limits. A bad request is answered with a 4xx
// status and a one-line reason before anything reaches the database.
#include "server/src/scores_service.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <optional>
#include <stdexcept>

#include "server/src/access_log.h"
#include "server/src/submission.h"

namespace scores {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kText = "text/plain; charset=utf-8";

// When the request on this thread started: set before routing, read by the
// access log. Requests refused while their headers are read (an oversize
// body) are never routed and log no time.
thread_local std::optional<Clock::time_point> requestStart;

void Reply(httplib::Response& res, int status, const std::string& line) {
    res.status = status;
    res.set_content(line + "\n", kText);
}

void TooMany(httplib::Response& res, int retryAfter, const char* what) {
    res.set_header("Retry-After", std::to_string(retryAfter));
    Reply(res, 429, std::string("too many submissions from this ") + what + "; retry after " +
                        std::to_string(retryAfter) + " s");
}

// The value of a field that must appear exactly once, or nullopt with the
// reason written to the response.
std::optional<std::string> Field(const httplib::Request& req, httplib::Response& res, const char* name) {
    const std::size_t n = req.get_param_value_count(name);
    if (n == 1) return req.get_param_value(name);
    Reply(res, 400, std::string(n == 0 ? "missing field " : "repeated field ") + name);
    return std::nullopt;
}

}  // namespace

ScoresService::ScoresService(Store& s, GameKeys k, const ServiceOptions& o)
    : store(s), keys(std::move(k)), options(o), cache(s), addressLimiter(o.addressRate), playerLimiter(o.playerRate) {
    if (!options.tlsCert.empty() || !options.tlsKey.empty()) {
        if (options.tlsCert.empty() || options.tlsKey.empty())
            throw std::runtime_error("HTTPS needs both --tls-cert and --tls-key");
        auto tls = std::make_unique<httplib::SSLServer>(options.tlsCert.c_str(), options.tlsKey.c_str());
        if (!tls->is_valid())
            throw std::runtime_error("cannot load the certificate " + options.tlsCert + " or its key " + options.tlsKey);
        http = std::move(tls);
    } else {
        http = std::make_unique<httplib::Server>();
    }
    const int threads = options.threads;
    http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http->set_payload_max_length(options.maxBodyBytes);
    http->set_read_timeout(options.timeoutSeconds, 0);
    http->set_write_timeout(options.timeoutSeconds, 0);
    http->set_keep_alive_timeout(options.timeoutSeconds);
    http->set_keep_alive_max_count(1000);
    // Replies are small and written in pieces: without this, a kept-alive
    // client waits out the peer's delayed acknowledgement (40 ms) each time.
    http->set_tcp_nodelay(true);
    Routes();
}

ScoresService::~ScoresService() = default;

int ScoresService::Bind() {
    // The library listens with a backlog of 5: a burst of new connections
    // overflows it, and the kernel drops them half-open. The socket is caught
    // here and given a real backlog once bound.
    listeningSocket = -1;
    http->set_socket_options([this](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listeningSocket = sock;
    });
    int port = options.port;
    bool ok;
    if (port == 0) {
        port = http->bind_to_any_port(options.host);
        ok = port > 0;
    } else {
        ok = http->bind_to_port(options.host, port);
    }
    if (!ok) throw std::runtime_error("cannot listen on " + options.host + ":" + std::to_string(options.port));
    if (listeningSocket >= 0) ::listen(listeningSocket, SOMAXCONN);
    return port;
}

bool ScoresService::Run() { return http->listen_after_bind(); }

void ScoresService::Stop() { http->stop(); }

void ScoresService::Routes() {
    http->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = Clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // The path only: no query, no body, no header can carry a key into the log.
        std::string line = Escaped(req.method) + " " + Escaped(req.path) + " " + std::to_string(res.status) + " ";
        if (requestStart) {
            char ms[32];
            std::snprintf(ms, sizeof ms, "%.1fms",
                          std::chrono::duration<double, std::milli>(Clock::now() - *requestStart).count());
            line += ms;
            requestStart.reset();
        } else {
            line += "-";
        }
        LogLine(line);
    });
    http->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const char* reason = res.status == 404   ? "not found"
                             : res.status == 413 ? "request body too large"
                             : res.status == 405 ? "method not allowed"
                             : res.status < 500  ? "bad request"
                                                 : "internal error";
        Reply(res, res.status, reason);
        return httplib::Server::HandlerResponse::Handled;
    }));
    http->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(ep);
        } catch (const StoreError&) {
            // The store logs when the database starts failing and when it is back, not per request.
            Reply(res, 503, "the score database is unavailable");
            return;
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        LogLine("error on " + Escaped(req.path) + ": " + Escaped(what));
        Reply(res, 500, "internal error");
    });

    http->Get(R"(/games/highscores/get-scores\.php)", [this](const httplib::Request& req, httplib::Response& res) {
        const auto id = Field(req, res, "id");
        if (!id) return;
        const auto gameId = ParseNonNegative(*id);
        if (!gameId) return Reply(res, 400, "id is not a game id");
        if (!keys.Knows(*gameId)) return Reply(res, 404, "unknown game");
        res.set_content(cache.Get(*gameId)->reply, kText);
    });

    http->Post(R"(/games/highscores/submit-score\.php)", [this](const httplib::Request& req, httplib::Response& res) {
        if (const int wait = addressLimiter.Take(req.remote_addr)) return TooMany(res, wait, "address");
        if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0)
            return Reply(res, 415, "expected an application/x-www-form-urlencoded form");
        const auto key = Field(req, res, "secretKey");
        if (!key) return;
        const auto gameIdText = Field(req, res, "gameId");
        if (!gameIdText) return;
        const auto gameId = ParseNonNegative(*gameIdText);
        if (!gameId) return Reply(res, 400, "gameId is not a game id");
        if (!keys.Knows(*gameId)) return Reply(res, 404, "unknown game");
        if (!keys.Matches(*gameId, *key)) return Reply(res, 403, "wrong key");
        const auto uid = Field(req, res, "uid");
        if (!uid) return;
        if (!IsPlayerId(*uid)) return Reply(res, 400, "uid is not a player id");
        const auto scoreText = Field(req, res, "gameScore");
        if (!scoreText) return;
        const auto score = ParseNonNegative(*scoreText);
        if (!score) return Reply(res, 400, "gameScore is not a whole number from 0 to 2147483647");
        const auto name = Field(req, res, "playerName");
        if (!name) return;
        if (const int wait = playerLimiter.Take(std::to_string(*gameId) + ":" + *uid)) return TooMany(res, wait, "player");

        const SubmitResult result = store.Submit(*gameId, *uid, CleanName(*name), *score,
                                                 options.plausibility.For(*gameId), WallClockMs());
        if (!result.accepted) {
            CountImplausibleRefusal();
            LogLine("implausible score refused: game " + std::to_string(*gameId) + " player " + *uid + " best " +
                    std::to_string(result.best) + " -> " + std::to_string(*score));
            return Reply(res, 422, "implausible score");
        }
        cache.Submitted(*gameId, *uid, result.best);
        Reply(res, 200, "ok: best score " + std::to_string(result.best));
    });

    http->Get("/getconfig/pubvendors", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(options.consentRequired ? "{\"consentRequired\":true}\n" : "{\"consentRequired\":false}\n",
                        "application/json");
    });

    http->Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        store.Ping();
        Reply(res, 200, "ok");
    });
}

}  // namespace scores

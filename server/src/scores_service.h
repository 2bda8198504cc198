// ScoresService: what the high-score service answers: the two game
// requests, the consent-region answer, the health and readiness checks, the
// metrics, the web game's files; the limits, the plausibility rule, CORS and the access log. The
// HTTP transport underneath is HttpServer.
// Depends on: store, game_keys, rate_limiter, top_cache, submission, plausibility, http_server, static_files,
// metrics.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "server/src/game_keys.h"
#include "server/src/http_server.h"
#include "server/src/rate_limiter.h"
#include "server/src/service_options.h"
#include "server/src/static_files.h"
#include "server/src/store.h"
#include "server/src/top_cache.h"

namespace scores {

class ScoresService {
public:
    ScoresService(Store& store, GameKeys keys, const ServiceOptions& options);
    ~ScoresService();
    ScoresService(const ScoresService&) = delete;
    ScoresService& operator=(const ScoresService&) = delete;

    /// Binds the listening sockets; returns the port, or throws std::runtime_error.
    int Bind();
    /// The port of the metrics listener once bound; 0 when it is off.
    int MetricsPort() const { return metricsPort; }
    /// Serves until Stop; returns false when serving failed.
    bool Run();
    /// Makes Run return; safe from any thread.
    void Stop();

private:
    bool Quick(HttpRequest& req, HttpResponse& res);
    void Handle(HttpRequest& req, HttpResponse& res);
    void Finished(const HttpRequest& req, const HttpResponse& res) const;
    /// The top-25 request: true when answered without the store (a refusal or a current copy).
    bool TopFromCache(const HttpRequest& req, HttpResponse& res, std::optional<std::int32_t>& game);
    void Submit(const HttpRequest& req, HttpResponse& res);
    /// CORS headers for an allowed Origin; false when the request names one that is not allowed.
    bool Cors(const HttpRequest& req, HttpResponse& res) const;
    std::string MetricsText();

    Store& store;
    GameKeys keys;
    ServiceOptions options;
    TopCache cache;
    RateLimiter addressLimiter, playerLimiter;
    std::unique_ptr<StaticFiles> web;
    HttpServer http;
    int metricsPort = 0;
};

}  // namespace scores

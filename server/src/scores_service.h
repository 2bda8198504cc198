// ScoresService: the HTTP(S) front of the high-score service: the two game
// requests, the consent-region answer, the health check, limits and the
// access log.
// Depends on: store, game_keys, rate_limiter, top_cache, submission, cpp-httplib.
#pragma once

#include <memory>

#include "server/src/game_keys.h"
#include "server/src/rate_limiter.h"
#include "server/src/service_options.h"
#include "server/src/store.h"
#include "server/src/top_cache.h"

namespace httplib {
class Server;
}

namespace scores {

class ScoresService {
public:
    ScoresService(Store& store, GameKeys keys, const ServiceOptions& options);
    ~ScoresService();
    ScoresService(const ScoresService&) = delete;
    ScoresService& operator=(const ScoresService&) = delete;

    /// Binds the listening socket; returns the port, or throws std::runtime_error.
    int Bind();
    /// Serves until Stop; returns false when serving failed.
    bool Run();
    /// Makes Run return; safe from any thread.
    void Stop();

private:
    void Routes();

    Store& store;
    GameKeys keys;
    ServiceOptions options;
    TopCache cache;
    RateLimiter addressLimiter, playerLimiter;
    std::unique_ptr<httplib::Server> http;
    int listeningSocket = -1;  // caught while binding
};

}  // namespace scores

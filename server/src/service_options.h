// ServiceOptions: how the server listens, limits and answers; read from the
// command line by ParseCommandLine.
// Depends on: rate_limiter, plausibility.
#pragma once

#include <string>

#include "server/src/plausibility.h"
#include "server/src/rate_limiter.h"

namespace scores {

struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = 8080;                  ///< 0: any free port
    std::string database = "sqlite:scores.db";
    std::string keyFile;              ///< "GAME_ID KEY" lines; besides $SWISHLINE_SCORES_KEYS
    std::string tlsCert, tlsKey;      ///< both set: HTTPS
    int threads = 64;                 ///< connections served at once
    int databaseConnections = 16;     ///< PostgreSQL connections per instance
    int timeoutSeconds = 5;           ///< a client silent (or not reading) this long is dropped
    std::size_t maxBodyBytes = 4096;  ///< larger request bodies get 413
    Rate addressRate{120, 60};        ///< submissions per client address
    Rate playerRate{10, 60};          ///< submissions per (game, player)
    bool consentRequired = false;     ///< what the consent-region answer says
    PlausibilityRules plausibility;   ///< how fast a player's best may rise
};

}  // namespace scores

// ServiceOptions: how the server listens, limits and answers; read from the
// command line by ParseCommandLine.
// Depends on: rate_limiter, plausibility.
#pragma once

#include <string>
#include <vector>

#include "server/src/plausibility.h"
#include "server/src/rate_limiter.h"

namespace scores {

struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = 8080;                  ///< 0: any free port
    std::string database = "sqlite:scores.db";
    std::string keyFile;              ///< "GAME_ID KEY" lines; besides $SWISHLINE_SCORES_KEYS
    std::string tlsCert, tlsKey;      ///< both set: HTTPS
    int threads = 64;                 ///< workers for database work
    int databaseConnections = 16;     ///< PostgreSQL connections per instance
    int timeoutSeconds = 5;           ///< idle keep-alive and write time-out
    int requestTimeoutSeconds = 0;    ///< headers and body within this; 0: timeoutSeconds
    int maxConnections = 16384;       ///< open client connections
    int maxConnectionsPerAddress = 256;
    std::size_t maxHeaderBytes = 8192;  ///< larger request headers get 431
    int maxHeaders = 64;              ///< more header lines get 431
    std::size_t maxBodyBytes = 4096;  ///< larger request bodies get 413
    Rate addressRate{120, 60};        ///< submissions per client address
    Rate playerRate{10, 60};          ///< submissions per (game, player)
    bool consentRequired = false;     ///< what the consent-region answer says
    PlausibilityRules plausibility;   ///< how fast a player's best may rise
    std::vector<std::string> trustedProxies;  ///< CIDR ranges whose forwarding headers are believed
    std::string metricsHost;          ///< set: GET /metrics is served on metricsHost:metricsPort
    int metricsPort = 0;
    bool accessLogJson = false;       ///< access log lines as JSON objects
    std::string webDir;               ///< set: static files of the web game served from here
    bool webIsolated = false;         ///< cross-origin isolation headers on every reply
    std::vector<std::string> allowOrigins;  ///< origins allowed to call the API from elsewhere
};

}  // namespace scores

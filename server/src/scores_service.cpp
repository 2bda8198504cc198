// ScoresService: routes and limits. A bad request is answered with a 4xx
// status and a one-line reason before anything reaches the database. What
// needs no database (a refusal, a current top-25 copy, the health check) is
// answered on the event loop; the rest on a database worker.
#include "server/src/scores_service.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "server/src/access_log.h"
#include "server/src/metrics.h"
#include "server/src/plausibility.h"
#include "server/src/submission.h"

namespace scores {
namespace {

// These paths are compared as whole strings by RouteOf, IsApi, Quick and Handle, so changing one
// here moves its route in all of them.
constexpr const char* kTopPath = "/games/highscores/get-scores.php";
constexpr const char* kSubmitPath = "/games/highscores/submit-score.php";
constexpr const char* kConsentPath = "/getconfig/pubvendors";

// The name of a request's route in the counters: a fixed set, never outside text.
const char* RouteOf(const HttpRequest& req) {
    // OPTIONS is tested before the path, so a preflight never counts towards the route it asks
    // about. Every unlisted path, files included, falls into "other"; this keeps the labelled
    // request counters few however many paths clients invent.
    const std::string& p = req.path;
    if (req.method == "OPTIONS") return "preflight";
    if (p == kTopPath) return "top";
    if (p == kSubmitPath) return "submit";
    if (p == kConsentPath) return "consent";
    if (p == "/healthz") return "healthz";
    if (p == "/readyz") return "readyz";
    if (p == "/metrics") return "metrics";
    if (req.method.empty()) return "unparsed";
    return "other";
}

bool IsApi(const std::string& path) {
    // These paths get the origin and method checks in Quick. "/metrics" is not among them, so on
    // the main port it is treated like a file path.
    return path == kTopPath || path == kSubmitPath || path == kConsentPath || path == "/healthz" || path == "/readyz";
}

void Refuse(HttpResponse& res, int status, const std::string& reason, const char* counted) {
    res.Text(status, reason);
    // A null `counted` leaves the submission counters alone, as for a bad id in a top-scores
    // request.
    if (counted) Metrics::CountSubmission(counted);
}

void TooMany(HttpResponse& res, int retryAfter, const char* what) {
    res.Header("Retry-After", std::to_string(retryAfter));
    // `what` goes into the reply and its first letter picks the counter label, so a new kind of
    // limit whose word starts with "a" would be counted as an address limit.
    Refuse(res, 429,
           std::string("too many submissions from this ") + what + "; retry after " + std::to_string(retryAfter) + " s",
           what[0] == 'a' ? "address rate limit" : "player rate limit");
}

// The value of a field that must appear exactly once, or nullopt with the
// reason written to the response.
std::optional<std::string> Field(const Fields& fields, HttpResponse& res, const char* name, const char* counted) {
    // A repeated field is refused rather than resolved by taking the first or last. Submit joins
    // query and body into one list, so a field sent once in each has n == 2 and gets a 400 too.
    std::size_t n = 0;
    const std::string* value = nullptr;
    for (const auto& [k, v] : fields)
        if (k == name) {
            ++n;
            value = &v;
        }
    if (n == 1) return *value;
    Refuse(res, 400, std::string(n == 0 ? "missing field " : "repeated field ") + name, counted);
    return std::nullopt;
}

}  // namespace

ScoresService::ScoresService(Store& s, GameKeys k, const ServiceOptions& o)
    : store(s),
      keys(std::move(k)),
      options(o),
      cache(s),
      addressLimiter(o.addressRate),
      playerLimiter(o.playerRate),
      web(o.webDir.empty() ? nullptr : std::make_unique<StaticFiles>(o.webDir)),
      http(
          [&o] {
              TransportOptions t;
              t.workers = o.threads;
              // A request timeout of 0 or less falls back to the general one: with
              // requestTimeoutSeconds 0 and timeoutSeconds 30, both the request and the idle limit
              // are 30.
              t.requestTimeoutSeconds = o.requestTimeoutSeconds > 0 ? o.requestTimeoutSeconds : o.timeoutSeconds;
              t.idleTimeoutSeconds = o.timeoutSeconds;
              t.maxConnections = o.maxConnections;
              t.maxConnectionsPerAddress = o.maxConnectionsPerAddress;
              t.maxHeaderBytes = o.maxHeaderBytes;
              t.maxHeaders = o.maxHeaders;
              t.maxBodyBytes = o.maxBodyBytes;
              t.tlsCert = o.tlsCert;
              t.tlsKey = o.tlsKey;
              return t;
          }(),
          [&o] {
              TrustedProxies p;
              for (const auto& cidr : o.trustedProxies)
                  if (!p.Add(cidr)) throw std::runtime_error("--trusted-proxy: not an address range: " + cidr);
              return p;
          }()) {}

ScoresService::~ScoresService() = default;

int ScoresService::Bind() {
    // The three callbacks split a request's life: Quick answers or returns false, Handle does the
    // work Quick declined, and Finished counts and logs the result. They capture `this`, so the
    // service must stay at its address while `http` can call them.
    HttpHandler api;
    api.quick = [this](HttpRequest& req, HttpResponse& res) { return Quick(req, res); };
    api.handle = [this](HttpRequest& req, HttpResponse& res) { Handle(req, res); };
    api.finished = [this](const HttpRequest& req, const HttpResponse& res) { Finished(req, res); };
    const int port = http.Listen(options.host, options.port, std::move(api), true);
    if (!options.metricsHost.empty()) {
        HttpHandler metrics;
        // This listener's quick callback answers every request itself and returns true, so it
        // needs no handle callback. It sets no finished callback either, so scrapes on this port
        // are not counted or logged through Finished.
        metrics.quick = [this](HttpRequest& req, HttpResponse& res) {
            if (req.path != "/metrics") {
                res.Text(404, "not found");
            } else if (req.method != "GET" && req.method != "HEAD") {
                res.Text(405, "method not allowed");
                res.Header("Allow", "GET, HEAD");
            } else {
                res.contentType = "text/plain; version=0.0.4; charset=utf-8";
                res.body = MetricsText();
            }
            return true;
        };
        metricsPort = http.Listen(options.metricsHost, options.metricsPort, std::move(metrics), false);
    }
    return port;
}

bool ScoresService::Run() { return http.Run(); }

void ScoresService::Stop() { http.Stop(); }

std::string ScoresService::MetricsText() {
    std::string out = Metrics::Process().Render();
    out += "# HELP scores_cache_age_seconds Age of each game's cached top-25 copy.\n"
           "# TYPE scores_cache_age_seconds gauge\n";
    // Ages keep changing between requests, so they are asked from the cache at each scrape instead
    // of being kept in Metrics.
    for (const auto& [game, age] : cache.Ages()) {
        char line[96];
        std::snprintf(line, sizeof line, "scores_cache_age_seconds{game=\"%d\"} %.3f\n", game, age);
        out += line;
    }
    return out;
}

bool ScoresService::Cors(const HttpRequest& req, HttpResponse& res) const {
    const std::string_view origin = req.Header("Origin");
    // A request without an Origin header passes with no CORS headers. One that names an origin
    // must match an entry exactly, scheme and port included; with an empty list all such requests
    // are refused.
    if (origin.empty()) return true;
    for (const auto& allowed : options.allowOrigins) {
        if (origin != allowed) continue;
        res.Header("Access-Control-Allow-Origin", allowed);
        // The reply differs by origin, so a shared cache must not reuse one origin's copy for
        // another.
        res.Header("Vary", "Origin");
        return true;
    }
    return false;
}

bool ScoresService::Quick(HttpRequest& req, HttpResponse& res) {
    // Set before any branch, so that error replies and the replies Handle completes later carry
    // these headers too.
    if (options.webIsolated) {
        res.Header("Cross-Origin-Opener-Policy", "same-origin");
        res.Header("Cross-Origin-Embedder-Policy", "require-corp");
    }
    const bool api = IsApi(req.path);
    if (api && !Cors(req, res)) {
        // The browser keeps the reply from the page anyway; say why to whoever reads it.
        res.Text(403, "origin not allowed");
        return true;
    }
    // This comes after Cors, so an accepted preflight already has its allow-origin header. An
    // OPTIONS request without an Origin, or for a path outside the API, is no preflight and gets a
    // 404.
    if (req.method == "OPTIONS") {
        if (!api || req.Header("Origin").empty()) {
            res.Text(404, "not found");
        } else {
            res.status = 204;
            res.contentType.clear();
            res.Header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
            res.Header("Access-Control-Allow-Headers", "Content-Type");
            res.Header("Access-Control-Max-Age", "600");
        }
        return true;
    }
    const bool get = req.method == "GET" || req.method == "HEAD";
    if (api) {
        const bool wantsPost = req.path == kSubmitPath;
        if (wantsPost ? req.method != "POST" : !get) {
            res.Text(405, "method not allowed");
            res.Header("Allow", wantsPost ? "POST" : "GET, HEAD");
            return true;
        }
    }
    if (req.path == kTopPath) {
        std::optional<std::int32_t> game;
        // `game` is dropped here: on a cache miss the request goes to a worker, where Handle
        // parses the id again.
        return TopFromCache(req, res, game);
    }
    if (req.path == kConsentPath) {
        res.contentType = "application/json";
        res.body = options.consentRequired ? "{\"consentRequired\":true}\n" : "{\"consentRequired\":false}\n";
        return true;
    }
    if (req.path == "/healthz") {
        res.Text(200, "ok");
        return true;
    }
    // Handle uses `web` without a null check in its last branch. This test is what guarantees it:
    // a path outside the API goes on only when a web directory is set and the method is GET or
    // HEAD.
    if (!api && !(web && get)) {
        res.Text(404, "not found");
        return true;
    }
    return false;  // a submission, the readiness check or a file: on a worker
}

bool ScoresService::TopFromCache(const HttpRequest& req, HttpResponse& res, std::optional<std::int32_t>& game) {
    // True means the response is complete, be it a table or an error. False means only that no
    // copy could be peeked; `game` then holds a known id, which is why Handle may dereference it.
    const Fields fields = FormFields(req.query);
    const auto id = Field(fields, res, "id", nullptr);
    if (!id) return true;
    game = ParseNonNegative(*id);
    if (!game) {
        res.Text(400, "id is not a game id");
        return true;
    }
    if (!keys.Knows(*game)) {
        res.Text(404, "unknown game");
        return true;
    }
    if (auto table = cache.Peek(*game)) {
        res.body = table->reply;
        return true;
    }
    return false;
}

void ScoresService::Handle(HttpRequest& req, HttpResponse& res) {
    try {
        if (req.path == kTopPath) {
            std::optional<std::int32_t> game;
            // The cache is tried again because another request may have filled it while this one
            // waited for a worker.
            if (TopFromCache(req, res, game)) return;
            res.body = cache.Get(*game)->reply;
        } else if (req.path == kSubmitPath) {
            Submit(req, res);
        } else if (req.path == "/readyz") {
            // The store logs when the database starts failing and when it is back.
            std::string why;
            // A failed check is reported through the return value and `why`, so it gives a 503
            // without raising the database error counter, which the catch below does for a thrown
            // StoreError.
            const bool ready = store.CheckWritable(why);
            res.Text(ready ? 200 : 503, ready ? std::string("ready") : "not ready: " + why);
        } else {
            web->Serve(req, res);
            return;
        }
    } catch (const StoreError&) {
        // Counted per request; the store logs the database's changes of state, not each failure.
        Metrics::Process().CountDatabaseError();
        // A submission lost to the database is counted among the refused ones as well, so that
        // those counters cover this outcome too.
        if (req.path == kSubmitPath) Metrics::CountSubmission("database unavailable");
        res.filePath.clear();  // keeps the CORS and isolation headers already set
        res.Text(503, "the score database is unavailable");
    }
}

void ScoresService::Submit(const HttpRequest& req, HttpResponse& res) {
    // The address limit comes first, before any parsing, so a malformed or wrongly keyed
    // submission also costs its sender a token.
    if (const int wait = addressLimiter.Take(req.client)) return TooMany(res, wait, "address");
    // Only the start of the header is compared, so a suffix such as "; charset=UTF-8" is accepted.
    if (req.Header("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0)
        return Refuse(res, 415, "expected an application/x-www-form-urlencoded form", "not a form");
    // Fields may come in the query as well as the body, as the game's first versions sent them.
    Fields fields = FormFields(req.query);
    for (auto& f : FormFields(req.body)) fields.push_back(std::move(f));
    const auto key = Field(fields, res, "secretKey", "malformed");
    if (!key) return;
    const auto gameIdText = Field(fields, res, "gameId", "malformed");
    if (!gameIdText) return;
    const auto gameId = ParseNonNegative(*gameIdText);
    if (!gameId) return Refuse(res, 400, "gameId is not a game id", "malformed");
    if (!keys.Knows(*gameId)) return Refuse(res, 404, "unknown game", "unknown game");
    // The key is checked before the player's fields are read, so a caller without it gets no
    // answer about those and cannot reach the player limiter below.
    if (!keys.Matches(*gameId, *key)) return Refuse(res, 403, "wrong key", "wrong key");
    const auto uid = Field(fields, res, "uid", "malformed");
    if (!uid) return;
    if (!IsPlayerId(*uid)) return Refuse(res, 400, "uid is not a player id", "malformed");
    const auto scoreText = Field(fields, res, "gameScore", "malformed");
    if (!scoreText) return;
    const auto score = ParseNonNegative(*scoreText);
    if (!score) return Refuse(res, 400, "gameScore is not a whole number from 0 to 2147483647", "malformed");
    const auto name = Field(fields, res, "playerName", "malformed");
    if (!name) return;
    // The bucket belongs to a player within one game: "7:abc" and "8:abc" fill separately. It is
    // taken last, so only a well-formed submission with the right key uses up the player's tokens.
    if (const int wait = playerLimiter.Take(std::to_string(*gameId) + ":" + *uid)) return TooMany(res, wait, "player");

    // When the rules are off, For gives nullopt and the store takes the score unjudged. The
    // returned best is the stored one, not the score sent: 300 submitted over a best of 500 is
    // accepted and answered with "best score 500".
    const SubmitResult result =
        store.Submit(*gameId, *uid, CleanName(*name), *score, options.plausibility.For(*gameId), WallClockMs());
    if (!result.accepted) {
        LogLine("implausible score refused: game " + std::to_string(*gameId) + " player " + *uid + " best " +
                std::to_string(result.best) + " -> " + std::to_string(*score));
        return Refuse(res, 422, "implausible score", "implausible score");
    }
    // Reached only after the store has accepted the score. A StoreError leaves for Handle's catch
    // before this line, so the cache is not told of a score that failed to be stored.
    cache.Submitted(*gameId, *uid, result.best);
    Metrics::CountAccepted();
    res.Text(200, "ok: best score " + std::to_string(result.best));
}

void ScoresService::Finished(const HttpRequest& req, const HttpResponse& res) const {
    // Measured from `req.started` on the steady clock, so a change of the wall clock cannot
    // distort it.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - req.started).count();
    Metrics::Process().CountRequest(RouteOf(req), res.status, seconds);
    // The path only: no query, no body, no header can carry a key into the log.
    char ms[32];
    // Only the log rounds: 0.01234 s is written as 12.3, while the histogram above gets the full
    // value.
    std::snprintf(ms, sizeof ms, "%.1f", seconds * 1000);
    if (options.accessLogJson) {
        LogRaw("{\"client\":" + JsonString(req.client) + ",\"method\":" + JsonString(req.method) +
               ",\"path\":" + JsonString(req.path) + ",\"status\":" + std::to_string(res.status) + ",\"ms\":" + ms + "}");
    } else {
        // A request that could not be parsed may have no method or path; the "-" keeps the number
        // of columns the same for whatever reads the log. Client-supplied text is escaped in both
        // formats, so it cannot break a line or a JSON string.
        LogLine(Escaped(req.client) + " " + (req.method.empty() ? "-" : Escaped(req.method)) + " " +
                (req.path.empty() ? "-" : Escaped(req.path)) + " " + std::to_string(res.status) + " " + ms + "ms");
    }
}

}  // namespace scores

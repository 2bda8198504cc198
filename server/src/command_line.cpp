#include "server/src/command_line.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "server/src/submission.h"
#include "server/src/trusted_proxies.h"

namespace scores {

const char* UsageText() {
    return R"(swishline-scores: the high-score service of Swishline

usage:
  swishline-scores [options]                     serve
  swishline-scores admin [--db ADDRESS] top GAME_ID [COUNT]
                                                 print the best COUNT (default 25) as uid,name,score
  swishline-scores admin [--db ADDRESS] suspicious GAME_ID [COUNT]
                                                 print the latest COUNT (default 25) submissions refused as
                                                 implausible as time,uid,name,score,best before (or "first")
  swishline-scores admin [--db ADDRESS] remove GAME_ID UID
                                                 remove a player from a game's table
  swishline-scores admin [--db ADDRESS] import GAME_ID FILE
                                                 submit every uid,name,score line of FILE at once

options:
  --listen HOST:PORT     address to serve on (default 127.0.0.1:8080; port 0 picks a free one)
  --db ADDRESS           sqlite:PATH (default sqlite:scores.db) or postgresql://USER@HOST:PORT/DATABASE
  --key-file FILE        submission keys, one "GAME_ID KEY" a line
  --tls-cert FILE        serve HTTPS with this certificate (PEM) ...
  --tls-key FILE         ... and this private key (PEM)
  --threads N            workers for database work (default 64); connections cost no thread
  --db-connections N     PostgreSQL connections of this instance (default 16)
  --timeout SECONDS      close a kept-alive connection idle this long, or a client not reading (default 5)
  --request-timeout SECONDS
                         a request's headers and body must arrive within this (default: --timeout)
  --max-connections N    open connections (default 16384); the longest idle is closed to make room
  --max-connections-per-address N
                         open connections from one address (default 256; trusted proxies are not capped)
  --max-header-bytes N   largest request header block (default 8192; larger gets 431)
  --max-headers N        most request header lines (default 64; more gets 431)
  --max-body BYTES       largest request body (default 4096)
  --address-limit RATE   submissions per client address, COUNT/SECONDS or 0 for none (default 120/60)
  --player-limit RATE    submissions per player and game, COUNT/SECONDS or 0 for none (default 10/60)
  --trusted-proxy CIDR   a proxy or load balancer whose X-Forwarded-For / Forwarded header names the
                         client (repeatable; e.g. 10.0.0.0/8, ::1/128); from others those headers are ignored
  --metrics-listen HOST:PORT
                         serve GET /metrics (Prometheus text) on this separate address (default: off)
  --access-log-json      write the access log as JSON lines
  --web DIR              serve the web game's files from DIR on the same address as the API
  --web-isolated         send the cross-origin isolation headers (COOP same-origin, COEP require-corp)
  --allow-origin ORIGIN  let pages from ORIGIN (e.g. https://play.example.org) call the API (repeatable)
  --consent-required     the consent-region answer asks the game for consent
  --plausibility RULE    how fast a best may rise: RATE/FIRST (per second since the player's last
                         accepted submission / a player's first), GAME_ID=RATE/FIRST for one game,
                         or off; repeatable (default 2.5/216000 for every game)
  --help, --version

Submission keys come only from the environment variable SWISHLINE_SCORES_KEYS
("GAME_ID=KEY", several separated by commas) and the key file; never from the
command line. A password of a PostgreSQL address belongs in PGPASSWORD or
~/.pgpass.
)";
}

namespace {

// Accepts 1 up to and including max; zero, a larger number or text that does not parse gives no
// value.
std::optional<int> Positive(const std::string& s, int max) {
    const auto v = ParseNonNegative(s);
    if (!v || *v == 0 || *v > max) return std::nullopt;
    return *v;
}

// "HOST:PORT" or "[IPV6]:PORT".
bool HostPort(const std::string& v, std::string& host, int& port) {
    const auto colon = v.rfind(':');
    const auto p = colon == std::string::npos ? std::nullopt : ParseNonNegative(v.substr(colon + 1));
    if (!p || *p > 65535 || colon == 0) return false;
    host = v.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    port = *p;
    return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    ServiceOptions& o = cl.options;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "admin") {
        cl.action = CommandLine::Action::Admin;
        i = 1;
    }
    auto fail = [&](std::string msg) {
        cl.error = std::move(msg);
        return cl;
    };
    for (; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            if (cl.action != CommandLine::Action::Admin) return fail("unexpected argument " + arg);
            cl.adminArgs.push_back(arg);
            continue;
        }
        std::optional<std::string> inlineValue;
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        auto flag = [&]() -> bool {
            if (inlineValue) {
                cl.error = arg + " takes no value";
                return false;
            }
            return true;
        };
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 >= args.size()) {
                cl.error = arg + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--help") {
            if (!flag()) return cl;
            cl.action = CommandLine::Action::Help;
            return cl;
        }
        if (arg == "--version") {
            if (!flag()) return cl;
            cl.action = CommandLine::Action::Version;
            return cl;
        }
        if (arg == "--consent-required" || arg == "--access-log-json" || arg == "--web-isolated") {
            if (!flag()) return cl;
            (arg == "--consent-required" ? o.consentRequired : arg == "--access-log-json" ? o.accessLogJson : o.webIsolated) =
                true;
            continue;
        }
        if (arg == "--key" || arg == "--secret-key")
            return fail(arg + ": keys are never given on the command line (use SWISHLINE_SCORES_KEYS or --key-file)");
        static const char* const kValued[] = {"--db", "--listen", "--key-file", "--tls-cert", "--tls-key", "--threads",
                                              "--db-connections", "--timeout", "--max-body", "--address-limit",
                                              "--player-limit", "--plausibility", "--request-timeout",
                                              "--max-connections", "--max-connections-per-address",
                                              "--max-header-bytes", "--max-headers", "--trusted-proxy",
                                              "--metrics-listen", "--web", "--allow-origin"};
        if (std::find(std::begin(kValued), std::end(kValued), arg) == std::end(kValued))
            return fail("unknown option " + arg + " (see --help)");
        const auto v = value();
        if (!v) return cl;
        if (arg == "--db") {
            o.database = *v;
        } else if (arg == "--listen" || arg == "--metrics-listen") {
            std::string host;
            int port;
            if (!HostPort(*v, host, port)) return fail(arg + " expects HOST:PORT, got " + *v);
            (arg == "--listen" ? o.host : o.metricsHost) = host;
            (arg == "--listen" ? o.port : o.metricsPort) = port;
        } else if (arg == "--trusted-proxy") {
            if (!TrustedProxies().Add(*v)) return fail("--trusted-proxy expects an address or ADDRESS/BITS, got " + *v);
            o.trustedProxies.push_back(*v);
        } else if (arg == "--web") {
            o.webDir = *v;
        } else if (arg == "--allow-origin") {
            if (v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0)
                return fail("--allow-origin expects an origin such as https://example.org, got " + *v);
            o.allowOrigins.push_back(*v);
        } else if (arg == "--key-file") {
            o.keyFile = *v;
        } else if (arg == "--tls-cert") {
            o.tlsCert = *v;
        } else if (arg == "--tls-key") {
            o.tlsKey = *v;
        } else if (arg == "--max-body" || arg == "--max-header-bytes") {
            const auto n = Positive(*v, 1 << 30);
            if (!n) return fail(arg + " expects a positive number of bytes, got " + *v);
            (arg == "--max-body" ? o.maxBodyBytes : o.maxHeaderBytes) = static_cast<std::size_t>(*n);
        } else if (arg == "--plausibility") {
            std::string why;
            if (!o.plausibility.Apply(*v, why)) return fail(why);
        } else if (arg != "--address-limit" && arg != "--player-limit") {
            struct Count {
                const char* name;
                int* field;
                int max;
            } counts[] = {{"--threads", &o.threads, 4096},
                          {"--db-connections", &o.databaseConnections, 4096},
                          {"--timeout", &o.timeoutSeconds, 3600},
                          {"--request-timeout", &o.requestTimeoutSeconds, 3600},
                          {"--max-connections", &o.maxConnections, 1 << 20},
                          {"--max-connections-per-address", &o.maxConnectionsPerAddress, 1 << 20},
                          {"--max-headers", &o.maxHeaders, 10000}};
            for (const Count& c : counts) {
                if (arg != c.name) continue;
                const auto n = Positive(*v, c.max);
                if (!n) return fail(arg + " expects a positive whole number, got " + *v);
                *c.field = *n;
            }
        } else {
            const auto r = Rate::Parse(*v);
            if (!r) return fail(arg + " expects COUNT/SECONDS or 0, got " + *v);
            (arg == "--address-limit" ? o.addressRate : o.playerRate) = *r;
        }
    }
    return cl;
}

}  // namespace scores

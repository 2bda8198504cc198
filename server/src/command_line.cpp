#include "server/src/command_line.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "server/src/submission.h"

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
  --threads N            connections served at once (default 64)
  --db-connections N     PostgreSQL connections of this instance (default 16)
  --timeout SECONDS      drop a client silent this long (default 5)
  --max-body BYTES       largest request body (default 4096)
  --address-limit RATE   submissions per client address, COUNT/SECONDS or 0 for none (default 120/60)
  --player-limit RATE    submissions per player and game, COUNT/SECONDS or 0 for none (default 10/60)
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

std::optional<int> Positive(const std::string& s, int max) {
    const auto v = ParseNonNegative(s);
    if (!v || *v == 0 || *v > max) return std::nullopt;
    return *v;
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
        if (arg == "--consent-required") {
            if (!flag()) return cl;
            o.consentRequired = true;
            continue;
        }
        if (arg == "--key" || arg == "--secret-key")
            return fail(arg + ": keys are never given on the command line (use SWISHLINE_SCORES_KEYS or --key-file)");
        static const char* const kValued[] = {"--db", "--listen", "--key-file", "--tls-cert", "--tls-key", "--threads",
                                              "--db-connections", "--timeout", "--max-body", "--address-limit",
                                              "--player-limit", "--plausibility"};
        if (std::find(std::begin(kValued), std::end(kValued), arg) == std::end(kValued))
            return fail("unknown option " + arg + " (see --help)");
        const auto v = value();
        if (!v) return cl;
        if (arg == "--db") {
            o.database = *v;
        } else if (arg == "--listen") {
            const auto colon = v->rfind(':');
            const auto port = colon == std::string::npos ? std::nullopt : ParseNonNegative(v->substr(colon + 1));
            if (!port || *port > 65535 || colon == 0) return fail("--listen expects HOST:PORT, got " + *v);
            o.host = v->substr(0, colon);
            if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']')  // [::1]:8080
                o.host = o.host.substr(1, o.host.size() - 2);
            o.port = *port;
        } else if (arg == "--key-file") {
            o.keyFile = *v;
        } else if (arg == "--tls-cert") {
            o.tlsCert = *v;
        } else if (arg == "--tls-key") {
            o.tlsKey = *v;
        } else if (arg == "--threads" || arg == "--db-connections" || arg == "--timeout") {
            const auto n = Positive(*v, arg == "--timeout" ? 3600 : 4096);
            if (!n) return fail(arg + " expects a positive whole number, got " + *v);
            (arg == "--threads" ? o.threads : arg == "--db-connections" ? o.databaseConnections : o.timeoutSeconds) = *n;
        } else if (arg == "--max-body") {
            const auto n = Positive(*v, 1 << 30);
            if (!n) return fail("--max-body expects a positive number of bytes, got " + *v);
            o.maxBodyBytes = static_cast<std::size_t>(*n);
        } else if (arg == "--plausibility") {
            std::string why;
            if (!o.plausibility.Apply(*v, why)) return fail(why);
        } else if (arg == "--address-limit" || arg == "--player-limit") {
            const auto r = Rate::Parse(*v);
            if (!r) return fail(arg + " expects COUNT/SECONDS or 0, got " + *v);
            (arg == "--address-limit" ? o.addressRate : o.playerRate) = *r;
        }
    }
    return cl;
}

}  // namespace scores

/*
 * Sends HTTP requests to a server on the loopback address and flattens each outcome into an
 * HttpReply, so callers check a status instead of handling library types. Submit and Table are
 * built on Post and Get, whose results pass through From. NewDatabase supplies the database
 * address for either back end and starts the shared cluster only when PostgreSQL is asked for.
 */
#include "server/tests/support/scores_client.h"

#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <sstream>
#include <stdexcept>

#include "server/tests/support/pg_cluster.h"

namespace scorestest {

std::string FormBody(const Form& form) {
    auto enc = [](const std::string& s) {
        static const char* hex = "0123456789ABCDEF";
        std::string out;
        // The bytes are taken as unsigned so that those above 127 give valid indexes into hex. A
        // space (0x20) becomes %20, and a two-byte UTF-8 letter becomes two such groups.
        for (unsigned char c : s) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
        return out;
    };
    std::string body;
    for (const auto& [k, v] : form) body += (body.empty() ? "" : "&") + enc(k) + "=" + enc(v);
    return body;
}

namespace {

HttpReply From(const httplib::Result& r) {
    HttpReply out;
    // No reply arrived: status stays 0 and only error is filled.
    if (!r) {
        out.error = httplib::to_string(r.error());
        return out;
    }
    out.status = r->status;
    out.body = r->body;
    out.contentType = r->get_header_value("Content-Type");
    out.retryAfter = r->get_header_value("Retry-After");
    return out;
}

}  // namespace

HttpReply ScoresClient::Get(const std::string& pathAndQuery) const {
    // Each call makes its own client, so no connection is carried over from one request to the
    // next.
    httplib::Client c("127.0.0.1", port);
    return From(c.Get(pathAndQuery.c_str()));
}

HttpReply ScoresClient::Post(const std::string& path, const std::string& body, const std::string& contentType) const {
    httplib::Client c("127.0.0.1", port);
    return From(c.Post(path.c_str(), body, contentType.c_str()));
}

HttpReply ScoresClient::Submit(const Form& form) const {
    return Post("/games/highscores/submit-score.php", FormBody(form));
}

std::vector<std::string> ScoresClient::Table(int gameId) const {
    const HttpReply r = Get("/games/highscores/get-scores.php?id=" + std::to_string(gameId));
    if (r.status != 200) throw std::runtime_error("the table request got " + std::to_string(r.status) + ": " + r.body);
    std::vector<std::string> lines;
    std::istringstream in(r.body);
    // A final newline adds no extra entry, blank lines in between are kept, and an empty body
    // gives an empty list.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string NewDatabase(const std::string& backend, const ScratchDir& dir) {
    // The file name is fixed, so each separate SQLite database needs its own dir.
    if (backend == "sqlite") return "sqlite:" + dir.Path() + "/scores.db";
    if (backend == "postgresql") {
        static std::atomic<int> counter{0};
        // The process id and a running number, as in t4711_1 and t4711_2, keep names distinct
        // within the cluster, even for calls from several threads.
        return SharedPgCluster().CreateDatabase("t" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    }
    throw std::runtime_error("unknown back end " + backend);
}

}  // namespace scorestest

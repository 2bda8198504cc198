// ScoresClient: plain HTTP requests to a test server, and the databases the
// suite runs against.
// Depends on: process, pg_cluster, cpp-httplib.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "server/tests/support/process.h"

namespace scorestest {

/// A reply as the client saw it; status 0 when no reply arrived.
struct HttpReply {
    int status = 0;
    std::string body;
    std::string contentType;
    std::string retryAfter;
    std::string error;  ///< why no reply arrived
};

/// Form fields in order; names and values are percent-encoded by FormBody.
using Form = std::vector<std::pair<std::string, std::string>>;
/// The application/x-www-form-urlencoded body of `form`.
std::string FormBody(const Form& form);

class ScoresClient {
public:
    explicit ScoresClient(int port) : port(port) {}
    HttpReply Get(const std::string& pathAndQuery) const;
    HttpReply Post(const std::string& path, const std::string& body,
                   const std::string& contentType = "application/x-www-form-urlencoded") const;
    /// POST of the game's submission form.
    HttpReply Submit(const Form& form) const;
    /// The lines of the game's table (throws unless the reply is 200).
    std::vector<std::string> Table(int gameId) const;

private:
    int port;
};

/// A new empty database of the back end "sqlite" (a file in `dir`) or
/// "postgresql" (a database in the shared test cluster); its --db address.
std::string NewDatabase(const std::string& backend, const ScratchDir& dir);

}  // namespace scorestest

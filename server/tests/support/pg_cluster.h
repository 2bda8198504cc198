// PgCluster: a throw-away PostgreSQL cluster in a scratch folder, listening
// on a free loopback port, for the length of a test program. As root its
// programs run as the unprivileged user "postgres" (PostgreSQL refuses root).
// Depends on: process, libpq.
#pragma once

#include <memory>
#include <string>

#include "server/tests/support/process.h"

namespace scorestest {

class PgCluster {
public:
    /// Makes and starts the cluster; throws std::runtime_error when the
    /// PostgreSQL programs are missing (scripts/setup installs them) or fail.
    /// `durable` keeps the server's flushes to disk (benchmarks); without it
    /// the cluster skips them (tests that never crash the database).
    explicit PgCluster(bool durable = false);
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    /// Creates a new empty database; returns its postgresql:// address.
    std::string CreateDatabase(const std::string& name);
    int Port() const { return port; }
    /// Stops the cluster (cutting every connection) and starts it again.
    void Restart();

private:
    std::vector<std::string> AsOwner(std::vector<std::string> argv) const;
    void Run(const std::vector<std::string>& argv, const std::string& what) const;

    ScratchDir dir;
    std::string binDir, dataDir, logPath;
    bool asPostgresUser = false;
    int port = 0;
    bool running = false;
};

/// The one cluster of this test program, started on first use.
PgCluster& SharedPgCluster();

}  // namespace scorestest

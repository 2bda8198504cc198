/*
 * Runs a private PostgreSQL server by driving initdb and pg_ctl as child processes. The
 * constructor works in a fixed order: find the programs, hand the scratch folder over when root,
 * create the data folder, pick a port, start the server. Each command passes through AsOwner,
 * which may change the user, and then Run, which turns a non-zero exit into an exception.
 * CreateDatabase talks to the running server through libpq, using the port chosen at construction.
 */
#include "server/tests/support/pg_cluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace scorestest {
namespace {

constexpr const char* kSuperUser = "scores";

std::string FindBinDir() {
    if (const char* p = std::getenv("SCORES_PG_BINDIR"); p && *p) return p;
    if (std::string(SCORES_PG_BINDIR).size()) return SCORES_PG_BINDIR;
    return "/usr/lib/postgresql/15/bin";
}

// The folder itself is changed first because the recursive iterator yields only what lies below
// it.
void ChownTree(const std::string& path, uid_t uid, gid_t gid) {
    if (chown(path.c_str(), uid, gid) != 0) throw std::runtime_error("cannot hand " + path + " to the postgres user");
    for (const auto& e : std::filesystem::recursive_directory_iterator(path))
        if (chown(e.path().c_str(), uid, gid) != 0)
            throw std::runtime_error("cannot hand " + e.path().string() + " to the postgres user");
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

PgCluster::PgCluster(bool durable) : dir("scores-pg") {
    binDir = FindBinDir();
    for (const char* tool : {"initdb", "pg_ctl", "postgres"})
        if (access((binDir + "/" + tool).c_str(), X_OK) != 0)
            throw std::runtime_error("PostgreSQL's " + std::string(tool) + " is missing from " + binDir +
                                     " (scripts/setup installs the postgresql package; SCORES_PG_BINDIR points elsewhere)");
    dataDir = dir.Path() + "/data";
    logPath = dir.Path() + "/postgres.log";
    // This has to come before initdb, which runs as postgres and creates the data folder inside
    // the scratch folder.
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("postgres");
        if (!pw) throw std::runtime_error("running as root, but there is no user \"postgres\" to run PostgreSQL as");
        ChownTree(dir.Path(), pw->pw_uid, pw->pw_gid);
        asPostgresUser = true;
    }
    // Trust authentication lets clients in without a password, so the addresses CreateDatabase
    // returns carry none.
    Run(AsOwner({binDir + "/initdb", "-D", dataDir, "-U", kSuperUser, "-A", "trust", "-E", "UTF8", "--no-sync",
                 "--no-instructions"}),
        "initdb");
    port = FreePort();
    // pg_ctl takes the server's options as one string. The -k option puts the Unix socket in the
    // scratch folder, so the server needs no write access to a system-wide socket folder.
    std::string opts = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port) + " -k " + dir.Path() +
                       " -c max_connections=200 -c shared_buffers=128MB";
    if (!durable) opts += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
    Run(AsOwner({binDir + "/pg_ctl", "-D", dataDir, "-l", logPath, "-o", opts, "-w", "-t", "60", "start"}),
        "pg_ctl start");
    running = true;
}

PgCluster::~PgCluster() {
    if (running) {
        try {
            // Immediate mode skips the shutdown checkpoint; the data is deleted anyway when dir is
            // destroyed after this body. An exception leaving a destructor would end the program,
            // so a failed stop is ignored.
            Run(AsOwner({binDir + "/pg_ctl", "-D", dataDir, "-m", "immediate", "-w", "stop"}), "pg_ctl stop");
        } catch (const std::exception&) {
        }
    }
}

void PgCluster::Restart() {
    // pg_ctl restart reuses the options of the last start, so the port stays the same and
    // addresses already handed out remain valid.
    Run(AsOwner({binDir + "/pg_ctl", "-D", dataDir, "-m", "fast", "-w", "-t", "60", "restart"}), "pg_ctl restart");
}

std::vector<std::string> PgCluster::AsOwner(std::vector<std::string> argv) const {
    if (!asPostgresUser) return argv;
    // The "--" ends runuser's own options, so in "runuser -u postgres -- .../initdb -D ..." the -D
    // reaches initdb.
    std::vector<std::string> out = {"/usr/sbin/runuser", "-u", "postgres", "--"};
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

void PgCluster::Run(const std::vector<std::string>& argv, const std::string& what) const {
    const CommandResult r = RunCommand(argv);
    // During initdb there is no server log yet; ReadAll then adds an empty string.
    if (r.exitCode != 0)
        throw std::runtime_error(what + " failed (" + std::to_string(r.exitCode) + "):\n" + r.out + r.err +
                                 ReadAll(logPath));
}

std::string PgCluster::CreateDatabase(const std::string& name) {
    const std::string base = "postgresql://" + std::string(kSuperUser) + "@127.0.0.1:" + std::to_string(port) + "/";
    // CREATE DATABASE needs a session in an existing database, and initdb always makes one called
    // postgres.
    PGconn* c = PQconnectdb((base + "postgres").c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string msg = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("cannot reach the test cluster: " + msg);
    }
    PGresult* r = PQexec(c, ("CREATE DATABASE \"" + name + "\"").c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    // The text is copied because PQfinish frees the connection together with its message.
    std::string msg = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!ok) throw std::runtime_error("CREATE DATABASE " + name + ": " + msg);
    return base + name;
}

PgCluster& SharedPgCluster() {
    static PgCluster cluster;
    return cluster;
}

}  // namespace scorestest

/*
 * Starts child processes with their output sent to files, and collects their exit codes.
 * RunCommand waits for the child and reads the files back, while ScoresServer keeps its child
 * running and polls the log until the port appears. In ScoresServer a pid of -1 means the child
 * has been reaped; Stop and Kill rely on this so as not to signal a process id the system may have
 * given to another process.
 */
#include "server/tests/support/process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace scorestest {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int WaitExit(pid_t pid) {
    int status = 0;
    // A signal arriving in the test process can interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits up to `limit` for the child to end; true with its code when it did.
bool WaitExitFor(pid_t pid, std::chrono::milliseconds limit, int& code) {
    // Polls every 5 ms on the steady clock, so changes to the system time do not stretch the
    // limit. A true result means the child is reaped, and its pid must not be waited for or
    // signalled again.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Needs at least one entry in argv, whose first is used as a path without a PATH search. The
// caller must reap the returned pid.
pid_t Spawn(const std::vector<std::string>& argv, const Env& env, const std::string& outPath,
            const std::string& errPath) {
    // Going through a map leaves one entry per name: an inherited MODE=a with MODE=b in env gives
    // just MODE=b.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        // Only the first '=' separates, so "A=b=c" becomes A with the value "b=c".
        const auto eq = kv.find('=');
        if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : env) vars[k] = v;
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : vars) envStrings.push_back(k + "=" + v);
    // These point into the strings of envStrings and argCopy, so each string vector must be
    // complete before its pointers are taken; growing it later could move the text. Both arrays
    // end with a null pointer, as posix_spawn expects.
    std::vector<char*> envp, args;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto& s : argCopy) args.push_back(s.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Duplicating the descriptor makes both streams share one open file, so their writes land in
    // the order they are made.
    if (errPath == outPath)
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
    else
        posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    return pid;
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, const Env& env) {
    ScratchDir dir("cmd");
    // With files instead of pipes, a child that writes a lot cannot block on a full pipe, and a
    // background process that still holds the files open cannot keep this call waiting.
    const std::string out = dir.Path() + "/out", err = dir.Path() + "/err";
    CommandResult r;
    r.exitCode = WaitExit(Spawn(argv, env, out, err));
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
}

pid_t SpawnProcess(const std::vector<std::string>& argv, const Env& env, const std::string& logPath) {
    return Spawn(argv, env, logPath, logPath);
}

std::string ScoresBinary() {
    if (const char* p = std::getenv("SCORES_BINARY"); p && *p) return p;
    return SCORES_BINARY;
}

ScoresServer::ScoresServer(const std::vector<std::string>& args, const Env& env) : dir("server") {
    logPath = dir.Path() + "/server.log";
    // Port 0 lets the system choose, so the real number has to be read from the log below.
    std::vector<std::string> argv = {ScoresBinary(), "--listen", "127.0.0.1:0"};
    argv.insert(argv.end(), args.begin(), args.end());
    pid = SpawnProcess(argv, env, logPath);
    const std::string marker = "listening on http";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        const std::string log = ReadAll(logPath);
        if (const auto at = log.find(marker); at != std::string::npos) {
            const auto colon = log.find(':', log.find("//", at) + 2);
            const auto end = log.find(' ', colon);
            if (colon != std::string::npos && end != std::string::npos) {
                port = std::atoi(log.substr(colon + 1, end - colon - 1).c_str());
                return;
            }
        }
        int code = 0;
        // This is also the pause between two looks at the log, and it reports a server that died
        // early without waiting out the 20 seconds.
        if (WaitExitFor(pid, std::chrono::milliseconds(10), code)) {
            pid = -1;
            throw std::runtime_error("swishline-scores ended with " + std::to_string(code) + ":\n" + ReadAll(logPath));
        }
    }
    // The destructor does not run when a constructor throws, so the child must be ended here.
    Kill();
    throw std::runtime_error("swishline-scores did not start listening:\n" + ReadAll(logPath));
}

ScoresServer::~ScoresServer() {
    if (pid > 0) Stop();
}

std::string ScoresServer::Log() const { return ReadAll(logPath); }

int ScoresServer::Stop() {
    if (pid <= 0) return -1;
    kill(pid, SIGTERM);
    int code = -1;
    // Kept-alive connections are given up after the server's time-out.
    if (!WaitExitFor(pid, std::chrono::seconds(15), code)) {
        kill(pid, SIGKILL);
        WaitExit(pid);
        code = -1;
    }
    pid = -1;
    return code;
}

void ScoresServer::Kill() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    // SIGKILL cannot be caught or ignored, so this wait needs no time limit. It also reaps the
    // child, which would otherwise stay as a zombie.
    WaitExit(pid);
    pid = -1;
}

int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding to port 0 makes the system pick a free port, which getsockname then reads back in
    // network byte order.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        close(fd);
        throw std::runtime_error("cannot find a free port");
    }
    const int port = ntohs(a.sin_port);
    close(fd);
    return port;
}

}  // namespace scorestest

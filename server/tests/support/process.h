// Test harness: scratch folders, child processes and the swishline-scores
// server run as a real process on a free loopback port.
// Depends on: POSIX, tests/support/scratch_dir.h.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace scorestest {

/// A fresh folder under the temp folder, removed with everything in it.
using testsupport::ScratchDir;

/// Environment entries added to (or replacing those of) the test's own.
using Env = std::map<std::string, std::string>;

/// The outcome of a finished command.
struct CommandResult {
    int exitCode = -1;  ///< -1 when killed by a signal
    std::string out, err;
};

/// Runs argv[0] (a path) with the arguments and waits for it.
CommandResult RunCommand(const std::vector<std::string>& argv, const Env& env = {});

/// Starts argv[0] with stdout and stderr appended to `logPath`; returns the pid.
pid_t SpawnProcess(const std::vector<std::string>& argv, const Env& env, const std::string& logPath);

/// The path of the swishline-scores program under test.
std::string ScoresBinary();

/// A swishline-scores server process listening on 127.0.0.1 at a free port.
class ScoresServer {
public:
    /// Starts `swishline-scores --listen 127.0.0.1:0 ARGS` and waits until it
    /// listens; throws std::runtime_error (with its log) when it does not.
    ScoresServer(const std::vector<std::string>& args, const Env& env);
    ~ScoresServer();
    ScoresServer(const ScoresServer&) = delete;
    ScoresServer& operator=(const ScoresServer&) = delete;

    int Port() const { return port; }
    pid_t Pid() const { return pid; }
    /// Everything the server wrote to stderr so far.
    std::string Log() const;
    /// SIGTERM and wait; returns the exit code (-1 for a signal).
    int Stop();
    /// SIGKILL and wait: the server gets no chance to finish anything.
    void Kill();

private:
    ScratchDir dir;
    std::string logPath;
    pid_t pid = -1;
    int port = 0;
};

/// A port on 127.0.0.1 that was free a moment ago.
int FreePort();

}  // namespace scorestest

// swishline-scores: serves the high-score table the game reads and writes,
// or runs an admin command on it.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <thread>

#include "server/src/access_log.h"
#include "server/src/admin.h"
#include "server/src/command_line.h"
#include "server/src/scores_service.h"

#ifndef SWISHLINE_VERSION
#define SWISHLINE_VERSION "dev"
#endif

using namespace scores;

namespace {

// Loads the keys, opens the store and runs the service until it stops. Returns the process exit
// status: 0 when Run reports success, 1 for missing or bad keys, a start-up exception or a failed
// run.
int Serve(ServiceOptions options) {
    GameKeys keys;
    try {
        if (const char* list = std::getenv("SWISHLINE_SCORES_KEYS"); list && *list)
            keys.AddList(list, "SWISHLINE_SCORES_KEYS");
        if (!options.keyFile.empty()) keys.AddFile(options.keyFile);
    } catch (const KeyError& e) {
        LogLine(e.what());
        return 1;
    }
    // Limits set on the command line win over the key file's.
    for (const auto& [gameId, rule] : keys.Plausibilities())
        if (!options.plausibility.HasGame(gameId)) options.plausibility.Set(gameId, rule);
    if (keys.size() == 0) {
        LogLine("no submission keys: set SWISHLINE_SCORES_KEYS or give --key-file (see --help)");
        return 1;
    }

    // SIGINT and SIGTERM are taken by one thread that stops the server; every
    // other thread (made after this) leaves them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so this has to come before
    // OpenStore and the service. A thread left unblocked could take SIGTERM with its default
    // action and end the process without Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // With SIGPIPE ignored, a write to a connection the peer has closed returns an error instead
    // of killing the process.
    signal(SIGPIPE, SIG_IGN);

    try {
        auto store = OpenStore(options.database, options.databaseConnections);
        // The keys are moved away, so they can't be read below. The service is declared after the
        // store it refers to and is therefore destroyed first.
        ScoresService service(*store, std::move(keys), options);
        const int port = service.Bind();
        std::thread stopper([&] {
            int sig = 0;
            // Waiting for the signal here, rather than in a signal handler, lets ordinary code
            // such as LogLine and Stop run in response.
            sigwait(&stopSignals, &sig);
            LogLine(sig == SIGTERM ? "stopping (SIGTERM)" : "stopping (SIGINT)");
            service.Stop();
        });
        const bool tls = !options.tlsCert.empty();
        const std::string host = options.host.find(':') == std::string::npos ? options.host : "[" + options.host + "]";
        LogLine(std::string("listening on ") + (tls ? "https://" : "http://") + host + ":" + std::to_string(port) +
                " with " + RedactedAddress(options.database));
        if (service.MetricsPort() > 0)
            LogLine("metrics on http://" + options.metricsHost + ":" + std::to_string(service.MetricsPort()) + "/metrics");
        const bool ok = service.Run();
        // Wake the stopper if the server ended by itself.
        pthread_kill(stopper.native_handle(), SIGTERM);
        // A std::thread destroyed while still joinable terminates the process, so the join must
        // precede the return.
        stopper.join();
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        LogLine(e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!cl.error.empty()) {
        std::fprintf(stderr, "swishline-scores: %s\n", cl.error.c_str());
        return 2;
    }
    switch (cl.action) {
        case CommandLine::Action::Help:
            std::fputs(UsageText(), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::printf("swishline-scores %s\n", SWISHLINE_VERSION);
            return 0;
        case CommandLine::Action::Admin: {
            std::string why;
            // Arguments are checked before the store is opened, so a mistyped command exits with
            // 2, the status for usage errors, without touching the database.
            if (!CheckAdminArgs(cl.adminArgs, why)) {
                std::fprintf(stderr, "swishline-scores: %s\n", why.c_str());
                return 2;
            }
            try {
                auto store = OpenStore(cl.options.database, 1);
                return RunAdmin(*store, cl.adminArgs);
            } catch (const StoreError& e) {
                std::fprintf(stderr, "swishline-scores: %s\n", e.what());
                return 1;
            }
        }
        case CommandLine::Action::Serve:
            break;
    }
    return Serve(cl.options);
}

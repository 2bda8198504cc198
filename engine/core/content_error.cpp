// The policy for programmer faults met at the hook boundary.
#include "engine/core/content_error.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine {

namespace {
// Holds one atomic, process-wide policy and applies it to each reported fault: log first, then
// return to the caller or end the process.
std::atomic<ProgrammerFaults> gPolicy{ProgrammerFaults::LogAndGoOn};
}  // namespace

void SetProgrammerFaults(ProgrammerFaults policy) {
    gPolicy = policy;
}

ProgrammerFaults GetProgrammerFaults() {
    return gPolicy;
}

void ReportProgrammerFault(const std::string& where, const std::string& what) {
    Log::Error("programmer fault in " + where + ": " + what);
    if (gPolicy == ProgrammerFaults::Abort) {
        std::fprintf(stderr, "programmer fault in %s: %s (fatal in tests and scenario runs)\n", where.c_str(),
                     what.c_str());
        // std::abort runs no destructors or exit handlers and need not flush streams, so the
        // message is pushed out first.
        std::fflush(stderr);
        std::abort();
    }
}

}  // namespace engine

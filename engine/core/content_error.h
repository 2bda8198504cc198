// ContentError: a fault of the content (a missing object at a path, an
// unknown component type, a bad scene file). The engine catches it at the
// boundary of the running hook, logs it and goes on with the next hook.
// Any other exception there is a programmer fault: logged with the hook and
// the object, and then, as the run chose, the run goes on (a player's build)
// or ends on the spot (tests and scenario runs), so no test passes over one.
// Depends on: core/log.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// Thrown for content faults; the message names the path or file.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What the hook boundary does after logging a programmer fault.
enum class ProgrammerFaults { LogAndGoOn, Abort };
/// The run's choice (process-wide, like the log: a test's engine reset keeps it).
void SetProgrammerFaults(ProgrammerFaults policy);
ProgrammerFaults GetProgrammerFaults();
/// Logs "programmer fault in WHERE: WHAT" and, under Abort, ends the process.
void ReportProgrammerFault(const std::string& where, const std::string& what);

/// Returns `p`, or throws a ContentError saying `what` was not found.
template <class T>
T* Require(T* p, const std::string& what) {
    if (!p) throw ContentError(what + " not found");
    return p;
}

}  // namespace engine

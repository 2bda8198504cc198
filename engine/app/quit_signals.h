// Quit signals: SIGTERM and SIGINT (a session's log-out, a service manager,
// Ctrl+C) are caught and only noted; the app loop polls the note and ends
// the run as a window close does, through the background path (pause and
// save), headless runs too. A second signal of the same kind ends the
// process at once, as if nothing were caught.
// Depends on: nothing.
#pragma once

namespace engine {

class QuitSignals {
public:
    /// Catches SIGTERM and SIGINT from now on (once per run; again is harmless).
    static void Install();
    /// The signal caught since Install, or 0 for none.
    static int Received();
    /// Its name for the log: "SIGTERM", "SIGINT".
    static const char* Name(int signal);
};

}  // namespace engine

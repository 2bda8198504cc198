#include "engine/app/quit_signals.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t received = 0;

void NoteQuitSignal(int signal) {
    received = signal;
    // signal() is async-signal-safe: a second signal of this kind is not caught.
    std::signal(signal, SIG_DFL);
}

}  // namespace

void QuitSignals::Install() {
    std::signal(SIGTERM, NoteQuitSignal);
    std::signal(SIGINT, NoteQuitSignal);
}

int QuitSignals::Received() {
    return received;
}

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        default: return "a signal";
    }
}

}  // namespace engine

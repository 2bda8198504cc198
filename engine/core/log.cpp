// Log: stderr output and capture sinks. Main-thread use is the norm, but the
// audio and loader threads may log too, so the sink list is locked.
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool quiet = false;
};

LogState& State() {
    static LogState state;
    return state;
}

// One printable line: text from outside (a reply, a file) may hold line
// breaks, terminal escape sequences or NULs, none of which may reach the
// terminal or cut the line. Line feeds become "\n", carriage returns go, other
// control characters (C0, DEL, and C1 as UTF-8) become "\xNN" / "\u00NN".
std::string OneLine(std::string_view message) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line;
    line.reserve(message.size());
    for (size_t i = 0; i < message.size(); ++i) {
        const auto c = static_cast<unsigned char>(message[i]);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            // dropped: CRLF replies log like LF ones
        } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
            line += "\\x";
            line += kHex[c >> 4];
            line += kHex[c & 15];
        } else if (c == 0xC2 && i + 1 < message.size() && static_cast<unsigned char>(message[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(message[i + 1]) <= 0x9F) {
            const auto c1 = static_cast<unsigned char>(message[++i]);
            line += "\\u00";
            line += kHex[c1 >> 4];
            line += kHex[c1 & 15];
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Detail(std::string_view message) { Write(LogLevel::Detail, message); }

void Log::Write(LogLevel level, std::string_view message) {
    const std::string line = OneLine(message);
    LogState& s = State();
    std::vector<Sink> sinks;
    bool quiet;
    {
        std::lock_guard lock(s.mutex);
        quiet = s.quiet;
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    static const bool verbose = [] {
        const char* v = std::getenv("SWISHLINE_VERBOSE");
        return v && *v && std::string_view(v) != "0";
    }();
    if (!quiet && (level != LogLevel::Detail || verbose)) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
    }
    for (auto& sink : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

bool Log::SetQuiet(bool quiet) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return std::exchange(s.quiet, quiet);
}

namespace {
std::atomic<int> gLiveCaptures{0};
}  // namespace

LogCapture::LogCapture() {
    sinkId = Log::AddSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
    ++gLiveCaptures;
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId);
    --gLiveCaptures;
}

bool LogCapture::Active() {
    return gLiveCaptures > 0;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine

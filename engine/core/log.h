// Log: the platform log. One line per message to stderr; tests and scenario
// scripts capture the lines through sinks.
// Depends on: nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Detail lines reach the sinks (tests, scenario checks) but the terminal only
/// when SWISHLINE_VERBOSE is set: repeats and chatter a player need not read.
enum class LogLevel { Info, Warning, Error, Detail };

/// The process-wide log. Every message becomes exactly one printable line:
/// line breaks are kept as "\n", other control characters as "\xNN" (NUL and
/// escape included), so text from outside can be logged as it came.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Detail(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Adds a sink that sees every line after it is added; returns its id.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Silences stderr (sinks still see every line); returns the old setting.
    static bool SetQuiet(bool quiet);
};

/// RAII capture of log lines, for tests: every line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    /// True while some capture lives: the lines written now are ones a test expects.
    static bool Active();
    /// True when some captured line contains `text`.
    bool Contains(std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    int sinkId = -1;
    std::vector<std::string> lines;
};

}  // namespace engine

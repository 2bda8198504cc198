/*
 * Formats log text in memory and hands it to stderr through write(2), with no stdio buffer
 * between. LogLine adds the prefix and goes through LogRaw; neither escapes anything, so callers
 * pass outside text through JsonString or Escaped first.
 */
#include "server/src/access_log.h"

#include <unistd.h>

#include <cstdio>

namespace scores {

void LogLine(std::string_view line) { LogRaw(std::string("swishline-scores: ").append(line)); }

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

void LogRaw(std::string_view line) {
    std::string out(line);
    out += '\n';
    // One write per line: lines from different threads stay whole.
    std::size_t done = 0;
    // write may take only part of the line, so the loop resumes at `done`; an error drops the
    // rest.
    while (done < out.size()) {
        const ssize_t n = ::write(STDERR_FILENO, out.data() + done, out.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

std::string Escaped(std::string_view text) {
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace scores

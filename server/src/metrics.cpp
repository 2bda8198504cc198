/*
 * Gathers the service's counters and renders them as Prometheus text. Plain totals and latency
 * buckets are atomics updated with relaxed ordering, since no other data depends on them, while
 * the maps keyed by route and status or by refusal reason are guarded by labelledMutex. Render
 * holds that mutex only while it walks the maps, then loads the atomics one at a time, so its
 * output isn't a snapshot of a single instant. Times are added up as whole microseconds and turned
 * back into seconds on output.
 */
#include "server/src/metrics.h"

#include <cstdio>

namespace scores {
namespace {

// Label values come from our own fixed texts, but are escaped anyway.
std::string Label(std::string_view v) {
    std::string out;
    for (char c : v) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

// The help text is written unescaped, so it must not contain a newline or a backslash.
void Head(std::string& out, const char* name, const char* type, const char* help) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

std::string Number(double v) {
    char buf[32];
    // Six significant digits: 0.25 prints as "0.25" and 1234567 as "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

}  // namespace

Metrics& Metrics::Process() {
    static Metrics m;
    return m;
}

void Metrics::CountSubmission(std::string_view reason) {
    Metrics& m = Process();
    std::lock_guard lock(m.labelledMutex);
    // The lookup uses the view itself, and a std::string is built only the first time a reason
    // appears.
    auto it = m.refused.find(reason);
    if (it == m.refused.end()) it = m.refused.emplace(std::string(reason), 0).first;
    ++it->second;
}

void Metrics::CountRequest(std::string_view route, int status, double seconds) {
    // Finds the first bound that is not below the time; a time equal to a bound belongs to that
    // bucket, as "le" requires. Past the last bound, b equals kBuckets.size(), so latency needs
    // one slot more than kBuckets for "+Inf".
    std::size_t b = 0;
    while (b < kBuckets.size() && seconds > kBuckets[b]) ++b;
    latency[b].fetch_add(1, std::memory_order_relaxed);
    // The fraction of a microsecond is dropped: 0.0123456 s adds 12345.
    latencyMicros.fetch_add(static_cast<std::uint64_t>(seconds * 1e6), std::memory_order_relaxed);
    latencyCount.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(labelledMutex);
    // A new pair starts from zero. Each distinct route text adds an entry that nothing here
    // removes, so callers should pass a route's name, not a raw path.
    ++requests[{std::string(route), status}];
}

void Metrics::CountPoolWait(double seconds) {
    poolWaits.fetch_add(1, std::memory_order_relaxed);
    poolWaitMicros.fetch_add(static_cast<std::uint64_t>(seconds * 1e6), std::memory_order_relaxed);
}

std::string Metrics::Render() const {
    std::string out;
    {
        std::lock_guard lock(labelledMutex);
        Head(out, "scores_requests_total", "counter", "Requests answered, by route and status.");
        for (const auto& [key, n] : requests)
            out += "scores_requests_total{route=\"" + Label(key.first) + "\",status=\"" + std::to_string(key.second) +
                   "\"} " + std::to_string(n) + "\n";
        Head(out, "scores_submissions_total", "counter", "Submissions, by outcome and the reason of a refusal.");
        // Accepted submissions carry an empty reason so that both outcomes have the same label
        // names.
        out += "scores_submissions_total{outcome=\"accepted\",reason=\"\"} " +
               std::to_string(accepted.load(std::memory_order_relaxed)) + "\n";
        for (const auto& [reason, n] : refused)
            out += "scores_submissions_total{outcome=\"refused\",reason=\"" + Label(reason) + "\"} " +
                   std::to_string(n) + "\n";
    }
    Head(out, "scores_request_duration_seconds", "histogram", "Time from a request's first byte to its reply.");
    std::uint64_t cumulative = 0;
    for (std::size_t b = 0; b <= kBuckets.size(); ++b) {
        // Slots hold separate counts, but the format wants running totals: slots of 3, 2 and 1 are
        // written as 3, 5 and 6.
        cumulative += latency[b].load(std::memory_order_relaxed);
        out += "scores_request_duration_seconds_bucket{le=\"" + (b < kBuckets.size() ? Number(kBuckets[b]) : "+Inf") +
               "\"} " + std::to_string(cumulative) + "\n";
    }
    out += "scores_request_duration_seconds_sum " +
           Number(static_cast<double>(latencyMicros.load(std::memory_order_relaxed)) / 1e6) + "\n";
    out += "scores_request_duration_seconds_count " + std::to_string(latencyCount.load(std::memory_order_relaxed)) + "\n";
    Head(out, "scores_open_connections", "gauge", "Client connections open now.");
    out += "scores_open_connections " + std::to_string(open.load(std::memory_order_relaxed)) + "\n";
    Head(out, "scores_connections_closed_total", "counter", "Connections the server closed itself, by reason.");
    // These names are matched to the slots of closed by position, so a new slot needs its name at
    // the same index.
    static const char* const kClosed[] = {"idle_timeout", "request_deadline", "evicted", "refused"};
    for (std::size_t i = 0; i < closed.size(); ++i)
        out += std::string("scores_connections_closed_total{reason=\"") + kClosed[i] + "\"} " +
               std::to_string(closed[i].load(std::memory_order_relaxed)) + "\n";
    Head(out, "scores_database_errors_total", "counter", "Requests that failed on a database error.");
    out += "scores_database_errors_total " + std::to_string(databaseErrors.load(std::memory_order_relaxed)) + "\n";
    Head(out, "scores_pool_waits_total", "counter", "Jobs that waited for a free database worker.");
    out += "scores_pool_waits_total " + std::to_string(poolWaits.load(std::memory_order_relaxed)) + "\n";
    Head(out, "scores_pool_wait_seconds_total", "counter", "Time jobs spent waiting for a free database worker.");
    out += "scores_pool_wait_seconds_total " +
           Number(static_cast<double>(poolWaitMicros.load(std::memory_order_relaxed)) / 1e6) + "\n";
    return out;
}

}  // namespace scores

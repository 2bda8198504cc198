// Metrics: the process's counters, shown by GET /metrics in the Prometheus
// text format. Any thread may count; every call is cheap (atomics, or one
// short lock for labelled counters).
// Depends on: nothing of ours.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace scores {

class Metrics {
public:
    /// Why the server closed a connection itself.
    enum class Closed { IdleTimeout, RequestDeadline, Evicted, Refused, kCount };

    /// The one set of counters of this process.
    static Metrics& Process();

    /// A submission that reached the table.
    static void CountAccepted() { Process().accepted.fetch_add(1, std::memory_order_relaxed); }
    /// A submission refused; `reason` is a short fixed text ("wrong key", "implausible score").
    static void CountSubmission(std::string_view reason);

    /// A request answered: its route ("top", "submit", "static", ...), status and time taken.
    void CountRequest(std::string_view route, int status, double seconds);
    void ConnectionOpened() { open.fetch_add(1, std::memory_order_relaxed); }
    void ConnectionEnded() { open.fetch_sub(1, std::memory_order_relaxed); }
    void CountClosed(Closed why) { closed[static_cast<std::size_t>(why)].fetch_add(1, std::memory_order_relaxed); }
    void CountDatabaseError() { databaseErrors.fetch_add(1, std::memory_order_relaxed); }
    /// A job that waited `seconds` for a free database worker.
    void CountPoolWait(double seconds);

    std::int64_t OpenConnections() const { return open.load(std::memory_order_relaxed); }

    /// Everything in the Prometheus text format (version 0.0.4).
    std::string Render() const;

    /// Upper bounds of the latency histogram's buckets, in seconds.
    static constexpr std::array<double, 13> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                        0.1,    0.25,  0.5,    1,     2.5,  5};

private:
    std::atomic<std::int64_t> open{0};
    std::array<std::atomic<std::uint64_t>, static_cast<std::size_t>(Closed::kCount)> closed{};
    std::atomic<std::uint64_t> accepted{0}, databaseErrors{0}, poolWaits{0}, poolWaitMicros{0};
    std::array<std::atomic<std::uint64_t>, kBuckets.size() + 1> latency{};  // the last is +Inf
    std::atomic<std::uint64_t> latencyMicros{0}, latencyCount{0};
    mutable std::mutex labelledMutex;  // guards the two maps
    std::map<std::pair<std::string, int>, std::uint64_t> requests;
    std::map<std::string, std::uint64_t, std::less<>> refused;
};

}  // namespace scores

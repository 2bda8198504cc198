// GuardedStore: a back end seen through its health. When the database starts
// failing, that is logged once with the reason; while it fails, calls fail at
// once (no database work, no log line) except one try after a back-off that
// doubles from 50 ms to 2 s; the first success is logged once with how long
// it lasted. Reads and writes are watched apart: a full disk fails writes
// while the table can still be read.
// Depends on: store, access_log.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "server/src/store.h"

namespace scores {

/// Health of one kind of database work.
class StoreHealth {
public:
    using Clock = std::chrono::steady_clock;
    explicit StoreHealth(const char* what) : what(what) {}

    /// True when a call may go to the database now; false while backing off
    /// (then `why` is the last failure).
    bool MayTry(std::string& why);
    void Succeeded();
    void Failed(const std::string& why);

    static constexpr std::chrono::milliseconds kFirstBackOff{50}, kLongestBackOff{2000};

private:
    const char* what;
    mutable std::mutex mutex;
    bool failing = false;
    std::string reason;
    Clock::time_point since, nextTry;
    std::chrono::milliseconds backOff = kFirstBackOff;
    std::uint64_t refused = 0, failures = 0;
};

/// Wraps `inner` so its failures are logged per change of state and retried with back-off.
std::unique_ptr<Store> GuardStore(std::unique_ptr<Store> inner);

}  // namespace scores

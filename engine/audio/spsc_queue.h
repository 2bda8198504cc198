// SpscQueue: a fixed-capacity single-producer single-consumer ring. The hand-off
// between the main thread and the audio thread: neither side ever waits or
// allocates; a full queue refuses the push and the producer keeps the item.
// Depends on: nothing.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace engine {

/// Lock-free ring of at most Capacity - 1 items; one thread pushes, one pops.
template <typename T, size_t Capacity>
class SpscQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    /// Producer side: false when full (nothing is written).
    bool Push(const T& item) {
        const size_t head = writeIndex.load(std::memory_order_relaxed);
        const size_t next = (head + 1) & (Capacity - 1);
        if (next == readIndex.load(std::memory_order_acquire)) return false;
        items[head] = item;
        writeIndex.store(next, std::memory_order_release);
        return true;
    }
    /// Consumer side: false when empty.
    bool Pop(T& item) {
        const size_t tail = readIndex.load(std::memory_order_relaxed);
        if (tail == writeIndex.load(std::memory_order_acquire)) return false;
        item = items[tail];
        readIndex.store((tail + 1) & (Capacity - 1), std::memory_order_release);
        return true;
    }

private:
    std::array<T, Capacity> items{};
    alignas(64) std::atomic<size_t> writeIndex{0};
    alignas(64) std::atomic<size_t> readIndex{0};
};

}  // namespace engine

// GpuBytes: one owner's share of the GPU memory the engine holds (textures,
// render buffers, vertex and index buffers). Each owner keeps a GpuBytes,
// sets it when it allocates and lets it go when it frees; Total() is the sum
// over every owner alive, as the driver would have to hold it (sizes as
// requested, multisampled buffers times their samples, a mip chain as 4/3).
// Depends on: nothing.
#pragma once

namespace engine {

class GpuBytes {
public:
    GpuBytes() = default;
    /// A copy owns no GPU memory of its own.
    GpuBytes(const GpuBytes&) {}
    GpuBytes& operator=(const GpuBytes&) { return *this; }
    ~GpuBytes() { Set(0); }

    /// This owner now holds `bytes`.
    void Set(long long bytes) {
        total += bytes - own;
        own = bytes;
    }
    long long Own() const { return own; }
    /// Bytes held by every owner alive.
    static long long Total() { return total; }

private:
    long long own = 0;
    static inline long long total = 0;
};

}  // namespace engine

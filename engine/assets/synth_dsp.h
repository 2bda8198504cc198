// Synth DSP: the small building blocks the sound and music generators share —
// a portable integer PRNG, a table sine, band-limited saw/pulse oscillators, a
// state-variable filter and pitch helpers. Everything is plain inline arithmetic
// so a generator runs without virtual calls or per-sample std::function, and
// the same recipe gives the same samples on every machine.
// Depends on: the C++ standard library only.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

/// Forces a per-sample callback into its caller's loop (GCC and Clang).
#define SYNTH_INLINE __attribute__((always_inline))

namespace engine::synth {

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

/// PCG32: small, fast, and identical everywhere (unlike std distributions).
class Prng {
public:
    explicit Prng(uint64_t seed) : state(seed * 6364136223846793005ULL + 1442695040888963407ULL) { Next(); }
    uint32_t Next() {
        const uint64_t old = state;
        state = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    /// Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform in [-1, 1).
    float Bipolar() { return Unit() * 2.0f - 1.0f; }
    /// Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    /// Uniform integer in [0, n).
    int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(n)) : 0; }

private:
    uint64_t state;
};

/// FNV-1a of a string: seeds derived from names stay stable across runs.
inline uint64_t HashText(const char* text, uint64_t h = 1469598103934665603ULL) {
    for (; *text; ++text) h = (h ^ static_cast<unsigned char>(*text)) * 1099511628211ULL;
    return h;
}

/// sin(2π·phase) for phase in cycles, from a 2048-entry table with linear interpolation.
SYNTH_INLINE inline float SineCycle(float phase) {
    static const std::array<float, 2049> table = [] {
        std::array<float, 2049> t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / 2048.0));
        return t;
    }();
    // floor() by truncation: without SSE4.1 std::floor is a library call per sample.
    int whole = static_cast<int>(phase);
    if (phase < static_cast<float>(whole)) --whole;
    phase -= static_cast<float>(whole);
    const float x = phase * 2048.0f;
    const int i = std::min(static_cast<int>(x), 2047);
    const float f = x - static_cast<float>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

/// Residual that removes most aliasing from a step in a naive waveform (polyBLEP).
SYNTH_INLINE inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

/// Phase-accumulating oscillator: saw and pulse with polyBLEP edges, sine, triangle.
struct Oscillator {
    float phase = 0.0f;  ///< cycles, [0, 1)
    SYNTH_INLINE float Saw(float dt) {
        float v = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
        Step(dt);
        return v;
    }
    /// Pulse with duty cycle `width` (0.5 = square).
    SYNTH_INLINE float Pulse(float dt, float width) {
        float t2 = phase + (1.0f - width);
        if (t2 >= 1.0f) t2 -= 1.0f;
        float v = (phase < width ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(t2, dt);
        Step(dt);
        return v;
    }
    SYNTH_INLINE float Sine(float dt) {
        float v = SineCycle(phase);
        Step(dt);
        return v;
    }
    SYNTH_INLINE float Triangle(float dt) {
        float v = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        Step(dt);
        return v;
    }
    SYNTH_INLINE void Step(float dt) {
        phase += dt;
        if (phase >= 1.0f) phase -= std::floor(phase);
    }
};

/// Topology-preserving state-variable filter (stable when its cutoff moves).
struct Svf {
    float g = 0.0f, k = 1.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1 = 0.0f, ic2 = 0.0f;
    float low = 0.0f, band = 0.0f, high = 0.0f;
    /// `cutoff` in Hz, `q` the resonance (0.707 is flat).
    void Set(float cutoff, float q, float sampleRate) {
        const float fc = std::clamp(cutoff, 10.0f, sampleRate * 0.45f);
        g = std::tan(std::numbers::pi_v<float> * fc / sampleRate);
        k = 1.0f / std::max(q, 0.05f);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    SYNTH_INLINE void Process(float x) {
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
};

/// One-pole low-pass: y follows x with coefficient a (0..1) per sample.
struct OnePole {
    float y = 0.0f;
    float a = 1.0f;
    void Set(float cutoff, float sampleRate) { a = 1.0f - std::exp(-TwoPi * cutoff / sampleRate); }
    SYNTH_INLINE float Process(float x) { return y += a * (x - y); }
};

/// Exponential decay from `start` with time constant `seconds`: Next() returns the value, then decays.
struct Decay {
    float value, k;
    Decay(float start, float seconds, float sampleRate) : value(start), k(std::exp(-1.0f / (seconds * sampleRate))) {}
    float Next() {
        const float v = value;
        value *= k;
        return v;
    }
};

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline float NoteHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

/// Per-sample multiplier of an exponential decay that falls 60 dB in `seconds`.
inline float DecayPerSample(float seconds, float sampleRate) {
    return std::exp(-6.9077553f / std::max(seconds * sampleRate, 1.0f));
}

/// Gentle saturation: a rational tanh, ~x for small x, reaching ±1 at |x| = 3.
inline float Saturate(float x) {
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

/// dst[i] += g * src[i] for n samples, unrolled by eight so the compiler packs it into vector adds.
inline void AddScaled(float* __restrict dst, const float* __restrict src, size_t n, float g) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        dst[i + 0] += g * src[i + 0];
        dst[i + 1] += g * src[i + 1];
        dst[i + 2] += g * src[i + 2];
        dst[i + 3] += g * src[i + 3];
        dst[i + 4] += g * src[i + 4];
        dst[i + 5] += g * src[i + 5];
        dst[i + 6] += g * src[i + 6];
        dst[i + 7] += g * src[i + 7];
    }
    for (; i < n; ++i) dst[i] += g * src[i];
}

/// Scales `samples` so the largest magnitude is `peak` (silence stays silence).
inline void NormalizePeak(std::vector<float>& samples, float peak) {
    float m = 0.0f;
    for (float s : samples) m = std::max(m, std::fabs(s));
    if (m <= 0.0f) return;
    const float g = peak / m;
    for (float& s : samples) s *= g;
}

}  // namespace engine::synth

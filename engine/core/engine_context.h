// EngineContext: the one owner of the run-wide state — the clocks, the
// active scene and the random numbers' state, and each module's own service
// (the physics layer matrix, the mixer, the settings, the screen the UI lays
// out for, the assets and data folders, the preferences cache, the input
// state, the render knobs, …), kept here by type so that core needs to know
// none of them. The static facades (Time, SceneManager, Random, Physics's
// layer functions, AudioMixer::Main, Settings::Current, RenderSettings, …)
// forward to it. Reset() returns every one of them to its start state: the
// app calls it once before it sets a run up, a test calls it to start clean.
// All of it is for the main thread only.
// Depends on: nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Scene;

/// The frame clocks, as Time shows them (see time.h for their meaning).
struct Clocks {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double timeSinceLevelLoad = 0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = -1;
    unsigned long long frameCount = 0;
    bool inFixedTimeStep = false;
    /// The frame and scaled time the waiting coroutines compare against.
    unsigned long long routineFrame = 0;
    double routineTime = 0;
};

class EngineContext {
public:
    /// Services a run may hold at once (a fixed table keeps the context constant-initialised).
    static constexpr size_t kMaxServices = 32;

    /// Deletes a scene where Scene is a complete type (scene.cpp).
    struct SceneDeleter {
        void operator()(Scene* scene) const;
    };

    Clocks clocks;
    std::unique_ptr<Scene, SceneDeleter> activeScene;
    /// xoshiro256** state of Random, before any seed.
    std::array<uint64_t, 4> randomState{0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                                        0x2545F4914F6CDD1Dull};

    constexpr EngineContext() = default;
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    /// The context of this process. It lives at one address for the whole
    /// run (Time's clocks are references into it) and is never destroyed,
    /// so that objects torn down during static destruction still find it.
    static EngineContext& Current();

    /// Unloads the active scene (its objects get OnDisable and OnDestroy),
    /// destroys every service in the reverse order of their making, and puts
    /// the clocks and the random state back to their start.
    static void Reset();

    /// The service of type T (default-constructed on first use, until the next Reset).
    template <class T>
    T& Service() {
        const size_t slot = SlotOf<T>();
        if (!slots[slot].object) Adopt(slot, new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slots[slot].object);
    }

private:
    struct Slot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
    };

    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NewSlot();
        return slot;
    }
    static size_t NewSlot();
    void Adopt(size_t slot, void* object, void (*destroy)(void*));

    std::array<Slot, kMaxServices> slots{};
    std::array<size_t, kMaxServices> madeOrder{};  ///< slots in the order their services were made
    size_t madeCount = 0;
};

namespace detail {
/// Storage of the one context: constant-initialised, never destroyed.
union ContextStorage {
    EngineContext context;
    constexpr ContextStorage() : context() {}
    ~ContextStorage() {}
};
extern constinit ContextStorage engineContext;
/// The clocks at their fixed address, for the references that view them.
constexpr Clocks& ContextClocks() { return engineContext.context.clocks; }
}  // namespace detail

inline EngineContext& EngineContext::Current() { return detail::engineContext.context; }

/// A static facade's name for one member of a context service, so that
/// `RenderSettings::fog = true` and `if (RenderSettings::fog)` keep reading
/// like a static variable while the value lives in the context. Copy it out
/// (`const int n = QualitySettings::pixelLightCount;`) for a snapshot.
template <class State, auto Member>
class ServiceField {
public:
    using Value = std::remove_reference_t<decltype(std::declval<State&>().*Member)>;
    operator Value&() const { return Get(); }
    const ServiceField& operator=(const Value& value) const {
        Get() = value;
        return *this;
    }

private:
    static Value& Get() { return EngineContext::Current().Service<State>().*Member; }
};

}  // namespace engine

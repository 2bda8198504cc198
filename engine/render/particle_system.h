// ParticleSystem: CPU-simulated particles drawn as camera-facing billboards
// in one batch per camera. Emission by rate and by bursts over a `duration`
// cycle (looping or once); each particle gets a lifetime, speed, size and
// colour from its start ranges and then follows gravity, drag, size over
// life and colour over life (evenly spaced keys). Shapes emit from the
// object's local space (a cone opens along local +y). The random stream is
// the system's own, seeded from engine Random at Play (or `randomSeed`), so
// a run with the same seed looks the same. `preset` picks a ready-made look
// by name; the game registers its looks (RegisterPreset).
// Depends on: renderer.h, mesh.h, engine/core (Time, Random).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

/// Where new particles appear. Edge: a line along local x, `shapeRadius` each side.
enum class ParticleShape { Sphere, Cone, Circle, Box, Edge };
/// Whether live particles move with the object (Local) or stay where they were emitted (World).
enum class ParticleSpace { Local, World };
/// Additive glows; Alpha covers.
enum class ParticleBlend { Additive, Alpha };
/// The default material's picture: a soft round dot, or a solid square (confetti).
enum class ParticleSprite { Soft, Solid };
/// What the object's scale scales. Local: the emitter shape (and, simulated in
/// Local space, everything). Hierarchy: the whole effect, in either space:
/// shape, speeds, gravity and sizes (an effect inside a UI made for metres
/// keeps its look at the element's scale).
enum class ParticleScaling { Local, Hierarchy };

template <>
struct EnumNames<ParticleShape> {
    static constexpr std::array<const char*, 5> names{"Sphere", "Cone", "Circle", "Box", "Edge"};
};
template <>
struct EnumNames<ParticleSpace> {
    static constexpr std::array<const char*, 2> names{"Local", "World"};
};
template <>
struct EnumNames<ParticleBlend> {
    static constexpr std::array<const char*, 2> names{"Additive", "Alpha"};
};
template <>
struct EnumNames<ParticleSprite> {
    static constexpr std::array<const char*, 2> names{"Soft", "Solid"};
};
template <>
struct EnumNames<ParticleScaling> {
    static constexpr std::array<const char*, 2> names{"Local", "Hierarchy"};
};

/// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    static void ReflectFields(RecordFields<ParticleBurst>& f) { f.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count); }
};

class ParticleSystem : public Renderer {
    ENGINE_COMPONENT(ParticleSystem, Renderer)
public:
    ParticleSystem() = default;

    struct Particle {
        Vector3 position;  ///< world or local, by simulationSpace
        Vector3 velocity;
        float age = 0, lifetime = 1;
        float size = 0.1f;
        Color color;
        float rotation = 0, angularVelocity = 0;  ///< degrees, degrees per second
        float phase = 0;                          ///< blink phase, 0..1
    };

    // Main.
    bool playOnAwake = true;
    bool loop = true;
    /// Length of one emission cycle in seconds (bursts are timed within it).
    float duration = 5;
    int maxParticles = 500;
    /// 0: from engine Random at each Play.
    int randomSeed = 0;
    ParticleSpace simulationSpace = ParticleSpace::World;
    ParticleScaling scalingMode = ParticleScaling::Local;
    ParticleBlend blend = ParticleBlend::Additive;
    /// Used when no material is set.
    ParticleSprite sprite = ParticleSprite::Soft;
    // Emission.
    /// Particles per second while playing.
    float emissionRate = 10;
    std::vector<ParticleBurst> bursts;
    // Start values (x = min, y = max: uniform between).
    Vector2 startLifetime{1, 1};
    Vector2 startSpeed{1, 2};
    Vector2 startSize{0.1f, 0.2f};
    Vector2 startRotation{0, 0};
    Vector2 angularVelocity{0, 0};
    Color startColor = Color::White();
    /// When not empty, each particle takes one of these at random instead of startColor.
    std::vector<Color> startColors;
    // Over life.
    /// Multiplies scene gravity (negative rises).
    float gravityModifier = 0;
    /// Fraction of speed lost per second.
    float drag = 0;
    /// Multipliers of the start colour, evenly spaced over the life (empty: none).
    std::vector<Color> colorOverLifetime;
    /// Multipliers of the start size, evenly spaced over the life (empty: none).
    std::vector<float> sizeOverLifetime;
    /// Brightness blinking in Hz (0: steady), each particle at its own phase.
    float blinkRate = 0;
    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.2f;
    /// Cone half-angle in degrees.
    float shapeAngle = 20;
    Vector3 shapeBox{1, 1, 1};

    /// Sets the fields of one ready-made look.
    using Preset = std::function<void(ParticleSystem&)>;
    /// Makes `name` a preset (a later registration of the name replaces it).
    static void RegisterPreset(const std::string& name, Preset apply);

    /// The look named in scene files; setting it resets the emission and
    /// over-life fields to their defaults and then applies the preset (so in a
    /// scene file "preset" goes before the fields it should keep). An unknown
    /// name is logged and changes nothing.
    std::string GetPreset() const { return presetName; }
    void SetPreset(std::string name);

    /// Starts (or restarts the cycle of) emission.
    void Play();
    /// Stops emitting; live particles finish their lives. `clear` removes them too.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now.
    void Emit(int count);
    /// Advances the simulation by `dt` seconds (Update calls it with Time::deltaTime).
    void Simulate(float dt);
    bool isPlaying() const { return playing; }
    /// True while playing or while particles are alive.
    bool IsAlive() const { return playing || !particles.empty(); }
    int particleCount() const { return static_cast<int>(particles.size()); }
    bool ChangesOnItsOwn() const override { return !particles.empty(); }
    const std::vector<Particle>& liveParticles() const { return particles; }
    /// Seconds into the current cycle.
    float time() const { return cycleTime; }

    void Awake() override;
    void Update() override;

    Vector3 SortPoint() const override;
    void PrepareForCamera(const CameraView& ctx) override;
    void DrawGeometry(DrawContext& ctx, size_t index) override;
    bool DrawnByCameras() const override;

    /// The billboards PrepareForCamera made (world space; null before the first).
    const Mesh* billboards() const { return batch.get(); }
    /// Marks the system as drawn by a UI overlay this frame: cameras leave it
    /// out this frame and the next.
    void MarkDrawnByOverlay();

private:
    std::string presetName;
    // The live simulation: a copy starts with no particles, not playing.
    Fresh<std::vector<Particle>> particles;
    Fresh<bool> playing;
    Fresh<float> cycleTime;
    Fresh<float> emitDebt;
    Fresh<uint64_t, 0x9E3779B97F4A7C15ull> rng;
    Fresh<std::shared_ptr<Mesh>> batch;
    Fresh<std::shared_ptr<Material>> defaultMaterial;
    Fresh<ParticleBlend> defaultMaterialBlend;
    Fresh<ParticleSprite> defaultMaterialSprite;
    Fresh<int> edgeIndex;
    Fresh<unsigned long long, ~0ull> overlayFrame;  ///< Time::frameCount when an overlay last drew it

    /// How much the object's scale scales speeds, gravity and sizes of world-space particles.
    float HierarchyScale() const;

    float Rand01();
    float RandRange(const Vector2& range) { return range.x + (range.y - range.x) * Rand01(); }
    Vector3 RandInSphere();
    void Spawn(int edgeSlot, int edgeCount);
    void EnsureMaterial();
};

}  // namespace engine

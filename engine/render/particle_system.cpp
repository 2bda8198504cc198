// ParticleSystem: the preset registry, emission, simulation and the billboard batch.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/gl_camera_pass.h"

namespace engine {

namespace {

// Runs a particle effect from emission to draw. Update calls Simulate, which moves the living
// particles, removes the expired and then spawns new ones for bursts and rate. PrepareForCamera
// turns the particles into quads facing one camera and DrawGeometry draws that batch, so it must
// follow the preparation for the same camera. Random values come from one sequence seeded in Play,
// so a fixed seed and equal steps repeat the effect as long as the order of draws is unchanged.
// Presets are named functions in one shared list that overwrite a system's settings.
constexpr float kPi = 3.14159265358979f;

Color Mix(const Color& a, const Color& b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}
float Mix(float a, float b, float f) { return a + (b - a) * f; }

/// The value of evenly spaced `keys` at life fraction `t`.
template <class T>
T SampleKeys(const std::vector<T>& keys, float t, T fallback) {
    if (keys.empty()) return fallback;
    if (keys.size() == 1) return keys[0];
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    // With three keys, t = 0.75 gives x = 1.5 and blends keys 1 and 2 half and half. At t = 1, x
    // is 2; the cap holds i at 1, so the last key is reached with a fraction of 1 and nothing past
    // it is read.
    const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    return Mix(keys[i], keys[i + 1], x - static_cast<float>(i));
}

}  // namespace

namespace {

/// The registered presets, in registration order (the order messages list them in).
std::vector<std::pair<std::string, ParticleSystem::Preset>>& Presets() {
    static std::vector<std::pair<std::string, ParticleSystem::Preset>> presets;
    return presets;
}

}  // namespace

void ParticleSystem::RegisterPreset(const std::string& name, Preset apply) {
    for (auto& [known, existing] : Presets()) {
        if (known == name) {
            existing = std::move(apply);
            return;
        }
    }
    Presets().emplace_back(name, std::move(apply));
}

void ParticleSystem::SetPreset(std::string name) {
    const Preset* apply = nullptr;
    for (const auto& [known, preset] : Presets()) {
        if (known == name) apply = &preset;
    }
    // An unknown name leaves presetName and the settings alone; an empty one merely clears
    // presetName, below.
    if (!name.empty() && !apply) {
        std::string known;
        for (const auto& entry : Presets()) known += (known.empty() ? "" : ", ") + entry.first;
        Log::Error("render: particle system" + (gameObject ? " on " + transform()->GetPath() : std::string()) +
                   ": unknown preset \"" + name + "\" (known: " + (known.empty() ? "none" : known) +
                   "); the settings stay as they were");
        return;
    }
    presetName = name;
    if (name.empty()) return;
    // Start from the defaults so presets do not inherit each other's values.
    bursts.clear();
    startColors.clear();
    colorOverLifetime.clear();
    sizeOverLifetime.clear();
    startRotation = angularVelocity = Vector2(0);
    blinkRate = drag = gravityModifier = 0;
    loop = true;
    duration = 5;
    simulationSpace = ParticleSpace::World;
    sprite = ParticleSprite::Soft;
    (*apply)(*this);
}

float ParticleSystem::Rand01() {
    // splitmix64: small, fast, and the same on every platform.
    uint64_t z = (rng += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// Draws points in a cube until one lies in the unit sphere, which keeps the spread even. About 52
// % of tries succeed, so 16 failures in a row, which give the centre, are very rare.
Vector3 ParticleSystem::RandInSphere() {
    for (int i = 0; i < 16; ++i) {
        const Vector3 p(Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1);
        if (glm::dot(p, p) <= 1) return p;
    }
    return Vector3(0);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    rng = randomSeed != 0 ? static_cast<uint64_t>(randomSeed) : Random::NextU64();
    playing = true;
    cycleTime = 0;
    emitDebt = 0;
    edgeIndex = 0;
    // Simulate looks for bursts strictly after the start of a step, so those at time 0 have to be
    // fired here.
    for (const auto& b : bursts) {
        if (b.time <= 0) Emit(b.count);
    }
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles.clear(); }

void ParticleSystem::Spawn(int edgeSlot, int edgeCount) {
    if (static_cast<int>(particles.size()) >= std::max(maxParticles, 0)) return;
    Vector3 pos(0), dir(0, 1, 0);
    switch (shape) {
        case ParticleShape::Sphere: {
            const Vector3 p = RandInSphere();
            pos = p * shapeRadius;
            dir = glm::length(p) > 1e-4f ? glm::normalize(p) : Vector3(0, 1, 0);
            break;
        }
        case ParticleShape::Cone: {
            // The area within r grows with r squared; the square root evens out the density, where
            // a plain random r would crowd the centre.
            const float a = Rand01() * 2 * kPi, r = std::sqrt(Rand01());
            const Vector3 radial(std::cos(a), 0, std::sin(a));
            pos = radial * (r * shapeRadius);
            // The tilt grows from the axis to the rim: with shapeAngle 30, a particle halfway out
            // leans 15 degrees.
            const float tilt = glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)) * r;
            dir = glm::normalize(Vector3(0, std::cos(tilt), 0) + radial * std::sin(tilt));
            break;
        }
        case ParticleShape::Circle: {
            const float a = Rand01() * 2 * kPi, r = std::sqrt(Rand01());
            const Vector3 radial(std::cos(a), 0, std::sin(a));
            pos = radial * (r * shapeRadius);
            dir = radial;
            break;
        }
        case ParticleShape::Box:
            pos = Vector3(Rand01() - 0.5f, Rand01() - 0.5f, Rand01() - 0.5f) * shapeBox;
            dir = Vector3(0, 1, 0);
            break;
        case ParticleShape::Edge: {
            // A burst of 5 spreads evenly at t = 0, 0.25, 0.5, 0.75 and 1; single particles and
            // those from the rate take a random place.
            const float t = edgeCount > 1 ? static_cast<float>(edgeSlot) / static_cast<float>(edgeCount - 1) : Rand01();
            pos = Vector3((t * 2 - 1) * shapeRadius, 0, 0);
            dir = Vector3(0, 1, 0);
            break;
        }
    }
    Particle p;
    const float speed = RandRange(startSpeed) * HierarchyScale();
    // World particles are placed once at birth and do not follow the emitter afterwards; local
    // ones stay in its space until PrepareForCamera transforms them.
    if (simulationSpace == ParticleSpace::World && transform()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // The floor keeps age / lifetime free of a division by zero when drawing.
    p.lifetime = std::max(RandRange(startLifetime), 1e-3f);
    p.size = RandRange(startSize);
    p.rotation = RandRange(startRotation);
    p.angularVelocity = RandRange(angularVelocity);
    p.phase = Rand01();
    p.color = startColors.empty() ? startColor : startColors[std::min(static_cast<size_t>(Rand01() * static_cast<float>(startColors.size())), startColors.size() - 1)];
    particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn(edgeIndex + i, count);
    edgeIndex = 0;
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move the living.
    Vector3 gravity(0, -9.81f, 0);
    if (gameObject && gameObject->scene) gravity = gameObject->scene->settings.gravity;
    Vector3 g = gravity * gravityModifier * HierarchyScale();
    // Gravity is given in world directions, while local particles keep their velocity in the
    // emitter's.
    if (simulationSpace == ParticleSpace::Local && transform()) g = transform()->InverseTransformDirection(g);
    // Drag 2 over a step of 0.1 keeps 0.8 of the speed; the floor at 0 stops a particle in a long
    // step instead of reversing it.
    const float damp = std::max(0.0f, 1.0f - drag * dt);
    size_t keep = 0;
    for (size_t i = 0; i < particles.size(); ++i) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + g * dt) * damp;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        // Survivors move down over the expired, keeping their order, and resize cuts off the rest.
        particles[keep++] = p;
    }
    particles.resize(keep);

    if (!playing) return;
    // Emission over [cycleTime, cycleTime + dt): bursts whose time falls inside, then the rate.
    const float cycle = std::max(duration, 1e-3f);
    float t0 = cycleTime, remaining = dt;
    while (remaining > 0 && playing) {
        // The step is split where the cycle ends: with duration 5, cycleTime 4.9 and dt 0.3, a
        // looping system runs 0.1 to the end, wraps, and runs 0.2 of the next cycle.
        const float step = std::min(remaining, cycle - t0);
        const float t1 = t0 + step;
        for (const auto& b : bursts) {
            // The interval excludes its start and includes its end, so a burst on the border of
            // two steps fires once.
            if (b.time > t0 && b.time <= t1) Emit(b.count);
        }
        emitDebt += std::max(emissionRate, 0.0f) * step;
        // Whole particles are spawned and the fraction is carried over: rate 10 at a step of 0.016
        // adds 0.16, so the first appears on the seventh step.
        const int n = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(n);
        for (int i = 0; i < n; ++i) Spawn(0, 0);
        remaining -= step;
        t0 = t1;
        if (t0 >= cycle) {
            if (loop) {
                t0 = 0;
                for (const auto& b : bursts) {
                    if (b.time <= 0) Emit(b.count);
                }
            } else {
                playing = false;
            }
        }
    }
    cycleTime = t0;
}

void ParticleSystem::Update() {
    if (IsAlive()) Simulate(Time::deltaTime);
}

float ParticleSystem::HierarchyScale() const {
    // In local space PrepareForCamera already applies the transform's scale, so returning it here
    // too would count it twice.
    if (scalingMode != ParticleScaling::Hierarchy || simulationSpace != ParticleSpace::World || !transform()) return 1;
    return transform()->lossyScale().x;
}

void ParticleSystem::MarkDrawnByOverlay() { overlayFrame = Time::frameCount; }

bool ParticleSystem::DrawnByCameras() const {
    // The value ~0ull counts as unmarked. After a mark in frame 100, this is false for frames 100
    // and 101 and true again from 102 unless the mark is renewed.
    return overlayFrame == ~0ull || Time::frameCount > overlayFrame + 1;
}

Vector3 ParticleSystem::SortPoint() const { return transform() ? transform()->position() : Vector3(0); }

void ParticleSystem::EnsureMaterial() {
    // A material set from outside is left alone; the system's own is known by its pointer and
    // rebuilt below when blend or sprite changes.
    if (!sharedMaterials.empty() && sharedMaterials[0] && sharedMaterials[0] != defaultMaterial) return;
    if (!defaultMaterial || defaultMaterialBlend != blend || defaultMaterialSprite != sprite) {
        defaultMaterial = std::make_shared<Material>(blend == ParticleBlend::Additive ? "Additive" : "UnlitTransparent",
                                                     "particles");
        defaultMaterial->SetMainTexture(sprite == ParticleSprite::Solid ? Texture::White() : Texture::SoftSprite());
        defaultMaterialBlend = blend;
        defaultMaterialSprite = sprite;
    }
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = defaultMaterial;
}

void ParticleSystem::PrepareForCamera(const CameraView& ctx) {
    EnsureMaterial();
    if (!batch) {
        batch = std::make_shared<Mesh>("particles");
        batch->dynamic = true;
    }
    Mesh& m = *batch;
    m.Clear();
    if (particles.empty()) return;
    const Matrix4x4 toWorld = (simulationSpace == ParticleSpace::Local && transform()) ? transform()->localToWorldMatrix()
                                                                                       : Matrix4x4(1);
    // The matrix moves just the centres; the corners are offset in world space, so the size needs
    // the scale separately.
    const float scale = (simulationSpace == ParticleSpace::Local && transform()) ? transform()->lossyScale().x
                                                                                  : HierarchyScale();
    // Alpha particles need back-to-front order among themselves.
    std::vector<std::pair<float, const Particle*>> order;
    order.reserve(particles.size());
    for (const Particle& p : particles) {
        const Vector3 w = Vector3(toWorld * Vector4(p.position, 1));
        order.push_back({glm::dot(w - ctx.cameraPosition, ctx.cameraForward), &p});
    }
    // Additive blending sums to the same result in whatever order, so it skips the sort.
    if (blend == ParticleBlend::Alpha) {
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    }
    m.vertices.reserve(order.size() * 4);
    m.colors.reserve(order.size() * 4);
    m.uv.reserve(order.size() * 4);
    m.normals.reserve(order.size() * 4);
    m.indices.reserve(order.size() * 6);
    const Vector3 facing = -ctx.cameraForward;
    const float now = static_cast<float>(Time::time);
    for (const auto& [depthAlong, pp] : order) {
        if (depthAlong < 0) continue;  // behind the camera
        const Particle& p = *pp;
        const float life = p.age / p.lifetime;
        const float half = 0.5f * p.size * scale * SampleKeys(sizeOverLifetime, life, 1.0f);
        Color c = p.color * SampleKeys(colorOverLifetime, life, Color::White());
        if (blinkRate > 0) {
            const float b = 0.5f + 0.5f * std::sin((now * blinkRate + p.phase) * 2 * kPi);
            // Brightness swings between 0.25 and 1; squaring b shortens the bright part, so b =
            // 0.5 gives about 0.44.
            const float k = 0.25f + 0.75f * b * b;
            if (blend == ParticleBlend::Additive) c = Color(c.r * k, c.g * k, c.b * k, c.a);
            else c.a *= k;
        }
        const float rad = glm::radians(p.rotation);
        const float cs = std::cos(rad), sn = std::sin(rad);
        const Vector3 r = (ctx.cameraRight * cs + ctx.cameraUp * sn) * half;
        const Vector3 u = (ctx.cameraUp * cs - ctx.cameraRight * sn) * half;
        const Vector3 w = Vector3(toWorld * Vector4(p.position, 1));
        // Taken before the four corners are added; uv, colours and normals must follow in the same
        // corner order.
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        m.vertices.insert(m.vertices.end(), {w - r - u, w - r + u, w + r + u, w + r - u});
        m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
        m.colors.insert(m.colors.end(), {c, c, c, c});
        m.normals.insert(m.normals.end(), {facing, facing, facing, facing});
        // bottom-left, top-left, top-right: clockwise as the camera sees it.
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m.MarkDirty();
}

void ParticleSystem::DrawGeometry(DrawContext& ctx, size_t) {
    if (batch && !batch->indices.empty()) ctx.DrawMesh(*batch, Matrix4x4(1));
}

}  // namespace engine

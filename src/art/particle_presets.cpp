// The game's particle looks, registered by the names its scenes and prefabs use.
#include "src/art/particle_presets.h"

#include "engine/render/particle_system.h"

namespace game {

using namespace engine;

// The lambdas capture nothing, so they stay valid after this returns. Each assigns only the fields
// its look needs; a field left out keeps whatever the given system already holds, so set it here
// if a look depends on it.
void RegisterParticlePresets() {
    ParticleSystem::RegisterPreset("fire", [](ParticleSystem& p) {
        p.blend = ParticleBlend::Additive;
        p.shape = ParticleShape::Cone;
        p.shapeRadius = 0.12f;
        p.shapeAngle = 12;
        p.emissionRate = 70;
        // At 70 a second and at most 0.8 s of life about 56 are alive, well under the cap. Raising
        // the rate or lifetime means checking this product again.
        p.maxParticles = 200;
        p.startLifetime = {0.45f, 0.8f};
        p.startSpeed = {0.9f, 1.6f};
        p.startSize = {0.22f, 0.4f};
        p.startRotation = {0, 360};
        p.angularVelocity = {-90, 90};
        // Negative, so flames drift upwards, unlike the falling confetti.
        p.gravityModifier = -0.15f;
        p.startColor = Color(1, 1, 1, 1);
        // Alpha starts and ends at 0, so flames neither pop in nor vanish abruptly while they cool
        // from yellow to dark red.
        p.colorOverLifetime = {{1, 0.85f, 0.45f, 0}, {1, 0.6f, 0.15f, 0.9f}, {1, 0.3f, 0.05f, 0.6f}, {0.5f, 0.08f, 0.02f, 0}};
        p.sizeOverLifetime = {0.7f, 1, 0.75f, 0.3f};
    });
    ParticleSystem::RegisterPreset("sparkles", [](ParticleSystem& p) {
        p.blend = ParticleBlend::Additive;
        p.shape = ParticleShape::Sphere;
        p.shapeRadius = 0.3f;
        p.emissionRate = 20;
        p.bursts = {{0, 40}};
        // One burst of 40 plus 20 a second over 1.1 s is about 62 alive.
        p.maxParticles = 300;
        p.startLifetime = {0.5f, 1.1f};
        p.startSpeed = {1, 3};
        p.startSize = {0.06f, 0.14f};
        p.gravityModifier = 0.3f;
        p.drag = 1.5f;
        p.blinkRate = 6;
        p.startColor = Color(1, 1, 1);
        p.colorOverLifetime = {{1, 1, 1, 1}, {1, 0.95f, 0.5f, 1}, {1, 0.7f, 0.2f, 0}};
    });
    // Glints that twinkle close around a small badge (a medal): bigger dots than
    // "sparkles", slower, staying near where they appear.
    ParticleSystem::RegisterPreset("glints", [](ParticleSystem& p) {
        p.blend = ParticleBlend::Additive;
        p.shape = ParticleShape::Sphere;
        p.shapeRadius = 0.45f;
        p.emissionRate = 14;
        p.bursts = {{0, 8}};
        p.maxParticles = 60;
        p.startLifetime = {0.6f, 1.2f};
        p.startSpeed = {0.1f, 0.35f};
        p.startSize = {0.14f, 0.3f};
        p.drag = 2;
        p.blinkRate = 4;
        p.startColor = Color(1, 1, 1);
        p.colorOverLifetime = {{1, 0.95f, 0.7f, 0}, {1, 0.95f, 0.6f, 1}, {1, 0.8f, 0.3f, 0}};
        // Size swells and shrinks in step with alpha, which gives each glint a single pulse on top
        // of the blinking.
        p.sizeOverLifetime = {0.4f, 1, 0.3f};
    });
    ParticleSystem::RegisterPreset("confetti", [](ParticleSystem& p) {
        // Alpha blending keeps the paper colours as they are; additive blending would wash them
        // out over a bright background.
        p.blend = ParticleBlend::Alpha;
        p.sprite = ParticleSprite::Solid;
        p.shape = ParticleShape::Box;
        p.shapeBox = {4, 0.2f, 1.5f};
        p.emissionRate = 45;
        // Long lives need the larger cap: 45 a second for 4.5 s is about 203 pieces.
        p.maxParticles = 400;
        p.startLifetime = {3, 4.5f};
        p.startSpeed = {0.1f, 0.5f};
        p.startSize = {0.08f, 0.14f};
        p.startRotation = {0, 360};
        p.angularVelocity = {-360, 360};
        p.gravityModifier = 0.08f;
        p.drag = 0.4f;
        p.startColors = {{0.95f, 0.25f, 0.3f}, {0.2f, 0.6f, 1}, {1, 0.85f, 0.2f}, {0.3f, 0.9f, 0.45f}, {0.85f, 0.4f, 1}};
        // Repeating the opaque key holds the pieces solid until the last stretch, where they fade.
        p.colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}};
    });
    ParticleSystem::RegisterPreset("chainLights", [](ParticleSystem& p) {
        p.blend = ParticleBlend::Additive;
        p.shape = ParticleShape::Edge;
        p.shapeRadius = 4;
        p.emissionRate = 0;
        p.bursts = {{0, 24}};
        // These bulbs practically never expire, so a repeated burst would pile up instead of
        // replacing them: 24, 48, then the cap of 64.
        p.loop = false;
        p.duration = 1;
        p.maxParticles = 64;
        p.startLifetime = {1e9f, 1e9f};  // they stay for good
        // Zero speed keeps each bulb where it appeared, and equal ends of the size range make them
        // all alike.
        p.startSpeed = {0, 0};
        p.startSize = {0.22f, 0.22f};
        p.blinkRate = 1.5f;
        p.startColors = {{1, 0.85f, 0.35f}, {1, 0.4f, 0.25f}, {0.4f, 0.75f, 1}};
        // Local space makes the bulbs follow their object when it moves.
        p.simulationSpace = ParticleSpace::Local;
    });
    ParticleSystem::RegisterPreset("smoke", [](ParticleSystem& p) {
        p.blend = ParticleBlend::Alpha;
        p.shape = ParticleShape::Cone;
        p.shapeRadius = 0.2f;
        p.shapeAngle = 25;
        p.emissionRate = 12;
        p.maxParticles = 80;
        p.startLifetime = {2, 3};
        p.startSpeed = {0.3f, 0.6f};
        p.startSize = {0.4f, 0.7f};
        p.startRotation = {0, 360};
        p.angularVelocity = {-30, 30};
        p.gravityModifier = -0.04f;
        p.startColor = Color(0.55f, 0.55f, 0.58f, 1);
        // The keys are white and change only alpha, leaving the grey to startColor; the puff fades
        // in, thins and clears.
        p.colorOverLifetime = {{1, 1, 1, 0}, {1, 1, 1, 0.45f}, {1, 1, 1, 0.3f}, {1, 1, 1, 0}};
        // Puffs keep growing while their alpha falls, so the smoke seems to spread out and thin.
        p.sizeOverLifetime = {0.6f, 1.4f, 2.4f};
    });
    ParticleSystem::RegisterPreset("burst", [](ParticleSystem& p) {
        p.blend = ParticleBlend::Additive;
        p.shape = ParticleShape::Sphere;
        p.shapeRadius = 0.1f;
        p.emissionRate = 0;
        p.bursts = {{0, 60}};
        // With no steady emission, the look is one burst of 60 and then nothing; looping would
        // fire it again.
        p.loop = false;
        p.duration = 1;
        p.maxParticles = 120;
        p.startLifetime = {0.4f, 0.8f};
        p.startSpeed = {3, 6};
        p.startSize = {0.1f, 0.22f};
        // The strongest drag of these looks, set against the highest start speed: particles shoot
        // out, then brake sharply within their short life.
        p.drag = 3;
        p.startColor = Color(1, 0.8f, 0.4f);
        p.colorOverLifetime = {{1, 1, 1, 1}, {1, 0.6f, 0.2f, 0.8f}, {1, 0.3f, 0.1f, 0}};
        p.sizeOverLifetime = {1, 0.6f, 0.2f};
    });
}

}  // namespace game

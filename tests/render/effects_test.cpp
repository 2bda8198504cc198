// Particles and trails: emission by rate and bursts, lifetimes, the cap,
// stop and one-shot cycles, same seed → same particles, presets registered by name (and an
// unknown one reported), a burst brightening pixels offscreen, trail points
// recorded and expiring, debug lines expiring.
#include <gtest/gtest.h>

#include "engine/core/core_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/debug.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/trail_renderer.h"
#include "offscreen_fixture.h"
#include "png_dump.h"

namespace engine::test {
namespace {

/// Looks of the test's own; the game registers its looks the same way.
void RegisterTestPresets() {
    // With 70 particles a second living 0.45 to 0.8 s, about 31 to 56 are alive once it has
    // settled. The non-zero drag and the colour keys matter to the preset test, which checks that
    // they are gone after a switch to "testChain".
    ParticleSystem::RegisterPreset("testFlame", [](ParticleSystem& p) {
        p.shape = ParticleShape::Cone;
        p.emissionRate = 70;
        p.startLifetime = {0.45f, 0.8f};
        p.startSpeed = {0.9f, 1.6f};
        p.drag = 0.5f;
        p.colorOverLifetime = {{1, 0.8f, 0.4f, 1}, {1, 0.3f, 0.1f, 0}};
    });
    // All 60 particles come at time 0 and none by rate. The shortest life is 0.4 s, so none has
    // expired when the draw test reads its pixels after 0.1 s.
    ParticleSystem::RegisterPreset("testBurst", [](ParticleSystem& p) {
        p.shape = ParticleShape::Sphere;
        p.shapeRadius = 0.1f;
        p.emissionRate = 0;
        p.bursts = {{0, 60}};
        p.loop = false;
        p.duration = 1;
        p.startLifetime = {0.4f, 0.8f};
        p.startSpeed = {3, 6};
        p.startSize = {0.1f, 0.22f};
        p.startColor = Color(1, 0.8f, 0.4f);
    });
    // Zero speed and a life of 1e9 s keep the 24 particles where they were born, so their
    // positions can be compared with the ends of the edge, x = −4 and x = 4.
    ParticleSystem::RegisterPreset("testChain", [](ParticleSystem& p) {
        p.shape = ParticleShape::Edge;
        p.shapeRadius = 4;
        p.emissionRate = 0;
        p.bursts = {{0, 24}};
        p.startLifetime = {1e9f, 1e9f};
        p.startSpeed = {0, 0};
    });
}

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first so that nothing registered or seeded by an earlier test is left
        // over. The scene comes last, and has to be active because the tests create objects
        // without naming a scene.
        EngineContext::Reset();
        Random::InitState(1234);
        RegisterCoreTypes();
        RegisterRenderTypes();
        RegisterTestPresets();
        SceneManager::SetActiveScene(std::make_unique<Scene>("effects"));
    }
    void TearDown() override { EngineContext::Reset(); }
    // Gives a stopped, empty system with no rate and a fixed life of 1 s, so each test can work
    // out its exact particle count from what it adds itself. The test holds a bare pointer and
    // must not delete it.
    ParticleSystem* MakeSystem() {
        auto* ps = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
        ps->Stop(true);  // playOnAwake already started it
        ps->startLifetime = {1, 1};
        ps->emissionRate = 0;
        return ps;
    }
};

TEST_F(EffectsTest, RateAndBurstsEmitTheRightCountsAndLifetimesEndThem) {
    ParticleSystem* ps = MakeSystem();
    ps->emissionRate = 50;
    ps->duration = 10;
    ps->bursts = {{0, 7}, {0.5f, 5}};
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 7) << "a burst at time 0 fires on Play";
    // 30 steps of 0.02 s at 50 a second give 30 particles, and the clock passes the second burst
    // at 0.5 s. Nothing has reached its life of 1 s yet, hence 7 + 5 + 30 = 42.
    for (int i = 0; i < 30; ++i) ps->Simulate(0.02f);  // 0.6 s
    EXPECT_EQ(ps->particleCount(), 7 + 5 + 30);
    // By 1.1 s the rate alone has made 55, but the 7 from time 0 and the earliest rate particles
    // have outlived their 1 s, so the count must be below the 67 emitted.
    for (int i = 0; i < 25; ++i) ps->Simulate(0.02f);  // 1.1 s: the first ones are dead
    EXPECT_LT(ps->particleCount(), 7 + 5 + 55);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // 1.2 s is longer than any life here, so even a particle born just before Stop has to be gone.
    for (int i = 0; i < 60; ++i) ps->Simulate(0.02f);
    EXPECT_EQ(ps->particleCount(), 0) << "stopped systems emit nothing and the rest die off";
}

TEST_F(EffectsTest, MaxParticlesCapsAndOneShotCyclesEnd) {
    ParticleSystem* ps = MakeSystem();
    ps->maxParticles = 20;
    ps->emissionRate = 1000;
    ps->loop = false;
    ps->duration = 0.5f;
    ps->startLifetime = {5, 5};
    ps->Play();
    // 0.1 s at 1000 a second asks for 100 particles; the cap lets 20 through.
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 20);
    // Now 0.6 s have passed, beyond the duration of 0.5 s, while the particles live for 5 s. That
    // separates the two questions: the system no longer plays, yet it is alive until Clear removes
    // what is left.
    ps->Simulate(0.5f);
    EXPECT_FALSE(ps->isPlaying()) << "a one-shot system stops after its duration";
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(EffectsTest, SameRandomSeedGivesTheSameParticles) {
    auto run = [&] {
        // Seeded before the system is made, so that random numbers drawn while the component
        // starts up are the same in both runs too.
        Random::InitState(99);
        ParticleSystem* ps = MakeSystem();
        ps->SetPreset("testFlame");
        ps->Play();
        for (int i = 0; i < 20; ++i) ps->Simulate(1.0f / 60);
        std::vector<Vector3> out;
        for (const auto& p : ps->liveParticles()) out.push_back(p.position);
        return out;
    };
    const auto a = run(), b = run();
    // Two empty lists would compare equal, so the run must have made something before the
    // comparison means anything. The positions are then compared exactly, without a tolerance.
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
}

TEST_F(EffectsTest, PresetsConfigureAndUnknownOnesAreReported) {
    ParticleSystem* ps = MakeSystem();
    for (const char* name : {"testFlame", "testBurst", "testChain"}) {
        ps->SetPreset(name);
        EXPECT_EQ(ps->GetPreset(), name);
        ps->Play();
        for (int i = 0; i < 30; ++i) ps->Simulate(1.0f / 60);
        EXPECT_GT(ps->particleCount(), 0) << name << " makes particles within half a second";
        // Passing true also removes the living particles. Without that the 24 everlasting ones of
        // "testChain" would still be there and spoil the exact count after the loop.
        ps->Stop(true);
    }
    // "testFlame" sets drag to 0.5 and adds two colour keys, while "testChain" mentions neither.
    // Values left over from the first would therefore show in the second.
    ps->SetPreset("testFlame");
    ps->SetPreset("testChain");
    EXPECT_EQ(ps->drag, 0) << "a preset starts from the defaults, not from the previous look";
    EXPECT_TRUE(ps->colorOverLifetime.empty());
    ps->Play();
    ASSERT_EQ(ps->particleCount(), 24);
    EXPECT_NEAR(ps->liveParticles().front().position.x, -4, 1e-4f) << "edge particles sit evenly along the edge";
    EXPECT_NEAR(ps->liveParticles().back().position.x, 4, 1e-4f);

    LogCapture log;
    ps->SetPreset("fireworks");
    EXPECT_TRUE(log.Contains("unknown preset \"fireworks\""));
    // The names are expected in the order they were registered, not alphabetically.
    EXPECT_TRUE(log.Contains("testFlame, testBurst, testChain")) << "the message lists the known looks";
    EXPECT_EQ(ps->GetPreset(), "testChain");
    EXPECT_EQ(ps->shape, ParticleShape::Edge) << "a bad preset name changes nothing";
}

TEST_F(EffectsTest, WorldSpaceParticlesStayWhenTheObjectMovesLocalOnesFollow) {
    ParticleSystem* ps = MakeSystem();
    // No speed and a radius of 0 put the particle exactly at the object's origin, so any offset
    // seen later comes from the choice of space.
    ps->startSpeed = {0, 0};
    ps->shape = ParticleShape::Sphere;
    ps->shapeRadius = 0;
    ps->Play();
    ps->Emit(1);
    ps->transform()->SetPosition({5, 0, 0});
    ps->Simulate(0.01f);
    EXPECT_NEAR(ps->liveParticles()[0].position.x, 0, 1e-5f);
    // The object is still at x = 5 here. A particle emitted in local space must read 0, where one
    // in world space would read 5.
    ps->Clear();
    ps->simulationSpace = ParticleSpace::Local;
    ps->Emit(1);
    EXPECT_NEAR(ps->liveParticles()[0].position.x, 0, 1e-5f) << "local positions are relative to the object";
}

TEST_F(EffectsTest, TrailRecordsMovementAndForgetsOldPoints) {
    GameObject* go = GameObject::Create("Ball");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.2f;
    Scene* scene = SceneManager::ActiveScene();
    // Ten frames take about 0.17 s, less than the trail's 0.2 s, so each frame's point is still
    // held when they are counted.
    for (int i = 0; i < 10; ++i) {
        go->transform()->SetPosition({0.1f * static_cast<float>(i), 0, 0});
        scene->Frame(1.0 / 60);
    }
    EXPECT_EQ(trail->positionCount(), 10);
    for (int i = 0; i < 30; ++i) scene->Frame(1.0 / 60);  // resting for half a second
    EXPECT_EQ(trail->positionCount(), 1) << "only the head stays while the object rests";
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(EffectsTest, DebugLinesLastTheirDuration) {
    Debug::ClearAll();
    Debug::DrawLine({0, 0, 0}, {1, 0, 0}, Color(1, 0, 0), 0);
    Debug::DrawLine({0, 0, 0}, {0, 1, 0}, Color(0, 1, 0), 0.1f);
    Scene* scene = SceneManager::ActiveScene();
    scene->GetSystem<RenderSystem>();
    EXPECT_EQ(Debug::Lines().size(), 2u);
    scene->Frame(1.0 / 60);
    EXPECT_EQ(Debug::Lines().size(), 1u) << "a zero-duration line is gone after one frame";
    // Together with the first frame this makes 11/60, about 0.18 s, which is past the green line's
    // 0.1 s.
    for (int i = 0; i < 10; ++i) scene->Frame(1.0 / 60);
    EXPECT_TRUE(Debug::Lines().empty());
}

// The offscreen fixture resets the engine and opens the display, but does not seed, register types
// or make a scene, so the test does these itself.
class ParticleDrawTest : public OffscreenTest {};

TEST_F(ParticleDrawTest, BurstBrightensPixelsAroundItsCentre) {
    Random::InitState(7);
    RegisterCoreTypes();
    RegisterRenderTypes();
    RegisterTestPresets();
    SceneManager::SetActiveScene(std::make_unique<Scene>("particles"));
    Scene* scene = SceneManager::ActiveScene();
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -6});
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.05f, 0.05f, 0.1f);
    scene->GetSystem<RenderSystem>();
    scene->Frame(1.0 / 60);
    // The reference picture is taken with only the camera in the scene, so any difference later is
    // due to the burst.
    const Image before = display->ReadPixels();

    auto* ps = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    ps->SetPreset("testBurst");
    ps->Play();
    for (int i = 0; i < 6; ++i) scene->Frame(1.0 / 60);
    const Image after = display->ReadPixels();
    DumpPng("particle_burst", after);
    int brighter = 0;
    // A square of 40 by 40 pixels about the centre, 1600 in all, of which more than 100 must gain
    // over 40 in red. The background's red is only about 13 of 255, so there is ample room to
    // brighten.
    for (int y = kHeight / 2 - 20; y < kHeight / 2 + 20; ++y) {
        for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; ++x) {
            const Rgba8 a = PixelBottomUp(before, x, y), b = PixelBottomUp(after, x, y);
            if (b.r > a.r + 40) ++brighter;
        }
    }
    EXPECT_GT(brighter, 100) << "the burst lights up the middle of the view";
    EXPECT_TRUE(Near(PixelBottomUp(after, 1, 1), PixelBottomUp(before, 1, 1), 2)) << "the corners stay dark";
    // The scene goes while the display is still open; the fixture's TearDown closes the display
    // afterwards.
    SceneManager::Unload();
}

}  // namespace
}  // namespace engine::test

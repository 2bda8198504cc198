// The engine context's one reset: every run-wide service a run or a test
// may change comes back to its start state, and the active scene's objects
// are destroyed with their hooks.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/settings.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/behaviour.h"
#include "engine/core/core_types.h"
#include "engine/core/coroutine.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/canvas.h"

namespace {

using namespace engine;

// Counts Witness::OnDestroy calls across the whole process, so the test zeroes it just before the
// reset it measures.
int gDestroyed = 0;

// Stands in the changed scene so that its destruction can be seen: dropping the scene without
// running the hooks would leave gDestroyed at 0.
class Witness : public Behaviour {
    ENGINE_COMPONENT(Witness, Behaviour)
public:
    void OnDestroy() override { ++gDestroyed; }
};

// One row of the test's table. atStart runs three times per row (fresh, changed, reset), so it has
// to give a valid answer each time and must not disturb the rows after it.
struct Service {
    const char* name;
    std::function<void()> change;   ///< what a run or a test does to it
    std::function<bool()> atStart;  ///< true while it is as a fresh run finds it
};

// Checks each row in a cycle: at its start state, changed, then back after one Reset. The middle
// check matters, because a change that had no effect would let the last check pass without proving
// anything.
TEST(EngineContextReset, ReturnsEveryServiceToItsStartState) {
    // The process id keeps test processes running side by side out of each other's folder; a
    // leftover under the same id is removed before use.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("swishline_context_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    RegisterCoreTypes();
    RegisterType<Witness>();
    EngineContext::Reset();
    // The first draw after a reset is the reference for the random row. The second reset rewinds
    // the generator, so the next draw should give this number again.
    const uint64_t firstDraw = Random::NextU64();
    EngineContext::Reset();

    const std::vector<Service> services = {
        {"clocks",
         [] {
             // The frame advances before timeScale becomes 0, so it still runs at the start scale
             // of 1.
             Time::AdvanceFrame(0.5);
             Time::timeScale = 0;
             Time::fixedDeltaTime = 0.01f;
             Time::targetFrameRate = 30;
             Time::inFixedTimeStep = true;
             CoroutineClock::frame = 9;
         },
         [] {
             return Time::time == 0 && Time::unscaledTime == 0 && Time::realtimeSinceStartup == 0 &&
                    Time::frameCount == 0 && Time::timeScale == 1 && Time::fixedDeltaTime == 0.02f &&
                    Time::targetFrameRate == -1 && !Time::inFixedTimeStep && CoroutineClock::frame == 0;
         }},
        {"active scene",
         [] {
             // The new scene is made active before the object is created, so that the Witness
             // belongs to the scene that the reset has to destroy.
             SceneManager::SetActiveScene(std::make_unique<Scene>("changed"));
             GameObject::Create("Witness")->AddComponent<Witness>();
         },
         [] {
             return SceneManager::ActiveScene()->name != "changed" &&
                    SceneManager::ActiveScene()->roots().empty();
         }},
        {"random numbers", [] { Random::InitState(99); },
         [&] {
             // Drawing changes the state: compare on a copy of the context's.
             const auto saved = EngineContext::Current().randomState;
             const bool same = Random::NextU64() == firstDraw;
             // Putting the state back lets the check run again with the same answer.
             EngineContext::Current().randomState = saved;
             return same;
         }},
        {"physics layer matrix", [] { Physics::IgnoreLayerCollision(8, 9); },
         [] { return !Physics::GetIgnoreLayerCollision(8, 9) && Physics::LayerCollisionMask(8) == ~0u; }},
        {"settings",
         [] {
             Settings::Current().fontsFolder = "/nowhere";
             Settings::Current().windowIcon = "icon";
         },
         [] {
             return Settings::Current().fontsFolder != "/nowhere" && Settings::Current().windowIcon.empty();
         }},
        {"UI screen size", [] { Canvas::SetDefaultScreenSize(720, 1280); },
         [] { return Canvas::CurrentScreenSize() == Vector2(540, 960); }},
        {"assets folder", [] { SceneLoader::SetAssetsRoot("/elsewhere"); },
         [] { return SceneLoader::AssetsRoot() == "assets"; }},
        {"data folder and preferences",
         [&] {
             DataFolder::Override(folder.string());
             PlayerPrefs::SetInt("startupCounter", 5);
         },
         // Only the cache could keep the value: the file is gone.
         [&] {
             // After the change the stored 5 must survive this removal through the cache, giving
             // false; after a reset the cache must be empty too, so the default 0 comes back.
             std::filesystem::remove_all(folder);
             DataFolder::Override(folder.string());
             return PlayerPrefs::GetInt("startupCounter", 0) == 0;
         }},
        {"input", [] { Input::InjectPointerDown(10, 10); }, [] { return !Input::touchHeld(); }},
        {"mixer", [] { AudioMixer::Main().SetPaused(true); }, [] { return !AudioMixer::Main().IsPaused(); }},
        {"render and quality settings, screen wishes",
         [] {
             RenderSettings::fog = true;
             RenderSettings::fogEndDistance = 5;
             QualitySettings::pixelLightCount = 3;
             Screen::fullScreen = true;
         },
         [] {
             return !RenderSettings::fog && RenderSettings::fogEndDistance == 80 &&
                    QualitySettings::pixelLightCount == 1 && !Screen::fullScreen;
         }},
    };

    for (const Service& s : services) EXPECT_TRUE(s.atStart()) << s.name << " at the start";
    // The checks above already pointed the data folder at the temporary one, so the changes begin
    // from a new reset.
    EngineContext::Reset();
    for (const Service& s : services) s.change();
    for (const Service& s : services) EXPECT_FALSE(s.atStart()) << s.name << " did not change";
    gDestroyed = 0;
    EngineContext::Reset();
    EXPECT_EQ(gDestroyed, 1) << "the active scene's objects are destroyed with their hooks";
    for (const Service& s : services) EXPECT_TRUE(s.atStart()) << s.name << " after the reset";

    // The last round of checks overrode the data folder again; this reset keeps that from reaching
    // later tests in the same process.
    EngineContext::Reset();
    std::filesystem::remove_all(folder);
}

}  // namespace

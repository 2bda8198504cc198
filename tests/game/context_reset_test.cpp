// The game's run-wide values start over with the engine's one reset, as the
// engine's own do: a test or a second run never inherits a launch count, a
// screen phase or an open keyboard from the one before.
#include <gtest/gtest.h>

#include "engine/core/engine_context.h"
#include "src/game/game_context.h"
#include "src/render/diffuse_reflection.h"
#include "src/ui/components/fps.h"
#include "src/ui/components/keyboard_script.h"
#include "src/ui/screens/screen_system.h"

using game::GameContext;
using game::ScreenSystem;

TEST(GameRunStateTest, TheEngineResetPutsEveryRunWideValueBack) {
    engine::EngineContext::Reset();
    GameContext::screenWidth = 1080;
    GameContext::screenHeight = 1920;
    GameContext::startupCounter = 7;
    ScreenSystem::bAnimateGui = false;
    ScreenSystem::btnAnimValue = 0.25f;
    ScreenSystem::gameNamePos = 0.5f;
    game::KeyboardScript::isActive = true;
    game::FPS::prefixForDebug = "dbg";
    game::DiffuseReflection::s_InsideRendering = true;

    engine::EngineContext::Reset();

    EXPECT_EQ(GameContext::screenWidth, 0);
    EXPECT_EQ(GameContext::screenHeight, 0);
    EXPECT_EQ(GameContext::startupCounter, 0);
    EXPECT_TRUE(ScreenSystem::bAnimateGui);
    EXPECT_EQ(ScreenSystem::btnAnimValue, 1);
    EXPECT_EQ(ScreenSystem::gameNamePos, 1);
    EXPECT_FALSE(game::KeyboardScript::isActive);
    EXPECT_EQ(static_cast<const std::string&>(game::FPS::prefixForDebug), "");
    EXPECT_FALSE(game::DiffuseReflection::s_InsideRendering);
}

TEST(GameRunStateTest, ACopiedContextHasNoListenersAndNoHost) {
    // A copy of the controller wires itself anew: what it copied must not
    // still call into the original.
    GameContext original;
    int heard = 0;
    original.events.livesOut.Connect([&] { ++heard; });
    const GameContext copy = original;
    copy.events.livesOut.Emit();
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(copy.host);
    original.events.livesOut.Emit();
    EXPECT_EQ(heard, 1);
    original.events.Clear();
    original.events.livesOut.Emit();
    EXPECT_EQ(heard, 1);
}

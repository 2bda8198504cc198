// Shared fixture of the screen tests: the sixteen panels under
// "Canvas/AllParent", the message box objects, a keyboard and the two
// settings tooltips, and a controller on an inactive object (so its
// creation and start-up steps stay out of the way) whose screen step the
// test drives once per frame, as the controller's frame step does.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/core_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "src/controller/game_types.h"
#include "src/controller/main_script.h"
#include "src/game/game_enums.h"
#include "src/ui/components/keyboard_script.h"
#include "tests/game/published_field.h"

namespace screenstest {

using namespace engine;
using game::MainScript;
using game::SCREENS;

class ScreensTest : public ::testing::Test {
protected:
    Scene* scene = nullptr;
    MainScript* ms = nullptr;
    GameObject* allParent = nullptr;

    GameObject* Obj(const std::string& name, GameObject* parent) {
        return GameObject::Create(name, parent ? parent->transform() : nullptr, scene,
                                  std::make_unique<RectTransform>());
    }
    Text* Label(const std::string& name, GameObject* parent) {
        return Obj(name, parent)->AddComponent<Text>();
    }

    void SetUp() override {
        EngineContext::Reset();
        RegisterCoreTypes();
        RegisterUiTypes();
        MainScript::Reflect();
        game::RegisterUiComponentTypes();
        game::ScreenSystem::btnAnimValue = 1;
        game::ScreenSystem::bAnimateGui = true;
        game::ScreenSystem::gameNamePos = 1;
        game::KeyboardScript::isActive = false;
        SceneManager::SetActiveScene(std::make_unique<Scene>("screens-test"));
        scene = SceneManager::ActiveScene();

        allParent = Obj("AllParent", Obj("Canvas", nullptr));
        for (int i = 0; i < static_cast<int>(SCREENS::Null); ++i) {
            Obj(EnumNames<SCREENS>::names[static_cast<size_t>(i)], allParent);
        }
        GameObject* controller = GameObject::Create("MainScriptObj", nullptr, scene);
        controller->SetActive(false);
        ms = controller->AddComponent<MainScript>();

        GameObject* box = Obj("Box", allParent->transform()->Find("MessageBox")->gameObject);
        MsgText() = Label("Message", box);
        GameObject* buttons = Obj("Buttons", box);
        for (int i = 0; i < 2; ++i) {
            MsgBtns()[i] = Obj("Btn" + std::to_string(i + 1), buttons);
            MsgBtnTexts()[i] = Label("Text", MsgBtns()[i]);
        }
        ms->screens.MenuSystemInit();
    }
    void TearDown() override {
        EngineContext::Reset();
        game::ScreenSystem::btnAnimValue = 1;
        game::ScreenSystem::bAnimateGui = true;
        game::ScreenSystem::gameNamePos = 1;
        game::KeyboardScript::isActive = false;
    }

    /// One frame of the scene, then the controller's screen step.
    void Frame() {
        scene->Frame(1.0 / 60);
        ms->screens.UpdateMenuSystem();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// Runs frames until the first show phase of start-up has ended.
    void Settle() {
        Frames(90);
        ASSERT_FALSE(game::ScreenSystem::bAnimateGui);
        ASSERT_EQ(game::ScreenSystem::btnAnimValue, 0);
    }
    GameObject* Panel(SCREENS s) { return ms->screens.Panel(s); }
    /// The message box's parts, as the back button publishes them.
    Text*& MsgText() { return gametest::Published<Text*>(ms->back, "msgBoxMessageText"); }
    std::array<GameObject*, 2>& MsgBtns() {
        return gametest::Published<std::array<GameObject*, 2>>(ms->back, "msgBoxBtnObjs");
    }
    std::array<Text*, 2>& MsgBtnTexts() { return gametest::Published<std::array<Text*, 2>>(ms->back, "msgBoxBtnTexts"); }
    std::array<std::string, 2>& MsgCallbacks() {
        return gametest::Published<std::array<std::string, 2>>(ms->back, "msgConfirmCallbacks");
    }
    /// Frames until curScreen changes (at most `limit`), or -1.
    int FramesUntilScreenChanges(int limit = 120) {
        const SCREENS start = ms->ctx.curScreen;
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (ms->ctx.curScreen != start) return i;
        }
        return -1;
    }
};

}  // namespace screenstest

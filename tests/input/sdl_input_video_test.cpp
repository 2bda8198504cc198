// The SDL input back end with SDL video up (offscreen driver, no window on
// screen): mouse positions scaled to drawable pixels, and SDL text input
// driven by the system keyboard.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/engine_context.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"

namespace {

using engine::Input;
using engine::SystemKeyboard;

class SdlInputVideoTest : public ::testing::Test {
protected:
    static inline SDL_Window* window = nullptr;
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 0, 0, 270, 480, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    static void TearDownTestSuite() {
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    void SetUp() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine::EngineContext::Reset();
    }
};

TEST_F(SdlInputVideoTest, MouseWindowCoordinatesScaleToDrawablePixels) {
    // A 270 x 480 window drawn at 540 x 960 pixels: two pixels per window unit.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    bool quit = false;
    Input::BeginFrame();
    engine::PumpSdlEvents({540, 960, 0, 0, 540, 960}, quit);
    ASSERT_TRUE(Input::touchBegan());
    EXPECT_FLOAT_EQ(Input::touchPosition().x, 201);
    EXPECT_FLOAT_EQ(Input::touchPosition().y, 960 - 401);
}

TEST_F(SdlInputVideoTest, TheKeyboardStartsTextInputAndStopsOnlyWhatItStarted) {
    // Desktop SDL has text input on from the start: closing the keyboard must leave it on.
    SDL_StartTextInput();
    SystemKeyboard::Open("a")->Close();
    EXPECT_TRUE(SDL_IsTextInputActive());
    // Where it is off (phones), the keyboard turns it on and off again.
    SDL_StopTextInput();
    SystemKeyboard* kb = SystemKeyboard::Open("a");
    EXPECT_TRUE(SDL_IsTextInputActive());
    SystemKeyboard::Open("b");  // a replacement keeps it on
    EXPECT_TRUE(SDL_IsTextInputActive());
    kb->Close();  // the replaced handle no longer owns it
    EXPECT_TRUE(SDL_IsTextInputActive());
    SystemKeyboard::Current()->Close();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace

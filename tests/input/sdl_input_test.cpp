// The SDL input back end, fed synthetic SDL events: the single touch from
// fingers and the mouse, key edges, typed text and the system keyboard.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/core/engine_context.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"

namespace {

using engine::Input;
using engine::Key;
using engine::SystemKeyboard;
using engine::Vector2;

// Feeds hand-made events through SDL's own queue and checks the Input and SystemKeyboard state
// that PumpSdlEvents makes of them. Small builders make one event each, and Frame plays one turn
// of the main loop: it starts a new input frame, queues the events and pumps them. Input, the
// keyboard and the SDL queue outlive a single test, so SetUp clears them before each one. No
// window is opened; the picture's place and size come from `frame`, which a test may replace.
constexpr int kWidth = 540, kHeight = 960;

// SDL gives finger positions as fractions of the window, from 0 to 1, with y growing downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the position must go into the member that the event type selects.
    // For motion the button argument is unused.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array. SDL_strlcpy cuts longer text to fit and always
    // ends it with a zero.
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::SdlInputInit();
        // Only the event subsystem is started, so the tests need no display.
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }
    void SetUp() override {
        // Drops events that SDL's start-up or an earlier test left in the queue, which the first
        // pump would otherwise deliver.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine::EngineContext::Reset();
        // A keyboard left open by an earlier test would take the text and closing keys of the next
        // one.
        if (SystemKeyboard* kb = SystemKeyboard::Current()) kb->Close();
    }

    bool quit = false;
    // The fields are the window's width and height, the picture's left and top offset in it, and
    // the picture's width and height. By default the picture fills the window.
    engine::ScreenFrame frame{kWidth, kHeight, 0, 0, kWidth, kHeight};
    /// One frame of the main loop: new edges, then these events pumped into Input.
    void Frame(const std::vector<SDL_Event>& events = {}) {
        // Must come before the pump: it ends the edges of the last frame, and called afterwards it
        // would wipe the new ones before a test could read them.
        Input::BeginFrame();
        // SDL_PushEvent takes a non-const pointer, hence the copy. It returns 1 only when the
        // event was really queued, and 0 when a filter dropped it.
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        engine::PumpSdlEvents(frame, quit);
    }
    // Held stays true in the frame of the release, so a press reads (true, true, false) and a
    // release (false, true, true).
    static void ExpectTouch(bool began, bool held, bool ended) {
        EXPECT_EQ(Input::touchBegan(), began);
        EXPECT_EQ(Input::touchHeld(), held);
        EXPECT_EQ(Input::touchEnded(), ended);
    }
};

TEST_F(SdlInputTest, TouchPositionsArePixelsFromTheBottomLeft) {
    struct Case {
        const char* what;
        SDL_Event down;
        Vector2 expected;
    };
    // Y is flipped: a finger a quarter down gives 960 - 240 = 720, and the mouse at y 200 gives
    // 960 - 200.5 = 759.5.
    const Case cases[] = {
        {"finger at the top-left corner", Finger(SDL_FINGERDOWN, 3, 0, 0), {0, kHeight}},
        {"finger a quarter in", Finger(SDL_FINGERDOWN, 3, 0.25f, 0.25f), {135, 720}},
        {"finger at the bottom-right", Finger(SDL_FINGERDOWN, 3, 1, 1), {kWidth, 0}},
        // The mouse names a pixel; the touch is at its centre.
        {"mouse on the top-left pixel", Mouse(SDL_MOUSEBUTTONDOWN, 0, 0), {0.5f, kHeight - 0.5f}},
        {"mouse at (100, 200)", Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), {100.5f, 759.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case lifts its touch, so without the reset the next press would meet one that is
        // still held.
        Input::Reset();
        Frame({c.down});
        EXPECT_TRUE(Input::touchBegan());
        EXPECT_FLOAT_EQ(Input::touchPosition().x, c.expected.x);
        EXPECT_FLOAT_EQ(Input::touchPosition().y, c.expected.y);
    }
}

TEST_F(SdlInputTest, TheFirstFingerIsTheTouchUntilItLifts) {
    Frame({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)});
    ExpectTouch(true, true, false);
    Frame({Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
           Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f)});
    ExpectTouch(false, true, false);
    EXPECT_FLOAT_EQ(Input::touchPosition().y, 720);  // the second finger moved nothing
    Frame({Finger(SDL_FINGERUP, 8, 0.2f, 0.2f)});
    ExpectTouch(false, true, false);  // lifting the second finger ends nothing
    Frame({Finger(SDL_FINGERUP, 7, 1, 0)});
    ExpectTouch(false, true, true);
    // The release carries its own position, which becomes the touch's last one: (1, 0) is the
    // top-right corner, 540 by 960.
    EXPECT_EQ(Input::touchPosition(), Vector2(kWidth, kHeight));
    Frame();
    ExpectTouch(false, false, false);
    // Down and up within one frame still shows as a tap.
    Frame({Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), Finger(SDL_FINGERUP, 9, 0.5f, 0.5f)});
    ExpectTouch(true, true, true);
}

TEST_F(SdlInputTest, TheLeftMouseButtonIsTheTouchAndTouchMadeMouseEventsAreIgnored) {
    // Events SDL makes for a finger come with SDL_TOUCH_MOUSEID; other buttons are not the touch.
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
           Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)});
    ExpectTouch(false, false, false);
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 20, 40)});
    ExpectTouch(true, true, false);
    // While the mouse holds the touch, a real finger cannot take it over, and motion that SDL made
    // from a finger does not move it.
    Frame({Mouse(SDL_MOUSEMOTION, 30, 50), Mouse(SDL_MOUSEMOTION, 300, 500, 0, SDL_TOUCH_MOUSEID),
           Finger(SDL_FINGERDOWN, 1, 0.9f, 0.9f)});
    ExpectTouch(false, true, false);
    EXPECT_EQ(Input::touchPosition(), Vector2(30.5f, kHeight - 50.5f));
    // Neither the ignored finger nor the right button may end a touch that belongs to the left
    // button.
    Frame({Finger(SDL_FINGERUP, 1, 0.9f, 0.9f), Mouse(SDL_MOUSEBUTTONUP, 31, 51, SDL_BUTTON_RIGHT)});
    ExpectTouch(false, true, false);
    Frame({Mouse(SDL_MOUSEBUTTONUP, 32, 52)});
    ExpectTouch(false, true, true);
    EXPECT_EQ(Input::touchPosition(), Vector2(32.5f, kHeight - 52.5f));
}

TEST_F(SdlInputTest, KeysHaveOneDownAndOneUpEdgeAndRepeatsAddNone) {
    struct Case {
        SDL_Keycode code;
        Key key;
    };
    const Case cases[] = {{SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape},
                          {SDLK_SPACE, Key::Space},   {SDLK_BACKSPACE, Key::Backspace},
                          {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::KeypadEnter},
                          {SDLK_TAB, Key::Tab},       {SDLK_a, Key::A},
                          {SDLK_z, Key::Z},           {SDLK_0, Key::Num0},
                          {SDLK_9, Key::Num9},        {SDLK_LEFT, Key::Left},
                          {SDLK_RIGHT, Key::Right},   {SDLK_UP, Key::Up},
                          {SDLK_DOWN, Key::Down}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.code));
        Frame({KeyEvent(SDL_KEYDOWN, c.code)});
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        EXPECT_TRUE(Input::GetKey(c.key));
        EXPECT_TRUE(Input::anyKeyDown());
        // Key repeats keep the key held but must not count as new presses, or holding a key would
        // trigger its action again and again.
        Frame({KeyEvent(SDL_KEYDOWN, c.code, true), KeyEvent(SDL_KEYDOWN, c.code, true)});
        EXPECT_FALSE(Input::GetKeyDown(c.key));
        EXPECT_TRUE(Input::GetKey(c.key));
        Frame({KeyEvent(SDL_KEYUP, c.code)});
        EXPECT_TRUE(Input::GetKeyUp(c.key));
        EXPECT_FALSE(Input::GetKey(c.key));
        Frame();
        EXPECT_FALSE(Input::GetKeyUp(c.key));
    }
    // Escape and the back key are one key: the second press while the first is held is no new edge.
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)});
    // Both codes map to Key::Escape, which is already down, so no edge arises.
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK)});
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    // Keys the game does not know change nothing.
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_F5)});
    // Escape is still held at this point, so anyKeyDown answers for new presses only, not for held
    // keys.
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(SdlInputTest, TypedTextLastsOneFrame) {
    // The two bytes are the UTF-8 form of one accented letter. Text from several events in a frame
    // is joined in order of arrival.
    Frame({Text("a"), Text("\xC3\xA9")});
    EXPECT_EQ(Input::inputString(), "a\xC3\xA9");
    Frame();
    EXPECT_EQ(Input::inputString(), "");
}

// Each closing key runs through the same edits, and doneKey then tells accepting the text from
// cancelling it: Return and keypad Enter set it, Escape and the back key do not.
TEST_F(SdlInputTest, TheSystemKeyboardEditsItsTextAndClosesWithDoneOrBack) {
    struct Case {
        SDL_Keycode closeKey;
        bool done;
    };
    for (const Case& c : {Case{SDLK_RETURN, true}, Case{SDLK_KP_ENTER, true}, Case{SDLK_ESCAPE, false},
                          Case{SDLK_AC_BACK, false}}) {
        SCOPED_TRACE(SDL_GetKeyName(c.closeKey));
        Input::Reset();
        SystemKeyboard* kb = SystemKeyboard::Open("ab");
        ASSERT_EQ(SystemKeyboard::Current(), kb);
        EXPECT_TRUE(kb->active);
        // Backspace removes a whole character, two bytes for "é"; held, it repeats.
        Frame({Text("c"), Text("\xC3\xA9"), KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE)});
        // "ab" grows by "c" and the accented letter, and Backspace then takes that letter whole,
        // leaving "abc".
        EXPECT_EQ(kb->text, "abc");
        // Events apply in order within a frame: the repeated Backspace turns "abc" into "ab", then
        // the typed letter makes it "abd".
        Frame({KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true), KeyEvent(SDL_KEYUP, SDLK_BACKSPACE), Text("d")});
        EXPECT_EQ(kb->text, "abd");
        Frame({KeyEvent(SDL_KEYDOWN, c.closeKey)});
        EXPECT_FALSE(kb->active);
        EXPECT_EQ(kb->doneKey, c.done);
        // Done keys reach the game too; the back key only closes the keyboard.
        EXPECT_EQ(Input::anyKeyDown(), c.done);
        Frame({KeyEvent(SDL_KEYUP, c.closeKey), Text("x"), KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE)});
        EXPECT_EQ(kb->text, "abd");  // closed: typing no longer edits it
    }
}

// Callers may keep the pointer from Open after another keyboard replaces theirs. It still shows
// its final text and that it was closed without being accepted.
TEST_F(SdlInputTest, OpeningAnotherKeyboardLeavesTheOldHandleValidAndClosed) {
    SystemKeyboard* first = SystemKeyboard::Open("one");
    SystemKeyboard* second = SystemKeyboard::Open("two");
    Frame({Text("!")});
    EXPECT_FALSE(first->active);
    EXPECT_FALSE(first->doneKey);
    EXPECT_EQ(first->text, "one");
    EXPECT_EQ(second->text, "two!");
    EXPECT_EQ(SystemKeyboard::Current(), second);
    second->Close();
    // Closing from code counts as not accepted, like the back key.
    EXPECT_FALSE(second->doneKey);
}

TEST_F(SdlInputTest, ALetterboxedFrameOffsetsTouchesAndDropsThoseThatBeginInTheBars) {
    // A 960 x 540 window showing a 304 x 540 picture between bars 328 pixels wide.
    frame = {960, 540, 328, 0, 304, 540};
    // 0.1 of 960 is pixel 96, inside the left bar, which ends at 328.
    Frame({Finger(SDL_FINGERDOWN, 3, 0.1f, 0.5f)});
    ExpectTouch(false, false, false);
    Frame({Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f), Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)});
    ExpectTouch(false, false, false);  // its move into the picture and its release are dropped too
    Frame({Finger(SDL_FINGERDOWN, 4, 0.5f, 0.25f)});
    ExpectTouch(true, true, false);
    // Fractions refer to the whole window, so the bar is subtracted after scaling: 0.5 * 960 - 328
    // = 152. Vertically there is no bar, and 540 - 135 = 405.
    EXPECT_FLOAT_EQ(Input::touchPosition().x, 480 - 328);
    EXPECT_FLOAT_EQ(Input::touchPosition().y, 405);
    Frame({Finger(SDL_FINGERMOTION, 4, 0.95f, 0.25f)});  // a drag may leave the picture
    // The result, 584, lies beyond the picture's width of 304: a drag is not clamped to the
    // picture.
    EXPECT_FLOAT_EQ(Input::touchPosition().x, 912 - 328);
}

TEST_F(SdlInputTest, BackgroundAndForegroundComeFromAppAndWindowEvents) {
    struct Case {
        Uint32 type;
        Uint8 windowEvent;
        bool background;
    };
    // The rows alternate between entering and leaving the background, so each event has to change
    // the flag itself and cannot pass on the state before it.
    const Case cases[] = {
        {SDL_APP_WILLENTERBACKGROUND, 0, true},   {SDL_APP_DIDENTERFOREGROUND, 0, false},
        {SDL_APP_DIDENTERBACKGROUND, 0, true},    {SDL_APP_WILLENTERFOREGROUND, 0, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.windowEvent;
        Frame({e});
        EXPECT_EQ(Input::inBackground(), c.background) << c.type << "/" << int(c.windowEvent);
    }
}

TEST_F(SdlInputTest, QuitAndResizeAreReported) {
    // The resize record is kept outside the fixture and may hold earlier resizes, so the test
    // compares the count with its value beforehand.
    const auto before = engine::LastWindowResize();
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 600;
    resize.window.data2 = 1000;
    Frame({resize});
    EXPECT_FALSE(quit);
    const auto after = engine::LastWindowResize();
    EXPECT_EQ(after.count, before.count + 1);
    EXPECT_EQ(after.width, 600);
    EXPECT_EQ(after.heightPixels, 1000);  // no window: drawable size is the window size
    SDL_Event q{};
    q.type = SDL_QUIT;
    Frame({q});
    EXPECT_TRUE(quit);
}

}  // namespace

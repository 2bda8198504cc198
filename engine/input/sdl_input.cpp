// SDL input back end: SDL events to Input, SDL text input for SystemKeyboard.
#include "engine/input/sdl_input.h"

#include <SDL2/SDL.h>

#include "engine/input/input.h"

namespace engine {
namespace {

/// The mouse's finger id for Input; SDL finger ids are never negative.
constexpr long long kMouseFinger = -1;

struct BackendState {
    WindowResize resize;
    long long droppedFinger = 0;    ///< a pointer that went down outside the frame
    bool dropping = false;
    bool startedTextInput = false;  ///< text input was off until the keyboard opened it
};

BackendState& B() {
    static BackendState b;
    return b;
}

Key KeyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_KP_ENTER:
            return Key::KeypadEnter;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return Key::None;
    }
}

/// Drawable pixels per window coordinate of the event's window (1 without one).
Vector2 PixelRatio(Uint32 windowId, int widthPixels, int heightPixels) {
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) return {1, 1};
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0) return {1, 1};
    return {static_cast<float>(widthPixels) / static_cast<float>(w),
            static_cast<float>(heightPixels) / static_cast<float>(h)};
}

/// A mouse position (window coordinates, origin top-left) as the centre of
/// its pixel in drawable pixels, origin bottom-left.
Vector2 MousePixels(Uint32 windowId, int x, int y, int widthPixels, int heightPixels) {
    const Vector2 r = PixelRatio(windowId, widthPixels, heightPixels);
    return {(static_cast<float>(x) + 0.5f) * r.x,
            static_cast<float>(heightPixels) - (static_cast<float>(y) + 0.5f) * r.y};
}

/// A finger position (normalized to the window, origin top-left) in drawable pixels, origin bottom-left.
Vector2 FingerPixels(const SDL_TouchFingerEvent& f, int widthPixels, int heightPixels) {
    return {f.x * static_cast<float>(widthPixels), (1.0f - f.y) * static_cast<float>(heightPixels)};
}

void HandleKey(const SDL_KeyboardEvent& k) {
    const Key key = KeyFromSdl(k.keysym.sym);
    if (key == Key::None) return;
    if (k.type == SDL_KEYUP) {
        Input::InjectKeyUp(key);
        return;
    }
    if (k.repeat) {
        // Held backspace keeps deleting in the keyboard's text; no new key edge.
        SystemKeyboard* kb = SystemKeyboard::Current();
        if (key == Key::Backspace && kb && kb->active) kb->Backspace();
        return;
    }
    Input::InjectKeyDown(key);
}

void HandleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:  // a browser page that is no longer shown
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Input::InjectBackground(true);
            return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Input::InjectBackground(false);
            return;
        default:
            break;
    }
    if (w.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
    WindowResize& r = B().resize;
    r.width = r.widthPixels = w.data1;
    r.height = r.heightPixels = w.data2;
    if (SDL_Window* window = SDL_GetWindowFromID(w.windowID))
        SDL_GL_GetDrawableSize(window, &r.widthPixels, &r.heightPixels);
    ++r.count;
}

}  // namespace

void SdlInputInit() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

namespace {

// A pointer event in window pixels, made relative to the frame; a pointer
// that goes down outside the frame is dropped until it lifts.
void Pointer(const ScreenFrame& frame, Vector2 p, long long finger, int kind) {
    BackendState& b = B();
    p.x -= static_cast<float>(frame.x);
    p.y -= static_cast<float>(frame.y);
    if (kind == 0) {
        const bool outside = p.x < 0 || p.y < 0 || p.x > static_cast<float>(frame.width) ||
                             p.y > static_cast<float>(frame.height);
        if (outside) {
            b.dropping = true;
            b.droppedFinger = finger;
            return;
        }
    }
    if (b.dropping && finger == b.droppedFinger) {
        if (kind == 2) b.dropping = false;
        return;
    }
    if (kind == 0) {
        Input::InjectPointerDown(p.x, p.y, finger);
    } else if (kind == 1) {
        Input::InjectPointerMove(p.x, p.y, finger);
    } else {
        Input::InjectPointerUp(p.x, p.y, finger);
    }
}

}  // namespace

bool PumpSdlEvents(const ScreenFrame& frame, bool& quitRequested) {
    const int w = frame.windowWidth, h = frame.windowHeight;
    bool any = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        any = true;
        switch (e.type) {
            case SDL_QUIT:
                quitRequested = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                Input::InjectBackground(true);
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                Input::InjectBackground(false);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touches the mouse would make (if the hint were ignored) count once, as the mouse.
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                Pointer(frame, FingerPixels(e.tfinger, w, h), e.tfinger.fingerId,
                        e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERMOTION ? 1 : 2);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                Pointer(frame, MousePixels(e.button.windowID, e.button.x, e.button.y, w, h), kMouseFinger,
                        e.type == SDL_MOUSEBUTTONDOWN ? 0 : 2);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // Ignored by Input unless the mouse is the touch.
                Pointer(frame, MousePixels(e.motion.windowID, e.motion.x, e.motion.y, w, h), kMouseFinger, 1);
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                const float steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
                const Vector2 p = MousePixels(e.wheel.windowID, e.wheel.mouseX, e.wheel.mouseY, w, h);
                Input::InjectScroll(p.x, p.y, steps);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                HandleKey(e.key);
                break;
            case SDL_TEXTINPUT:
                Input::InjectText(e.text.text);
                break;
            case SDL_WINDOWEVENT:
                HandleWindow(e.window);
                break;
            default:
                break;
        }
    }
    return any;
}

WindowResize LastWindowResize() {
    return B().resize;
}

void SdlTextInput(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    BackendState& b = B();
    if (on) {
        if (!SDL_IsTextInputActive()) {
            b.startedTextInput = true;
            SDL_StartTextInput();
        }
    } else if (b.startedTextInput) {
        b.startedTextInput = false;
        SDL_StopTextInput();
    }
}

}  // namespace engine

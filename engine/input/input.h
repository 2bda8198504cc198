// Input: the single touch, keys and typed characters of this frame. The SDL
// back end (sdl_input.cpp) and scenario scripts both feed it through the
// Inject* functions; the frame loop calls BeginFrame() before feeding. The
// system keyboard is edited by the same injected keys and text.
// Depends on: math.
#pragma once

#include <string>
#include <vector>

#include "engine/math/math_types.h"

namespace engine {

/// Keys the game knows by name. Escape and the Android back key are one key.
enum class Key {
    None, Escape, Space, Backspace, Return, KeypadEnter, Tab,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Left, Right, Up, Down,
    Count
};

/// "escape", "space", "backspace", "return", "enter" (keypad), "a".."z", "0".."9", "left"...
Key KeyFromName(const std::string& name);
const char* KeyName(Key key);

class Input {
public:
    // The single touch: the first finger down (or the left mouse button).
    static bool touchBegan();    ///< went down this frame
    static bool touchHeld();     ///< is down this frame (also in the frames it began or ended)
    static bool touchEnded();    ///< went up this frame
    static Vector2 touchPosition();  ///< pixels, origin bottom-left
    /// The mouse wheel this frame, in steps: y above 0 turns away from the user.
    static Vector2 mouseScrollDelta();
    /// Where the pointer stood when the wheel last turned (pixels, origin bottom-left).
    static Vector2 mouseScrollPosition();

    static bool GetKeyDown(Key key);  ///< went down this frame
    static bool GetKeyUp(Key key);    ///< went up this frame
    static bool GetKey(Key key);      ///< is held
    static bool anyKeyDown();
    /// The characters typed this frame, as UTF-8.
    static const std::string& inputString();

    /// Start of a frame: forget this frame's edges.
    static void BeginFrame();
    /// Pointer events from the platform or a script (pixels, origin bottom-left).
    /// `finger` tells touches apart; only the first finger down counts until it lifts.
    static void InjectPointerDown(float x, float y, long long finger = 0);
    static void InjectPointerMove(float x, float y, long long finger = 0);
    static void InjectPointerUp(float x, float y, long long finger = 0);
    /// A turn of the wheel by `steps` with the pointer at (x, y); turns within a frame add up.
    static void InjectScroll(float x, float y, float steps);
    static void InjectKeyDown(Key key);
    static void InjectKeyUp(Key key);
    static void InjectText(const std::string& utf8);
    /// The application went to the background (a phone's home key, a
    /// minimised or unfocused window) or came back; the app loop tells the
    /// scene when this changes between frames.
    static void InjectBackground(bool inBackground);
    static bool inBackground();
    /// Everything released and cleared (tests, scene changes).
    static void Reset();
};

/// The system's on-screen keyboard (SDL text input on phones): a handle with
/// its text and whether it was closed with its done key. While it is active,
/// typed text and backspace edit `text`, return or keypad enter closes it with
/// the done key, and escape (the back key) closes it without and is used up:
/// the game sees no escape press. A handle stays valid after another Open.
class SystemKeyboard {
public:
    /// Opens the keyboard with `text`; closes any open one (its handle stays valid).
    static SystemKeyboard* Open(const std::string& text, bool autocorrection = false);
    static SystemKeyboard* Current();
    std::string text;
    bool active = false;
    bool doneKey = false;  ///< closed with its done (return) key
    /// Closes it (doneKey unchanged: false unless the done key closed it).
    void Close();
    /// Removes the last character (one UTF-8 sequence) of `text`.
    void Backspace();
};

}  // namespace engine

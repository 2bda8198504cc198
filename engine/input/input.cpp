// Input: per-frame state and injection.
#include "engine/input/input.h"

#include <array>
#include <memory>

#include "engine/core/engine_context.h"
#include "engine/input/sdl_input.h"

namespace engine {
namespace {

// Turns injected pointer, key, wheel and text events into state that the game polls. BeginFrame
// clears the one-frame edges, the Inject functions then set them, and the getters read them until
// the next BeginFrame; calling it after injection would lose that frame's presses. Injected keys
// and text also edit the active system keyboard, which lives in a separate list outside this
// state.
struct State {
    bool down = false, began = false, ended = false;
    long long finger = -1;
    Vector2 pos{0};
    Vector2 scroll{0}, scrollPos{0};
    std::array<bool, static_cast<size_t>(Key::Count)> held{}, pressed{}, released{};
    std::string typed;
    bool background = false;
};

State& S() { return EngineContext::Current().Service<State>(); }

// Indexed by Key, so the order must match the enum; the assert below catches a wrong count, not
// two swapped names.
const char* const kNames[] = {"none", "escape", "space", "backspace", "return", "enter", "tab",
                              "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
                              "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
                              "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                              "left", "right", "up", "down"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Key::Count));

// Every keyboard ever opened stays alive so that handles held by closed
// fields never dangle; the last one is the current one. A few per session.
std::vector<std::unique_ptr<SystemKeyboard>>& Keyboards() {
    static std::vector<std::unique_ptr<SystemKeyboard>> all;
    return all;
}

SystemKeyboard* ActiveKeyboard() {
    SystemKeyboard* kb = SystemKeyboard::Current();
    return kb && kb->active ? kb : nullptr;
}

}  // namespace

Key KeyFromName(const std::string& name) {
    for (size_t i = 1; i < static_cast<size_t>(Key::Count); ++i) {
        if (name == kNames[i]) return static_cast<Key>(i);
    }
    if (name == "back" || name == "esc") return Key::Escape;
    if (name == "keypadenter") return Key::KeypadEnter;
    return Key::None;
}

const char* KeyName(Key key) { return kNames[static_cast<size_t>(key)]; }

bool Input::touchBegan() { return S().began; }
// A tap that goes down and up within one frame leaves down false, yet began and ended still make
// it read as held.
bool Input::touchHeld() { return S().down || S().began || S().ended; }
bool Input::touchEnded() { return S().ended; }
Vector2 Input::touchPosition() { return S().pos; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
Vector2 Input::mouseScrollPosition() { return S().scrollPos; }
bool Input::GetKeyDown(Key k) { return S().pressed[static_cast<size_t>(k)]; }
bool Input::GetKeyUp(Key k) { return S().released[static_cast<size_t>(k)]; }
bool Input::GetKey(Key k) { return S().held[static_cast<size_t>(k)]; }
bool Input::anyKeyDown() {
    for (bool p : S().pressed) {
        if (p) return true;
    }
    return false;
}
const std::string& Input::inputString() { return S().typed; }

void Input::BeginFrame() {
    State& s = S();
    // Edges and per-frame sums are cleared here; down, held and both positions carry over.
    s.began = s.ended = false;
    s.pressed.fill(false);
    s.released.fill(false);
    s.typed.clear();
    s.scroll = Vector2(0);
}

void Input::InjectPointerDown(float x, float y, long long finger) {
    State& s = S();
    if (s.down) return;  // a second finger is ignored until the first lifts
    s.down = true;
    s.began = true;
    s.finger = finger;
    s.pos = {x, y};
}

void Input::InjectPointerMove(float x, float y, long long finger) {
    State& s = S();
    // The mouse uses finger id -1, the same as the idle value, so the id alone cannot tell that a
    // touch is active.
    if (s.down && s.finger == finger) s.pos = {x, y};
}

void Input::InjectPointerUp(float x, float y, long long finger) {
    State& s = S();
    if (!s.down || s.finger != finger) return;
    s.down = false;
    s.ended = true;
    s.finger = -1;
    s.pos = {x, y};
}

void Input::InjectScroll(float x, float y, float steps) {
    State& s = S();
    // Turns of 1 and 0.5 in one frame give 1.5, while the position kept is that of the last turn.
    s.scroll.y += steps;
    s.scrollPos = {x, y};
}

void Input::InjectKeyDown(Key k) {
    State& s = S();
    const auto i = static_cast<size_t>(k);
    // A key already held does not edit the text again here; the SDL back end deletes for backspace
    // repeats itself.
    if (SystemKeyboard* kb = ActiveKeyboard(); kb && !s.held[i]) {
        if (k == Key::Escape) {
            kb->Close();  // the back key dismisses the keyboard only
            // Leaving before held is set means the matching key up gives no release edge either.
            return;
        }
        if (k == Key::Backspace) kb->Backspace();
        if (k == Key::Return || k == Key::KeypadEnter) {
            kb->doneKey = true;
            // No return follows, so the game still sees this key go down in the same frame.
            kb->Close();
        }
    }
    if (!s.held[i]) s.pressed[i] = true;
    s.held[i] = true;
}

void Input::InjectKeyUp(Key k) {
    State& s = S();
    const auto i = static_cast<size_t>(k);
    if (s.held[i]) s.released[i] = true;
    s.held[i] = false;
}

void Input::InjectText(const std::string& utf8) {
    S().typed += utf8;
    if (SystemKeyboard* kb = ActiveKeyboard()) kb->text += utf8;
}

void Input::InjectBackground(bool inBackground) { S().background = inBackground; }
bool Input::inBackground() { return S().background; }

// The keyboard list is not part of State, so an active keyboard stays active and keeps its text.
void Input::Reset() { S() = State(); }

SystemKeyboard* SystemKeyboard::Open(const std::string& text, bool) {
    auto& all = Keyboards();
    if (!all.empty()) all.back()->active = false;  // replaced: text input stays on for the new one
    all.push_back(std::make_unique<SystemKeyboard>());
    SystemKeyboard* kb = all.back().get();
    kb->text = text;
    kb->active = true;
    SdlTextInput(true);
    return kb;
}

SystemKeyboard* SystemKeyboard::Current() { return Keyboards().empty() ? nullptr : Keyboards().back().get(); }

void SystemKeyboard::Close() {
    if (!active) return;
    active = false;
    if (this == Current()) SdlTextInput(false);
}

void SystemKeyboard::Backspace() {
    if (text.empty()) return;
    // For "aé", bytes 61 C3 A9, cut steps from 2 back to 1 and the erase leaves "a".
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // continuation bytes
    text.erase(cut);
}

}  // namespace engine

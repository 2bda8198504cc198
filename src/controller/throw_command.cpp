// The scenario commands "throw N [DX]", "dud N" and "tapball N". throw grabs
// ball N where the screen shows it, drags it over a few frames to the lower
// middle of the screen, then flicks straight up at full strength and lets go;
// DX shifts the release sideways in pixels. dud drags ball N down to the
// bottom edge and pushes it slowly along the floor: a valid throw that never
// gets off the ground. tapball puts the finger down on
// ball N and lifts it on the next frame without moving. The ball's screen
// point is taken when the finger goes down, so both work wherever the ball
// lies by then.
// Depends on: engine/app (ScenarioRunner), engine/input, engine/render (Camera, Display).
#include "src/controller/throw_command.h"

#include <algorithm>
#include <memory>

#include "engine/app/scenario_runner.h"
#include "engine/core/float_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "src/controller/main_script.h"
#include "src/game/play_rules.h"

namespace game {

namespace {

/// Frames the drag from the ball to the lower middle takes.
constexpr int kDragFrames = 6;

struct ThrowState {
    int ball = 0;
    float dx = 0;
    float grabX = 0, grabY = 0;
    bool grabbed = false;
};

void ScreenSize(float& w, float& h) {
    const engine::Display* display = engine::Display::Current();
    w = display ? static_cast<float>(display->Width()) : 540.0f;
    h = display ? static_cast<float>(display->Height()) : 960.0f;
}

/// The screen point of ball `ball` seen by the main camera; false when the scene has none.
bool BallOnScreen(int ball, float& x, float& y) {
    engine::GameObject* controller = engine::GameObject::Find("MainScriptObj");
    MainScript* main = controller ? controller->GetComponent<MainScript>() : nullptr;
    if (!main || !main->camera.GameCamera() || !main->court.Balls()[static_cast<size_t>(ball)])
        return false;
    const engine::Vector3 p = main->camera.GameCamera()->WorldToScreenPoint(
        main->court.Balls()[static_cast<size_t>(ball)]->position());
    x = p.x, y = p.y;
    return true;
}

bool ParseFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = engine::FloatFromChars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

void ThrowCommand::ReleasePoint(float dx, float& x, float& y) {
    float w, h;
    ScreenSize(w, h);
    x = w * 0.5f + dx;
    y = h * kReleaseHeight;
}

void ThrowCommand::DragEndPoint(float& x, float& y) {
    float w, h;
    ScreenSize(w, h);
    x = w * 0.5f;
    y = h * kDragEndHeight;
}

namespace {

/// Queues the frames of one flick of ball `state->ball`: the finger goes down
/// where the ball lies, drags to `dragEnd` over kDragFrames, holds there for
/// `hold` frames and lets go at `release` (both in screen pixels, taken when
/// the frame runs), moving there in the release frame.
void QueueFlick(engine::ScenarioRunner& runner, const std::shared_ptr<ThrowState>& state, const char* what,
                void (*dragEnd)(const ThrowState&, float&, float&), void (*release)(const ThrowState&, float&, float&),
                int hold) {
    runner.QueueFrame([state, what] {
        state->grabbed = BallOnScreen(state->ball, state->grabX, state->grabY);
        if (!state->grabbed) {
            engine::Log::Error(std::string(what) + " " + std::to_string(state->ball) +
                               ": no MainScript camera or ball in the scene");
            return;
        }
        engine::Input::InjectPointerDown(state->grabX, state->grabY);
    });
    for (int i = 1; i <= kDragFrames + hold; ++i) {
        runner.QueueFrame([state, i, dragEnd] {
            if (!state->grabbed) return;
            float ex, ey;
            dragEnd(*state, ex, ey);
            const float t = static_cast<float>(std::min(i, kDragFrames)) / kDragFrames;
            engine::Input::InjectPointerMove(state->grabX + (ex - state->grabX) * t,
                                             state->grabY + (ey - state->grabY) * t);
        });
    }
    runner.QueueFrame([state, release] {
        if (!state->grabbed) return;
        float rx, ry;
        release(*state, rx, ry);
        engine::Input::InjectPointerMove(rx, ry);
        engine::Input::InjectPointerUp(rx, ry);
    });
}

/// The dud's drag ends just above where the bottom edge pins a held ball in
/// the floor, and its release lies a little further up and to the side: a
/// low, flat, slow push that is still a valid throw.
constexpr float kDudDragHeight = 0.031f, kDudReleaseHeight = 0.043f, kDudReleaseShift = 0.015f;

}  // namespace

void ThrowCommand::Register() {
    engine::ScenarioRunner::RegisterCommand("throw", [](const std::vector<std::string>& args,
                                                        engine::ScenarioRunner& runner, std::string& error) {
        auto state = std::make_shared<ThrowState>();
        if (args.empty() || args.size() > 2 || (state->ball = PlayRules::BallIndexFromName(args[0])) < 0 ||
            (args.size() == 2 && !ParseFloat(args[1], state->dx))) {
            error = "throw N [DX]: N a ball 0..4, DX a sideways shift in pixels";
            return false;
        }
        QueueFlick(
            runner, state, "throw", [](const ThrowState&, float& x, float& y) { DragEndPoint(x, y); },
            [](const ThrowState& s, float& x, float& y) { ReleasePoint(s.dx, x, y); }, 0);
        return true;
    });
    engine::ScenarioRunner::RegisterCommand("dud", [](const std::vector<std::string>& args,
                                                      engine::ScenarioRunner& runner, std::string& error) {
        auto state = std::make_shared<ThrowState>();
        if (args.size() != 1 || (state->ball = PlayRules::BallIndexFromName(args[0])) < 0) {
            error = "dud N: N a ball 0..4";
            return false;
        }
        QueueFlick(
            runner, state, "dud",
            [](const ThrowState&, float& x, float& y) {
                ScreenSize(x, y);
                x *= 0.5f, y *= kDudDragHeight;
            },
            [](const ThrowState&, float& x, float& y) {
                ScreenSize(x, y);
                x *= 0.5f + kDudReleaseShift, y *= kDudReleaseHeight;
            },
            3);
        return true;
    });
    engine::ScenarioRunner::RegisterCommand(
        "tapball",
        [](const std::vector<std::string>& args, engine::ScenarioRunner& runner, std::string& error) {
            auto state = std::make_shared<ThrowState>();
            if (args.size() != 1 || (state->ball = PlayRules::BallIndexFromName(args[0])) < 0) {
                error = "tapball N: N a ball 0..4";
                return false;
            }
            runner.QueueFrame([state] {
                state->grabbed = BallOnScreen(state->ball, state->grabX, state->grabY);
                if (!state->grabbed) {
                    engine::Log::Error("tapball " + std::to_string(state->ball) +
                                       ": no MainScript camera or ball in the scene");
                    return;
                }
                engine::Input::InjectPointerDown(state->grabX, state->grabY);
            });
            runner.QueueFrame([state] {
                if (state->grabbed) engine::Input::InjectPointerUp(state->grabX, state->grabY);
            });
            return true;
        });
}

}  // namespace game
